/*
 * Answers the program's dialogs from the test's queues instead of showing them.
 */
#include "support/TestDialogs.h"

#include <QPrinter>

namespace vy::test {

QString TestDialogs::saveFile(QWidget*, const FileDialogRequest& request)
{
    fileRequests.append(request);
    // Save and open dialogs share one answer queue; an empty queue gives a null name, which the
    // program reads as a cancel.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString TestDialogs::openFile(QWidget*, const FileDialogRequest& request)
{
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

bool TestDialogs::printDialog(QWidget*, QPrinter& printer)
{
    // Counted before the answer, so cancelled dialogs count too.
    ++printDialogsShown;
    const QString pdf = printAnswers.isEmpty() ? QString() : printAnswers.takeFirst();
    if (pdf.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
}

bool TestDialogs::openWithDesktop(const QString& pathOrUrl)
{
    opened.append(pathOrUrl);
    return openSucceeds;
}

} // namespace vy::test

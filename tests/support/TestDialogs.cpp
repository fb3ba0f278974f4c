#include "support/TestDialogs.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace vy::test {

QString TestDialogs::saveFile(QWidget*, const FileDialogRequest& request)
{
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString TestDialogs::openFile(QWidget*, const FileDialogRequest& request)
{
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

bool TestDialogs::printDialog(QWidget*, QPrinter& printer)
{
    ++printDialogsShown;
    const QString pdf = printAnswers.isEmpty() ? QString() : printAnswers.takeFirst();
    if (pdf.isEmpty())
        return false;
    if (pdf == QLatin1String(kDefaultPrinter)) {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(QPrinterInfo::defaultPrinterName());
        return true;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
}

bool TestDialogs::openWithDesktop(const QString& pathOrUrl)
{
    opened.append(pathOrUrl);
    return true;
}

} // namespace vy::test

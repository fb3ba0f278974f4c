// Dialogs for tests: answers file dialogs from a queue (empty = cancel), records every request,
// and lets printDialog() point the printer at a PDF file instead of showing anything.
#pragma once

#include "ui/common/Dialogs.h"

#include <QList>
#include <QStringList>

namespace vy::test {

class TestDialogs : public Dialogs {
public:
    TestDialogs() { setDialogs(this); }
    ~TestDialogs() override { setDialogs(nullptr); }

    QString saveFile(QWidget*, const FileDialogRequest& request) override;
    QString openFile(QWidget*, const FileDialogRequest& request) override;
    bool printDialog(QWidget*, QPrinter& printer) override;
    bool openWithDesktop(const QString& pathOrUrl) override;

    void answerFileNext(const QString& path) { fileAnswers.append(path); }
    // The next printer dialogs print to this PDF file; an empty name cancels the dialog.
    void answerPrintNext(const QString& pdfPath) { printAnswers.append(pdfPath); }

    QList<FileDialogRequest> fileRequests;
    QStringList fileAnswers;
    QStringList printAnswers;
    QStringList opened;
    bool openSucceeds = true; // what openWithDesktop answers
    int printDialogsShown = 0;
};

} // namespace vy::test

// The program's real save dialog: a name typed without an extension gets the default suffix, a typed
// extension is kept, and choosing a file that exists asks before it is replaced.
#include "support/GuiDriving.h"
#include "ui/common/Dialogs.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

using namespace vy;
using namespace vy::test;

namespace {

FileDialogRequest rubricRequest(const QString& folder)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save Rubric");
    request.filter = QStringLiteral("Rubric Files (*.rub)|*.rub");
    request.initialDir = folder;
    request.proposedName = QStringLiteral("proposed.rub");
    request.defaultSuffix = QStringLiteral("rub");
    request.confirmOverwrite = true;
    return request;
}

// Types the name into the open save dialog and presses Save (through accept(), as Enter does).
void typeNameAndSave(const QString& name)
{
    whenModalShows<QFileDialog>([name](QFileDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(name);
        static_cast<QDialog&>(dialog).accept(); // what Enter and the Save button do
    });
}

} // namespace

class TestSaveDialog : public QObject {
    Q_OBJECT
private slots:
    void typedNameGetsRubricSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "Unit plan" << "Unit plan.rub";
        QTest::newRow("rub typed") << "Unit plan.rub" << "Unit plan.rub";
        QTest::newRow("other extension kept") << "Unit plan.txt" << "Unit plan.txt";
    }
    void typedNameGetsRubricSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        typeNameAndSave(typed);
        const QString chosen = dialogs().saveFile(nullptr, rubricRequest(dir.path()));
        QCOMPARE(chosen, dir.filePath(saved));
    }

    void existingFileAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void existingFileAsksBeforeReplacing()
    {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("Unit plan.rub"));
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString asked;
        // The question comes from inside the dialog; a declined replacement leaves the dialog open, and the
        // teacher cancels it then.
        whenModalShows<QMessageBox>([&asked, replace](QMessageBox& box) {
            asked = box.text();
            box.button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            if (!replace) {
                whenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
            }
        });
        typeNameAndSave(QStringLiteral("Unit plan"));
        const QString chosen = dialogs().saveFile(nullptr, rubricRequest(dir.path()));
        QVERIFY2(asked.contains(QStringLiteral("Unit plan.rub")), qPrintable(asked));
        QCOMPARE(chosen, replace ? existing : QString());
    }
};

QTEST_MAIN(TestSaveDialog)
#include "tst_dialogs.moc"

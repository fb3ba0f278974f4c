// The program's real file dialogs: a typed name loses the blanks at its end and gets the chosen file type's
// extension unless it ends with it already, a name the system cannot take keeps the dialog open, choosing
// a file that exists asks before it is replaced (about the name with the extension), and the file type
// reads as the program describes it while its pattern picks the files listed.
#include "support/GuiDriving.h"
#include "ui/common/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// The export's request: no default suffix, and the caller asks before a file is replaced.
FileDialogRequest wordRequest(const QString& folder)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Export To Word");
    request.filter = QStringLiteral("Word Document(*.doc)|*.doc");
    request.initialDir = folder;
    return request;
}

// Chooses the file type (by its place in the list, with the arrow keys), types the name into the open
// save dialog and presses Save (through accept(), as Enter does).
void typeNameAndSave(const QString& name, int type = 0)
{
    whenModalShows<QFileDialog>([name, type](QFileDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(combo && edit);
        for (int i = 0; i < type; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), type);
        edit->setText(name);
        static_cast<QDialog&>(dialog).accept(); // what Enter and the Save button do
    });
}

// What pressing Save did: whether the dialog stayed open, the message it showed, and the folder it shows
// after.
struct KeptOpen {
    bool open = false;
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString folder;
};

// Types the name into the open save dialog and presses Save; a message box the dialog shows is read and
// closed with Escape (OK, or No to a question). The dialog is cancelled afterwards if it stayed open.
void typeNameAndSaveKeptOpen(const QString& name, KeptOpen& kept)
{
    whenModalShows<QFileDialog>([name, &kept](QFileDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(name);
        QTimer answer; // runs only while Save is pressed, so it answers nothing after
        QObject::connect(&answer, &QTimer::timeout, [&kept] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                kept.message = box->text();
                kept.icon = box->icon();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        answer.start(10);
        static_cast<QDialog&>(dialog).accept();
        answer.stop();
        kept.open = dialog.isVisible();
        kept.folder = dialog.directory().absolutePath();
        if (kept.open)
            dialog.reject();
    });
}

// The file types the dialog offers, and the names it lists in its folder.
struct ShownFileTypes {
    QStringList types;
    QString current;
    QStringList files;
};

ShownFileTypes readAndCancel(QFileDialog& dialog)
{
    ShownFileTypes shown;
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (combo && view) {
        for (int i = 0; i < combo->count(); ++i)
            shown.types << combo->itemText(i);
        shown.current = combo->currentText();
        // The folder is read in the background: wait until its files are listed (none listed fails the
        // comparison of the caller).
        const auto listed = [view] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                names << view->model()->index(row, 0, root).data().toString();
            names.sort();
            return names;
        };
        static_cast<void>(QTest::qWaitFor([&] { return !listed().isEmpty(); }, 5000));
        shown.files = listed();
    }
    dialog.reject();
    return shown;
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
        QTest::newRow("other extension gets rub") << "Unit plan.txt" << "Unit plan.txt.rub";
        QTest::newRow("a dot in the name") << "Unit 2.1 fractions" << "Unit 2.1 fractions.rub";
        QTest::newRow("rub in capitals") << "Notes.RUB" << "Notes.RUB";
        QTest::newRow("another type's extension") << "x.doc" << "x.doc.rub";
        QTest::newRow("ending in a dot") << "plan." << "plan.rub";
        QTest::newRow("rub and a blank") << "notes.rub " << "notes.rub";
        QTest::newRow("blanks after the name") << "notes   " << "notes.rub";
        QTest::newRow("a dot in the name and a blank") << "Unit 2.1 " << "Unit 2.1.rub";
        QTest::newRow("a blank at the start is the name's") << " notes" << " notes.rub";
        QTest::newRow("as long as a name may be") << QString(251, 'n') << QString(251, 'n') + ".rub";
        QTest::newRow("as long as a name may be, in letters of two bytes")
            << QString(125, QChar(0xE9)) + "n" << QString(125, QChar(0xE9)) + "n.rub";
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

    // The dialogs of the export: no default suffix, and the caller asks before a file is replaced.
    void typedNameGetsTheChosenTypesExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        const QString word = QStringLiteral("Word Document(*.doc)|*.doc");
        const QString wordPerfect = QStringLiteral("Word Perfect Document(*.wpd)|*.wpd");
        QTest::newRow("doc: a dot in the name") << word << 0 << "poster v1.2" << "poster v1.2.doc";
        QTest::newRow("doc: plain") << word << 0 << "plain" << "plain.doc";
        QTest::newRow("doc: in capitals") << word << 0 << "Poster.DOC" << "Poster.DOC";
        QTest::newRow("doc: ending in a dot") << word << 0 << "poster." << "poster.doc";
        QTest::newRow("wpd: a dot in the name") << wordPerfect << 0 << "poster v1.2" << "poster v1.2.wpd";
        QTest::newRow("wpd: doc typed") << wordPerfect << 0 << "x.doc" << "x.doc.wpd";
        QTest::newRow("rtf: a dot in the name")
            << "Rich Text Format(*.rtf)|*.rtf" << 0 << "Unit 2.1" << "Unit 2.1.rtf";
        QTest::newRow("second type chosen")
            << word + "|" + wordPerfect << 1 << "poster v1.2" << "poster v1.2.wpd";
        QTest::newRow("all files chosen: a dot in the name")
            << word + "|All Files|*.*" << 1 << "poster v1.2" << "poster v1.2";
        QTest::newRow("all files chosen: another extension")
            << word + "|All Files (*.*)|*.*" << 1 << "notes.txt" << "notes.txt";
        QTest::newRow("two patterns: the second typed") << "Documents|*.doc;*.txt" << 0 << "notes.TXT"
                                                        << "notes.TXT";
        QTest::newRow("two patterns: the first added") << "Documents|*.doc;*.txt" << 0 << "notes 1.2"
                                                       << "notes 1.2.doc";
        QTest::newRow("doc: a dot in the name and a blank")
            << word << 0 << "poster v1.2 " << "poster v1.2.doc";
        QTest::newRow("doc: doc and blanks") << word << 0 << "poster.doc  " << "poster.doc";
        QTest::newRow("all files chosen: a blank")
            << word + "|All Files|*.*" << 1 << "notes.txt " << "notes.txt";
    }
    void typedNameGetsTheChosenTypesExtension()
    {
        QFETCH(QString, filter);
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        FileDialogRequest request;
        request.title = QStringLiteral("Export To Word");
        request.filter = filter;
        request.initialDir = dir.path();
        typeNameAndSave(typed, type);
        QCOMPARE(dialogs().saveFile(nullptr, request), dir.filePath(saved));
    }

    // The dialog stays open when there is nothing to save under the name: no name, or a name the system
    // cannot take, which it says. Nothing is written.
    void dialogStaysOpen_data()
    {
        QTest::addColumn<bool>("rubric"); // else the export's Word document
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("deepFolder"); // bytes of folders to start in below the temporary one
        QTest::addColumn<bool>("tooLong");
        const bool rubric = true;
        const bool word = false;
        QTest::newRow("no name") << rubric << "" << 0 << false;
        QTest::newRow("blanks alone") << rubric << "   " << 0 << false;
        QTest::newRow("blanks alone, no default suffix") << word << "  " << 0 << false;
        QTest::newRow("rub makes the name too long") << rubric << QString(252, 'n') << 0 << true;
        QTest::newRow("doc makes the name too long") << word << QString(250, 'n') + " v1" << 0 << true;
        QTest::newRow("too long in bytes, not in letters")
            << rubric << QString(126, QChar(0xE9)) << 0 << true;
        QTest::newRow("too long as typed") << rubric << QString(252, 'n') + ".rub" << 0 << true;
        QTest::newRow("the whole path too long") << rubric << QString(200, 'n') << 3900 << true;
    }
    void dialogStaysOpen()
    {
        QFETCH(bool, rubric);
        QFETCH(QString, typed);
        QFETCH(int, deepFolder);
        QFETCH(bool, tooLong);
        QTemporaryDir dir;
        QString folder = dir.path();
        while (QFile::encodeName(folder).size() < dir.path().size() + deepFolder)
            folder += QLatin1Char('/') + QString(200, QLatin1Char('f'));
        QVERIFY(QDir().mkpath(folder));
        KeptOpen kept;
        typeNameAndSaveKeptOpen(typed, kept);
        QCOMPARE(dialogs().saveFile(nullptr, rubric ? rubricRequest(folder) : wordRequest(folder)),
                 QString());
        QVERIFY(kept.open);
        QCOMPARE(kept.folder, folder);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        if (tooLong) {
            QVERIFY2(kept.message.contains(QStringLiteral("The file name is too long.")),
                     qPrintable(kept.message));
            QCOMPARE(kept.icon, QMessageBox::Warning);
        } else {
            QCOMPARE(kept.message, QString());
        }
    }

    // A name whose extension makes it the name of a folder is not saved over the folder: the dialog opens
    // the folder, as Qt does for a folder's name typed, and stays open.
    void nameOfAFolderWithTheExtension_data()
    {
        QTest::addColumn<bool>("rubric"); // else the export's Word document
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");
        QTest::newRow("rub") << true << "reports" << "reports.rub";
        QTest::newRow("rub, a dot in the name") << true << "Unit 2.1" << "Unit 2.1.rub";
        QTest::newRow("doc") << false << "reports" << "reports.doc";
        QTest::newRow("doc, a blank after the name") << false << "reports " << "reports.doc";
    }
    void nameOfAFolderWithTheExtension()
    {
        QFETCH(bool, rubric);
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(folder));
        KeptOpen kept;
        typeNameAndSaveKeptOpen(typed, kept);
        QCOMPARE(dialogs().saveFile(nullptr, rubric ? rubricRequest(dir.path()) : wordRequest(dir.path())),
                 QString());
        QVERIFY(kept.open);
        QCOMPARE(kept.message, QString());
        QCOMPARE(kept.folder, dir.filePath(folder));
        QVERIFY(QFileInfo(dir.filePath(folder)).isDir());
        QCOMPARE(QDir(dir.filePath(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void existingFileAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        for (const QString& typed : {QStringLiteral("Unit plan"), QStringLiteral("Unit 2.1 plan")}) {
            QTest::newRow(qPrintable(typed + QStringLiteral(": yes"))) << typed << true;
            QTest::newRow(qPrintable(typed + QStringLiteral(": no"))) << typed << false;
        }
    }
    void existingFileAsksBeforeReplacing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString existing = dir.filePath(typed + QStringLiteral(".rub"));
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
        typeNameAndSave(typed);
        const QString chosen = dialogs().saveFile(nullptr, rubricRequest(dir.path()));
        QVERIFY2(asked.contains(typed + QStringLiteral(".rub")), qPrintable(asked));
        QCOMPARE(chosen, replace ? existing : QString());
    }

    void fileTypeReadsAsDescribed_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("files");
        for (const bool save : {true, false}) {
            const char* kind = save ? "save: " : "open: ";
            QTest::newRow(qPrintable(kind + QStringLiteral("no blank before the pattern")))
                << save << "Word Document(*.doc)|*.doc" << QStringList{"Word Document(*.doc)"}
                << QStringList{"a.doc"};
            QTest::newRow(qPrintable(kind + QStringLiteral("a blank before the pattern")))
                << save << "Rubric Files (*.rub)|*.rub" << QStringList{"Rubric Files (*.rub)"}
                << QStringList{"b.rub"};
            QTest::newRow(qPrintable(kind + QStringLiteral("no pattern in the description")))
                << save << "Documents|*.doc;*.txt" << QStringList{"Documents"}
                << QStringList{"a.doc", "c.txt"};
            QTest::newRow(qPrintable(kind + QStringLiteral("two types")))
                << save << "Word Perfect Document(*.wpd)|*.wpd|All Files|*.*"
                << QStringList{"Word Perfect Document(*.wpd)", "All Files"} << QStringList{"d.wpd"};
        }
    }
    void fileTypeReadsAsDescribed()
    {
        QFETCH(bool, save);
        QFETCH(QString, filter);
        QFETCH(QStringList, types);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        for (const char* name : {"a.doc", "b.rub", "c.txt", "d.wpd"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        FileDialogRequest request;
        request.title = QStringLiteral("Export");
        request.filter = filter;
        request.initialDir = dir.path();
        ShownFileTypes shown;
        whenModalShows<QFileDialog>([&shown](QFileDialog& dialog) { shown = readAndCancel(dialog); });
        const QString chosen =
            save ? dialogs().saveFile(nullptr, request) : dialogs().openFile(nullptr, request);
        QCOMPARE(chosen, QString());
        QCOMPARE(shown.types, types);
        QCOMPARE(shown.current, types.first());
        QCOMPARE(shown.files, files);
    }
};

QTEST_MAIN(TestSaveDialog)
#include "tst_dialogs.moc"

// The export commands of the "Print" tab: the proposed file name, the save dialog and the overwrite
// question, the open-afterwards question, and opening the exported file only when the export succeeded.
#include "output/richtext/tst_export_environment.h"

#include "data/ErrorLog.h"
#include "support/FullDisk.h"
#include "support/TestDialogs.h"
#include "support/TestMessenger.h"
#include "ui/mainwindow/ExportCommands.h"
#include "ui/mainwindow/TabPrintPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QtTest>

using namespace vy;
using namespace vy::test;

namespace {

const QString kWordQuestion = "Do you want to open the file in Word after it has been exported?";

// The main window and the commands over an export environment whose rubric has the course "SNC1D".
struct Commands {
    explicit Commands(const ExportFixture& fixture = ordinaryFixture()) : env({fixture})
    {
        modData().gdbCriteria->execute("INSERT INTO tblCourses (CourseID, [Course Number], [Description]) "
                                       "VALUES (4711, 'SNC1D', 'Science')");
        gRubric->Info()->setCourseID(4711);
        gRubric->Info()->setTitle("Grade 7 Science Fair Project");
    }
    ExportEnvironment env;
    TestMessenger messages;
    TestDialogs dialogs;
    frmMain main;
    ExportCommands commands{main};
};

} // namespace

class TestExportCommands : public QObject {
    Q_OBJECT
private slots:
    void proposedName_data();
    void proposedName();
    void saveDialogRequest_data();
    void saveDialogRequest();
    void cancelledDialogEndsQuietly();
    void exportOntoAFullDiskKeepsTheOldDocument();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void nameWithoutExtensionGetsOne_data();
    void nameWithoutExtensionGetsOne();
    void nameTooLongWithTheExtension_data();
    void nameTooLongWithTheExtension();
    void exportAndOpen_data();
    void exportAndOpen();
    void failedExportIsNotOpened();
    void noProgramToOpenTheExportIsReported();
    void expectationsInFullFromTheWindow();
    void sheetExportWritesNothing_data();
    void sheetExportWritesNothing();
};

void TestExportCommands::proposedName_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("name");
    QTest::newRow("course and title cut to 15") << "SNC1D"
                                                << "Grade 7 Science Fair Project"
                                                << ".doc"
                                                << "SNC1D Grade 7 Science.doc";
    QTest::newRow("no course") << "-1100"
                               << "Grade 7 Science Fair Project"
                               << ".doc"
                               << "Grade 7 Science.doc";
    QTest::newRow("no course, no title") << "-1100"
                                         << ""
                                         << ".doc"
                                         << ".doc";
    QTest::newRow("course, no title") << "SNC1D"
                                      << ""
                                      << ".wpd"
                                      << "SNC1D.wpd";
    QTest::newRow("forbidden characters") << "-1100"
                                          << "Q1/Q2: Review?"
                                          << ".doc"
                                          << "Q1Q2 Review.doc";
    QTest::newRow("forbidden characters with course") << "SNC1D"
                                                      << "Q1/Q2: Review?"
                                                      << ".wpd"
                                                      << "SNC1D Q1Q2 Review.wpd";
    QTest::newRow("every forbidden character") << "-1100"
                                               << R"(a\b/c?d:e<f>g*)"
                                               << ".doc"
                                               << "abcdefg.doc";
    QTest::newRow("quote and bar past 15 are cut anyway") << "-1100"
                                                          << R"(abcdefghijklmn|"x)"
                                                          << ".doc"
                                                          << "abcdefghijklmn.doc";
    QTest::newRow("blanks trimmed after the cut") << "-1100"
                                                  << "   Science     Fair"
                                                  << ".doc"
                                                  << "Science.doc";
}

void TestExportCommands::proposedName()
{
    QFETCH(QString, course);
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(QString, name);
    QCOMPARE(ExportCommands::ProposedExportFileName(course, title, extension), name);
}

void TestExportCommands::saveDialogRequest_data()
{
    QTest::addColumn<bool>("wordPerfect");
    QTest::addColumn<bool>("exportFolder");
    QTest::newRow("Word, export folder") << false << true;
    QTest::newRow("WordPerfect, no export folder") << true << false;
}

// The dialog's title and filter come from the button; it starts in the "export" folder when there is one,
// else in the program folder, with the proposed name from the rubric's course and title.
void TestExportCommands::saveDialogRequest()
{
    QFETCH(bool, wordPerfect);
    QFETCH(bool, exportFolder);
    Commands c;
    const QString folder = ProgramFilePath("export");
    if (exportFolder)
        QVERIFY(QDir().mkpath(folder));
    else
        QVERIFY(QDir(folder).removeRecursively() && !QFileInfo::exists(folder));
    wordPerfect ? c.commands.cmdExportWP_Click() : c.commands.cmdExport_Click();
    QCOMPARE(c.dialogs.fileRequests.size(), 1);
    const FileDialogRequest& r = c.dialogs.fileRequests.first();
    QCOMPARE(r.title, wordPerfect ? QString("Export To WordPerfect") : QString("Export To Word"));
    QCOMPARE(r.filter, wordPerfect ? QString("Word Perfect Document(*.wpd)|*.wpd")
                                   : QString("Word Document(*.doc)|*.doc"));
    QCOMPARE(r.initialDir, exportFolder ? folder : modData().programFolder);
    QCOMPARE(r.proposedName,
             wordPerfect ? QString("SNC1D Grade 7 Science.wpd") : QString("SNC1D Grade 7 Science.doc"));
}

// Cancelling the save dialog ends the command: no question, no file, nothing logged.
void TestExportCommands::cancelledDialogEndsQuietly()
{
    Commands c;
    c.commands.cmdExport_Click();
    QVERIFY(c.messages.messages().isEmpty());
    QVERIFY(c.dialogs.opened.isEmpty());
    QVERIFY(!QFileInfo::exists(ErrorLogPath()));
    QCOMPARE(QDir(ProgramFilePath("export")).entryList(QDir::Files).size(), 0);
}

void TestExportCommands::overwriteQuestion_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("yes") << "old.doc" << MsgAnswer::Yes;
    QTest::newRow("no") << "old.doc" << MsgAnswer::No;
    QTest::newRow("a dot in the name, yes") << "old v1.2" << MsgAnswer::Yes;
    QTest::newRow("a dot in the name, no") << "old v1.2" << MsgAnswer::No;
}

// An existing file is written over only when the teacher says so; No ends the export, file untouched. The
// question is about the file that would be written, with the type's extension.
void TestExportCommands::overwriteQuestion()
{
    QFETCH(QString, chosen);
    QFETCH(MsgAnswer, answer);
    Commands c;
    const QString file = c.env.path(chosen.endsWith(".doc") ? chosen : chosen + ".doc");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    c.dialogs.answerFileNext(c.env.path(chosen));
    c.messages.answerNext(answer);
    c.messages.answerNext(MsgAnswer::No); // open afterwards
    c.commands.cmdExport_Click();
    QCOMPARE(c.messages.messages().first().text,
             "Are you sure you want to overwrite the file: " + file + "?");
    QCOMPARE(c.messages.messages().first().icon, MsgIcon::Exclamation);
    QCOMPARE(c.messages.messages().first().buttons, MsgButtons::YesNo);
    QCOMPARE(c.messages.messages().first().title, QString("Vellumry"));
    if (answer == MsgAnswer::No) {
        QCOMPARE(c.messages.messages().size(), 1);
        QCOMPARE(readBytes(file), QByteArray("old"));
    } else {
        QCOMPARE(c.messages.messages().size(), 2);
        QCOMPARE(c.messages.lastText(), kWordQuestion);
        QVERIFY(readBytes(file).startsWith("{\\rtf1"));
    }
}

void TestExportCommands::nameWithoutExtensionGetsOne_data()
{
    QTest::addColumn<bool>("wordPerfect");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << true << "my rubric" << "my rubric.wpd";
    QTest::newRow("a dot in the name") << false << "poster v1.2" << "poster v1.2.doc";
    QTest::newRow("in capitals") << false << "Poster.DOC" << "Poster.DOC";
    QTest::newRow("another type's extension") << true << "x.doc" << "x.doc.wpd";
}

// A name that does not end with the type's extension gets it, so the file opens in the word processor.
void TestExportCommands::nameWithoutExtensionGetsOne()
{
    QFETCH(bool, wordPerfect);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Commands c;
    c.dialogs.answerFileNext(c.env.path(chosen));
    c.messages.answerNext(MsgAnswer::No);
    wordPerfect ? c.commands.cmdExportWP_Click() : c.commands.cmdExport_Click();
    QCOMPARE(c.commands.FileName(), c.env.path(written));
    QVERIFY(readBytes(c.env.path(written)).startsWith("{\\rtf1"));
    QCOMPARE(QFileInfo::exists(c.env.path(chosen)), chosen == written);
}

void TestExportCommands::nameTooLongWithTheExtension_data()
{
    QTest::addColumn<bool>("wordPerfect");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("doc") << false << QString(252, 'n');
    QTest::newRow("wpd, letters of two bytes") << true << QString(126, QChar(0xE9));
}

// A name that the extension makes longer than the system takes is not exported: the teacher is told, and
// nothing is asked or written.
void TestExportCommands::nameTooLongWithTheExtension()
{
    QFETCH(bool, wordPerfect);
    QFETCH(QString, chosen);
    Commands c;
    const QString written = c.env.path(chosen + (wordPerfect ? ".wpd" : ".doc"));
    c.dialogs.answerFileNext(c.env.path(chosen));
    c.messages.answerNext(MsgAnswer::No); // open afterwards, were it asked
    wordPerfect ? c.commands.cmdExportWP_Click() : c.commands.cmdExport_Click();
    QCOMPARE(c.messages.texts(),
             QStringList{"The file name is too long: " + QDir::toNativeSeparators(written) +
                         "\r\nPlease choose a shorter name."});
    QCOMPARE(c.messages.messages().first().icon, MsgIcon::Exclamation);
    QCOMPARE(c.messages.messages().first().title, QString("Vellumry"));
    QVERIFY(c.dialogs.opened.isEmpty());
    // Neither the document nor a temporary of it.
    QCOMPARE(QDir(c.env.path({})).entryList({"*" + chosen.left(20) + "*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestExportCommands::exportAndOpen_data()
{
    QTest::addColumn<bool>("wordPerfect");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("Word, open") << false << MsgAnswer::Yes;
    QTest::newRow("Word, do not open") << false << MsgAnswer::No;
    QTest::newRow("WordPerfect, open") << true << MsgAnswer::Yes;
}

// The question comes before the export; the file is written, and opened by the desktop's handler only
// when the answer was Yes.
void TestExportCommands::exportAndOpen()
{
    QFETCH(bool, wordPerfect);
    QFETCH(MsgAnswer, answer);
    Commands c;
    const QString file = c.env.path(wordPerfect ? "r.wpd" : "r.doc");
    c.dialogs.answerFileNext(file);
    c.messages.answerNext(answer);
    wordPerfect ? c.commands.cmdExportWP_Click() : c.commands.cmdExport_Click();
    QCOMPARE(c.messages.messages().size(), 1);
    const RecordedMessage& q = c.messages.messages().first();
    QCOMPARE(q.text, wordPerfect
                         ? QString("Do you want to open the file in WordPerfect after it has been exported?")
                         : kWordQuestion);
    QCOMPARE(q.icon, MsgIcon::Question);
    QCOMPARE(q.buttons, MsgButtons::YesNo);
    QCOMPARE(q.title, QString("Vellumry"));
    QVERIFY(readBytes(file).contains("Grade 7 Science Fair Project"));
    QCOMPARE(c.dialogs.opened, answer == MsgAnswer::Yes ? QStringList{file} : QStringList{});
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Yes to the question on a computer with no program for the file: the teacher learns where the file is.
void TestExportCommands::noProgramToOpenTheExportIsReported()
{
    Commands c;
    c.dialogs.desktopCanOpen = false;
    const QString file = c.env.path("r.doc");
    c.dialogs.answerFileNext(file);
    c.messages.answerNext(MsgAnswer::Yes);
    c.commands.cmdExport_Click();
    QVERIFY(readBytes(file).contains("Grade 7 Science Fair Project"));
    QCOMPARE(c.dialogs.opened, QStringList{file});
    QCOMPARE(c.messages.messages().size(), 2);
    const RecordedMessage& told = c.messages.messages().last();
    QCOMPARE(told.text, "The rubric was exported to:\r\n" + QDir::toNativeSeparators(file) +
                            "\r\n\r\nNo program on this computer could open it.");
    QCOMPARE(told.icon, MsgIcon::Information);
    QCOMPARE(told.buttons, MsgButtons::OK);
}

void TestExportCommands::failedExportIsNotOpened()
{
    Commands c;
    const QString file = c.env.path("held.doc");
    QFile(file).open(QIODevice::WriteOnly);
    QFile(c.env.path(".~lock.held.doc#")).open(QIODevice::WriteOnly);
    c.dialogs.answerFileNext(file);
    c.messages.answerNext(MsgAnswer::Yes); // overwrite
    c.messages.answerNext(MsgAnswer::Yes); // open afterwards
    c.commands.cmdExport_Click();
    QCOMPARE(c.messages.lastText(), QString("You cannot export a file while it is open in another program."));
    QVERIFY(c.dialogs.opened.isEmpty());
    QCOMPARE(readBytes(file), QByteArray());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// "MSWord Export" onto a disk that is full: the teacher is told why, the document exported before stays
// byte for byte, and nothing is offered to be opened.
void TestExportCommands::exportOntoAFullDiskKeepsTheOldDocument()
{
    SmallTmpfs disk(64);
    if (!disk.available())
        QSKIP("a tmpfs can be mounted only by root where mount is allowed");
    Commands c;
    const QString file = disk.path("fair.doc");
    c.dialogs.answerFileNext(file);
    c.messages.answerNext(MsgAnswer::No); // not opened afterwards
    c.commands.cmdExport_Click();
    const QByteArray old = readBytes(file);
    QVERIFY(old.startsWith("{\\rtf1"));

    gRubric->Info()->setTitle(QString("A longer title for the second export ").repeated(20));
    disk.fill();
    c.messages.clear();
    c.dialogs.answerFileNext(file);
    c.messages.answerNext(MsgAnswer::Yes); // overwrite
    c.messages.answerNext(MsgAnswer::Yes); // would open afterwards
    c.commands.cmdExport_Click();
    QCOMPARE(c.messages.lastText(), QString("The rubric could not be written to the file:\r\n%1\r\n\r\n"
                                            "The disk is full. (No space left on device)")
                                        .arg(file));
    QVERIFY(c.dialogs.opened.isEmpty());
    QCOMPARE(readBytes(file), old);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// "Print expectations in full" on the window decides how the export writes the expectations.
void TestExportCommands::expectationsInFullFromTheWindow()
{
    for (const bool full : {false, true}) {
        Commands c;
        c.main.print()->chkfullexp->setChecked(full);
        c.dialogs.answerFileNext(c.env.path("r.doc"));
        c.messages.answerNext(MsgAnswer::No);
        c.commands.cmdExport_Click();
        const QByteArray text = readBytes(c.env.path("r.doc"));
        QCOMPARE(text.contains("Overall Expectations"), full);
        QCOMPARE(text.contains("Expectations: }A1, A1.1, B2, A1.2"), !full);
    }
}

void TestExportCommands::sheetExportWritesNothing_data()
{
    QTest::addColumn<int>("sheet");
    QTest::newRow("Information Sheet") << 0;
    QTest::newRow("Leveled Marking Sheet") << 1;
    QTest::newRow("Checklist Marking Sheet") << 2;
}

// The hidden sheet buttons ask for a Word file name and the open question, then only prepare the sheet's
// report data: no file is written and nothing is opened.
void TestExportCommands::sheetExportWritesNothing()
{
    QFETCH(int, sheet);
    Commands c;
    const QString file = c.env.path("sheet.doc");
    c.dialogs.answerFileNext(file);
    c.messages.answerNext(MsgAnswer::Yes);
    if (sheet == 0)
        c.commands.cmdExportInfoSheet_Click();
    else if (sheet == 1)
        c.commands.cmdExportLevelSheet_Click();
    else
        c.commands.cmdExportCheckSheet_Click();
    QCOMPARE(c.dialogs.fileRequests.size(), 1);
    QCOMPARE(c.dialogs.fileRequests.first().title, QString("Export To Word"));
    QCOMPARE(c.dialogs.fileRequests.first().filter, QString("Word Document(*.doc)|*.doc"));
    QCOMPARE(c.messages.texts(), QStringList{kWordQuestion});
    QCOMPARE(c.messages.messages().first().icon, MsgIcon::Question);
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(c.dialogs.opened.isEmpty());
    Recordset header = c.env.crystal()->openSnapshot("SELECT RubricName FROM HeaderInfo");
    QCOMPARE(header.text(0), QString("Grade 7 Science Fair Project"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

QTEST_MAIN(TestExportCommands)
#include "tst_exportcommands.moc"

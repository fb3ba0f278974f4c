// clsExport: the document written from the report database, placeholders, the scratch table, and the ways
// an export can fail without harming an existing file.
#include "tst_export_environment.h"

#include "data/ErrorLog.h"
#include "output/richtext/clsExport.h"
#include "support/FullDisk.h"
#include "support/TestMessenger.h"

#include <QDir>
#include <QtTest>
#include <unistd.h>

using namespace vy;
using namespace vy::test;

namespace {

// Reads a shipped snippet by name from the source tree's resources/export folder, as Latin-1, so
// tests compare output against the resource itself.
QString shippedSnippet(const QString& column)
{
    return QString::fromLatin1(
        readBytes(QStringLiteral(VY_SOURCE_DIR "/resources/export/%1.rtf").arg(column)));
}

// The whole error log as Latin-1. Tests search it for the per-procedure entries written when a
// Null value is read.
QString logText()
{
    return QString::fromLatin1(readBytes(ErrorLogPath()));
}

// A file name in a folder, and every other entry of that folder (a temporary file left behind shows).
QStringList folderEntries(const QString& folder)
{
    // Files only, hidden ones included, so a dot-named lock or temporary file counts. Sorting by
    // name makes two listings compare equal only when the folder is unchanged.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Each slot is a Qt Test function. A slot ending in _data supplies rows to the slot of the same
// name without it, which then runs once per row.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void replacePlaceHolder_data();
    void replacePlaceHolder();
    void documentIsAsciiRtfInSixBlocks();
    void expectationBlocks_data();
    void expectationBlocks();
    void addressLinesBecomeParagraphs();
    void footerPath_data();
    void footerPath();
    void missingValuesAreLoggedAndLeavePlaceholders();
    void snippetWithPlaceholderTwice();
    void rubricWithoutCriteriaGivesTableHeadOnly();
    void categoryHeadingRows();
    void levelOrderFollowsLayout_data();
    void levelOrderFollowsLayout();
    void scratchTableKeepsLastRow();
    void secondExportReplacesFirst();
    void fileInUseIsLeftAlone_data();
    void fileInUseIsLeftAlone();
    void missingReportDatabaseWritesNothing();
    void failedFillWritesNothing();
    void fullDiskKeepsTheOldDocument_data();
    void fullDiskKeepsTheOldDocument();
};

// ReplacePlaceHolder replaces only the first occurrence, and case counts. Text without the item
// comes back unchanged. A value holding the item is not rescanned, so "[A][A]" with "[A]" stays
// "[A][A]".
void TestExport::replacePlaceHolder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::newRow("first only") << "[A] x [A]"
                                << "[A]"
                                << "1"
                                << "1 x [A]";
    QTest::newRow("absent") << "abc"
                            << "[A]"
                            << "1"
                            << "abc";
    QTest::newRow("case counts") << "[a]"
                                 << "[A]"
                                 << "1"
                                 << "[a]";
    QTest::newRow("at the end") << "x[A]"
                                << "[A]"
                                << "yz"
                                << "xyz";
    QTest::newRow("value holds the item") << "[A][A]"
                                          << "[A]"
                                          << "[A]"
                                          << "[A][A]";
}

void TestExport::replacePlaceHolder()
{
    QFETCH(QString, text);
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QCOMPARE(clsExport::ReplacePlaceHolder(text, item, value), result);
}

// The file is the six blocks, each followed by CR LF, in plain ASCII, with balanced groups.
void TestExport::documentIsAsciiRtfInSixBlocks()
{
    // The hostile fixture puts braces, backslashes, control words typed as text and letters
    // outside ASCII into every field, so one export exercises every escaping path at once.
    ExportEnvironment env({hostileFixture()});
    TestMessenger messages;
    const QString file = env.path("out.doc");
    // The false argument selects the form with expectation codes only. An empty messenger
    // afterwards shows that the export raised no message box on its way to returning true.
    QVERIFY(clsExport(false).fncMakeTheExport(file));
    QVERIFY(messages.messages().isEmpty());
    const QByteArray bytes = readBytes(file);
    // Every byte must be printable ASCII or CR/LF. Tabs, accented letters and typographic quotes
    // from the fixture must therefore reach the file as RTF control words, never as raw bytes.
    for (const char c : bytes)
        QVERIFY2(uchar(c) < 0x80 && (uchar(c) >= 0x20 || c == '\r' || c == '\n'),
                 "non-ASCII or control byte");
    const QString text = QString::fromLatin1(bytes);
    // The document must open with the BeginRTF snippet exactly as shipped and end with FinalCodes,
    // each followed by CR LF.
    QVERIFY(text.startsWith(shippedSnippet("BeginRTF") + "\r\n"));
    QVERIFY(text.endsWith("\r\n" + shippedSnippet("FinalCodes") + "\r\n"));
    // Group balance: a backslash skips the character after it, so escaped \{ and \} are not
    // counted. Depth may never drop below zero and must end at zero. For example, "{a\}}" reaches
    // depth 1, skips the escaped brace, and closes back to 0.
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '{')
            ++depth;
        else if (text[i] == '}')
            QVERIFY(--depth >= 0);
    }
    QCOMPARE(depth, 0);
}

// In codes form the block lists every code, Z9 included, although the criteria database lacks it.
// In full form the overall and specific lists stand apart, Z9 is in neither, and braces,
// backslashes and accents arrive escaped.
void TestExport::expectationBlocks_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("expected");
    // Codes in the rubric's order, joined by ", "; a code the curriculum lacks is still among them.
    QTest::newRow("codes") << false << R"({\f1\b Expectations: }A1.1, A1, A2, Z9\par)";
    // Full: each list in the rubric's order, joined as paragraphs; Z9 is in neither.
    QTest::newRow("overall in full")
        << true << R"(\f0\fs18 A1 : \{braces\} and \\backslashes\\ \par A2 : na\u239\'3fve)";
    QTest::newRow("specific in full") << true << R"(\f0\fs18 A1.1 : \\par \} [OVERALLEXPECTATIONS]\par)";
}

void TestExport::expectationBlocks()
{
    QFETCH(bool, full);
    QFETCH(QString, expected);
    ExportEnvironment env({hostileFixture()});
    TestMessenger messages;
    const QString file = env.path("out.doc");
    QVERIFY(clsExport(full).fncMakeTheExport(file));
    const QString text = QString::fromLatin1(readBytes(file));
    // On failure the message shows 400 characters from the first "Expectation", so the block that
    // was actually written can be read.
    QVERIFY2(text.contains(expected), qPrintable(text.mid(text.indexOf("Expectation"), 400)));
    // The "Overall Expectations" heading belongs to the full form only, and the "Expectations: }"
    // label to the codes form only, so each row checks both directions.
    QCOMPARE(text.contains("Overall Expectations"), full);
    QCOMPARE(text.contains("Expectations: }"), !full);
    QVERIFY(!text.contains("Z9 : not"));
}

void TestExport::addressLinesBecomeParagraphs()
{
    ExportFixture f = ordinaryFixture();
    // Each CR LF in the address must become a \par, and the braces in "Unit {4}" must be escaped.
    f.address = "12 Elm Street\r\nUnit {4}\r\nRiverton, ON";
    ExportEnvironment env({f});
    TestMessenger messages;
    QVERIFY(clsExport(false).fncMakeTheExport(env.path("a.doc")));
    QVERIFY(QString::fromLatin1(readBytes(env.path("a.doc")))
                .contains(R"(\cf2 12 Elm Street \par Unit \{4\} \par Riverton, ON\par)"));
}

// The footer carries the rubric's file path. Backslashes are doubled, a rubric never saved shows
// "Path Not Specified", and accents and braces are escaped like any other text.
void TestExport::footerPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("inFooter");
    QTest::newRow("backslashes doubled") << R"(C:\Rubrics\Grade 9\fair.rub)"
                                         << R"(C:\\Rubrics\\Grade 9\\fair.rub)";
    QTest::newRow("never saved") << ""
                                 << "Path Not Specified";
    QTest::newRow("slashes and accents")
        << QString::fromUtf8("/home/élise/rubrics/{a}.rub") << R"(/home/\u233\'3flise/rubrics/\{a\}.rub)";
}

void TestExport::footerPath()
{
    QFETCH(QString, path);
    QFETCH(QString, inFooter);
    ExportFixture f = ordinaryFixture();
    f.path = path;
    ExportEnvironment env({f});
    TestMessenger messages;
    QVERIFY(clsExport(false).fncMakeTheExport(env.path("a.doc")));
    const QString text = QString::fromLatin1(readBytes(env.path("a.doc")));
    // The path must sit between the footer's \cf2 and "\tab Page". On failure the last 300
    // characters of the file are shown.
    QVERIFY2(text.contains(R"(\cf2 )" + inFooter + R"(\tab Page)"), qPrintable(text.right(300)));
}

// A value the report database does not hold (Null) is logged and leaves its placeholder; the address and
// the path are taken as "" instead. The rest of the document is written.
void TestExport::missingValuesAreLoggedAndLeavePlaceholders()
{
    ExportEnvironment env;
    TestMessenger messages;
    // The fill and the write are called separately here so that the report database can be changed
    // between them. PopulateCrystalDatabase fills it from gRubric, and writeDocument then builds
    // the file only from what the database holds.
    clsExport exporter(false);
    QVERIFY(exporter.PopulateCrystalDatabase());
    env.crystal()->execute("UPDATE HeaderInfo SET Teacher = NULL, Address = NULL, Path = NULL");
    // Only the row with the smallest Seq loses its level 2 text, so exactly one [LEVEL2TEXT]
    // placeholder should survive while every other row is filled as usual.
    env.crystal()->execute(
        "UPDATE CriteriaInfo SET Level2 = NULL WHERE Seq = (SELECT MIN(Seq) FROM CriteriaInfo)");
    QVERIFY(exporter.writeDocument(env.path("a.doc")));
    const QString text = QString::fromLatin1(readBytes(env.path("a.doc")));
    QVERIFY(text.contains(R"({\b Teacher: }[TEACHERNAME]\tab)"));
    QVERIFY(text.contains(R"(\cf2 \par)"));      // empty address
    QVERIFY(text.contains(R"(\cf2 \tab Page)")); // empty path
    QCOMPARE(text.count("[LEVEL2TEXT]"), 1);     // the first row only
    QVERIFY(text.contains("K1L3 shows considerable"));
    QVERIFY(text.contains("Maple Ridge Secondary School"));
    const QString log = logText();
    // A Null teacher name is logged as procedure, error 94 and "Invalid use of Null", ending in CR
    // LF. A Null address is taken as "" without any log entry.
    QVERIFY2(log.contains("|clsExport_PopulateTeacherName|94|Invalid use of Null\r\n"), qPrintable(log));
    QVERIFY(log.contains("|clsExport_PopulateLevel2Text|94|"));
    QVERIFY(!log.contains("PopulateSchoolAddress"));
    QVERIFY(messages.messages().isEmpty());
}

// Each placeholder is filled once: a snippet holding one twice keeps the second as it stands.
void TestExport::snippetWithPlaceholderTwice()
{
    ExportEnvironment env;
    TestMessenger messages;
    // The Export table's HeaderInfo snippet gains a second [SCHOOLNAME] block before the export.
    // Only the first occurrence is filled, so the school name appears once and the appended block
    // stays exactly as written.
    env.crystal()->execute("UPDATE Export SET HeaderInfo = HeaderInfo || ? ",
                           {R"(\pard\plain [SCHOOLNAME] again\par)"});
    QVERIFY(clsExport(false).fncMakeTheExport(env.path("a.doc")));
    const QString text = QString::fromLatin1(readBytes(env.path("a.doc")));
    QCOMPARE(text.count("Maple Ridge Secondary School"), 1);
    QVERIFY(text.contains(R"(\pard\plain [SCHOOLNAME] again\par)"));
}

void TestExport::rubricWithoutCriteriaGivesTableHeadOnly()
{
    ExportFixture f = ordinaryFixture();
    f.criteria.clear();
    ExportEnvironment env({f});
    TestMessenger messages;
    QVERIFY(clsExport(false).fncMakeTheExport(env.path("a.doc")));
    const QString text = QString::fromLatin1(readBytes(env.path("a.doc")));
    // With no criteria, the table head is followed directly by the page footer. Only the footer's
    // first 20 characters are matched.
    QVERIFY(text.contains("\r\n" + shippedSnippet("CriteriaTableHeader") + "\r\n" +
                          shippedSnippet("PageFooter").left(20)));
}

// A heading row opens each run of criteria under one heading: neighbouring categories with the same
// heading share it, and a category without criteria has none.
void TestExport::categoryHeadingRows()
{
    ExportFixture f = ordinaryFixture();
    ExportEnvironment env({f});
    // The headings are set after the environment built gRubric. The Knowledge and Thinking lists
    // share "Same", Communication gets "Own {x}", and Application gets "Unused".
    gRubric->Info()->setCategoryHeaders({"Same", "Same", "Own {x}", "Unused"});
    // Application becomes an empty category, so its heading "Unused" must not appear anywhere in
    // the document.
    gRubric->Categories()->setApplicationCriteria(std::make_shared<clsCategory>());
    TestMessenger messages;
    QVERIFY(clsExport(false).fncMakeTheExport(env.path("a.doc")));
    const QString text = QString::fromLatin1(readBytes(env.path("a.doc")));
    const QString rowOf = R"(\pard\plain\intbl\keepn\f1\fs20\b %1\cell)";
    QCOMPARE(text.count(rowOf.arg("Same")), 1);
    QCOMPARE(text.count(rowOf.arg(R"(Own \{x\})")), 1);
    QCOMPARE(text.count("Unused"), 0);
    // With the default two criteria per category, T2C00 is the last Thinking criterion. The shared
    // "Same" row therefore precedes K1C00, while "Own \{x\}" falls between T2C00 and C1C00.
    QVERIFY(text.indexOf(rowOf.arg("Same")) < text.indexOf("K1C00"));
    QVERIFY(text.indexOf("T2C00") < text.indexOf(rowOf.arg(R"(Own \{x\})")));
    QVERIFY(text.indexOf(rowOf.arg(R"(Own \{x\})")) < text.indexOf("C1C00"));
    QVERIFY(!text.contains("A1C00"));
}

// Layouts 2 and 0 put the level columns in the order 1 to 4. Layouts 3 and 1 put them in the order
// 4 to 1.
void TestExport::levelOrderFollowsLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("oneToFour");
    QTest::newRow("2") << 2 << true;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("1") << 1 << false;
}

void TestExport::levelOrderFollowsLayout()
{
    QFETCH(int, layout);
    QFETCH(bool, oneToFour);
    ExportEnvironment env;
    gRubric->PrintOptions()->setLayout(layout);
    TestMessenger messages;
    QVERIFY(clsExport(false).fncMakeTheExport(env.path("a.doc")));
    const QString text = QString::fromLatin1(readBytes(env.path("a.doc")));
    QCOMPARE(text.indexOf(R"(\b Level 1\cell)") < text.indexOf(R"(\b Level 4\cell)"), oneToFour);
    // K1, T2, C1 and A2 are criteria from every category. In each, the level cells follow the
    // layout's order, and the criterion cell comes before both of them.
    for (const QString c : {"K1", "T2", "C1", "A2"}) {
        const qsizetype one = text.indexOf(c + "L1 "), four = text.indexOf(c + "L4 ");
        QVERIFY(one > 0 && four > 0);
        QCOMPARE(one < four, oneToFour);
        QVERIFY(text.indexOf(c + "C00") < qMin(one, four));
    }
}

// The scratch table keeps the last filled row after the export; the next export empties it first.
void TestExport::scratchTableKeepsLastRow()
{
    ExportEnvironment env;
    TestMessenger messages;
    // Run 0 uses the codes form and run 1 the full form. After each run ExportTemp must hold
    // exactly one row, that of A2, the last criterion, with no placeholder left. One row after the
    // second run shows the table was emptied before refilling.
    for (int run = 0; run < 2; ++run) {
        QVERIFY(clsExport(run == 1).fncMakeTheExport(env.path("a.doc")));
        Recordset rs = env.crystal()->openSnapshot("SELECT TempField FROM ExportTemp");
        QCOMPARE(rs.recordCount(), 1);
        QVERIFY(rs.text(0).contains("A2L4 shows thorough"));
        QVERIFY(!rs.text(0).contains("[LEVEL"));
    }
}

void TestExport::secondExportReplacesFirst()
{
    // Both fixtures' expectation codes are put into the criteria database, so gRubric can later be
    // switched to the hostile rubric without a new environment.
    ExportEnvironment env({ordinaryFixture(), hostileFixture()});
    TestMessenger messages;
    const QString file = env.path("a.wpd");
    QVERIFY(clsExport(false).fncMakeTheExport(file));
    QVERIFY(readBytes(file).contains("Maple Ridge"));
    gRubric = ExportEnvironment::rubricFrom(hostileFixture());
    QVERIFY(clsExport(false).fncMakeTheExport(file));
    const QByteArray second = readBytes(file);
    QVERIFY(!second.contains("Maple Ridge"));
    QVERIFY(second.contains(R"(\u201\'3fcole Sainte-Th\u233\'3fr\u232\'3fse)"));
    // A single "{\rtf1" shows that the second export replaced the file rather than appending to
    // it.
    QCOMPARE(second.count("{\\rtf1"), 1);
}

void TestExport::fileInUseIsLeftAlone_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    // A "%1" in a message stands for the target's native path. The lock-file message names no path
    // and is compared as it stands.
    const QString failed = "The rubric could not be written to the file:\r\n%1\r\n\r\n";
    QTest::newRow("office lock file beside it")
        << "lock" << "You cannot export a file while it is open in another program.";
    QTest::newRow("a folder of that name")
        << "folder" << failed + "A folder of that name is in the way. (Is a directory)";
    QTest::newRow("missing folder") << "missing folder" << failed + "The folder does not exist. (No such file or directory)";
    QTest::newRow("no owner write permission")
        << "read-only file" << failed + "The file is read-only, or the folder may not be written. (Permission denied)";
    QTest::newRow("read-only folder")
        << "read-only folder" << failed + "The file is read-only, or the folder may not be written. (Permission denied)";
}

// A file held by another program, or one that cannot be written, gives the message that names the true
// reason and false; the existing file keeps its content and no temporary file is left behind. A file
// without owner write permission is read-only for the superuser too, as it is for Save.
void TestExport::fileInUseIsLeftAlone()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    if (how == "read-only folder" && ::geteuid() == 0)
        QSKIP("folder permissions do not stop the superuser from writing");
    ExportEnvironment env;
    TestMessenger messages;
    const QString folder = env.path("out");
    QDir().mkpath(folder);
    // For "missing folder" the file is placed under a subfolder that is never created.
    const QString file = folder + (how == "missing folder" ? "/not here/Science Fair.doc" : "/Science Fair.doc");
    const QByteArray old = "the teacher's old document";
    if (how == "folder") {
        QVERIFY(QDir().mkpath(file));
    } else if (how != "missing folder") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    if (how == "lock") {
        // A ".~lock.<name>#" file beside the document marks it as open in another program. The
        // test writes one with lock-file-like content.
        QFile lock(folder + "/.~lock.Science Fair.doc#");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("Teacher,host,...");
    } else if (how == "read-only file") {
        // Group write is kept, so only the owner's missing write bit may make the export fail.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther);
    } else if (how == "read-only folder") {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    // The listing is taken before the export, so any temporary file left behind makes the later
    // comparison fail.
    const QStringList before = folderEntries(folder);
    const bool result = clsExport(false).fncMakeTheExport(file);
    // Write access is restored before any check can return early, so the temporary folder can
    // still be removed afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!result);
    if (how == "folder")
        QVERIFY(QFileInfo(file).isDir() && folderEntries(file).isEmpty());
    else if (how == "missing folder")
        QVERIFY(!QFileInfo::exists(QFileInfo(file).absolutePath()));
    else
        QCOMPARE(readBytes(file), old);
    QCOMPARE(folderEntries(folder), before);
    QCOMPARE(messages.messages().size(), 1);
    // Exactly one message, with a critical icon and the title "Cannot export rubric", must state
    // the true reason.
    QCOMPARE(messages.lastText(), message.contains("%1") ? message.arg(QDir::toNativeSeparators(file)) : message);
    QCOMPARE(messages.messages().first().title, QString("Cannot export rubric"));
    QCOMPARE(messages.messages().first().icon, MsgIcon::Critical);
}

void TestExport::missingReportDatabaseWritesNothing()
{
    ExportEnvironment env;
    TestMessenger messages;
    // Deleting crystal.mdb leaves the export nothing to fill. It must then return false, create no
    // document and show one message.
    QVERIFY(QFile::remove(env.crystalPath()));
    QVERIFY(!clsExport(false).fncMakeTheExport(env.path("a.doc")));
    QVERIFY(!QFileInfo::exists(env.path("a.doc")));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().title, QString("Cannot export rubric"));
}

// An expectation without a code makes the fill fail; the report database then still holds the previous
// rubric, which must not be exported under this one's name.
void TestExport::failedFillWritesNothing()
{
    ExportEnvironment env;
    TestMessenger messages;
    // The first export succeeds; its bytes are what the failed second export must leave untouched.
    QVERIFY(clsExport(false).fncMakeTheExport(env.path("a.doc")));
    const QByteArray first = readBytes(env.path("a.doc"));
    gRubric->Info()->setTitle("A different rubric");
    // Both arguments are the same text, which holds no ' : ' separator.
    gRubric->Expectations()->Add("no code here", "no code here");
    QVERIFY(!clsExport(false).fncMakeTheExport(env.path("a.doc")));
    // The failed export must leave the earlier document byte for byte, and raise a single critical
    // message.
    QCOMPARE(readBytes(env.path("a.doc")), first);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().icon, MsgIcon::Critical);
}

// Two ways to run out of room: a 64 KiB tmpfs filled up, or a size limit on the files being
// written.
void TestExport::fullDiskKeepsTheOldDocument_data()
{
    QTest::addColumn<bool>("tmpfs");
    QTest::newRow("64 KiB tmpfs") << true;
    QTest::newRow("file size limit") << false;
}

// The disk fills while the document is written: the export says so and returns false, and the document
// exported before stays byte for byte, with no temporary file left beside it.
void TestExport::fullDiskKeepsTheOldDocument()
{
    QFETCH(bool, tmpfs);
    SmallTmpfs disk(64);
    if (tmpfs && !disk.available())
        QSKIP("a tmpfs can be mounted only by root where mount is allowed");
    ExportEnvironment env;
    TestMessenger messages;
    const QString folder = tmpfs ? disk.path() : env.path("out");
    QDir().mkpath(folder);
    const QString file = folder + "/Science Fair.doc";
    // The short rubric still fits, so an earlier document exists to be protected.
    QVERIFY(clsExport(false).fncMakeTheExport(file));
    const QByteArray old = readBytes(file);
    QVERIFY(old.startsWith("{\\rtf1"));

    // A much longer rubric now: its document no longer fits.
    for (int i = 0; i < 600; ++i) {
        const QString text = QString("Criterion %1 of a long rubric").arg(i);
        auto criterion = gRubric->Categories()->ThinkingCriteria()->Add(300000 + i, text, text);
        for (int level = 1; level <= 4; ++level)
            criterion->Levels()->Add(QString("Level %1 of criterion %2").arg(level).arg(i));
    }
    bool exported = true;
    if (tmpfs) {
        // The disk is filled only after the first export, so the second export meets "No space
        // left on device" partway through.
        disk.fill();
        exported = clsExport(false).fncMakeTheExport(file);
    } else {
        // The report database is refilled during the export, so the limit must leave it room: it is
        // set above every file the export writes but the document.
        QVERIFY(clsExport(false).fncMakeTheExport(env.path("measure.doc")));
        const qint64 longDocument = QFileInfo(env.path("measure.doc")).size();
        const qint64 database = QFileInfo(env.crystalPath()).size();
        // The refill rewrites the database in place and its journal never outgrows it.
        const qint64 room = database + 32 * 1024;
        if (longDocument <= room)
            QSKIP(qPrintable(QString("the document (%1 bytes) fits within the room the report database needs (%2)")
                                 .arg(longDocument)
                                 .arg(room)));
        // The limit is held for the export that follows. The message must then give the reason as
        // "File too large".
        const FileSizeLimit limit(room);
        exported = clsExport(false).fncMakeTheExport(file);
    }
    QVERIFY(!exported);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.lastText(), QString("The rubric could not be written to the file:\r\n%1\r\n\r\n%2")
                                      .arg(QDir::toNativeSeparators(file),
                                           tmpfs ? "The disk is full. (No space left on device)"
                                                 : "The disk is full. (File too large)"));
    QCOMPARE(messages.messages().first().title, QString("Cannot export rubric"));
    QCOMPARE(readBytes(file), old);
    QStringList left = folderEntries(folder);
    // The filler entry left by the full-disk setup is ignored. Only the old document may remain
    // beside it.
    left.removeAll("filler");
    QCOMPARE(left, QStringList{"Science Fair.doc"});
}

// QTEST_MAIN creates the application object and runs every slot of TestExport. The .moc include is
// needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestExport)
#include "tst_export.moc"

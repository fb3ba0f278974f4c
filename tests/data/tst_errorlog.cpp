// The error log "vyerror.txt": its line format, appending (also after a line cut short), deletion, the
// status log, and Trap.
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/VbError.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace vy;
using vy::test::writeBytes;

namespace {

// Returns the file's bytes, or the marker "<no file>" when it cannot be opened, so a missing log
// fails a comparison visibly instead of matching an empty array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// The two header lines that StatusLogText puts before the log. The database version passed in
// follows the "v" on the second line, so the "no version row" case with an empty version gives
// "<Database \tv>".
const QString kHeader = QStringLiteral("<Vellumry \tv4.0.8>\r\n<Database \tv2.3>");

} // namespace

// Each test gets a fresh temporary folder, so a log file from one test never carries into the
// next.
class TstErrorLog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

private slots:
    void init()
    {
        // The new QTemporaryDir replaces the previous one, whose folder is removed when the
        // unique_ptr lets it go; InitializeDataModule then makes LogError write vyerror.txt in the
        // new folder.
        m_folder = std::make_unique<QTemporaryDir>();
        InitializeDataModule(m_folder->path(), SchoolLevel::Elementary);
    }
    // lineFormat switches the default locale to French (Canada); resetting it to C here keeps that
    // from reaching later tests even when a comparison fails midway.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Each row gives FormatLogLine's inputs and the exact expected line: a zero-padded day, an
    // English three-letter month and the year, then name, number and description joined by "|".
    // Bars inside the description stay, and each CR LF or LF becomes one blank, so
    // "one\r\ntwo\nthree" gives "one two three".
    void lineFormat_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("line");
        QTest::newRow("example") << QDate(2002, 3, 5) << "txtTitle_LostFocus" << 3021 << "No current record."
                                 << "05/Mar/2002|txtTitle_LostFocus|3021|No current record.";
        QTest::newRow("report module") << QDate(2024, 12, 31) << "modCrystalPrinting.PrintRubric" << 13
                                       << "Type mismatch" << "31/Dec/2024|modCrystalPrinting.PrintRubric|13|Type mismatch";
        QTest::newRow("bars kept as they are") << QDate(2010, 1, 1) << "frmMain_UpdateCourse" << 3001 << "a|b"
                                               << "01/Jan/2010|frmMain_UpdateCourse|3001|a|b";
        QTest::newRow("line breaks flattened") << QDate(2010, 6, 9) << "x" << 5 << "one\r\ntwo\nthree"
                                               << "09/Jun/2010|x|5|one two three";
        QTest::newRow("empty description") << QDate(2010, 6, 9) << "x" << 0 << "" << "09/Jun/2010|x|0|";
        // The twelve month rows check every abbreviation; day 28 exists in every month of 1999, so
        // no row builds an invalid date.
        const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (int m = 1; m <= 12; ++m)
            QTest::addRow("month %d", m) << QDate(1999, m, 28) << "n" << 1 << "d"
                                         << QStringLiteral("28/%1/1999|n|1|d").arg(QLatin1String(months[m - 1]));
    }
    void lineFormat()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, description);
        QFETCH(QString, line);
        QCOMPARE(FormatLogLine(date, name, number, description), line);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada)); // the month stays English
        QCOMPARE(FormatLogLine(date, name, number, description), line);
    }

    // Two errors must appear in call order, each ended by CR LF, in the UTF-8 file. The second is
    // built from ErrNo::TypeMismatch alone, so its number 13 and its text "Type mismatch" come
    // from the VbError, not from the caller.
    void twoErrorsInTheOrderTheyHappened()
    {
        const QDate today = QDate::currentDate();
        LogError(QStringLiteral("txtTitle_LostFocus"), VbError(3021, QStringLiteral("No current record.")));
        LogError(QStringLiteral("frmMain_UpdateCourse"), VbError(ErrNo::TypeMismatch));
        // LogError stamps each line with the current date; if the day changed after today was
        // taken, the expected lines would be wrong, so the test is skipped rather than failed.
        if (QDate::currentDate() != today)
            QSKIP("midnight passed while logging");
        const QString expected = FormatLogLine(today, QStringLiteral("txtTitle_LostFocus"), 3021,
                                               QStringLiteral("No current record.")) +
                                 QStringLiteral("\r\n") +
                                 FormatLogLine(today, QStringLiteral("frmMain_UpdateCourse"), 13,
                                               QStringLiteral("Type mismatch")) +
                                 QStringLiteral("\r\n");
        QCOMPARE(readAll(m_folder->filePath(QStringLiteral("vyerror.txt"))), expected.toUtf8());

        // StatusLogText gives the header, then the log's lines joined by CR LF, with no CR LF
        // after the last one.
        QCOMPARE(StatusLogText(QStringLiteral("2.3")),
                 kHeader + QStringLiteral("\r\n") +
                     FormatLogLine(today, QStringLiteral("txtTitle_LostFocus"), 3021, QStringLiteral("No current record.")) +
                     QStringLiteral("\r\n") +
                     FormatLogLine(today, QStringLiteral("frmMain_UpdateCourse"), 13, QStringLiteral("Type mismatch")));
    }

    // A missing or empty log gets nothing before the entry, and a log already ending in CR LF or
    // LF is left as it is. A last line with no ending is closed with CR LF first, and a line
    // ending in a lone CR gets only the LF, so a new entry never joins an old line.
    void everyEntryStartsOnALineOfItsOwn_data()
    {
        QTest::addColumn<QByteArray>("log");    // "-" for no log file
        QTest::addColumn<QByteArray>("before"); // what comes before the new entry
        QTest::newRow("no log") << QByteArray("-") << QByteArray();
        QTest::newRow("empty log") << QByteArray() << QByteArray();
        QTest::newRow("last line ended") << QByteArray("l1\r\n") << QByteArray("l1\r\n");
        QTest::newRow("last line ended by LF") << QByteArray("l1\n") << QByteArray("l1\n");
        QTest::newRow("last line cut short")
            << QByteArray("01/Jan/2010|a|5|ha") << QByteArray("01/Jan/2010|a|5|ha\r\n");
        QTest::newRow("cut between CR and LF") << QByteArray("l1\r") << QByteArray("l1\r\n");
    }
    void everyEntryStartsOnALineOfItsOwn()
    {
        QFETCH(QByteArray, log);
        QFETCH(QByteArray, before);
        if (log != "-")
            writeBytes(ErrorLogPath(), log);
        const QDate today = QDate::currentDate();
        // This LogError form takes the name, number and description directly instead of a VbError.
        LogError(QStringLiteral("x"), 5, QStringLiteral("y"));
        if (QDate::currentDate() != today)
            QSKIP("midnight passed while logging");
        QCOMPARE(readAll(ErrorLogPath()),
                 before + FormatLogLine(today, QStringLiteral("x"), 5, QStringLiteral("y")).toUtf8() +
                     "\r\n");
    }

    // FileSizeLimit makes the second write stop after 20 bytes. The third entry must still start
    // its own line, so splitting on CR LF gives the first line, the cut fragment, the third line
    // and an empty tail after the final CR LF.
    void anEntryAfterOneCutByAFullDiskStartsItsOwnLine()
    {
        LogError(QStringLiteral("first"), 1, QStringLiteral("whole"));
        // whole is the size after one complete entry, so the limit below leaves room for exactly
        // 20 more bytes.
        const qint64 whole = QFileInfo(ErrorLogPath()).size();
        {
            vy::test::FileSizeLimit full(whole + 20); // the next line is cut after 20 bytes
            LogError(QStringLiteral("second"), 2, QStringLiteral("cut short by the full disk"));
        }
        // Exactly 20 bytes of the second entry reached the file, so that fragment has no CR LF of
        // its own.
        QCOMPARE(QFileInfo(ErrorLogPath()).size(), whole + 20);
        LogError(QStringLiteral("third"), 3, QStringLiteral("whole again"));
        const QStringList lines = QString::fromUtf8(readAll(ErrorLogPath())).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].endsWith(QStringLiteral("|first|1|whole")), qPrintable(lines[0]));
        // The fragment must not have the third entry joined onto it; LogError has to end the cut
        // line before it appends.
        QVERIFY2(!lines[1].contains(QStringLiteral("third")), qPrintable(lines[1]));
        QVERIFY2(lines[2].endsWith(QStringLiteral("|third|3|whole again")), qPrintable(lines[2]));
        QCOMPARE(lines[3], QString());
        // The status log shows the third entry as its last line, after a CR LF.
        QVERIFY(StatusLogText(QStringLiteral("2.3")).endsWith(QStringLiteral("\r\n") + lines[2]));
    }

    // With no log file the status text is the header plus "Software running optimally.", and an
    // empty file gives the header alone. Otherwise the stored lines follow as they are, blank
    // lines included, without the trailing CR LF, and the bytes are read as UTF-8.
    void statusLog_data()
    {
        QTest::addColumn<QByteArray>("log"); // "-" for no log file
        QTest::addColumn<QString>("databaseVersion");
        QTest::addColumn<QString>("text");
        QTest::newRow("no log") << QByteArray("-") << "2.3" << kHeader + QStringLiteral("\r\nSoftware running optimally.");
        QTest::newRow("empty log") << QByteArray() << "2.3" << kHeader;
        QTest::newRow("no version row") << QByteArray("-") << ""
                                        << QStringLiteral("<Vellumry \tv4.0.8>\r\n<Database \tv>\r\nSoftware running optimally.");
        QTest::newRow("one line") << QByteArray("01/Jan/2010|a|5|b\r\n") << "2.3" << kHeader + QStringLiteral("\r\n01/Jan/2010|a|5|b");
        QTest::newRow("last line unended") << QByteArray("l1\r\nl2") << "2.3" << kHeader + QStringLiteral("\r\nl1\r\nl2");
        QTest::newRow("blank line kept") << QByteArray("l1\r\n\r\nl3\r\n") << "2.3" << kHeader + QStringLiteral("\r\nl1\r\n\r\nl3");
        QTest::newRow("accented") << QByteArray("x|Fran\xC3\xA7" "ais\r\n") << "2.3" << kHeader + QStringLiteral("\r\nx|Français");
    }
    void statusLog()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, databaseVersion);
        QFETCH(QString, text);
        if (log != "-")
            writeBytes(ErrorLogPath(), log);
        QCOMPARE(StatusLogText(databaseVersion), text);
    }

    // With no file, DeleteErrorLog does nothing. After a real deletion the status log falls back
    // to the no-log text, and the next LogError starts a new file that holds only its own entry,
    // so the count is 1, not 2.
    void deleteErrorLog()
    {
        DeleteErrorLog(); // nothing there: nothing happens
        LogError(QStringLiteral("a"), 1, QStringLiteral("b"));
        QVERIFY(QFile::exists(ErrorLogPath()));
        DeleteErrorLog();
        QVERIFY(!QFile::exists(ErrorLogPath()));
        QCOMPARE(StatusLogText(QStringLiteral("2.3")), kHeader + QStringLiteral("\r\nSoftware running optimally."));
        LogError(QStringLiteral("a"), 1, QStringLiteral("b")); // a new log starts after deletion
        QCOMPARE(StatusLogText(QStringLiteral("2.3")).count(QStringLiteral("|a|1|b")), 1);
    }

    // Trap runs the function and returns true when it ends normally. When it throws a VbError or a
    // std::exception, Trap logs one line and returns false instead of passing the exception on. A
    // VbError keeps its number (3022), while the runtime_error is logged with 0 and its what()
    // text.
    void trapLogsAndGoesOn()
    {
        QStringList done;
        const bool first = Trap(QStringLiteral("cmdSave_Click"), [&] {
            done << QStringLiteral("one");
            throw VbError(3022, QStringLiteral("Duplicate"));
        });
        const bool second = Trap(QStringLiteral("cmdSave_Click"), [&] { done << QStringLiteral("two"); });
        const bool third = Trap(QStringLiteral("LoadRubric"), [] { throw std::runtime_error("bad input"); });
        QVERIFY(!first);
        QVERIFY(second);
        QVERIFY(!third);
        // Both bodies ran up to their throw or their end; "two" shows that a failure in the first
        // Trap does not stop the next one.
        QCOMPARE(done, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        const QStringList lines = QString::fromUtf8(readAll(ErrorLogPath())).split(QStringLiteral("\r\n"));
        // Two failures give two lines plus the empty piece after the last CR LF; the call that
        // succeeded logs nothing.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].endsWith(QStringLiteral("|cmdSave_Click|3022|Duplicate")), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral("|LoadRubric|0|bad input")), qPrintable(lines[1]));
        QCOMPARE(lines[2], QString());
    }

    // The data module points at a folder that does not exist, so the log cannot be created.
    // ignoreMessage makes each expected "cannot be written" warning required. LogError and Trap
    // must go on, and no file may appear.
    void anUnwritableLogIsPassedOver()
    {
        InitializeDataModule(m_folder->filePath(QStringLiteral("no/such/folder")), SchoolLevel::Elementary);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be written")));
        LogError(QStringLiteral("x"), VbError(5)); // must not throw: it runs inside error handlers
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be written")));
        // Trap still reports the failure by returning false, although its log line could not be
        // written.
        QVERIFY(!Trap(QStringLiteral("x"), [] { throw VbError(9); }));
        QVERIFY(!QFile::exists(ErrorLogPath()));
    }
};

QTEST_GUILESS_MAIN(TstErrorLog)
#include "tst_errorlog.moc"

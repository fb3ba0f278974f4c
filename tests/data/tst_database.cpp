// The engine layer: opening (exclusive, shared, password, damaged files, a second running program),
// statements, table definitions, text comparison and the "Like" match.
#include "ChildProcess.h"

#include "data/Database.h"
#include "data/TextMatching.h"
#include "document/VbError.h"
#include "support/VbErrorCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <random>
#include <sqlite3.h>

using namespace vy;
using vy::test::descriptionOf;
using vy::test::errorOf;

namespace {

// Comparison functions promise only a sign, so the tests reduce each result to -1, 0 or 1 before
// comparing it with the expected order.
int signOf(int n)
{
    // Each comparison gives 0 or 1, so n = -7 yields 0 - 1 = -1 and n = 12 yields 1 - 0 = 1.
    return (n > 0) - (n < 0);
}

// Texts for the comparison checks: long shared starts in both letter cases (so whole runs of equal bytes
// are skipped) followed by ASCII letters and signs that sort between the letter cases, and characters
// outside ASCII, including ones that fold to an ASCII letter (the Kelvin sign to k, the long s to s).
QString randomText(std::mt19937& random)
{
    // The empty start lets some texts consist of the tail alone, and the same words in two letter
    // cases give pairs that differ only by case.
    static const QStringList starts{QString(),
                                    QStringLiteral("Explains the "),
                                    QStringLiteral("EXPLAINS THE "),
                                    QStringLiteral("explains the water cycle "),
                                    QStringLiteral("Compares"),
                                    QStringLiteral("Évalue les "),
                                    QStringLiteral("évalue LES ")};
    static const QStringList pieces{
        QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("K"),
        QStringLiteral("s"), QStringLiteral("S"), QStringLiteral("z"), QStringLiteral("Z"),
        QStringLiteral("_"), QStringLiteral("["), QStringLiteral("`"), QStringLiteral("~"),
        QStringLiteral(" "), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("."),
        QStringLiteral("é"), QStringLiteral("É"), QStringLiteral("ß"), QStringLiteral("ẞ"),
        QStringLiteral("\u212A"), QStringLiteral("ſ"), QStringLiteral("Σ"), QStringLiteral("σ"),
        QStringLiteral("ς"), QStringLiteral("İ"), QStringLiteral("ı"), QString::fromUcs4(U"\U0001F600"),
        QStringLiteral("e\u0301")};
    // Uses the raw 32-bit output of the generator reduced modulo the list size, so the same seed
    // always builds the same texts.
    QString text = starts[random() % starts.size()];
    // The tail has 0 to 13 pieces, so a text can also be its start alone.
    const int tail = int(random() % 14);
    for (int i = 0; i < tail; ++i) {
        // mostly ASCII, as real texts are
        const qsizetype piece = random() % 4 == 0 ? random() % pieces.size() : random() % 16;
        text += pieces[piece];
    }
    return text;
}

// "Like" by plain backtracking: "*" any run, "?" one code point, anything else itself.
bool plainLike(QList<uint> pattern, QList<uint> text)
{
    // An empty pattern matches only an empty text, which ends every branch of the recursion.
    if (pattern.isEmpty())
        return text.isEmpty();
    // A star either matches nothing (drop it) or swallows one code point and stays; for "*a"
    // against "ba" the first branch fails, the second leaves "*a" against "a", which then matches.
    // The search is exponential, which the short patterns and texts used here keep small.
    if (pattern.first() == uint(u'*'))
        return plainLike(pattern.mid(1), text) || (!text.isEmpty() && plainLike(pattern, text.mid(1)));
    // "?" needs exactly one code point, so it fails on an empty text; any other code point must
    // equal the text's first one exactly, since the caller folds both sides first.
    if (text.isEmpty() || (pattern.first() != uint(u'?') && pattern.first() != text.first()))
        return false;
    // One code point of each side is consumed and the rest is matched.
    return plainLike(pattern.mid(1), text.mid(1));
}

// The order of the engine's collation as it was first defined: the Unicode comparison of whole texts.
int referenceCollation(void*, int n1, const void* v1, int n2, const void* v2)
{
    // The engine passes byte lengths of UTF-8 texts that are not null-terminated, so each side is
    // decoded with its length; the user-data pointer is ignored and the sign of compareNoCase is
    // the order.
    return compareNoCase(QString::fromUtf8(static_cast<const char*>(v1), n1),
                         QString::fromUtf8(static_cast<const char*>(v2), n2));
}

} // namespace

// QTest calls each private slot as a test, with init before and cleanup after every function and
// every data row.
class TstDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tempDir; // a fresh folder for every test function and row
    // The folder changes in each init, so the same name gives a fresh path for every test and row.
    QString path(const QString& name) const { return m_tempDir->filePath(name); }

    // A small database file with one table of courses.
    QString makeCourses(const QString& name, const QString& password = {})
    {
        // Creates the file with the given password, an empty one meaning none; tests that need the
        // file let go or opened with other settings call Database::closeAll afterwards.
        auto db = Database::create(path(name), password);
        // Three rows with grades 4, 5 and 6; later counts of 3 and the two rows with a grade below
        // 6 rest on these values, and Name compares without regard to letter case.
        db->executeScript(QStringLiteral(
            "CREATE TABLE tblCourses (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, Grade INTEGER);"
            "INSERT INTO tblCourses VALUES (1, 'Mathematics', 4), (2, 'Science', 5), (3, 'Français', 6);"));
        return path(name);
    }

private slots:
    // Replacing the pointer destroys the previous folder object, which removes the earlier test's
    // files.
    void init() { m_tempDir = std::make_unique<QTemporaryDir>(); }
    // Closes every connection after each test so that no file stays held into the next test or
    // blocks the removal of its folder.
    void cleanup() { Database::closeAll(); }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("error");
        // An error of 0 means the open succeeds; a file made without a password opens whatever
        // password is given.
        QTest::newRow("no password, none given") << "" << "" << 0;
        QTest::newRow("no password, any given") << "" << "whatever" << 0;
        QTest::newRow("right password") << "5h2Kx9Tw4Rm" << "5h2Kx9Tw4Rm" << 0;
        // The same password in capitals is refused, so the check compares case-sensitively.
        QTest::newRow("letter case counts") << "5h2Kx9Tw4Rm" << "5H2KX9TW4RM" << EngineError::WrongPassword;
        QTest::newRow("none given") << "5h2Kx9Tw4Rm" << "" << EngineError::WrongPassword;
        // Non-ASCII letters and the signs ";" and "=" in a password must round-trip as well.
        QTest::newRow("unicode password") << "pässwörd;=x" << "pässwörd;=x" << 0;
    }
    void passwordCheck()
    {
        QFETCH(QString, stored);
        QFETCH(QString, given);
        QFETCH(int, error);
        // An empty stored value makes the file without a password.
        const QString file = makeCourses(QStringLiteral("pw.db"), stored);
        // Lets go of whatever create left open, so the open below has to check the password
        // against the file.
        Database::closeAll();
        // errorOf runs the call and yields the engine error number it raised, or 0 when it raised
        // none.
        QCOMPARE(errorOf([&] { Database::open(file, true, false, given); }), error);
        QFile::remove(file);
    }

    void passwordIsNotStoredInClear()
    {
        const QString file = makeCourses(QStringLiteral("clear.db"), QStringLiteral("5h2Kx9Tw4Rm"));
        Database::closeAll();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Neither the raw password bytes nor the hex form of its UTF-8 may appear anywhere in the
        // file.
        QVERIFY(!bytes.contains("5h2Kx9Tw4Rm"));
        QVERIFY(!bytes.contains(QStringLiteral("5h2Kx9Tw4Rm").toUtf8().toHex()));
        // and the access table stays out of the table list
        auto db = Database::open(file, false, false, QStringLiteral("5h2Kx9Tw4Rm"));
        // Only the user table is listed even though a password was set, and hasTable below does
        // not see the access table either.
        QCOMPARE(db->tableNames(), QStringList{QStringLiteral("tblCourses")});
        QVERIFY(!db->hasTable(QStringLiteral("vy_access")));
    }

    void damagedOrMissingFiles_data()
    {
        QTest::addColumn<QByteArray>("contents"); // "-" for no file at all, "dir" for a folder
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << QByteArray("-") << EngineError::FileNotFound;
        QTest::newRow("folder") << QByteArray("dir") << EngineError::FileNotFound;
        // An existing but empty file counts as a file that is not a database, not as a missing
        // one.
        QTest::newRow("empty file") << QByteArray() << EngineError::NotADatabase;
        // The two lines are 33 bytes, so 200 copies make a file of 6600 bytes, longer than any
        // header the engine reads first.
        QTest::newRow("text file") << QByteArray("School: Maple Road\r\nGrades: 4-8\r\n").repeated(200)
                                   << EngineError::NotADatabase;
        // The value is only a marker: the test body builds a real database and spoils its start.
        QTest::newRow("header damaged") << QByteArray("damaged header") << EngineError::NotADatabase;
    }
    void damagedOrMissingFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, error);
        const QString file = path(QStringLiteral("damaged.db"));
        // A folder at the database path must be reported like a missing file.
        if (contents == "dir") {
            QVERIFY(QDir(m_tempDir->path()).mkdir(QStringLiteral("damaged.db")));
        } else if (contents == "damaged header") {
            // A sound file whose first bytes were overwritten.
            makeCourses(QStringLiteral("damaged.db"));
            Database::closeAll();
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Opening ReadWrite does not truncate, so only the first 16 bytes, where the SQLite
            // format string lies, are replaced and the rest of the file is still a database.
            f.write("Not the header!!");
        } else if (contents != "-") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        // Exclusive and shared opens must give the same error for each kind of file.
        QCOMPARE(errorOf([&] { Database::open(file, true, false, {}); }), error);
        QCOMPARE(errorOf([&] { Database::open(file, false, false, {}); }), error);
        // The description tells the engine's reason for this failure, never the "not an error" of a
        // clean-up call that ran after it.
        for (const bool exclusive : {true, false}) {
            // descriptionOf yields the message text of the raised error instead of its number.
            const QString description = descriptionOf([&] { Database::open(file, exclusive, false, {}); });
            QVERIFY2(!description.contains(QStringLiteral("not an error")), qPrintable(description));
            // The exact wording is checked only for the text file and the damaged header; the
            // other rows only must not carry the clean-up message.
            if (contents.startsWith("School") || contents == "damaged header")
                QCOMPARE(description,
                         QStringLiteral("Unrecognized database format '%1' (file is not a database).").arg(file));
        }
        // Only one of these two applies in a row (the folder or the file); the other call finds
        // nothing and fails without harm.
        QDir(m_tempDir->path()).rmdir(QStringLiteral("damaged.db"));
        QFile::remove(file);
    }

    // A program that exits while databases are open closes them after the engine's registry of open
    // files is gone: that must end cleanly (under the sanitizers: no use after free).
    void exitWithDatabasesOpenEndsCleanly()
    {
        // The file is made with a password and then let go here, so the child is not refused by
        // this process.
        const QString file = makeCourses(QStringLiteral("open-at-exit.db"), QStringLiteral("pw"));
        Database::closeAll();
        // Runs this same test program again with --child, asking it to open the file with the
        // password and exit while it is still open.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QStringLiteral("exit-open"), file, QStringLiteral("pw")});
        // Waits up to 30 seconds; a child that hangs at exit fails here.
        QVERIFY(child.waitForFinished(30000));
        // The child must have opened the file before exiting, or the exit path would not be
        // tested.
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), QStringLiteral("OPENED\n"));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Any report written to the standard error stream, such as a sanitizer's, makes this
        // comparison fail.
        QCOMPARE(QString::fromUtf8(child.readAllStandardError()), QString());
        // and the file was let go: this process may hold it now
        QVERIFY(Database::open(file, true, false, QStringLiteral("pw")));
    }

    void missingFileNamesThePath()
    {
        const QString file = path(QStringLiteral("nowhere.uw"));
        // The message carries the full path that was asked for.
        QCOMPARE(descriptionOf([&] { Database::open(file, true); }), QStringLiteral("Could not find file '%1'.").arg(file));
    }

    void createRefusesAnExistingFile()
    {
        const QString file = makeCourses(QStringLiteral("exists.db"));
        // Creating over an existing file is refused instead of overwriting it.
        QCOMPARE(errorOf([&] { Database::create(file); }), EngineError::AlreadyExists);
        // Folders that do not exist are not created; the path is refused as invalid.
        QCOMPARE(errorOf([&] { Database::create(path(QStringLiteral("no/such/folder/x.db"))); }), EngineError::InvalidPath);
        // the file that was there is untouched
        auto db = Database::open(file, true);
        // Still the three rows makeCourses wrote.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 3);
    }

    void sameProcessGetsAFurtherHandle()
    {
        const QString file = makeCourses(QStringLiteral("again.db"), QStringLiteral("pw"));
        auto first = Database::open(file, true, false, QStringLiteral("pw"));
        auto second = Database::open(file, true, false, QStringLiteral("pw"));
        auto shared = Database::open(file, false, false, QStringLiteral("pw"));
        // Each open returns its own handle object, while handle() below shows they share one
        // connection.
        QVERIFY(first != second);
        QCOMPARE(first->handle(), second->handle()); // one connection
        QCOMPARE(first->handle(), shared->handle());
        // and the same data: a change through one handle is seen through the other
        first->execute(QStringLiteral("UPDATE tblCourses SET Grade = ? WHERE ID = ?"), {9, 1});
        QCOMPARE(second->scalar(QStringLiteral("SELECT Grade FROM tblCourses WHERE ID = 1")).toInt(), 9);
        // the password is still checked
        QCOMPARE(errorOf([&] { Database::open(file, true, false, QStringLiteral("wrong")); }), EngineError::WrongPassword);
        // closing one handle leaves the others working
        first->close();
        QVERIFY(!first->isOpen());
        QCOMPARE(errorOf([&] { first->scalar(QStringLiteral("SELECT 1")); }), EngineError::Closed);
        QCOMPARE(second->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 3);
        // a path written differently reaches the same connection
        auto other = Database::open(m_tempDir->path() + QStringLiteral("/./again.db"), true, false, QStringLiteral("pw"));
        QCOMPARE(other->handle(), second->handle());
    }

    void anotherProgramIsRefusedWhileTheFileIsHeld()
    {
        const QString file = makeCourses(QStringLiteral("held.db"), QStringLiteral("pw"));
        auto db = Database::open(file, true, false, QStringLiteral("pw"));
        db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses"));
        // runChildToEnd runs the child's "try" mode with the file, the password and an exclusive
        // flag ("1" exclusive, "0" shared) and returns what it printed.
        const QString exclusive = test::runChildToEnd({QStringLiteral("try"), file, QStringLiteral("pw"), QStringLiteral("1")});
        QCOMPARE(exclusive.trimmed(), QStringLiteral("ERROR %1").arg(EngineError::Locked));
        // An exclusive hold here refuses even a shared open from the other program.
        const QString shared = test::runChildToEnd({QStringLiteral("try"), file, QStringLiteral("pw"), QStringLiteral("0")});
        QCOMPARE(shared.trimmed(), QStringLiteral("ERROR %1").arg(EngineError::Locked));
        // The lock is the connection's: a further handle here does not lift it when closed.
        Database::open(file, true, false, QStringLiteral("pw"))->close();
        QCOMPARE(test::runChildToEnd({QStringLiteral("try"), file, QStringLiteral("pw"), QStringLiteral("1")}).trimmed(),
                 QStringLiteral("ERROR %1").arg(EngineError::Locked));
        // The last handle closed gives the file free.
        db->close();
        // With no handle left, the connection is closed and the child can open the file
        // exclusively.
        QCOMPARE(test::runChildToEnd({QStringLiteral("try"), file, QStringLiteral("pw"), QStringLiteral("1")}).trimmed(),
                 QStringLiteral("OPENED"));
    }

    void heldByAnotherProgramFailsAtOnce()
    {
        const QString file = makeCourses(QStringLiteral("child.db"));
        Database::closeAll();
        // HoldingChild keeps the file open in another process until release is called.
        test::HoldingChild child(file, {});
        // The child's output goes into the failure message if it did not manage to hold the file.
        QVERIFY2(child.isHolding(), qPrintable(child.output()));
        // The open reports Locked straight away instead of waiting for the other program.
        QCOMPARE(errorOf([&] { Database::open(file, true); }), EngineError::Locked);
        QCOMPARE(errorOf([&] { Database::open(file, false); }), EngineError::Locked);
        // a refused open leaves nothing behind: once the other program is gone the file opens
        child.release();
        auto db = Database::open(file, true);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 3);
    }

    void sharedOpensLetOtherProgramsIn()
    {
        const QString file = makeCourses(QStringLiteral("shared.db"));
        Database::closeAll();
        // A shared open does not lock the file against other programs.
        auto db = Database::open(file, false);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 3);
        // The child's shared open succeeds while this process has the file open in shared mode.
        QCOMPARE(test::runChildToEnd({QStringLiteral("try"), file, QString(), QStringLiteral("0")}).trimmed(),
                 QStringLiteral("OPENED"));
        // asking for exclusive use later takes the lock from then on
        auto exclusive = Database::open(file, true);
        // The exclusive request reuses the connection opened in shared mode.
        QCOMPARE(exclusive->handle(), db->handle());
        // After the exclusive open the same shared try from the child is refused.
        QCOMPARE(test::runChildToEnd({QStringLiteral("try"), file, QString(), QStringLiteral("0")}).trimmed(),
                 QStringLiteral("ERROR %1").arg(EngineError::Locked));
    }

    void closeAllClosesEveryHandle()
    {
        const QString file = makeCourses(QStringLiteral("all.db"));
        auto a = Database::open(file, true);
        auto b = Database::open(file, true);
        // The recordset is opened before closeAll to show that it too loses the connection.
        Recordset rs = a->openTable(QStringLiteral("tblCourses"));
        Database::closeAll();
        QVERIFY(!a->isOpen());
        QVERIFY(!b->isOpen());
        QCOMPARE(errorOf([&] { b->execute(QStringLiteral("DELETE FROM tblCourses")); }), EngineError::Closed);
        // One of these steps must raise Closed, because the change cannot reach the file.
        QCOMPARE(errorOf([&] { rs.edit(); rs.setValue(QStringLiteral("Name"), QStringLiteral("x")); rs.update(); }),
                 EngineError::Closed);
        // and the file is free for another program
        QCOMPARE(test::runChildToEnd({QStringLiteral("try"), file, QString(), QStringLiteral("1")}).trimmed(),
                 QStringLiteral("OPENED"));
        // rows read before stay readable: the set is in memory
        rs.cancelUpdate();
        // The first row is still readable from memory after the connection is gone.
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("Mathematics"));
    }

    void readOnlyHandleRefusesChanges()
    {
        const QString file = makeCourses(QStringLiteral("ro.db"));
        Database::closeAll();
        // The third argument opens the file read-only.
        auto db = Database::open(file, true, true);
        QCOMPARE(errorOf([&] { db->execute(QStringLiteral("DELETE FROM tblCourses")); }), EngineError::ReadOnly);
        Recordset rs = db->openTable(QStringLiteral("tblCourses"));
        // A recordset from a read-only handle is not updatable, and adding a record is refused
        // with ReadOnly.
        QVERIFY(!rs.isUpdatable());
        QCOMPARE(errorOf([&] { rs.addNew(); }), EngineError::ReadOnly);
        // Reading still works, and the refused DELETE removed nothing.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 3);
    }

    void executeReportsChangesAndErrors_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<int>("result"); // rows changed, or the error number when negative
        // Grades 4 and 5 are below 6, so two of the three rows change.
        QTest::newRow("update two") << "UPDATE tblCourses SET Grade = 7 WHERE Grade < ?" << QVariantList{6} << 2;
        QTest::newRow("delete none") << "DELETE FROM tblCourses WHERE ID = ?" << QVariantList{99} << 0;
        // A definition statement changes no rows, so the count is 0.
        QTest::newRow("definition") << "CREATE TABLE tblMore (x TEXT)" << QVariantList{} << 0;
        // Errors are given negated so one int column holds both outcomes; the test turns the sign
        // back.
        QTest::newRow("syntax") << "UPDAT tblCourses SET Grade = 1" << QVariantList{} << -EngineError::SqlFailure;
        QTest::newRow("no table") << "DELETE FROM tblNothing" << QVariantList{} << -EngineError::TableNotFound;
        QTest::newRow("too few values") << "DELETE FROM tblCourses WHERE ID = ? OR ID = ?" << QVariantList{1}
                                        << -EngineError::ParameterCount;
        // A second statement is refused as a whole, so the first DELETE must not run either; the
        // count of 3 below checks that.
        QTest::newRow("second statement") << "DELETE FROM tblCourses WHERE ID = 1; DROP TABLE tblCourses"
                                          << QVariantList{} << -EngineError::TrailingStatement;
        // ID 1 already exists in tblCourses.
        QTest::newRow("duplicate key") << "INSERT INTO tblCourses (ID, Name) VALUES (?, ?)" << QVariantList{1, "x"}
                                       << -EngineError::DuplicateKey;
    }
    void executeReportsChangesAndErrors()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(int, result);
        auto db = Database::open(makeCourses(QStringLiteral("exec.db")), true);
        // A non-negative result is the number of changed rows execute returns; a negative one is
        // the error it must raise.
        if (result >= 0) {
            QCOMPARE(db->execute(sql, params), result);
        } else {
            // Negating turns the stored value back into the error number errorOf reports.
            QCOMPARE(errorOf([&] { db->execute(sql, params); }), -result);
            // nothing of a refused statement is done
            QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 3);
        }
        // Drops this handle before closeAll so that the file can be removed.
        db.reset();
        Database::closeAll();
        QFile::remove(path(QStringLiteral("exec.db")));
    }

    void sqlFailureCarriesTheEngineMessage()
    {
        auto db = Database::open(makeCourses(QStringLiteral("msg.db")), true);
        const QString description = descriptionOf([&] { db->execute(QStringLiteral("SELECT Nope FROM tblCourses")); });
        // The engine's own text naming the missing column must appear within the description.
        QVERIFY2(description.contains(QStringLiteral("no such column: Nope")), qPrintable(description));
        // A missing table name given to openSnapshot gives a fixed message that quotes the name.
        QCOMPARE(descriptionOf([&] { db->openSnapshot(QStringLiteral("tblMissing")); }),
                 QStringLiteral("Cannot find the input table or query 'tblMissing'. Make sure it exists and that "
                                "its name is spelled correctly."));
    }

    void valuesAreBoundNotPasted()
    {
        auto db = Database::open(makeCourses(QStringLiteral("bind.db")), true);
        // Pasted into the SQL, this text would end the statement and drop the table.
        const QString hostile = QStringLiteral("x'); DROP TABLE tblCourses; --");
        // Bound as a value, the text is stored verbatim, and the table survives with four rows.
        db->execute(QStringLiteral("INSERT INTO tblCourses (ID, Name) VALUES (?, ?)"), {4, hostile});
        QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM tblCourses WHERE ID = ?"), {4}).toString(), hostile);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 4);
    }

    void nullIsKeptApartFromEmptyText()
    {
        auto db = Database::open(makeCourses(QStringLiteral("null.db")), true);
        // An invalid QVariant, a null QString and an empty literal go to rows 10, 11 and 12.
        db->execute(QStringLiteral("INSERT INTO tblCourses (ID, Name) VALUES (10, ?), (11, ?), (12, ?)"),
                    {QVariant(), QString(), QStringLiteral("")});
        // Ordering by ID walks the rows in the order they were inserted.
        Recordset rs = db->openSnapshot(QStringLiteral("SELECT Name, Name IS NULL AS NameIsNull FROM tblCourses "
                                                       "WHERE ID >= 10 ORDER BY ID"));
        QCOMPARE(rs.recordCount(), 3);
        // An invalid QVariant was stored as NULL and reads back invalid.
        QVERIFY(!rs.value(0).isValid());
        QCOMPARE(rs.value(QStringLiteral("NameIsNull")).toInt(), 1);
        QCOMPARE(rs.text(0), QString()); // Null joins into text as ""
        rs.moveNext();
        QVERIFY(rs.value(0).isValid()); // a null QString is still text
        QCOMPARE(rs.value(0).toString(), QString(""));
        QCOMPARE(rs.value(QStringLiteral("NameIsNull")).toInt(), 0);
        rs.moveNext();
        QVERIFY(rs.value(0).isValid());
        QCOMPARE(rs.value(QStringLiteral("NameIsNull")).toInt(), 0);
        // A query that finds no row yields an invalid QVariant, the same as a NULL value.
        QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM tblCourses WHERE ID = 99")), QVariant());
    }

    void valueTypes()
    {
        auto db = Database::open(makeCourses(QStringLiteral("types.db")), true);
        // Five values of different kinds are bound and read straight back.
        Recordset rs = db->openSnapshot(QStringLiteral("SELECT ?, ?, ?, ?, ?"),
                                        {true, 3000000000LL, 2.5, QByteArray("\x01\x02", 2), 42});
        QCOMPARE(rs.value(0), QVariant(1)); // yes/no values are 1 and 0
        // 3000000000 is above the 32-bit range and must come back whole as a 64-bit value.
        QCOMPARE(rs.value(1).toLongLong(), 3000000000LL);
        QCOMPARE(rs.value(2).toDouble(), 2.5);
        QCOMPARE(rs.value(3).toByteArray(), QByteArray("\x01\x02", 2));
        // A small whole number comes back as an Int, not as a 64-bit value.
        QCOMPARE(rs.value(4).typeId(), int(QMetaType::Int));
    }

    void tablesAndFields()
    {
        // The file has a password, so the definition calls also run on a password-protected file.
        auto db = Database::open(makeCourses(QStringLiteral("defs.db"), QStringLiteral("pw")), true, false,
                                 QStringLiteral("pw"));
        // Names with spaces are written in brackets; AUTOINCREMENT makes SQLite keep its
        // sqlite_sequence table, which the list must not show.
        db->executeScript(QStringLiteral("CREATE TABLE [tbl Tasks] ([Task ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                         "Description TEXT);"
                                         "CREATE VIEW [Courses With Grades] AS SELECT Name FROM tblCourses;"));
        db->execute(QStringLiteral("INSERT INTO [tbl Tasks] (Description) VALUES ('Essay')"));
        // Views are listed with the tables, and the list is in sorted order.
        QCOMPARE(db->tableNames(),
                 (QStringList{QStringLiteral("Courses With Grades"), QStringLiteral("tbl Tasks"), QStringLiteral("tblCourses")}));
        // Table lookup ignores letter case and accepts a name in brackets.
        QVERIFY(db->hasTable(QStringLiteral("TBLCOURSES")));
        QVERIFY(db->hasTable(QStringLiteral("[courses with grades]")));
        QVERIFY(!db->tableNames().contains(QStringLiteral("sqlite_sequence")));
        QVERIFY(!db->hasTable(QStringLiteral("tblNothing")));
        // Field names come in the order of the definition, spaces kept.
        QCOMPARE(db->fieldNames(QStringLiteral("tbl Tasks")), (QStringList{QStringLiteral("Task ID"), QStringLiteral("Description")}));
        // Asking for the fields of a missing table raises TableNotFound.
        QCOMPARE(errorOf([&] { db->fieldNames(QStringLiteral("tblNothing")); }), EngineError::TableNotFound);
        // a saved query opens by its name like a table
        QCOMPARE(db->openSnapshot(QStringLiteral("Courses With Grades")).recordCount(), 3);
        // The bracketed form of the view's name opens it as well.
        QCOMPARE(db->openSnapshot(QStringLiteral("[Courses With Grades]")).recordCount(), 3);
    }

    void createTableFromDefinition()
    {
        auto db = Database::open(makeCourses(QStringLiteral("create.db")), true);
        // The flags after each type are positional in TableDef; the checks below show their
        // effect: ID numbers itself, an empty Heading is refused, Course must be given, and Shown
        // starts as no.
        TableDef def{QStringLiteral("tblHeadings"),
                     {{QStringLiteral("ID"), FieldType::Long, true},
                      {QStringLiteral("Heading"), FieldType::Text, false, false, false},
                      {QStringLiteral("Course"), FieldType::Text, false, true, true},
                      {QStringLiteral("Shown"), FieldType::YesNo}}};
        db->createTable(def);
        QCOMPARE(db->fieldNames(QStringLiteral("tblHeadings")),
                 (QStringList{QStringLiteral("ID"), QStringLiteral("Heading"), QStringLiteral("Course"), QStringLiteral("Shown")}));
        db->execute(QStringLiteral("INSERT INTO tblHeadings (Heading, Course) VALUES ('Knowledge', 'MAT')"));
        // An empty Course is accepted, unlike an empty Heading.
        db->execute(QStringLiteral("INSERT INTO tblHeadings (Heading, Course) VALUES ('Thinking', '')"));
        Recordset rs = db->openSnapshot(QStringLiteral("SELECT ID, Shown FROM tblHeadings ORDER BY ID"));
        QCOMPARE(rs.value(0).toInt(), 1);
        QCOMPARE(rs.value(1), QVariant(0)); // yes/no starts as no
        rs.moveNext();
        QCOMPARE(rs.value(0).toInt(), 2);
        // a zero-length heading is refused, a missing course too
        QVERIFY(errorOf([&] { db->execute(QStringLiteral("INSERT INTO tblHeadings (Heading, Course) VALUES ('', 'x')")); }) != 0);
        QCOMPARE(errorOf([&] { db->execute(QStringLiteral("INSERT INTO tblHeadings (Heading) VALUES ('x')")); }),
                 EngineError::NullNotAllowed);
        // Creating the same table again raises TableExists.
        QCOMPARE(errorOf([&] { db->createTable(def); }), EngineError::TableExists);
        // text fields compare without regard to case
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblHeadings WHERE Heading = 'KNOWLEDGE'")).toInt(), 1);
    }

    void transactions()
    {
        auto db = Database::open(makeCourses(QStringLiteral("trans.db")), true);
        // The explicit calls: everything between beginTrans and rollback is undone.
        db->beginTrans();
        db->execute(QStringLiteral("DELETE FROM tblCourses"));
        db->rollback();
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 3);
        {
            // The Transaction object rolls back when it goes out of scope without commit.
            Transaction t(*db);
            db->execute(QStringLiteral("DELETE FROM tblCourses WHERE ID = 1"));
        } // not committed: rolled back
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 3);
        {
            Transaction t(*db);
            db->execute(QStringLiteral("DELETE FROM tblCourses WHERE ID = 1"));
            // After commit the end of the scope keeps the deletion.
            t.commit();
        }
        // Closing and reopening shows the committed deletion reached the file: 3 - 1 = 2 rows.
        db.reset();
        Database::closeAll();
        auto again = Database::open(path(QStringLiteral("trans.db")), true);
        QCOMPARE(again->scalar(QStringLiteral("SELECT count(*) FROM tblCourses")).toInt(), 2);
    }

    void textComparesWithoutLetterCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sought");
        QTest::addColumn<bool>("equal");
        QTest::newRow("ascii") << "Geography" << "GEOGRAPHY" << true;
        QTest::newRow("accented capital") << "École" << "école" << true;
        // Letter case is ignored but accents are not: e and é differ.
        QTest::newRow("accent counts") << "ecole" << "école" << false;
        // Greek capitals must match their small letters, the final σ included.
        QTest::newRow("greek") << "ΣΟΦΙΑ" << "σοφια" << true;
        QTest::newRow("different") << "Science" << "Sciences" << false;
    }
    void textComparesWithoutLetterCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, sought);
        QFETCH(bool, equal);
        auto db = Database::open(makeCourses(QStringLiteral("nocase.db")), true);
        // The stored text goes in as row 50; none of the three original names matches any sought
        // text.
        db->execute(QStringLiteral("INSERT INTO tblCourses (ID, Name) VALUES (50, ?)"), {stored});
        // Name is a NOCASE column, so the comparison uses the case-free collation.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses WHERE Name = ?"), {sought}).toInt(), equal ? 1 : 0);
        // The same comparison with two bound values and an explicit COLLATE NOCASE, without any
        // column.
        QCOMPARE(db->scalar(QStringLiteral("SELECT ? = ? COLLATE NOCASE"), {stored, sought}).toInt(), equal ? 1 : 0);
        db.reset();
        Database::closeAll();
        QFile::remove(path(QStringLiteral("nocase.db")));
    }

    void uniqueIndexIgnoresLetterCase()
    {
        auto db = Database::open(makeCourses(QStringLiteral("unique.db")), true);
        // The UNIQUE constraint builds its index with the case-free collation.
        db->executeScript(QStringLiteral("CREATE TABLE tblTasks (Description TEXT COLLATE NOCASE UNIQUE);"));
        db->execute(QStringLiteral("INSERT INTO tblTasks VALUES (?)"), {QStringLiteral("Étude")});
        // "éTUDE" differs from "Étude" only in the case of every letter, including the non-ASCII
        // É.
        QCOMPARE(errorOf([&] { db->execute(QStringLiteral("INSERT INTO tblTasks VALUES (?)"), {QStringLiteral("éTUDE")}); }),
                 EngineError::DuplicateKey);
    }

    void sortingIgnoresLetterCase()
    {
        auto db = Database::open(makeCourses(QStringLiteral("sort.db")), true);
        // Empties the table so only the six names below are sorted.
        db->executeScript(QStringLiteral("DELETE FROM tblCourses;"));
        const QStringList names{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("éclair"),
                                QStringLiteral("Écho"), QStringLiteral("delta"), QStringLiteral("Charlie")};
        for (const QString& n : names)
            db->execute(QStringLiteral("INSERT INTO tblCourses (Name) VALUES (?)"), {n});
        Recordset rs = db->openSnapshot(QStringLiteral("SELECT Name FROM tblCourses ORDER BY Name"));
        QStringList sorted;
        for (; !rs.isEOF(); rs.moveNext())
            sorted << rs.text(0);
        // Case is ignored and accented letters come after all ASCII letters; Écho precedes éclair
        // because after the é, h comes before l.
        QCOMPARE(sorted, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Charlie"),
                                      QStringLiteral("delta"), QStringLiteral("Écho"), QStringLiteral("éclair")}));
    }

    void collationOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order"); // -1 a first, 0 equal, 1 b first
        QTest::newRow("letter case") << "Geography" << "gEOGRAPHY" << 0;
        QTest::newRow("case differs past a long equal start") << "Explains the water CYCLE"
                                                             << "explains the water cycle" << 0;
        QTest::newRow("differs past a long equal start") << "Explains the water cycle"
                                                        << "Explains the water cyclf" << -1;
        // The expected orders match letters folded to lower case: '_' is 0x5F and 'b' is 0x62, so
        // a_b comes first; folding to capitals, 'B' at 0x42 would reverse this.
        QTest::newRow("underscore before letters") << "a_b" << "aBb" << -1;
        // '[' is 0x5B and 'z' 0x7A, so the bracket comes first.
        QTest::newRow("bracket before capitals") << "[x]" << "Zebra" << -1;
        QTest::newRow("backquote before letters") << "`" << "A" << -1;
        // '~' is 0x7E, above 'z' at 0x7A.
        QTest::newRow("tilde after letters") << "~" << "z" << 1;
        // When one text is the other's start once case is folded, the shorter comes first.
        QTest::newRow("shorter start first") << "abc" << "ABCD" << -1;
        QTest::newRow("start of an accented text") << "abc" << "abcé" << -1;
        QTest::newRow("empty first") << "" << "a" << -1;
        QTest::newRow("accented capital") << "Écho" << "écho" << 0;
        // é is U+00E9, above every ASCII letter, so it follows f.
        QTest::newRow("accent after ASCII letters") << "éclair" << "f" << 1;
        QTest::newRow("accented past a long equal start") << "Explains the élan" << "explains the Élan" << 0;
        QTest::newRow("kelvin sign folds to k") << "Thinking \u212A" << "thinking k" << 0;
        QTest::newRow("long s folds to s") << "Thinking ſ" << "thinking S" << 0;
        QTest::newRow("greek final sigma") << "ΣΟΦΙΑ" << "σοφια" << 0;
        // U+1F600 lies above 'a' whether compared as a code point or by its UTF-16 or UTF-8 units.
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"x\U0001F600") << "xa" << 1;
    }
    void collationOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        // The QString comparison itself must give the expected order.
        QCOMPARE(signOf(compareNoCase(a, b)), order); // the Unicode comparison itself
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // The UTF-8 comparison must agree, and swapping its arguments must flip the sign.
        QCOMPARE(signOf(compareNoCaseUtf8(ua.constData(), ua.size(), ub.constData(), ub.size())), order);
        QCOMPARE(signOf(compareNoCaseUtf8(ub.constData(), ub.size(), ua.constData(), ua.size())), -order);
        auto db = Database::open(makeCourses(QStringLiteral("order.db")), true);
        // (a > b) - (a < b) turns the two SQL comparisons into -1, 0 or 1, the order the collation
        // gives through the engine.
        QCOMPARE(db->scalar(QStringLiteral("SELECT (? COLLATE NOCASE > ?) - (? COLLATE NOCASE < ?)"), {a, b, a, b})
                     .toInt(),
                 order);
    }

    void collationAgreesWithTheUnicodeComparison()
    {
        // The byte-wise comparison must give every pair the order of the Unicode one, which built the
        // indexes of the files already out there.
        std::mt19937 random(20240601);
        for (int i = 0; i < 200000; ++i) {
            const QString a = randomText(random);
            // One pair in eight compares a text with its own capitals, which gives many pairs that
            // are equal or differ only deep inside.
            const QString b = random() % 8 == 0 ? a.toUpper() : randomText(random);
            const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
            const int fast = signOf(compareNoCaseUtf8(ua.constData(), ua.size(), ub.constData(), ub.size()));
            const int unicode = signOf(compareNoCase(a, b));
            // The first disagreement stops the test and shows both texts and both signs.
            if (fast != unicode)
                QFAIL(qPrintable(QStringLiteral("\"%1\" against \"%2\": %3, the Unicode order %4")
                                     .arg(a, b)
                                     .arg(fast)
                                     .arg(unicode)));
        }
    }

    void indexBuiltWithTheUnicodeOrderStaysSound()
    {
        // A file whose index was built under the Unicode comparison of whole texts, as the shipped ones were.
        const QString file = path(QStringLiteral("index.db"));
        std::mt19937 random(7);
        QStringList texts;
        {
            // The file is built with SQLite directly, without Database, so that the reference
            // collation alone orders the index.
            sqlite3* raw = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                     SQLITE_OK);
            // Registering under the name NOCASE replaces SQLite's own collation of that name for
            // this connection only.
            sqlite3_create_collation_v2(raw, "NOCASE", SQLITE_UTF8, nullptr, referenceCollation, nullptr);
            QCOMPARE(sqlite3_exec(raw,
                                  "CREATE TABLE tblCriteria (ID INTEGER PRIMARY KEY, Criteria TEXT COLLATE NOCASE);"
                                  "CREATE INDEX ixCriteria ON tblCriteria (Criteria);",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_stmt* insert = nullptr;
            // One prepared statement is bound, stepped and reset for each row.
            sqlite3_prepare_v2(raw, "INSERT INTO tblCriteria (Criteria) VALUES (?)", -1, &insert, nullptr);
            // All 3000 inserts run in one transaction.
            sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < 3000; ++i) {
                texts << randomText(random);
                const QByteArray utf8 = texts.last().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 ends with each pass of
                // the loop.
                sqlite3_bind_text(insert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
                sqlite3_reset(insert);
            }
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_finalize(insert);
            // Closes the raw connection so Database can open the file.
            sqlite3_close(raw);
        }
        // This open uses the engine's own NOCASE, not the reference one.
        auto db = Database::open(file, true);
        // The index is searched and checked in the engine's own order: every entry must still be found.
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        for (int i = 0; i < 200; ++i) {
            // The generator goes on from where building the texts left it, picking 200 stored
            // texts to look up through the index.
            const QString& sought = texts[qsizetype(random() % texts.size())];
            QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM tblCriteria WHERE Criteria = ?"), {sought})
                        .toInt() >= 1);
        }
        // Walking the index gives the order of a fresh sort.
        Recordset byIndex = db->openSnapshot(QStringLiteral("SELECT Criteria FROM tblCriteria ORDER BY Criteria"));
        QStringList indexed;
        for (; !byIndex.isEOF(); byIndex.moveNext())
            indexed << byIndex.text(0);
        // Every one of the 3000 rows comes back.
        QCOMPARE(indexed.size(), texts.size());
        // A stable sort under the Unicode comparison gives the order a fresh sort would have.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const QString& a, const QString& b) { return compareNoCase(a, b) < 0; });
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(compareNoCase(indexed[i], texts[i]), 0); // the same order (ties may differ in case)
    }

    void likeMatch_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        // "*" is any run and "?" one character; the match ignores letter case and must cover the
        // whole text.
        QTest::newRow("star both sides") << "*math*" << "Grade 4 Mathematics" << true;
        QTest::newRow("star absent") << "*math*" << "Science" << false;
        QTest::newRow("star empty run") << "Science*" << "Science" << true;
        QTest::newRow("star only") << "*" << "" << true;
        QTest::newRow("question one") << "Gr?de" << "GRADE" << true;
        QTest::newRow("question not none") << "Gr?de" << "Grde" << false;
        QTest::newRow("question not two") << "Gr?de" << "Graade" << false;
        QTest::newRow("question on empty") << "?" << "" << false;
        QTest::newRow("whole text only") << "math" << "mathematics" << false;
        // SQL's own wildcards "%" and "_" are plain characters here.
        QTest::newRow("percent literal") << "100%" << "100%" << true;
        QTest::newRow("percent not a wildcard") << "100%" << "1000" << false;
        QTest::newRow("underscore literal") << "a_c" << "a_c" << true;
        QTest::newRow("underscore not a wildcard") << "a_c" << "abc" << false;
        QTest::newRow("apostrophe") << "*teacher's*" << "The Teacher's Guide" << true;
        QTest::newRow("double quote") << "*\"quoted\"*" << "a \"QUOTED\" word" << true;
        // Brackets are plain characters too, not a character class.
        QTest::newRow("brackets literal") << "[a]*" << "[A] first" << true;
        QTest::newRow("brackets not a class") << "[a]*" << "a first" << false;
        QTest::newRow("unicode case") << "É*" << "école" << true;
        // The first tries of "b" have to be given up before the match is found.
        QTest::newRow("backtracking") << "*a*b*c" << "xaxbxxbyc" << true;
        QTest::newRow("backtracking fails") << "*a*b*c" << "xaxbxxbyd" << false;
        // Runs of stars act as one, so this needs exactly one character.
        QTest::newRow("many stars") << "**?**" << "x" << true;
        // A code point outside the BMP counts as one character for "?".
        QTest::newRow("outside the BMP") << "?" << QString::fromUcs4(U"\U0001F600") << true;
        QTest::newRow("kelvin sign in the pattern") << "*\u212Aite*" << "A KITE" << true;
        QTest::newRow("long s in the pattern") << "ſun" << "SUN" << true;
        QTest::newRow("sharp s is one character") << "?" << "ß" << true;
        // An accented letter in the pattern does not match its plain letter.
        QTest::newRow("ascii text, accented pattern") << "*é*" << "ecole" << false;
        QTest::newRow("kelvin sign in the text") << "*kite*"
                                                 << "A \u212AITE" << true;
        QTest::newRow("word at the very end") << "*TICS*"
                                              << "mathematics" << true;
        QTest::newRow("word longer than the text") << "*mathematics*"
                                                   << "math" << false;
        QTest::newRow("word after a false start") << "*aab*"
                                                  << "aaab" << true;
    }
    void likeMatch()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, match);
        auto db = Database::open(makeCourses(QStringLiteral("like.db")), true);
        // vy_like takes the pattern first and the text second and yields 1 or 0.
        QCOMPARE(db->scalar(QStringLiteral("SELECT vy_like(?, ?)"), {pattern, text}).toInt(), match ? 1 : 0);
        // the same pattern over several rows (it is folded once per statement)
        db->execute(QStringLiteral("INSERT INTO tblCourses (ID, Name) VALUES (100, ?), (101, 'zzz')"), {text});
        // The expected count adds whether 'zzz' also matches; for the pattern "*" and an empty
        // text both rows match, giving 2.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tblCourses WHERE ID >= 100 AND vy_like(?, Name)"),
                            {pattern}).toInt(),
                 (match ? 1 : 0) + (vy::likeMatch(pattern, QStringLiteral("zzz")) ? 1 : 0));
        // Drops the handle and closes the connection so that the file can be removed.
        db.reset();
        Database::closeAll();
        QFile::remove(path(QStringLiteral("like.db")));
    }

    void likeAgreesWithAPlainMatcher()
    {
        // Texts of ASCII only are matched without folding copies; both kinds of text must give what a
        // plain backtracking matcher over the folded code points gives.
        std::mt19937 random(99);
        // Wildcards, an underscore and letters that fold to ASCII (the Kelvin sign and the long s)
        // make up the patterns.
        static const QStringList patternPieces{QStringLiteral("*"), QStringLiteral("?"), QStringLiteral("a"),
                                               QStringLiteral("K"), QStringLiteral("s"), QStringLiteral("_"),
                                               QStringLiteral("é"), QStringLiteral("\u212A"), QStringLiteral("ſ")};
        auto db = Database::open(makeCourses(QStringLiteral("likes.db")), true);
        for (int i = 0; i < 20000; ++i) {
            QString pattern;
            // Patterns have 0 to 5 pieces, so the empty pattern is tested as well.
            const int length = int(random() % 6);
            for (int p = 0; p < length; ++p)
                pattern += patternPieces[qsizetype(random() % patternPieces.size())];
            // Keeps at most the last 7 UTF-16 units of a random text, so texts are short and often
            // empty.
            const QString text = randomText(random).right(int(random() % 8));
            // Both sides are folded and turned into code points before the plain matcher runs,
            // which is the result likeMatch must give.
            const bool expected = plainLike(pattern.toCaseFolded().toUcs4(), text.toCaseFolded().toUcs4());
            if (vy::likeMatch(pattern, text) != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\" against \"%2\"").arg(pattern, text)));
            // Every 20th case, 1000 of the 20000, also runs through vy_like in SQL.
            if (i % 20 == 0) // through SQL as well
                QCOMPARE(db->scalar(QStringLiteral("SELECT vy_like(?, ?)"), {pattern, text}).toInt(), expected ? 1 : 0);
        }
    }

    void likeWithNull()
    {
        auto db = Database::open(makeCourses(QStringLiteral("likenull.db")), true);
        // A NULL text or a NULL pattern gives NULL, read back as an invalid QVariant.
        QVERIFY(!db->scalar(QStringLiteral("SELECT vy_like('*', NULL)")).isValid());
        QVERIFY(!db->scalar(QStringLiteral("SELECT vy_like(NULL, 'x')")).isValid());
        // A number is matched as its text, so 45 matches "4*".
        QCOMPARE(db->scalar(QStringLiteral("SELECT vy_like('4*', 45)")).toInt(), 1); // numbers match as text
    }
};

// Builds main for these tests; the same program also serves the --child runs started above.
VY_TEST_MAIN_WITH_CHILD(TstDatabase)
#include "tst_database.moc"

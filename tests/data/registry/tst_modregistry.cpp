// The registry wrapper through its seven procedures, on real registry files in a temporary user settings
// folder and program folder: values written and read back by type, the edge cases of reading and
// enumerating, letter case in names, deleting, the error box of a value that is no 32-bit number, where
// the two roots keep their files, and the result codes of a file that cannot be written or a full disk.
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/registry/RegistryRoots.h"
#include "data/registry/modRegistry.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/OpensHeld.h"
#include "support/TestMessenger.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <memory>

using namespace vy;
using vy::test::TestMessenger;

namespace {

// The key path most tests use, with backslashes between its names. Every test starts with no
// registry files, because init() makes a fresh temporary folder for both roots.
const QString kKey = QStringLiteral("Software\\Vellumry\\Settings");

// The five changes that change() can make. Data rows carry them as int and the tests cast them
// back with Change(what).
enum class Change { SetText, SetNumber, CreateKey, DeleteValue, DeleteKey };

// When another user of the program folder puts something at the first file's temporary name: as it is made,
// or at each open of that name after (none, where the file is written through the temporary made).
enum class Moment { Making, LaterOpens };

// What they put there: a link to a private file, or a registry file of their own.
enum class Planted { LinkToPrivateFile, OwnRegistryFile };

// Numeric owner ids for the private file and for the planted names. chown takes a bare number, so
// no account with these ids is needed.
constexpr uid_t kTeacher = 1234;
constexpr uid_t kColleague = 1235;
// The private file's contents, compared byte for byte at the end to show that nothing was written
// through a planted link.
const QByteArray kPrivate = "the teacher's own settings\n";

// A setting of the engine's, the same in every file it makes whatever is in it.
QVariant engineSetting(const QString& file, const QString& pragma)
{
    const DatabasePtr db = Database::open(file, false);
    const QVariant value = db->scalar(QStringLiteral("PRAGMA ") + pragma);
    db->close();
    return value;
}

// The size is passed explicitly so that embedded NULs survive, as in "\0a\0\xff". QByteArray built
// from a bare char pointer would stop at the first NUL.
QVariant bytes(const char* data, int size)
{
    return QVariant(QByteArray(data, size));
}

} // namespace

// Qt Test runs init() before and cleanup() after each slot under private slots, and once for each
// data row. So every test, and every row, gets its own folders, its own settings and its own
// messenger.
class TestModRegistry : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Records the message boxes the procedures raise. Most tests check that it stays empty; the
    // error tests check the one box they expect.
    std::unique_ptr<TestMessenger> m_messenger;

    // Lies under the temporary folder and is reached only through XDG_CONFIG_HOME, which init()
    // points here. init() does not create this folder.
    QString userFolder() const { return m_dir->filePath(QStringLiteral("config")); }
    // Created by init(). Tests that need another folder for the machine root change
    // modData().programFolder after init().
    QString programFolder() const { return m_dir->filePath(QStringLiteral("program")); }

    // The names and count the enumeration gives, from a start the test can recognise.
    static std::pair<QStringList, qint32> subKeysOf(RegKey root, const QString& path)
    {
        // These start values differ from anything the procedures produce. A call that leaves the
        // names or the count alone therefore shows up as exactly {"untouched"} and -7.
        QStringList names{"untouched"};
        qint32 count = -7;
        // Fills names and count through its reference arguments; the helper returns both as a pair
        // so one QCOMPARE checks them together.
        RegistryEnumerateSubKeys(root, path, names, count);
        return {names, count};
    }
    static std::pair<QStringList, qint32> valuesOf(RegKey root, const QString& path)
    {
        QStringList names{"untouched"};
        qint32 count = -7;
        RegistryEnumerateValues(root, path, names, count);
        return {names, count};
    }

    // Writes a value row as another writer of the file might have left it.
    void storeRaw(const QString& name, const QVariant& type, const QVariant& data)
    {
        // Writes a type 1 placeholder through the registry first, so the file, the key and the row
        // all exist before the row is rewritten directly. This helper always works on kKey under
        // HKEY_LOCAL_MACHINE.
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, name, QStringLiteral("placeholder"), 1), 0);
        DatabasePtr db = Database::open(registryRootFile(HKEY_LOCAL_MACHINE), false);
        // The result must be exactly 1, meaning exactly one row matched the name. A QCOMPARE that
        // fails here returns only from storeRaw; the calling test carries on but is already marked
        // failed.
        QCOMPARE(db->execute(QStringLiteral("UPDATE RegValues SET Type = ?, Data = ? WHERE Name = ?"),
                             {type, data, name}),
                 1);
        db->close();
    }

    // Each change of the procedures, on the key prepareKey() makes. A key creation returns nothing, so
    // it answers 2 when the key did not come.
    static qint32 change(Change what)
    {
        // Each case returns the result code of its procedure, so the callers can compare every
        // change against one expected code.
        switch (what) {
        case Change::SetText:
            return RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QString(4000, u'n'), 1);
        case Change::SetNumber:
            return RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Count", 7, 4);
        case Change::CreateKey:
            RegistryCreateNewKey(HKEY_LOCAL_MACHINE, kKey + "\\New");
            // RegistryCreateNewKey returns nothing, so success is read from the enumeration
            // instead. After prepareKey(), kKey holds only "Old"; if the creation is refused, the
            // list stays {"Old"}, "New" is missing, and the answer is FileNotFound.
            return subKeysOf(HKEY_LOCAL_MACHINE, kKey).first.contains("New") ? RegResult::Success
                                                                             : RegResult::FileNotFound;
        case Change::DeleteValue:
            return RegistryDeleteValue(HKEY_LOCAL_MACHINE, kKey, "Name");
        case Change::DeleteKey:
            // "Old" was made by prepareKey() and has no subkeys of its own. So whatever refuses
            // this delete is the file or the disk, not the subkey rule that deletingKeys() shows.
            return RegistryDeleteKey(HKEY_LOCAL_MACHINE, kKey + "\\Old");
        }
        // Reached only for a value outside the enum. -1 matches none of the expected codes, so
        // such a row fails.
        return -1;
    }
    static void addChanges()
    {
        // The column holds int because QTest data columns need a registered type.
        // change(Change(what)) turns it back into the enum.
        QTest::addColumn<int>("what"); // a Change
        QTest::newRow("set a text") << int(Change::SetText);
        QTest::newRow("set a number") << int(Change::SetNumber);
        QTest::newRow("create a key") << int(Change::CreateKey);
        QTest::newRow("delete a value") << int(Change::DeleteValue);
        QTest::newRow("delete a key") << int(Change::DeleteKey);
    }
    // A value and a subkey that the changes above would alter.
    void prepareKey()
    {
        // Sets up the state that keyIsAsPrepared() checks: Name is "kept" and "Old" is the only
        // subkey. All databases are closed before the caller makes the file read-only or fills the
        // disk.
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("kept"), 1), 0);
        RegistryCreateNewKey(HKEY_LOCAL_MACHINE, kKey + "\\Old");
        Database::closeAll();
    }
    void keyIsAsPrepared()
    {
        // Run after a refused change. A change that reports failure but still altered the value or
        // the subkeys fails here.
        QCOMPARE(RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name"), QVariant(QStringLiteral("kept")));
        QCOMPARE(subKeysOf(HKEY_LOCAL_MACHINE, kKey), std::make_pair(QStringList{"Old"}, qint32(1)));
    }

private slots:
    void init()
    {
        // QTemporaryDir is removed in cleanup(), so no registry file lasts from one test or data
        // row into the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(programFolder()));
        // The user's settings folder follows the XDG variable, read afresh on each call.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(userFolder()));
        // Points HKEY_LOCAL_MACHINE's file at the temporary program folder. Some tests point it
        // elsewhere afterwards; init() sets it back before every test.
        modData().programFolder = programFolder();
        m_messenger = std::make_unique<TestMessenger>();
    }
    void cleanup()
    {
        // Every database is closed before the temporary folder is deleted, so no handle is left
        // open on a file inside it as it goes.
        m_messenger.reset();
        Database::closeAll();
        m_dir.reset();
    }

    void rootsKeepTheirFilesWhereDocumented()
    {
        const QString userFile =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/registry.uw";
        // Checks that the XDG redirection took effect before anything is written, so the test
        // never touches the real user's settings.
        QVERIFY(userFile.startsWith(userFolder() + "/"));
        QCOMPARE(registryRootFile(HKEY_CURRENT_USER), userFile);
        QCOMPARE(registryRootFile(HKEY_LOCAL_MACHINE), programFolder() + "/registry.uw");

        // Reading makes no file; the first change makes it, complete, with nothing left beside it.
        QVERIFY(!RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Name").isValid());
        // The read above found no file, answered empty, and did not create one.
        QVERIFY(!QFile::exists(userFile));
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, kKey, "Name", QStringLiteral("user"), 1), 0);
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("machine"), 1), 0);
        QVERIFY(QFile::exists(userFile));
        // Hidden entries are listed too: the temporary files are dot names that start
        // ".registry.uw.vytmp-", as the filter in aNameTurnedWhileTheFirstFileIsMadeGivesItNothing
        // shows.
        QCOMPARE(QDir(QFileInfo(userFile).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"registry.uw"});
        QCOMPARE(QDir(programFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"registry.uw"});

        // Two roots, two trees.
        QCOMPARE(RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Name"), QVariant(QStringLiteral("user")));
        QCOMPARE(RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name"), QVariant(QStringLiteral("machine")));
        // Deleting the key under the user root leaves the machine root's value where it was.
        QCOMPARE(RegistryDeleteKey(HKEY_CURRENT_USER, kKey), 0);
        QCOMPARE(RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name"), QVariant(QStringLiteral("machine")));
    }

    void rootsThatDoNotExist_data()
    {
        // Two predefined roots that have no file behind them, a number never handed out as a
        // handle, and zero.
        QTest::addColumn<quint32>("root");
        QTest::newRow("HKEY_CLASSES_ROOT") << HKEY_CLASSES_ROOT;
        QTest::newRow("HKEY_USERS") << HKEY_USERS;
        QTest::newRow("a handle never opened") << quint32(0x1234);
        QTest::newRow("no handle") << quint32(0);
    }
    void rootsThatDoNotExist()
    {
        QFETCH(quint32, root);
        // Each changing procedure answers 6 for such a root. Reads give an empty QVariant, the
        // enumeration leaves both of its outputs unchanged, and no box is shown.
        QCOMPARE(RegistrySetKeyValue(root, kKey, "Name", QStringLiteral("x"), 1), 6);
        QCOMPARE(RegistryDeleteKey(root, kKey), 6);
        QCOMPARE(RegistryDeleteValue(root, kKey, "Name"), 6);
        QVERIFY(!RegistryGetKeyValue(root, kKey, "Name").isValid());
        QCOMPARE(subKeysOf(root, QString()), std::make_pair(QStringList{"untouched"}, qint32(-7)));
        QVERIFY(m_messenger->messages().isEmpty());
    }

    void valuesRoundTrip_data()
    {
        // Value and type are what gets written; expected is what reads back, compared by type as
        // well as by value. The rows treat type 1 as text, 3 as bytes and 4 as a 32-bit number.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint32>("type");
        QTest::addColumn<QVariant>("expected");
        const auto text = [](const QString& s) { return QVariant(s); };
        QTest::newRow("text") << text("Grade 9 Science") << 1 << text("Grade 9 Science");
        QTest::newRow("empty text") << text("") << 1 << text("");
        QTest::newRow("code page letters") << text("Élève « déjà » – 5 €") << 1 << text("Élève « déjà » – 5 €");
        QTest::newRow("quotes and backslash")
            << text("it's \"C:\\rubrics\"") << 1 << text("it's \"C:\\rubrics\"");
        QTest::newRow("escape and line breaks")
            << text("a\x1b" "b\r\nc\t") << 1 << text("a\x1b" "b\r\nc\t");
        QTest::newRow("outside the code page") << text("日本 ok") << 1 << text("?? ok");
        // The NUL at index 2 ends the stored text, so "ab\0cd" reads back as "ab".
        QTest::newRow("text cut at its first NUL") << text(QString("ab") + QChar(0) + "cd") << 1 << text("ab");
        QTest::newRow("long text") << text(QString(70000, 'x')) << 1 << text(QString(70000, 'x'));
        // A number written as type 1 is stored as its text, so 42 reads back as the QString "42"
        // rather than a number.
        QTest::newRow("number as text") << QVariant(42) << 1 << text("42");
        QTest::newRow("one byte") << bytes("\x7f", 1) << 3 << bytes("\x7f", 1);
        QTest::newRow("bytes with NULs") << bytes("\0a\0\xff", 4) << 3 << bytes("\0a\0\xff", 4);
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QTest::newRow("every byte value") << QVariant(all) << 3 << QVariant(all);
        QTest::newRow("zero") << QVariant(0) << 4 << QVariant(qint32(0));
        QTest::newRow("minus one") << QVariant(-1) << 4 << QVariant(qint32(-1));
        QTest::newRow("smallest") << QVariant(std::numeric_limits<qint32>::min()) << 4
                                  << QVariant(std::numeric_limits<qint32>::min());
        QTest::newRow("largest") << QVariant(std::numeric_limits<qint32>::max()) << 4
                                 << QVariant(std::numeric_limits<qint32>::max());
        // For type 4, surrounding spaces are ignored: " 1234 " reads back as the number 1234.
        QTest::newRow("number in a text") << text(" 1234 ") << 4 << QVariant(qint32(1234));
        // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        QTest::newRow("half rounds to even") << QVariant(2.5) << 4 << QVariant(qint32(2));
        QTest::newRow("other half rounds up") << QVariant(3.5) << 4 << QVariant(qint32(4));
        // true is stored as -1, with every bit set.
        QTest::newRow("true") << QVariant(true) << 4 << QVariant(qint32(-1));
        // An empty QVariant written as type 4 is stored as 0.
        QTest::newRow("empty is 0") << QVariant() << 4 << QVariant(qint32(0));
    }
    void valuesRoundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(qint32, type);
        QFETCH(QVariant, expected);
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, kKey, "Value", value, type), 0);
        const QVariant read = RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Value");
        // Comparing typeId first stops a value of another type that merely compares equal, such as
        // "42" against 42, from passing.
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
        QVERIFY(m_messenger->messages().isEmpty());

        // Written again with another value, the one value changes.
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, kKey, "VALUE", QStringLiteral("next"), 1), 0);
        QCOMPARE(RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Value"), QVariant(QStringLiteral("next")));
        QCOMPARE(valuesOf(HKEY_CURRENT_USER, kKey), std::make_pair(QStringList{"Value"}, qint32(1)));
    }

    void storedRowsRead_data()
    {
        // Type and Data are given as they would sit in the table: the type as a 64-bit integer and
        // the data as raw bytes, except in the rows that store something else on purpose.
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QVariant>("expected");
        // Text data needs no trailing NUL. With two NULs, as in "a\0b\0", the text ends at the
        // first one and reads as "a".
        QTest::newRow("text without its NUL reads whole")
            << QVariant(qint64(1)) << bytes("abc", 3) << QVariant(QStringLiteral("abc"));
        QTest::newRow("text of no bytes") << QVariant(qint64(1)) << bytes("", 0) << QVariant(QString(""));
        QTest::newRow("text with two NULs") << QVariant(qint64(1)) << bytes("a\0b\0", 4)
                                            << QVariant(QStringLiteral("a"));
        QTest::newRow("bytes of no bytes") << QVariant(qint64(3)) << bytes("", 0) << QVariant(QByteArray(""));
        // Shorter data fill the low bytes in little-endian order: 0x01 0x02 reads as 0x0201, which
        // is 513.
        QTest::newRow("number of two bytes fills the low bytes")
            << QVariant(qint64(4)) << bytes("\x01\x02", 2) << QVariant(qint32(0x0201));
        // Data longer than four bytes under type 4 read back as an empty QVariant rather than
        // being truncated.
        QTest::newRow("number of eight bytes does not fit")
            << QVariant(qint64(4)) << bytes("\1\0\0\0\0\0\0\0", 8) << QVariant();
        QTest::newRow("type 2 is not read") << QVariant(qint64(2)) << bytes("x\0", 2) << QVariant();
        QTest::newRow("type 7 is not read") << QVariant(qint64(7)) << bytes("x\0\0", 3) << QVariant();
        // A type stored as text, a type of 1 << 33 (8589934592), and data stored as an integer
        // rather than bytes each read back as empty, with no box.
        QTest::newRow("a type that is text") << QVariant(QStringLiteral("one")) << bytes("x", 1) << QVariant();
        QTest::newRow("a type beyond 32 bits") << QVariant(qint64(1) << 33) << bytes("x", 1) << QVariant();
        QTest::newRow("data that are a number") << QVariant(qint64(4)) << QVariant(qint64(5)) << QVariant();
    }
    void storedRowsRead()
    {
        QFETCH(QVariant, type);
        QFETCH(QVariant, data);
        QFETCH(QVariant, expected);
        // The row lives under HKEY_LOCAL_MACHINE, because storeRaw() writes only there.
        storeRaw(QStringLiteral("Raw"), type, data);
        const QVariant read = RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Raw");
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
        QVERIFY(m_messenger->messages().isEmpty());
    }

    void missingKeyOrValueGivesEmpty()
    {
        // No user file exists yet, so this read also shows that reading does not create one.
        QVERIFY(!RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Name").isValid()); // no file yet
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, kKey, "Name", QStringLiteral("x"), 1), 0);
        QVERIFY(!RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Other").isValid());
        QVERIFY(!RegistryGetKeyValue(HKEY_CURRENT_USER, kKey + "\\Deeper", "Name").isValid());
        QVERIFY(!RegistryGetKeyValue(HKEY_CURRENT_USER, "Software\\Elsewhere", "Name").isValid());
        // The doubled backslash leaves an empty name between "Software" and "Vellumry". That path
        // matches no key, not even the key written above.
        QVERIFY(!RegistryGetKeyValue(HKEY_CURRENT_USER, "Software\\\\Vellumry", "Name").isValid());
        // Every delete of something missing answers 2, whether the value or the whole key is
        // missing, and none of them shows a box.
        QCOMPARE(RegistryDeleteValue(HKEY_CURRENT_USER, kKey, "Other"), 2);
        QCOMPARE(RegistryDeleteValue(HKEY_CURRENT_USER, "Software\\Elsewhere", "Name"), 2);
        QCOMPARE(RegistryDeleteKey(HKEY_CURRENT_USER, "Software\\Elsewhere"), 2);
        QVERIFY(m_messenger->messages().isEmpty());
    }

    void namesIgnoreLetterCaseAndKeepTheirOwn()
    {
        // The first spelling of each name is what enumeration shows later: "Software" and
        // "Vellumry" from this line, "École" from the next.
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, "Software\\Vellumry", "LastGrade", 7, 4), 0);
        RegistryCreateNewKey(HKEY_CURRENT_USER, "SOFTWARE\\VELLUMRY\\École");
        // An all-lowercase path and value name still find the value 7 that was written as
        // "LastGrade".
        QCOMPARE(RegistryGetKeyValue(HKEY_CURRENT_USER, "software\\vellumry", "lastgrade"), QVariant(qint32(7)));
        // "ÉCOLE" matches "École", so letter case is ignored beyond ASCII as well. "LASTGRADE" is
        // new in that key and keeps this spelling.
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\VELLUMRY\\ÉCOLE", "LASTGRADE", 8, 4), 0);
        QCOMPARE(subKeysOf(HKEY_CURRENT_USER, QString()), std::make_pair(QStringList{"Software"}, qint32(1)));
        QCOMPARE(subKeysOf(HKEY_CURRENT_USER, "software"), std::make_pair(QStringList{"Vellumry"}, qint32(1)));
        QCOMPARE(subKeysOf(HKEY_CURRENT_USER, "Software\\Vellumry"),
                 std::make_pair(QStringList{"École"}, qint32(1)));
        QCOMPARE(valuesOf(HKEY_CURRENT_USER, "software\\vellumry\\école"),
                 std::make_pair(QStringList{"LASTGRADE"}, qint32(1)));
        // Deleting "LASTGRADE" in Vellumry removes the value written as "LastGrade", not the one
        // of the same name in École.
        QCOMPARE(RegistryDeleteValue(HKEY_CURRENT_USER, "Software\\Vellumry", "LASTGRADE"), 0);
        QVERIFY(!RegistryGetKeyValue(HKEY_CURRENT_USER, "Software\\Vellumry", "LastGrade").isValid());
    }

    void subKeysInNameOrderValuesInWriteOrder()
    {
        // "Delta\\Inner" makes both Delta and Inner below it, but kKey lists only its direct
        // subkeys.
        for (const char* name : {"gamma", "Beta", "alpha", "Delta\\Inner"})
            RegistryCreateNewKey(HKEY_LOCAL_MACHINE, kKey + "\\" + name);
        // Subkeys come back sorted without regard to letter case: alpha, Beta, Delta, gamma. Count
        // is 4.
        QCOMPARE(subKeysOf(HKEY_LOCAL_MACHINE, kKey),
                 std::make_pair(QStringList{"alpha", "Beta", "Delta", "gamma"}, qint32(4)));
        for (const char* name : {"zeta", "Alpha", "mid"})
            QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, name, QStringLiteral("v"), 1), 0);
        // Overwriting "zeta" as "ZETA" with another type keeps the value's place and its first
        // spelling in the enumeration.
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "ZETA", bytes("\1", 1), 3), 0);
        QCOMPARE(valuesOf(HKEY_LOCAL_MACHINE, kKey), std::make_pair(QStringList{"zeta", "Alpha", "mid"}, qint32(3)));
        // A value deleted and written again goes to the end.
        QCOMPARE(RegistryDeleteValue(HKEY_LOCAL_MACHINE, kKey, "zeta"), 0);
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Zeta", 1, 4), 0);
        // A value deleted and written again as "Zeta" goes to the end of the list, with the new
        // spelling.
        QCOMPARE(valuesOf(HKEY_LOCAL_MACHINE, kKey), std::make_pair(QStringList{"Alpha", "mid", "Zeta"}, qint32(3)));

        // The names are made afresh to hold exactly as many as there are.
        QStringList names{"a", "b", "c", "d", "e", "f"};
        // The count starts at 0 here, so the comparison below shows that it was set to 3, not left
        // alone.
        qint32 count = 0;
        RegistryEnumerateValues(HKEY_LOCAL_MACHINE, kKey, names, count);
        // The six old entries are gone rather than overwritten in place: the list is exactly the
        // three names.
        QCOMPARE(names, (QStringList{"Alpha", "mid", "Zeta"}));
        QCOMPARE(count, 3);
    }

    void aKeyWithoutEntriesCountsZeroAndLeavesTheNames()
    {
        // Creates kKey and its parents with no values and no subkeys.
        RegistryCreateNewKey(HKEY_CURRENT_USER, kKey);
        // An empty key sets the count to 0 but leaves the names list alone. Callers must therefore
        // check the count before reading the names.
        QCOMPARE(subKeysOf(HKEY_CURRENT_USER, kKey), std::make_pair(QStringList{"untouched"}, qint32(0)));
        QCOMPARE(valuesOf(HKEY_CURRENT_USER, kKey), std::make_pair(QStringList{"untouched"}, qint32(0)));
        // A key that cannot be opened leaves the count too.
        QCOMPARE(subKeysOf(HKEY_CURRENT_USER, kKey + "\\Missing"),
                 std::make_pair(QStringList{"untouched"}, qint32(-7)));
        QCOMPARE(valuesOf(HKEY_CURRENT_USER, kKey + "\\Missing"),
                 std::make_pair(QStringList{"untouched"}, qint32(-7)));
    }

    void createNewKeyMakesThePathAndKeepsWhatIsThere()
    {
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, kKey, "Name", QStringLiteral("kept"), 1), 0);
        // Creating a key that already exists answers nothing and keeps its value, as the read
        // below shows.
        RegistryCreateNewKey(HKEY_CURRENT_USER, kKey);
        // Intermediate keys are made too: A is created on the way to B.
        RegistryCreateNewKey(HKEY_CURRENT_USER, kKey + "\\A\\B");
        QCOMPARE(RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Name"), QVariant(QStringLiteral("kept")));
        QCOMPARE(subKeysOf(HKEY_CURRENT_USER, kKey + "\\A"), std::make_pair(QStringList{"B"}, qint32(1)));
        // A path with an empty key name in it makes nothing.
        RegistryCreateNewKey(HKEY_CURRENT_USER, "Software\\\\Broken");
        RegistryCreateNewKey(HKEY_CURRENT_USER, "Software\\Trailing\\");
        // Software has only the one child, so neither call above created Broken, Trailing, or a
        // key with an empty name.
        QCOMPARE(subKeysOf(HKEY_CURRENT_USER, "Software"), std::make_pair(QStringList{"Vellumry"}, qint32(1)));
        QVERIFY(m_messenger->messages().isEmpty());
    }

    void otherTypesCreateTheKeyAndWriteNothing_data()
    {
        // Types other than 1, 3 and 4: RegistrySetKeyValue creates the key, writes no value, and
        // answers 0.
        QTest::addColumn<qint32>("type");
        QTest::newRow("type 2") << 2;
        QTest::newRow("type 7") << 7;
        QTest::newRow("type 0") << 0;
    }
    void otherTypesCreateTheKeyAndWriteNothing()
    {
        QFETCH(qint32, type);
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, kKey, "Name", QStringLiteral("text"), type), 0);
        QCOMPARE(subKeysOf(HKEY_CURRENT_USER, "Software\\Vellumry"),
                 std::make_pair(QStringList{"Settings"}, qint32(1)));
        // The count of 0 together with the untouched names shows that the key exists and holds no
        // value.
        QCOMPARE(valuesOf(HKEY_CURRENT_USER, kKey), std::make_pair(QStringList{"untouched"}, qint32(0)));
        QVERIFY(!RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Name").isValid());
        // The key's creation still answers for a root that does not exist.
        QCOMPARE(RegistrySetKeyValue(HKEY_USERS, kKey, "Name", QStringLiteral("text"), type), 6);
    }

    void aValueThatIsNoNumberShowsTheErrorBox_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint32>("type");
        QTest::addColumn<QString>("message");
        // Each row pairs a value that cannot be stored under its type with the exact box text
        // expected. 3000000000.0 and "2147483648" both lie above 2147483647, the largest qint32.
        QTest::newRow("words") << QVariant(QStringLiteral("twelve")) << 4 << "Error: 13. Type mismatch";
        QTest::newRow("too large") << QVariant(3000000000.0) << 4 << "Error: 6. Overflow";
        QTest::newRow("too large in a text") << QVariant(QStringLiteral("2147483648")) << 4 << "Error: 6. Overflow";
        QTest::newRow("bytes as a number") << bytes("\1\2", 2) << 4 << "Error: 13. Type mismatch";
        QTest::newRow("text as bytes") << QVariant(QStringLiteral("abc")) << 3 << "Error: 13. Type mismatch";
        QTest::newRow("no bytes at all") << QVariant(QByteArray()) << 3 << "Error: 9. Subscript out of range";
    }
    void aValueThatIsNoNumberShowsTheErrorBox()
    {
        QFETCH(QVariant, value);
        QFETCH(qint32, type);
        QFETCH(QString, message);
        // Stores Old=5 first, so that after the failed write below the check can show the old
        // value survived.
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, kKey, "Old", 5, 4), 0);
        // The procedure ends with what it had set: the key's creation went well.
        QCOMPARE(RegistrySetKeyValue(HKEY_CURRENT_USER, kKey, "Old", value, type), 0);
        // Exactly one box is shown, and its text, title, buttons and icon all have to match.
        QCOMPARE(m_messenger->messages().size(), 1);
        const auto& box = m_messenger->messages().first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QStringLiteral("RegistrySetKeyValue"));
        QCOMPARE(box.buttons, MsgButtons::OK);
        QCOMPARE(box.icon, MsgIcon::None);
        // The failed write left the earlier value in place.
        QCOMPARE(RegistryGetKeyValue(HKEY_CURRENT_USER, kKey, "Old"), QVariant(qint32(5)));
    }

    void aDamagedFileShowsTheBoxOfTheProcedure()
    {
        // Puts 4096 bytes of 'x' where the machine root's file belongs, so every open finds a file
        // that is not a database.
        QFile file(registryRootFile(HKEY_LOCAL_MACHINE));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY(!RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name").isValid());
        QStringList names{"untouched"};
        qint32 count = -7;
        RegistryEnumerateValues(HKEY_LOCAL_MACHINE, kKey, names, count);
        // A damaged file leaves the count as it was, just as a missing key does.
        QCOMPARE(count, -7);
        // Each procedure shows its own box, titled with its name. Only the first box's text is
        // checked for its leading number.
        QCOMPARE(m_messenger->messages().size(), 2);
        QCOMPARE(m_messenger->messages().at(0).title, QStringLiteral("RegistryGetKeyValue"));
        QCOMPARE(m_messenger->messages().at(1).title, QStringLiteral("RegistryEnumerateValues"));
        QVERIFY2(m_messenger->messages().at(0).text.startsWith("Error: 3343. "),
                 qPrintable(m_messenger->messages().at(0).text));
    }

    void aFolderThatCannotBeWrittenIsAccessDenied()
    {
        // The program folder is a file: no registry file can be made there.
        QFile blocker(m_dir->filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Every path under this "folder" fails, because a regular file cannot hold entries.
        modData().programFolder = blocker.fileName();
        // Type 2 answers with the key's creation; a value written after the refused creation has no
        // handle to go to.
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("x"), 2), 5);
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("x"), 1), 6);
        // Nothing was written, and no box is shown for either refusal.
        QVERIFY(!RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name").isValid());
        QVERIFY(m_messenger->messages().isEmpty());
    }

    void aFileItsOwnerMayNotWriteRefusesEveryChange_data() { addChanges(); }
    // Runs once for each of the five rows that addChanges() adds.
    void aFileItsOwnerMayNotWriteRefusesEveryChange()
    {
        QFETCH(int, what);
        prepareKey();
        const QString file = registryRootFile(HKEY_LOCAL_MACHINE);
        // Read-only for every writer, root included.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Key creation reports through change()'s own check, so it expects FileNotFound. The
        // procedures that return a code expect AccessDenied.
        QCOMPARE(change(Change(what)),
                 Change(what) == Change::CreateKey ? RegResult::FileNotFound : RegResult::AccessDenied);
        // A refused change leaves both the value and the subkeys exactly as prepareKey() made
        // them.
        keyIsAsPrepared();
        QVERIFY(m_messenger->messages().isEmpty());
    }

    void aFullDiskIsAResultCode_data() { addChanges(); }
    void aFullDiskIsAResultCode()
    {
        QFETCH(int, what);
        vy::test::SmallTmpfs disk;
        // SmallTmpfs needs root and the right to mount. Without them the test is skipped rather
        // than failed.
        if (!disk.available())
            QSKIP("needs root and mount for a small file system");
        modData().programFolder = disk.path();
        prepareKey();
        // The file's bytes after prepareKey(), so the check below covers the whole file and not
        // only the values that can be read back.
        const QByteArray before = vy::test::readBytes(registryRootFile(HKEY_LOCAL_MACHINE));
        disk.fill();
        const qint32 result = change(Change(what));
        // The full disk answers IoFailed for the procedures that return a code. Key creation again
        // shows up as FileNotFound through change().
        QCOMPARE(result, Change(what) == Change::CreateKey ? RegResult::FileNotFound : RegResult::IoFailed);
        // Every handle is closed before the byte comparison, so the file is read as it stands on
        // disk.
        Database::closeAll();
        QCOMPARE(vy::test::readBytes(registryRootFile(HKEY_LOCAL_MACHINE)), before);
        keyIsAsPrepared();
        QVERIFY2(m_messenger->messages().isEmpty(), qPrintable(m_messenger->texts().join(" / ")));
        Database::closeAll(); // the small disk goes with this test
    }

    void aFullDiskMakesNoFile()
    {
        vy::test::SmallTmpfs disk;
        if (!disk.available())
            QSKIP("needs root and mount for a small file system");
        modData().programFolder = disk.path();
        // The disk is full before any registry file exists.
        disk.fill();
        // Type 2 answers with the key's creation.
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("x"), 2),
                 RegResult::IoFailed);
        RegistryCreateNewKey(HKEY_LOCAL_MACHINE, kKey);
        // Only the disk's own "filler" file is left. Neither the registry file nor a temporary
        // stayed behind after the two refused changes.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
        QVERIFY2(m_messenger->messages().isEmpty(), qPrintable(m_messenger->texts().join(" / ")));
        // Every handle is closed before the small disk is removed at the end of this scope.
        Database::closeAll();
    }

    // The first file is made as the engine makes a file: it opens, whole, with the engine's settings and the
    // store's tables, and a file made by create() has the same header.
    void theFirstFileIsMadeAsTheEngineMakesAFile()
    {
        // Makes the first file with a write. Every handle is then closed, so the reads below open
        // the finished file.
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("x"), 1), 0);
        Database::closeAll();
        const QString made = registryRootFile(HKEY_LOCAL_MACHINE);
        const QString reference = m_dir->filePath(QStringLiteral("reference.db"));
        // A reference file made by Database::create() and closed at once, to compare settings
        // with.
        Database::create(reference)->close();
        for (const QString& pragma : {QStringLiteral("page_size"), QStringLiteral("auto_vacuum"),
                                      QStringLiteral("encoding"), QStringLiteral("application_id"),
                                      QStringLiteral("user_version"), QStringLiteral("journal_mode")})
            QCOMPARE(engineSetting(made, pragma), engineSetting(reference, pragma));
        // The engine's own check finds the made file whole.
        QCOMPARE(engineSetting(made, QStringLiteral("integrity_check")), QVariant(QStringLiteral("ok")));
        // The file format's read and write versions: 1, a journal beside the file, as create() leaves it.
        QCOMPARE(vy::test::readBytes(made).mid(18, 2), vy::test::readBytes(reference).mid(18, 2));
        const DatabasePtr db = Database::open(made, false, true);
        // The file holds exactly the two tables of the store and nothing else.
        QCOMPARE(db->tableNames(), (QStringList{"RegKeys", "RegValues"}));
        db->close();
        // The registry still reads the value after the direct opens above.
        QCOMPARE(RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name"), QVariant(QStringLiteral("x")));
    }

    void aNameTurnedWhileTheFirstFileIsMadeGivesItNothing_data()
    {
        // Four rows: each moment with each kind of planted file.
        QTest::addColumn<int>("moment");  // a Moment
        QTest::addColumn<int>("planted"); // a Planted
        QTest::newRow("a link, as the temporary is made")
            << int(Moment::Making) << int(Planted::LinkToPrivateFile);
        QTest::newRow("another's registry file, as the temporary is made")
            << int(Moment::Making) << int(Planted::OwnRegistryFile);
        QTest::newRow("a link, at each later open")
            << int(Moment::LaterOpens) << int(Planted::LinkToPrivateFile);
        QTest::newRow("another's registry file, at each later open")
            << int(Moment::LaterOpens) << int(Planted::OwnRegistryFile);
    }
    // Root makes the program folder's first file in a folder that a group of colleagues may write (2775);
    // a colleague puts a link to the teacher's private file (1234, 0600), or a registry file of the
    // colleague's with a key of their own, at the temporary's name while it is made (held at the opens of
    // that name by fanotify). The private file keeps its bytes, owner and mode; the colleague's file never
    // becomes the root's file; the change is refused or made in a file of root's.
    void aNameTurnedWhileTheFirstFileIsMadeGivesItNothing()
    {
        QFETCH(int, moment);
        QFETCH(int, planted);
        // chown to other users and fanotify need root, so without root the test is skipped.
        if (::geteuid() != 0)
            QSKIP(
                "the folder's users are made with chown, and opens held by fanotify, which only root may do");
        const QByteArray shared = QFile::encodeName(m_dir->filePath("shared"));
        const QByteArray colleague = QFile::encodeName(m_dir->filePath("colleague"));
        const QString privateFile = m_dir->filePath("private.uw");
        // QTemporaryDir makes its folder private to its owner. Mode 0755 lets other users pass
        // through it into the folders below.
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
        QCOMPARE(::mkdir(shared.constData(), 0775), 0);
        QCOMPARE(::chown(shared.constData(), 0, 100), 0);
        // mkdir's mode is reduced by the umask, so chmod sets the exact mode. 02775 adds the
        // set-group-id bit, so new files in the folder get the folder's group, 100.
        QCOMPARE(::chmod(shared.constData(), 02775), 0);
        vy::test::writeBytes(privateFile, kPrivate);
        QCOMPARE(::chown(QFile::encodeName(privateFile).constData(), kTeacher, kTeacher), 0);
        // The private file belongs to kTeacher with mode 0600, and both are checked again after
        // the run.
        QCOMPARE(::chmod(QFile::encodeName(privateFile).constData(), 0600), 0);
        // The colleague's own registry file, made by the registry in a folder of theirs.
        QCOMPARE(::mkdir(colleague.constData(), 0755), 0);
        modData().programFolder = QFile::decodeName(colleague);
        // Makes the colleague's registry file through the registry itself, with a key that root's
        // file must never hold.
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, "Software\\Colleague", "Planted",
                                     QStringLiteral("yes"), 1),
                 0);
        Database::closeAll();
        // Three prepared names, so each of up to three held opens can be given one.
        constexpr int kPrepared = 3;
        QByteArrayList prepared;
        for (int i = 0; i < kPrepared; ++i) {
            const QByteArray name = colleague + "/planted-" + QByteArray::number(i);
            if (Planted(planted) == Planted::LinkToPrivateFile) {
                // lchown changes the owner of the link itself, not of the private file it points
                // to.
                QCOMPARE(::symlink(QFile::encodeName(privateFile).constData(), name.constData()), 0);
                QCOMPARE(::lchown(name.constData(), kColleague, kColleague), 0);
            } else {
                // A copy of the colleague's registry file, including the Software\\Colleague key,
                // owned by the colleague.
                QVERIFY(QFile::copy(QFile::decodeName(colleague + "/registry.uw"), QFile::decodeName(name)));
                QCOMPARE(::chown(name.constData(), kColleague, kColleague), 0);
            }
            prepared << name;
        }
        modData().programFolder = QFile::decodeName(shared);
        // The name the machine root's file will have in the shared folder.
        const QString rootFile = registryRootFile(HKEY_LOCAL_MACHINE);

        qint32 result = -1;
        int opens = 0;
        int put = 0;
        {
            // Called for each open in the shared folder while that open is held. Only opens of the
            // temporary's name count; its journal and names already unlinked (shown with "
            // (deleted)") are skipped.
            vy::test::OpensHeld held(shared, [&](int fd) {
                const QByteArray opened = vy::test::openedPath(fd);
                if (!opened.startsWith(shared + "/.registry.uw.vytmp-") || opened.endsWith("-journal") ||
                    opened.endsWith(" (deleted)"))
                    return;
                // For Making, only the first open of the temporary gets a planted file. For
                // LaterOpens, every open after the first does.
                const bool now = Moment(moment) == Moment::Making ? opens == 0 : opens > 0;
                ++opens;
                // rename puts the prepared name at the opened name, replacing what is there. put
                // counts the files placed and stops at three.
                if (now && put < kPrepared && ::rename(prepared.at(put).constData(), opened.constData()) == 0)
                    ++put;
            });
            if (!held.available())
                QSKIP("this system gives no fanotify permission events");
            // Type 2 answers with the key's creation, which makes the file.
            result = RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("root's"), 2);
        }
        // The held opens end with the block above. Every handle is then closed before the file is
        // inspected.
        Database::closeAll();
        // Written through the temporary made, the file opens no name of the folder after its making: then
        // there is nothing to turn later.
        if (Moment(moment) == Moment::Making)
            QCOMPARE(put, 1);

        // The private file still has its bytes, owner and mode.
        QCOMPARE(vy::test::readBytes(privateFile), kPrivate);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(privateFile).constData(), &st), 0);
        QCOMPARE(st.st_uid, kTeacher);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QVERIFY2(result == RegResult::Success || result == RegResult::AccessDenied,
                 qPrintable(QString::number(result)));
        // If root's file exists, it must be a regular file owned by root, not the planted link or
        // copy, and it must not hold the colleague's key. If it does not exist, the change must
        // have been refused.
        if (::lstat(QFile::encodeName(rootFile).constData(), &st) == 0) {
            QVERIFY(S_ISREG(st.st_mode));
            QCOMPARE(st.st_uid, uid_t(0));
            QVERIFY(!RegistryGetKeyValue(HKEY_LOCAL_MACHINE, "Software\\Colleague", "Planted").isValid());
        } else {
            QCOMPARE(result, RegResult::AccessDenied);
        }
        // The next change, left alone, makes the file.
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("root's"), 1), 0);
        QCOMPARE(RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name"), QVariant(QStringLiteral("root's")));
        QVERIFY(!RegistryGetKeyValue(HKEY_LOCAL_MACHINE, "Software\\Colleague", "Planted").isValid());
        Database::closeAll();
        QCOMPARE(::lstat(QFile::encodeName(rootFile).constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(0));
    }

    void deletingKeys()
    {
        // Creating Child under kKey gives kKey a subkey, so the first delete below has something
        // to refuse.
        RegistryCreateNewKey(HKEY_LOCAL_MACHINE, kKey + "\\Child");
        QCOMPARE(RegistrySetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name", QStringLiteral("x"), 1), 0);
        // A key with subkeys stays.
        QCOMPARE(RegistryDeleteKey(HKEY_LOCAL_MACHINE, kKey), 5);
        QCOMPARE(RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name"), QVariant(QStringLiteral("x")));
        // The delete ignores letter case, and deleting the same key a second time answers 2.
        QCOMPARE(RegistryDeleteKey(HKEY_LOCAL_MACHINE, kKey + "\\CHILD"), 0);
        QCOMPARE(RegistryDeleteKey(HKEY_LOCAL_MACHINE, kKey + "\\Child"), 2);
        // Its values go with it.
        QCOMPARE(RegistryDeleteKey(HKEY_LOCAL_MACHINE, kKey), 0);
        QVERIFY(!RegistryGetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name").isValid());
        // Making kKey again gives an empty key: its old values were deleted with it.
        RegistryCreateNewKey(HKEY_LOCAL_MACHINE, kKey);
        QCOMPARE(valuesOf(HKEY_LOCAL_MACHINE, kKey), std::make_pair(QStringList{"untouched"}, qint32(0)));
        // The root itself stays.
        QCOMPARE(RegistryDeleteKey(HKEY_LOCAL_MACHINE, QString()), 5);
        QVERIFY(m_messenger->messages().isEmpty());
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestModRegistry)
#include "tst_modregistry.moc"

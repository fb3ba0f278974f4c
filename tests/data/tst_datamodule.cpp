// The data module: the opening procedures of both builds, their messages, grade switching, the password
// read from "vellumry.ini", and a second running copy of the program.
#include "ChildProcess.h"

#include "data/DataModule.h"
#include "data/Database.h"
#include "data/ErrorLog.h"
#include "document/VbError.h"
#include "support/TestMessenger.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vy;
using vy::test::ProgramEnded;
using vy::test::TestMessenger;

Q_DECLARE_METATYPE(vy::SchoolLevel)

namespace {

// Password written into every test folder's ini file and used to create every test database;
// failedOpenAtStartUp also checks that no message ever shows it.
const QString kPassword = QStringLiteral("5h2Kx9Tw4Rm");

// Slot0 to Slot4 must stay the first five enumerators: their int values 0 to 4 double as the
// criteria slot number and as the index into criteriaFiles, and the data loop in
// openEveryDatabase_data walks from 0 up to Program.
enum class Procedure { Slot0, Slot1, Slot2, Slot3, Slot4, System, Program };

const BuildProfile& profile(SchoolLevel level) { return profileFor(level); }

// The default branch relies on the slot enumerators being 0 to 4, so Slot3 reads criteriaFiles[3]
// of the level's profile.
QString fileOf(Procedure p, SchoolLevel level)
{
    switch (p) {
    case Procedure::System: return profile(level).systemFile;
    case Procedure::Program: return profile(level).programFile;
    default: return profile(level).criteriaFiles[int(p)];
    }
}

// The noun is what the expected message texts put in place of %1, so it must match the module's
// wording exactly.
QString nounOf(Procedure p)
{
    switch (p) {
    case Procedure::System: return QStringLiteral("system database");
    case Procedure::Program: return QStringLiteral("database");
    default: return QStringLiteral("criteria database");
    }
}

// Runs the opening procedure as start-up does (ending the program on failure).
void runAtStartUp(Procedure p)
{
    // The start-up entry points take no failure mode; on failure they end the program, which
    // TestMessenger turns into a thrown ProgramEnded (see failedOpenAtStartUp).
    switch (p) {
    case Procedure::Slot0: OpenCriteriaDatabaseSlot0(); break;
    case Procedure::Slot1: OpenCriteriaDatabaseSlot1(); break;
    case Procedure::Slot2: OpenCriteriaDatabaseSlot2(); break;
    case Procedure::Slot3: OpenCriteriaDatabaseSlot3(); break;
    case Procedure::Slot4: OpenCriteriaDatabaseSlot4(); break;
    case Procedure::System: OpenSystemDatabase(); break;
    case Procedure::Program: OpenProgramDatabase(); break;
    }
}

// KeepCurrent makes a failed open return false and leave the current handle in place. The criteria
// slots all go through the numbered call, using the enumerator's value as the slot.
bool runLater(Procedure p)
{
    switch (p) {
    case Procedure::System: return OpenSystemDatabase(OnOpenFailure::KeepCurrent);
    case Procedure::Program: return OpenProgramDatabase(OnOpenFailure::KeepCurrent);
    default: return OpenCriteriaDatabaseSlot(int(p), OnOpenFailure::KeepCurrent);
    }
}

// All five criteria slots share the single gdbCriteria handle, so the handle alone does not tell
// which slot is open; modData().criteriaSlot does.
DatabasePtr handleOf(Procedure p)
{
    switch (p) {
    case Procedure::System: return modData().gdbSystem;
    case Procedure::Program: return modData().gdbProgram;
    default: return modData().gdbCriteria;
    }
}

QString lockedText(const QString& noun)
{
    // The text, including the \r\n line break and the double space, must equal the module's
    // message character for character, since the tests compare with QCOMPARE.
    return QStringLiteral("The %1 is already opened by another instance of Vellumry.\r\n"
                          "The single-user version can only be used by one instance at a time.")
        .arg(noun);
}

QString notFoundText(const QString& noun)
{
    return QStringLiteral("Vellumry could not find the %1 or it has become corrupted.\r\n"
                          "This program cannot continue.  Please re-install Vellumry.")
        .arg(noun);
}

// Later in the run the program goes on: the message says so instead of asking for a re-install.
QString notFoundLaterText(Procedure p, const QString& noun)
{
    // For the two single databases the message repeats the noun; for a criteria slot it says
    // grade. Slot2 gives "The grade that was open before stays open.", System gives "The system
    // database that was open before stays open."
    const QString kept = p == Procedure::System || p == Procedure::Program ? noun : QStringLiteral("grade");
    return QStringLiteral("Vellumry could not find the %1 or it has become corrupted.\r\n"
                          "The %2 that was open before stays open.")
        .arg(noun, kept);
}

} // namespace

// Registered so QTest::addColumn<Procedure> and QFETCH can carry the enum through data rows.
Q_DECLARE_METATYPE(Procedure)

class TstDataModule : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

    QString folder() const { return m_folder->path(); }
    QString filePath(const QString& name) const { return m_folder->filePath(name); }

    // Truncate makes a second call replace the whole file. The QVERIFY only leaves this helper on
    // failure, but the test is still marked failed.
    void writeIni(const QByteArray& contents)
    {
        QFile ini(filePath(QStringLiteral("vellumry.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(contents);
    }

    // A program folder with every database of the build, each with a table naming its own file.
    void makeProgramFolder(SchoolLevel level, const QString& password = kPassword)
    {
        // Written with CRLF line ends and a leading comment line, the shape passwordFromTheIniFile
        // shows the module accepts.
        writeIni("; Settings of the program folder.\r\n[Database]\r\nPassword=" + password.toUtf8() + "\r\n");
        const BuildProfile& p = profile(level);
        QStringList files = p.criteriaFiles;
        files << p.systemFile << p.programFile;
        // Each database gets a one-row tblWhich holding its own file name, so whichFile can tell
        // which file a handle really opened, not just that something opened.
        for (const QString& name : files) {
            auto db = Database::create(filePath(name), password);
            db->executeScript(QStringLiteral("CREATE TABLE tblWhich (File TEXT);"));
            db->execute(QStringLiteral("INSERT INTO tblWhich VALUES (?)"), {name});
        }
        // The creating handles are closed first, so any hold on a file afterwards comes only from
        // the module's own opens or from a child process.
        Database::closeAll();
        // Runs after the ini is written, because the module reads the password from it here (as
        // passwordFromTheIniFile shows).
        InitializeDataModule(folder(), level);
    }

    static QString whichFile(const DatabasePtr& db)
    {
        return db ? db->scalar(QStringLiteral("SELECT File FROM tblWhich")).toString() : QStringLiteral("<none>");
    }

private slots:
    void init()
    {
        // Databases are closed before the old QTemporaryDir is replaced, since resetting the
        // pointer deletes the previous folder and its files.
        CloseAllDatabases();
        m_folder = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { CloseAllDatabases(); }

    void openEveryDatabase_data()
    {
        QTest::addColumn<SchoolLevel>("level");
        QTest::addColumn<Procedure>("procedure");
        for (SchoolLevel level : {SchoolLevel::Elementary, SchoolLevel::HighSchool}) {
            const char* name = level == SchoolLevel::Elementary ? "elementary" : "highschool";
            // Builds rows named by level and file, e.g. "elementary parasrdb4.uw" for Slot0, seven
            // per level.
            for (int p = 0; p <= int(Procedure::Program); ++p)
                QTest::addRow("%s %s", name, qPrintable(fileOf(Procedure(p), level))) << level << Procedure(p);
        }
    }
    void openEveryDatabase()
    {
        QFETCH(SchoolLevel, level);
        QFETCH(Procedure, procedure);
        makeProgramFolder(level);
        TestMessenger messenger;
        runAtStartUp(procedure);
        QVERIFY(messenger.messages().isEmpty());
        const DatabasePtr db = handleOf(procedure);
        QVERIFY(db && db->isOpen());
        // The expected path is plain folder + '/' + file, the same joining the paths test checks.
        QCOMPARE(db->path(), folder() + u'/' + fileOf(procedure, level));
        QCOMPARE(whichFile(db), fileOf(procedure, level));
    }

    void startUpOpensTheThree()
    {
        makeProgramFolder(SchoolLevel::Elementary);
        TestMessenger messenger;
        OpenCriteriaDatabaseSlot0();
        OpenSystemDatabase();
        OpenProgramDatabase();
        // For the elementary build, slot 0 is expected to be parasrdb4.uw; the high-school build's
        // slot 0 is parasrdb.uw, as switchSlotsAndBack expects.
        QCOMPARE(whichFile(modData().gdbCriteria), QStringLiteral("parasrdb4.uw"));
        QCOMPARE(whichFile(modData().gdbSystem), QStringLiteral("olbadb.uw"));
        QCOMPARE(whichFile(modData().gdbProgram), QStringLiteral("tuldbe.uw"));
        QCOMPARE(modData().criteriaSlot, 0);
        QVERIFY(messenger.messages().isEmpty());
    }

    void failedOpenAtStartUp_data()
    {
        QTest::addColumn<Procedure>("procedure");
        QTest::addColumn<QString>("fault");
        // Four procedures times four faults give sixteen rows.
        for (Procedure p : {Procedure::Slot0, Procedure::Slot3, Procedure::System, Procedure::Program})
            for (const char* fault : {"missing", "damaged", "wrong password", "no ini"})
                QTest::addRow("%s %s", qPrintable(nounOf(p)), fault) << p << QString::fromLatin1(fault);
    }
    void failedOpenAtStartUp()
    {
        QFETCH(Procedure, procedure);
        QFETCH(QString, fault);
        makeProgramFolder(SchoolLevel::HighSchool);
        const QString file = filePath(fileOf(procedure, SchoolLevel::HighSchool));
        if (fault == u"missing") {
            QVERIFY(QFile::remove(file));
        } else if (fault == u"damaged") {
            // Opening ReadWrite without Truncate overwrites only the first 100 bytes with 'x',
            // leaving a file that exists but cannot be opened as a database.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(100, 'x'));
        } else if (fault == u"wrong password") {
            // A different password with LF line ends; the module must be initialised again to pick
            // it up.
            writeIni("[Database]\nPassword=5h2Kx9Tw4Rn\n");
            InitializeDataModule(folder(), SchoolLevel::HighSchool);
        } else {
            QVERIFY(QFile::remove(filePath(QStringLiteral("vellumry.ini"))));
            // With no ini the password read is empty (the "no file" row of
            // passwordFromTheIniFile).
            InitializeDataModule(folder(), SchoolLevel::HighSchool);
        }
        TestMessenger messenger;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, runAtStartUp(procedure));
        QVERIFY(messenger.programEnded());
        QCOMPARE(messenger.messages().size(), 1);
        const auto& m = messenger.messages().first();
        // Every fault gives the same not-found text; a wrong or missing password is not reported
        // separately.
        QCOMPARE(m.text, notFoundText(nounOf(procedure)));
        QCOMPARE(m.icon, MsgIcon::Critical);
        QCOMPARE(m.buttons, MsgButtons::OK);
        QCOMPARE(m.title, QStringLiteral("Vellumry"));
        // On failure at start-up the handle is left null.
        QVERIFY(!handleOf(procedure));
        QVERIFY(!m.text.contains(kPassword));
    }

    void failedOpenLaterKeepsWhatWasOpen_data()
    {
        QTest::addColumn<Procedure>("procedure");
        QTest::newRow("criteria") << Procedure::Slot2;
        QTest::newRow("system") << Procedure::System;
        QTest::newRow("program") << Procedure::Program;
    }
    void failedOpenLaterKeepsWhatWasOpen()
    {
        QFETCH(Procedure, procedure);
        makeProgramFolder(SchoolLevel::Elementary);
        TestMessenger messenger;
        OpenCriteriaDatabaseSlot0();
        OpenSystemDatabase();
        OpenProgramDatabase();
        const DatabasePtr before = handleOf(procedure);
        // the file goes away under the running program (it stays open, so rename the one on disk)
        const QString file = filePath(fileOf(procedure, SchoolLevel::Elementary));
        // Slot2 was never opened here, so its file can simply be deleted; the open system and
        // program files are renamed instead.
        if (procedure == Procedure::Slot2)
            QVERIFY(QFile::remove(file));
        else
            QVERIFY(QFile::rename(file, file + QStringLiteral(".gone")));
        QVERIFY(!runLater(procedure));
        QVERIFY(!messenger.programEnded());
        QCOMPARE(messenger.texts(), QStringList{notFoundLaterText(procedure, nounOf(procedure))});
        QVERIFY(!messenger.texts().first().contains(QStringLiteral("re-install")));
        // The very same handle object remains, not a reopened copy.
        QCOMPARE(handleOf(procedure), before);
        QVERIFY(before->isOpen());
        // In every row the criteria side stays on slot 0, including when the failed open was a
        // criteria slot.
        QCOMPARE(modData().criteriaSlot, 0);
        QCOMPARE(whichFile(modData().gdbCriteria), QStringLiteral("parasrdb4.uw"));
    }

    void anotherCopyHoldsTheFile_data()
    {
        QTest::addColumn<Procedure>("procedure");
        QTest::newRow("criteria") << Procedure::Slot0;
        QTest::newRow("system") << Procedure::System;
        QTest::newRow("program") << Procedure::Program;
    }
    void anotherCopyHoldsTheFile()
    {
        QFETCH(Procedure, procedure);
        makeProgramFolder(SchoolLevel::Elementary);
        // A separate process opens the file with the same password and keeps it open. QVERIFY2
        // prints the child's output if it never got hold.
        test::HoldingChild other(filePath(fileOf(procedure, SchoolLevel::Elementary)), kPassword);
        QVERIFY2(other.isHolding(), qPrintable(other.output()));
        TestMessenger messenger;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, runAtStartUp(procedure));
        QCOMPARE(messenger.texts(), QStringList{lockedText(nounOf(procedure))});
        QCOMPARE(messenger.messages().first().icon, MsgIcon::Critical);
        QCOMPARE(messenger.messages().first().title, QStringLiteral("Vellumry"));
        // later in the run: the same message, and the program goes on
        messenger.clear();
        // The later open reports the same locked text but returns false instead of ending the
        // program.
        QVERIFY(!runLater(procedure));
        QCOMPARE(messenger.texts(), QStringList{lockedText(nounOf(procedure))});
        // once the other copy has ended the file opens
        other.release();
        // After release the same call succeeds, so the earlier failures came from the other
        // process's hold and not from the file.
        QVERIFY(runLater(procedure));
        QCOMPARE(whichFile(handleOf(procedure)), fileOf(procedure, SchoolLevel::Elementary));
    }

    void secondCopyIsRefusedWhileThisOneRuns_data()
    {
        QTest::addColumn<SchoolLevel>("level");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("noun");
        for (SchoolLevel level : {SchoolLevel::Elementary, SchoolLevel::HighSchool}) {
            const char* name = level == SchoolLevel::Elementary ? "elementary" : "highschool";
            // The "what" value is passed to the child as its last argument and picks the procedure
            // it runs.
            QTest::addRow("%s criteria", name) << level << "slot0" << "criteria database";
            QTest::addRow("%s system", name) << level << "system" << "system database";
            QTest::addRow("%s program", name) << level << "program" << "database";
        }
    }
    void secondCopyIsRefusedWhileThisOneRuns()
    {
        QFETCH(SchoolLevel, level);
        QFETCH(QString, what);
        QFETCH(QString, noun);
        makeProgramFolder(level);
        TestMessenger messenger;
        OpenCriteriaDatabaseSlot0();
        OpenSystemDatabase();
        OpenProgramDatabase();
        const QString levelArg = level == SchoolLevel::Elementary ? QStringLiteral("elementary") : QStringLiteral("highschool");
        // The child runs the module's start-up open against this folder. Since this process holds
        // the file, it is expected to print the locked text and then "ENDED".
        const QString output = test::runChildToEnd({QStringLiteral("module"), folder(), levelArg, what});
        QCOMPARE(output, lockedText(noun) + QStringLiteral("\nENDED\n"));
        // this copy may open the same file again
        QVERIFY(what == u"slot0" ? OpenCriteriaDatabaseSlot(0) : what == u"system" ? OpenSystemDatabase() : OpenProgramDatabase());
        QVERIFY(messenger.messages().isEmpty());
        // and when this copy closes everything the other one gets in
        CloseAllDatabases();
        // Once this process has closed all its databases, the child opens the file and prints only
        // "OPENED".
        QCOMPARE(test::runChildToEnd({QStringLiteral("module"), folder(), levelArg, what}), QStringLiteral("OPENED\n"));
    }

    void switchSlotsAndBack()
    {
        makeProgramFolder(SchoolLevel::HighSchool);
        TestMessenger messenger;
        OpenCriteriaDatabaseSlot0();
        OpenSystemDatabase();
        OpenProgramDatabase();
        const DatabasePtr system = modData().gdbSystem;
        const DatabasePtr program = modData().gdbProgram;
        const DatabasePtr slot0 = modData().gdbCriteria;

        // For the high-school build, slot 3 is expected to be parasrdb12.uw.
        OpenCriteriaDatabaseSlot3();
        QCOMPARE(whichFile(modData().gdbCriteria), QStringLiteral("parasrdb12.uw"));
        QCOMPARE(modData().criteriaSlot, 3);
        QVERIFY(slot0->isOpen()); // the replaced handle is not closed under whoever still holds it

        OpenCriteriaDatabaseSlot4();
        QCOMPARE(whichFile(modData().gdbCriteria), QStringLiteral("parasrdbl.uw"));

        // Reopening slot 0's file after it was replaced must work; the UPDATE then shows the new
        // handle accepts writes.
        OpenCriteriaDatabaseSlot0(); // slot 0's file a second time in the same run
        QCOMPARE(whichFile(modData().gdbCriteria), QStringLiteral("parasrdb.uw"));
        QCOMPARE(modData().criteriaSlot, 0);
        modData().gdbCriteria->execute(QStringLiteral("UPDATE tblWhich SET File = File"));

        // the other two stay as they were
        QCOMPARE(modData().gdbSystem, system);
        QCOMPARE(modData().gdbProgram, program);
        QVERIFY(messenger.messages().isEmpty());
    }

    void slotFiveOpensNothing()
    {
        makeProgramFolder(SchoolLevel::Elementary);
        TestMessenger messenger;
        OpenCriteriaDatabaseSlot2();
        const DatabasePtr before = modData().gdbCriteria;
        // Slot 5 opens nothing and shows no message, and the numbered call returns false for it;
        // the handle and criteriaSlot remain those of slot 2.
        OpenCriteriaDatabaseSlot5();
        QVERIFY(!OpenCriteriaDatabaseSlot(5, OnOpenFailure::KeepCurrent));
        QCOMPARE(modData().gdbCriteria, before);
        QCOMPARE(modData().criteriaSlot, 2);
        QVERIFY(messenger.messages().isEmpty());
        // Slot 6 must throw VbError with InvalidProcedureCall. If nothing is thrown the lambda
        // returns 0, so the compare fails.
        QCOMPARE([] {
            try {
                OpenCriteriaDatabaseSlot(6);
            } catch (const VbError& e) {
                return e.number();
            }
            return 0;
        }(), ErrNo::InvalidProcedureCall);
    }

    void passwordFromTheIniFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("password");
        // The rows show the reading rules: a UTF-8 BOM and CRLF are accepted, section and key
        // ignore case, blanks around the value are trimmed, everything after '=' is kept
        // (including ';', '=' and '#'), only the Database section counts, and a missing key or
        // file gives an empty password.
        QTest::newRow("as shipped") << QByteArray("; Settings of the program folder.\n[Database]\nPassword=5h2Kx9Tw4Rm\n")
                                    << "5h2Kx9Tw4Rm";
        QTest::newRow("CR LF, blanks, other case") << QByteArray("\xEF\xBB\xBF[database]\r\n  password = 5h2Kx9Tw4Rm  \r\n")
                                                   << "5h2Kx9Tw4Rm";
        QTest::newRow("any characters") << QByteArray("[Database]\nPassword=a;b=c,d \"e\" #f\n") << "a;b=c,d \"e\" #f";
        QTest::newRow("other section first") << QByteArray("[Other]\nPassword=no\n[Database]\nPassword=yes\n") << "yes";
        QTest::newRow("not in the section") << QByteArray("Password=no\n[Database]\nUser=x\n") << "";
        QTest::newRow("no file") << QByteArray() << "";
    }
    void passwordFromTheIniFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, password);
        // The "no file" row writes nothing, so the folder has no ini at all.
        if (!ini.isEmpty())
            writeIni(ini);
        InitializeDataModule(folder(), SchoolLevel::Elementary);
        QCOMPARE(modData().password, password);
    }

    void theShippedIniOpensTheShippedPassword()
    {
        // VY_SOURCE_DIR is the source-tree path given at build time, so this reads the ini as
        // shipped with the program.
        QVERIFY(QFile::copy(QStringLiteral(VY_SOURCE_DIR "/resources/vellumry.ini"), filePath(QStringLiteral("vellumry.ini"))));
        InitializeDataModule(folder(), SchoolLevel::Elementary);
        QCOMPARE(modData().password, kPassword);
    }

    void paths_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("log");
        // Database paths join folder + "/" + name with no normalising, so "/" gives "//olbadb.uw"
        // and a trailing slash doubles; the error-log path does not double the slash, giving
        // "/vyerror.txt".
        QTest::newRow("folder") << "/opt/vellumry" << "/opt/vellumry/olbadb.uw" << "/opt/vellumry/vyerror.txt";
        QTest::newRow("root") << "/" << "//olbadb.uw" << "/vyerror.txt";
        QTest::newRow("trailing slash") << "/opt/vellumry/" << "/opt/vellumry//olbadb.uw" << "/opt/vellumry/vyerror.txt";
    }
    void paths()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, database);
        QFETCH(QString, log);
        InitializeDataModule(programFolder, SchoolLevel::Elementary);
        QCOMPARE(ProgramFilePath(QStringLiteral("olbadb.uw")), database);
        QCOMPARE(ErrorLogPath(), log);
    }

    void closeAllDatabasesReleasesTheFiles()
    {
        makeProgramFolder(SchoolLevel::Elementary);
        TestMessenger messenger;
        OpenCriteriaDatabaseSlot0();
        OpenSystemDatabase();
        const DatabasePtr kept = modData().gdbSystem;
        // Closing everything nulls all three handles and also closes a handle a caller still keeps
        // a copy of.
        CloseAllDatabases();
        QVERIFY(!modData().gdbCriteria && !modData().gdbSystem && !modData().gdbProgram);
        QVERIFY(!kept->isOpen());
        // A child then opens the system file with the same password and prints "OPENED", showing
        // that this process no longer holds it.
        QCOMPARE(test::runChildToEnd({QStringLiteral("try"), filePath(QStringLiteral("olbadb.uw")), kPassword,
                                      QStringLiteral("1")}),
                 QStringLiteral("OPENED\n"));
    }
};

VY_TEST_MAIN_WITH_CHILD(TstDataModule)
#include "tst_datamodule.moc"

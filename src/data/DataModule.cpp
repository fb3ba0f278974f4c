#include "data/DataModule.h"

#include "data/IniPassword.h"
#include "document/Messenger.h"
#include "document/VbError.h"

#include <QFile>

namespace vy {
namespace {

// The value of Password= in the [Database] section of "vellumry.ini", read as written: the whole text
// after "=" (spaces around it trimmed), so any character may be part of the password.
QString readDatabasePassword(const QString& iniPath)
{
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return passwordInIniText(QString::fromUtf8(file.readAll()));
}

const BuildProfile& currentProfile()
{
    if (!modData().profile)
        throw VbError(ErrNo::InvalidProcedureCall, QStringLiteral("The data module has not been initialized."));
    return *modData().profile;
}

// Opens fileName into target. A failure shows the message for noun and, at start-up, ends the program;
// later in the run the program goes on with what it had open (`kept` names that in the message).
bool openInto(DatabasePtr& target, const QString& fileName, const QString& noun, const QString& kept,
              OnOpenFailure onFailure)
{
    try {
        target = Database::open(ProgramFilePath(fileName), true, false, modData().password);
        return true;
    } catch (const VbError& e) {
        const QString outcome = onFailure == OnOpenFailure::EndProgram
                                    ? QStringLiteral("This program cannot continue.  Please re-install Vellumry.")
                                    : QStringLiteral("The %1 that was open before stays open.").arg(kept);
        const QString text =
            e.number() == EngineError::Locked
                ? QStringLiteral("The %1 is already opened by another instance of Vellumry.\r\n"
                                 "The single-user version can only be used by one instance at a time.")
                      .arg(noun)
                : QStringLiteral("Vellumry could not find the %1 or it has become corrupted.\r\n%2")
                      .arg(noun, outcome);
        MsgBox(text, MsgButtons::OK, MsgIcon::Critical, kProgramTitle);
        if (onFailure == OnOpenFailure::EndProgram)
            messenger().endProgram();
        return false;
    }
}

} // namespace

DataModule& modData()
{
    static DataModule module;
    return module;
}

void InitializeDataModule(const QString& programFolder, SchoolLevel level)
{
    DataModule& m = modData();
    m.programFolder = programFolder;
    m.profile = &profileFor(level);
    m.password = readDatabasePassword(ProgramFilePath(QStringLiteral("vellumry.ini")));
}

QString ProgramFilePath(const QString& fileName)
{
    return modData().programFolder + u'/' + fileName;
}

bool OpenCriteriaDatabaseSlot(int slot, OnOpenFailure onFailure)
{
    if (slot < 0 || slot > 5)
        throw VbError(ErrNo::InvalidProcedureCall, QStringLiteral("There is no grade slot %1.").arg(slot));
    const BuildProfile& profile = currentProfile();
    if (slot >= profile.criteriaFiles.size())
        return false; // slot 5: no file in either build, the open criteria database stays
    if (!openInto(modData().gdbCriteria, profile.criteriaFiles[slot], QStringLiteral("criteria database"),
                  QStringLiteral("grade"), onFailure))
        return false;
    modData().criteriaSlot = slot;
    return true;
}

void OpenCriteriaDatabaseSlot0() { OpenCriteriaDatabaseSlot(0); }
void OpenCriteriaDatabaseSlot1() { OpenCriteriaDatabaseSlot(1); }
void OpenCriteriaDatabaseSlot2() { OpenCriteriaDatabaseSlot(2); }
void OpenCriteriaDatabaseSlot3() { OpenCriteriaDatabaseSlot(3); }
void OpenCriteriaDatabaseSlot4() { OpenCriteriaDatabaseSlot(4); }
void OpenCriteriaDatabaseSlot5() { OpenCriteriaDatabaseSlot(5); }

bool OpenSystemDatabase(OnOpenFailure onFailure)
{
    return openInto(modData().gdbSystem, currentProfile().systemFile, QStringLiteral("system database"),
                    QStringLiteral("system database"), onFailure);
}

bool OpenProgramDatabase(OnOpenFailure onFailure)
{
    return openInto(modData().gdbProgram, currentProfile().programFile, QStringLiteral("database"),
                    QStringLiteral("database"), onFailure);
}

void CloseAllDatabases()
{
    DataModule& m = modData();
    m.gdbCriteria.reset();
    m.gdbSystem.reset();
    m.gdbProgram.reset();
    m.criteriaSlot = -1;
    Database::closeAll();
}

} // namespace vy

// The data module's state: the program folder, the build's file names, the database password and the
// three handles kept open for the whole run (criteria database of the chosen grade, system, program).
#pragma once

#include "data/BuildProfile.h"
#include "data/Database.h"

#include <QString>

namespace vy {

struct DataModule {
    QString programFolder;
    const BuildProfile* profile = nullptr;
    QString password; // from vellumry.ini; never logged or shown
    DatabasePtr gdbCriteria;
    DatabasePtr gdbSystem;
    DatabasePtr gdbProgram;
    int criteriaSlot = -1; // the grade slot gdbCriteria was opened from
};

DataModule& modData();

// Sets the program folder and build, and reads the database password from "vellumry.ini" there.
// Closes nothing: call CloseAllDatabases() first when switching folders (tests do).
void InitializeDataModule(const QString& programFolder, SchoolLevel level);

// The program folder, one "/", and the file name.
QString ProgramFilePath(const QString& fileName);

enum class OnOpenFailure {
    EndProgram,  // start-up: show the message and end the program
    KeepCurrent, // later: show the message, saying that what was open stays open; keep it, return false
};

// Each opening procedure opens its file exclusively with the password into its handle (the handle it
// replaces is released, not closed: other holders keep it). On failure it shows the critical message
// for the file; with EndProgram it then ends the program, with KeepCurrent it keeps the handle that was
// open and returns false. True when the handle now holds the file.

// Opens the criteria database of a grade slot (0-4) into gdbCriteria; slot 5 opens nothing and returns
// false. Throws VbError 5 for a slot outside 0-5.
bool OpenCriteriaDatabaseSlot(int slot, OnOpenFailure onFailure = OnOpenFailure::EndProgram);
void OpenCriteriaDatabaseSlot0();
void OpenCriteriaDatabaseSlot1();
void OpenCriteriaDatabaseSlot2();
void OpenCriteriaDatabaseSlot3();
void OpenCriteriaDatabaseSlot4();
void OpenCriteriaDatabaseSlot5();
bool OpenSystemDatabase(OnOpenFailure onFailure = OnOpenFailure::EndProgram);
bool OpenProgramDatabase(OnOpenFailure onFailure = OnOpenFailure::EndProgram);

// Releases the three handles and closes every database still open.
void CloseAllDatabases();

} // namespace vy

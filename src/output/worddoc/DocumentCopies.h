// Copies of documents shown before they are saved, left in the temporary folder for the desktop's viewer.
//
// They go to the user's own folder "vellumry-documents-<uid>" there, used only while it is a real folder
// (not a link) of this user that no one else may enter; when that name is taken by anything else, to a
// fresh private folder beside it ("vellumry-documents-<uid>-XXXXXX"). Each copy is a new file of mode
// 0600 made where no entry of its name exists, so nothing found in the folder is ever written through.
// The viewer may still be reading a copy when the program ends: copies older than a day go at the next
// start, once the main window is up (ui/ProgramStart).
#pragma once

#include "output/worddoc/WordDocument.h"

#include <QString>

namespace vy::word {

// Writes `doc` as a new .docx copy and returns its path; error 75 (WordSaveError) when it cannot.
QString writeDocumentCopy(const WordDocument& doc);

// Removes this user's copies older than a day from the user's folders, and the spare folders it leaves
// empty. Folders and files of another user, links and folders others may enter are left alone.
void removeOldDocumentCopies();

} // namespace vy::word

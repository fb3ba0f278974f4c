// The one word-processor application the program shares, and the documents built with it from the main
// window's lists or from the current rubric. Only CreateWordApplication starts it; QuitWordApplication,
// which the main window calls when it closes, ends it, so it never outlives the main window.
#pragma once

#include "output/worddoc/RubricWordExport.h"
#include "output/worddoc/WordDocument.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vy::word {

// The shared application; null until CreateWordApplication and after QuitWordApplication.
extern std::unique_ptr<WordApplication> gWordApp;

// gWordApp, or error 91 when there is none.
WordApplication& wordApplication();

// Makes the applications CreateWordApplication starts (tests give one without the converter).
void setWordApplicationFactory(WordApplicationFactory factory);

void CreateWordApplication();
// Quits gWordApp, ignoring every error of the quit (none started, already quit), and empties it.
void QuitWordApplication();
// Opens strFile in gWordApp, prints it on the default printer and closes all documents. Traps nothing.
void PrintWordDocument(const QString& strFile);

// What MakeWordDocumentFromLists reads of the main window.
struct WordListsSource {
    QString title, description, date, teacher, course; // the boxes' texts
    QStringList knowledge, thinking, communication, application; // the four category lists
    QString fileName;                                  // GetFileName()
    // The four level texts of a criterion text; false leaves them unchanged (GetCriteriaLevels).
    std::function<bool(const QString&, QString&, QString&, QString&, QString&)> criteriaLevels;
};

// Builds a document from the main window's fields and lists, saves it under source.fileName in the
// application's own format and closes it. Traps nothing.
void MakeWordDocumentFromLists(const WordListsSource& source);
// Builds a document from gRubric in the visible shared application and leaves it open, unsaved (shown
// from a temporary copy). Traps nothing.
void MakeWordDocumentFromRubric();

} // namespace vy::word

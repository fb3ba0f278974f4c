// Maintenance of the curriculum texts: finds criterion, level and expectation texts holding characters
// outside a fixed set, and marks those rows or rewrites a field without them. No command runs it.
//
// The allowed characters: the blank, "%", "}" and every character from "&" to "{" (letters, digits and
// most punctuation, the apostrophe included). Not allowed: control characters (tab, CR, LF), ! " # $,
// "~", code 0x7F and every character above it (accented letters, typographic quotes and dashes).
// "|" is allowed by the marking but removed by CleanText.
#pragma once

#include <QString>

namespace vy {

// The text without the characters outside the allowed set and without every "|".
QString CleanText(const QString& text);

// Adds the column IsValid to tblCriteria of the criteria database of that name in the program folder
// (unless it is there) and sets it on every row: 0 when every text is clean, otherwise the sum of 1 (the
// criterion), 2, 4, 8 and 16 ([Level 1] to [Level 4]) over the texts that hold a character outside the set.
void MarkInvalidCriteria(const QString& fileName);
// The same for tblExpectations, checking the Description (1 when it is not clean).
void MarkInvalidExpectations(const QString& fileName);
// Both markings over every criteria database of the build: criteria first, then expectations, each over
// grade slots 0, 4, 1, 2 and 3.
void MarkInvalidTextInAllDatabases();

// Rewrites one field of every row of a table with CleanText (a Null stays Null). The database at that
// path opens shared without a password. Only a table and a field that the database itself has are
// accepted: any other name fails with error 3078 (table) or 3265 (field) and changes nothing.
void CleanTableField(const QString& databasePath, const QString& tableName, const QString& fieldName);

} // namespace vy

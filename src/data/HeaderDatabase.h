// The header database: the four category headings of each course, where a course has headings of its
// own. It has no password and every operation opens it and closes it again.
//
// A course's headings travel as a list of texts: element i is the heading of category i + 1 (Knowledge,
// Thinking, Communication, Application).
#pragma once

#include <QString>
#include <QStringList>

namespace vy {

// The header database's path: the program folder and the build's header file name.
QString headerDatabasePath();

// The course's four headings. A heading id that no longer exists (or -1) gives "". A course without a
// link row gets the descriptions of tblCategories of grade slot 0's criteria database, in table order,
// followed by one empty element.
QStringList GetCourseHeaders(long courseID);

// The heading with that id; "" when there is none.
QString GetCategoryHeaderName(long catHeaderID);
// The id of the heading with that text (letter case ignored); -1 when there is none.
long GetCategoryHeaderID(const QString& catHeader);
// Stores a new heading (it gets the next id). A heading that exists already, or an empty one, is refused
// by the database with an error.
void AddCategoryHeader(const QString& catHeader);
// Every stored heading, each once, ordered (the choices of the category-headings dialog).
QStringList categoryHeaderNames();

// Replaces the course's link row by one holding the ids of headers[0..3] (-1 for a heading that is not
// stored), in one transaction. Fewer than four headings fail with error 9 and change nothing.
void SaveCourseHeaderLink(long courseID, const QStringList& headers);

// The headings sorted as the database sorts text (letter case ignored), blank ones included, for the
// chart-category filter. Also drops a scratch table TempTblHeaders that an earlier program version may
// have left behind.
QStringList sortedChartCategories(const QStringList& headers);

// Maintenance routines that no command runs: each drops its table and creates it afresh. The heading
// table gets "Application", "Communication", "Thinking" and "Knowledge" (ids 1 to 4).
void CreateCategoryHeaderTable();
void CreateCourseHeaderLinkTable();
// Gives the current rubric the headings of course 5 and saves them as the link of course 1.
void TestCourseHeaderLink();

} // namespace vy

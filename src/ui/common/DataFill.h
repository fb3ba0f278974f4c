// The procedures that fill a window's combo boxes and lists from the curriculum, system and program
// databases. The queries live in data/; these apply the windows' fill rules:
// - a combo box takes the non-blank rows only (empty, blank-only and Null rows are left out), a list
//   box takes every row, blank ones included;
// - a query without rows clears the combo or list, except where a procedure below says otherwise;
// - filling never raises the combo's Change or Click, and leaves its text empty with no entry chosen.
// None traps errors (but FillAboutCredits): a failing query reaches the caller's handler and leaves the
// target as it was.
#pragma once

#include "data/CriteriaPoolFilter.h"
#include "data/ExpectationQueries.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QPlainTextEdit;

class QTextEdit;

namespace vy {

class VbTabControl;

// The two shared fill rules, over the first column of a query's rows.
void FillComboFromRecordset(QComboBox& combo, const QStringList& rows);
void FillListFromRecordset(QListWidget& list, const QStringList& rows);

// Sets a combo box's text as the teacher would, so a VbComboBox raises its Change.
void setComboText(QComboBox& combo, const QString& text);

// Courses and expectations.
void FillCourseCombo(QComboBox& combo); // "<number>:<description>"
void FillCourseNumberCombo(QComboBox& combo);
// Without rows the list is not touched and keeps its items.
void FillExpectationList(QListWidget& list, const ExpectationListCondition& condition);
// The list holds the lines of the condition that contain the search text, letter case ignored. A VbListBox
// is widened to scroll sideways to the end of its longest line (never narrowed).
void FillExpectationSearchList(QListWidget& list, const ExpectationListCondition& condition,
                               const QString& searchText);
void FillAllExpectationsList(QListWidget& list);
void FillCourseExpectationCodeCombo(QComboBox& combo, long courseID);
// Every code once, blank ones included.
void FillExpectationCodeCombo(QComboBox& combo);

// Criteria. The pool: every criterion that passes the filter; with none, and while tabMain shows the
// Criteria tab (index 3), the "No criteria match your selection." message. The level preview boxes are
// emptied after every refill. A VbListBox measures the lines of its longest texts (by bytes) at once, so it
// scrolls to their ends before they are drawn; it measures the others as it first draws them (in both
// cases only a line whose letters could reach past its scroll width).
void FillCriteriaPool(QListWidget& list, const CriteriaPoolFilter& filter, const VbTabControl* tabMain,
                      const QList<QTextEdit*>& levelBoxes);
void FillTaskCombo(QComboBox& combo);
void FillCourseTaskCombo(QComboBox& combo, long courseID);
// The criteria containing the search text; with no criterion at all the list is not touched.
void FillCriteriaSearchList(QListWidget& list, const QString& searchText);

// Teachers, grades and credits.
void FillTeacherCombo(QComboBox& combo); // with no teacher the combo is not touched
void SelectLastUser(QComboBox& combo);   // the last user's name as the text; unchanged when there is none
void FillGradeCombo(QComboBox& combo);
// Appends the credits to the box's text (errors are ignored: what was read is shown).
void FillAboutCredits(QPlainTextEdit& box);
void FillAboutCredits(QTextEdit& box);

// The chart-category filter: the headings of the current rubric's course, sorted, blank ones left out.
// The rubric's CategoryHeaders get the course's headings in category order (GetCourseHeaders) first.
void FillChartCategoryCombo(QComboBox& combo);
// The same for a given course, leaving the rubric alone: returns the course's headings in category order.
QStringList FillChartCategoryCombo(QComboBox& combo, long courseID);

} // namespace vy

// Curriculum expectations of the open criteria database: the expectation lists of the windows, the word
// look-up, and whether a code is an overall or a specific expectation.
//
// An expectation line is the code, " : " and the description. Codes hold no colon; a look-up by code
// accepts the code alone or a whole line and ignores the blanks around the code.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vy {

// Which expectations an expectation list shows: the overall or the specific ones, of every course or of
// one course.
struct ExpectationListCondition {
    bool overall = true;
    std::optional<long> courseID; // none: every course

    static ExpectationListCondition Overall() { return {true, std::nullopt}; }
    static ExpectationListCondition Specific() { return {false, std::nullopt}; }
    ExpectationListCondition inCourse(long id) const { return {overall, id}; }
};

// The expectation lines that meet the condition, one per course and expectation, ordered by code.
QStringList expectationLines(const ExpectationListCondition& condition);

// The lines of expectationLines(condition) that contain the search text, letter case ignored
// (an empty search text keeps every line).
QStringList expectationSearchLines(const ExpectationListCondition& condition, const QString& searchText);

// "O" when the first expectation with that code is an overall one, "S" when it is specific (or its flag
// is Null), and a null QString (Empty: neither) when no expectation has the code.
QString GetOverallOrSpecific(const QString& code);

// Every expectation line of tblExpectations, ordered by code.
QStringList allExpectationLines();
// The codes of one course's expectations, ordered.
QStringList courseExpectationCodes(long courseID);
// The codes of the expectations of every course, each once, ordered.
QStringList expectationCodes();

} // namespace vy

// The filters of the criteria pool as typed values, with the meaning the Criteria tab gives its filter ids.
//
// Each filter is the id the tab keeps; an id yields a condition unless it is one of that filter's
// "off" values:
//   course       every value but 0 and -1100 (so -1 before any choice, and -100 for a course number
//                that was not found, still filter, and match nothing); dropped as well while the
//                expectation filter's code was found only outside the course (expectOutsideCourse)
//   category     0 or above (a CategoryID; negative: off, -1 cleared, -200 not found)
//   task         every value but -1 (cleared), -400 (not found) and -1400 (reset by a course change)
//   expectation  every value but -1 (cleared), -500 (not found) and -1500 (reset by a course change)
//   keyword      any text but "": the criterion text contains it, letter case ignored; a typed "*" stands
//                for any run of characters and "?" for any one character, every other character for
//                itself. The keyword is used as typed, blanks included.
// A default filter yields no condition at all: the pool is then every criterion of tblCriteria.
#pragma once

#include <QString>

namespace vy {

struct CriteriaPoolFilter {
    long courseID = 0;
    long categoryID = -1;
    long taskID = -1;
    long expectationID = -1;
    QString keyword;
    bool expectOutsideCourse = false;

    bool hasCourse() const { return courseID != 0 && courseID != -1100 && !expectOutsideCourse; }
    bool hasCategory() const { return categoryID >= 0; }
    bool hasTask() const { return taskID != -1 && taskID != -400 && taskID != -1400; }
    bool hasExpectation() const
    {
        return expectationID != -1 && expectationID != -500 && expectationID != -1500;
    }
    bool hasKeyword() const { return !keyword.isEmpty(); }
    bool isEmpty() const
    {
        return !hasCourse() && !hasCategory() && !hasTask() && !hasExpectation() && !hasKeyword();
    }
};

} // namespace vy

// Criteria of the open criteria database: the criteria pool under the Criteria tab's filters, a
// criterion's texts and ids, the task types, the expectation id behind the expectation filter, and the
// expectations linked to chosen criteria (the autofill).
#pragma once

#include "data/CriteriaPoolFilter.h"
#include "data/RowTexts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace vy {

inline constexpr long kCriterionNotFound = -300;
inline constexpr long kTaskNotFound = -400;
inline constexpr long kExpectationNotFound = -500;

// Set by GetExpectationIDByCode: true when the code was not found among the expectations of the course
// of the course filter and was looked up in every course instead. The Criteria tab reads it when it
// builds the next pool filter and then sets it back to false.
inline bool gblnExpectOutsideCourse = false;

// The pool: the criterion texts that pass the filter, each once (letter case ignored), ordered. An empty
// filter gives every row of tblCriteria, also criteria of no course; any filter keeps only criteria that
// belong to a course.
QStringList criteriaPool(const CriteriaPoolFilter& filter);
// The same into one block of texts, as the pool list keeps them (see RowTexts); what `into` held is
// replaced, and after a failure it holds the rows read so far.
void criteriaPool(const CriteriaPoolFilter& filter, RowTexts& into);

// The statement criteriaPool runs for the filter and its bound values, in order (for measurements).
QString criteriaPoolSql(const CriteriaPoolFilter& filter, QVariantList& params);

// The four level texts of the first criterion with that text (letter case ignored) go into level1 …
// level4 (a Null level reads as ""); with no such criterion they keep their values. Returns whether
// the criterion was found.
bool GetCriteriaLevels(const QString& criterion, QString& level1, QString& level2, QString& level3,
                       QString& level4);

// ID of the first criterion with that text; -300 when none.
long GetCriteriaIDByText(const QString& criterion);
// The chart category of the first criterion with that text; -300 when it has none (or there are no
// categories at all).
long GetCriteriaCategoryID(const QString& criterion);

// The id of the expectation with that code (or line) among the expectations of the course whose number
// the course filter shows; failing that, among the expectations of every course, which sets
// gblnExpectOutsideCourse (whether or not that finds it). -500 when not found; an empty code gives -500
// at once and leaves the flag alone. An expectation of no course is never found.
long GetExpectationIDByCode(const QString& code, const QString& courseFilterNumber);

// Every task type, ordered; the task types of the criteria of one course, each once, ordered.
QStringList taskDescriptions();
QStringList courseTaskDescriptions(long courseID);
// TaskID of the first task type with that description; -400 when none.
long GetTaskIDByDescription(const QString& task);

// The criteria whose text contains the search text (letter case ignored), ordered; nothing at all
// (std::nullopt) when tblCriteria has no row.
std::optional<QStringList> criteriaSearch(const QString& searchText);

// One expectation that the autofill adds.
struct LinkedExpectation {
    QString line; // code, " : ", description
    bool overall; // goes to the overall list (else the specific one)
    bool operator==(const LinkedExpectation&) const = default;
};

// The expectations of the course that the criteria with those ids assess: the overall ones first, then
// the specific ones; within each, in the order of the criteria given, then by code; each line once.
// The window adds each line to its list unless the list already holds it, and adds it to the rubric.
QList<LinkedExpectation> AddLinkedExpectations(const QList<long>& criterionIDs, long courseID);
// The same for the course of the current rubric (gRubric).
QList<LinkedExpectation> AddLinkedExpectations(const QList<long>& criterionIDs);

} // namespace vy

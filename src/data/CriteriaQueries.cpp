/*
 * Builds and runs the criteria-pool query and the criterion, task and expectation look-ups on the
 * criteria database. criteriaPoolSql turns a CriteriaPoolFilter into one SELECT and appends its
 * bound values to params in placeholder order; both criteriaPool overloads run that statement
 * through firstColumnTexts. GetExpectationIDByCode writes gblnExpectOutsideCourse on every call
 * with a non-empty code. AddLinkedExpectations collects the course's expectations linked to the
 * given criteria, orders overall before specific and drops repeated lines.
 */
#include "data/CriteriaQueries.h"

#include "data/CourseQueries.h"
#include "data/CurrentRubric.h"
#include "data/DataHandles.h"
#include "data/QueryRows.h"
#include "data/Recordset.h"
#include "data/TextHelpers.h"
#include "data/TextMatching.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace vy {

namespace {

// A link table of the pool and the filter column it is searched by.
struct PoolLink {
    const char* table;
    const char* column;
    // The id bound to column; each link adds exactly one parameter.
    long id;
};

} // namespace

QString criteriaPoolSql(const CriteriaPoolFilter& filter, QVariantList& params)
{
    // params is emptied first, so a reused list carries no values from an earlier call; the
    // empty-filter statement binds nothing.
    params.clear();
    if (filter.isEmpty())
        return QStringLiteral("SELECT Criteria FROM tblCriteria ORDER BY Criteria COLLATE NOCASE");

    // The links that filter, the usually most selective first: the first one drives the search (its rows
    // are few), the others are probed per criterion. CROSS JOIN keeps that order whatever the statistics.
    QList<PoolLink> links;
    if (filter.hasExpectation())
        links.append({"tblCriteriaExpectation", "ExpectationID", filter.expectationID});
    if (filter.hasCourse())
        links.append({"tblCourseCriteria", "CourseID", filter.courseID});
    if (filter.hasTask())
        links.append({"tblCriteriaTask", "TaskID", filter.taskID});
    if (filter.hasCategory())
        links.append({"tblCriteriaCategory", "CategoryID", filter.categoryID});

    QString from;
    QStringList conditions;
    // Only a keyword filter gets here with no links, since each of the other four filters adds
    // one; the pool then scans tblCriteria directly.
    if (links.isEmpty()) {
        from = QStringLiteral("tblCriteria c");
    } else {
        const PoolLink& driver = links.first();
        from = QStringLiteral("%1 d CROSS JOIN tblCriteria c").arg(QLatin1String(driver.table));
        conditions.append(QStringLiteral("d.%1 = ?").arg(QLatin1String(driver.column)));
        // Each value is appended right after the text that holds its "?", which keeps params
        // aligned with the placeholders. Example: expectation 12 and task 3 give "d.ExpectationID
        // = ?" bound to 12, then the EXISTS on tblCriteriaTask bound to 3.
        params.append(qlonglong(driver.id));
        conditions.append(QStringLiteral("c.ID = d.CriteriaID"));
        for (qsizetype i = 1; i < links.size(); ++i) {
            conditions.append(
                QStringLiteral("EXISTS (SELECT 1 FROM %1 l WHERE l.CriteriaID = c.ID AND l.%2 = ?)")
                    .arg(QLatin1String(links[i].table), QLatin1String(links[i].column)));
            params.append(qlonglong(links[i].id));
        }
    }
    // Every filtered pool keeps to criteria that belong to some course.
    if (!filter.hasCourse())
        conditions.append(
            QStringLiteral("EXISTS (SELECT 1 FROM tblCourseCriteria l WHERE l.CriteriaID = c.ID)"));
    if (filter.hasKeyword()) {
        conditions.append(QStringLiteral("vy_like(?, c.Criteria)"));
        // The keyword is wrapped in "*" on both sides so it matches anywhere in the text; "read"
        // becomes "*read*". vy_like takes the pattern first and the criterion text second.
        params.append(QStringLiteral("*") + filter.keyword + QStringLiteral("*"));
    }
    // No criterion comes twice: each link is searched for one id (one row per criterion), and criterion
    // texts are unique.
    return QStringLiteral("SELECT c.Criteria FROM %1 WHERE %2 ORDER BY c.Criteria COLLATE NOCASE")
        .arg(from, conditions.join(QStringLiteral(" AND ")));
}

QStringList criteriaPool(const CriteriaPoolFilter& filter)
{
    // The pool is read into one RowTexts block and then copied out as a QStringList.
    RowTexts texts;
    criteriaPool(filter, texts);
    return texts.toStringList();
}

void criteriaPool(const CriteriaPoolFilter& filter, RowTexts& into)
{
    QVariantList params;
    const QString sql = criteriaPoolSql(filter, params);
    firstColumnTexts(criteriaDb(), sql, params, into);
}

bool GetCriteriaLevels(const QString& criterion, QString& level1, QString& level2, QString& level3,
                       QString& level4)
{
    Recordset rs = criteriaDb().openSnapshot(
        QStringLiteral("SELECT [Level 1], [Level 2], [Level 3], [Level 4] FROM tblCriteria "
                       "WHERE Criteria = ? COLLATE NOCASE ORDER BY ID LIMIT 1"),
        {criterion});
    // With no matching criterion the four outputs keep their values and false is returned.
    if (rs.isEOF())
        return false;
    level1 = rs.text(0);
    level2 = rs.text(1);
    level3 = rs.text(2);
    level4 = rs.text(3);
    return true;
}

long GetCriteriaIDByText(const QString& criterion)
{
    return firstLong(criteriaDb(),
                     QStringLiteral("SELECT ID FROM tblCriteria WHERE Criteria = ? COLLATE NOCASE "
                                    "ORDER BY ID LIMIT 1"),
                     {criterion}, kCriterionNotFound);
}

long GetCriteriaCategoryID(const QString& criterion)
{
    // The EXISTS on tblCategories makes the result -300 whenever tblCategories is empty, even when
    // category links exist; with several links, the lowest-id criterion's first-inserted link
    // (lowest rowid) wins.
    return firstLong(
        criteriaDb(),
        QStringLiteral("SELECT cc.CategoryID FROM tblCriteria c "
                       "JOIN tblCriteriaCategory cc ON c.ID = cc.CriteriaID "
                       "WHERE c.Criteria = ? COLLATE NOCASE AND EXISTS (SELECT 1 FROM tblCategories) "
                       "ORDER BY c.ID, cc.rowid LIMIT 1"),
        {criterion}, kCriterionNotFound);
}

long GetExpectationIDByCode(const QString& code, const QString& courseFilterNumber)
{
    // An empty code returns before the flag is touched.
    if (code.isEmpty())
        return kExpectationNotFound;
    // Both searches compare against expectationCode(code), not against the code as passed.
    const QString wanted = expectationCode(code);
    // A course number that matches nothing gives -100, so the course search below finds nothing
    // and the search moves on to every course.
    const long courseID = GetCourseIDByNumber(courseFilterNumber);

    const QString select = QStringLiteral("SELECT e.ID FROM tblCourseExpectation ce "
                                          "JOIN tblExpectations e ON ce.ExpectationID = e.ID "
                                          "WHERE e.Expectation = ? COLLATE NOCASE");
    const QString order = QStringLiteral(" ORDER BY e.ID, ce.rowid LIMIT 1");
    Database& db = criteriaDb();
    long id = firstLong(db, select + QStringLiteral(" AND ce.CourseID = ?") + order,
                        {wanted, qlonglong(courseID)}, kExpectationNotFound);
    // The flag is reset on each call so it reflects only this search; it becomes true whenever the
    // course search fails, even if the wider search fails too.
    gblnExpectOutsideCourse = false;
    if (id == kExpectationNotFound) {
        gblnExpectOutsideCourse = true;
        // The join with tblCourseExpectation stays in the wider search, so an expectation of no
        // course is still never found.
        id = firstLong(db, select + order, {wanted}, kExpectationNotFound);
    }
    return id;
}

QStringList taskDescriptions()
{
    return firstColumnTexts(criteriaDb(),
                            QStringLiteral("SELECT [Task Description] FROM tblTasks "
                                           "ORDER BY [Task Description] COLLATE NOCASE, TaskID"));
}

QStringList courseTaskDescriptions(long courseID)
{
    // DISTINCT with COLLATE NOCASE merges descriptions that differ only in letter case, and ORDER
    // BY 1 sorts by that same case-blind column.
    return firstColumnTexts(criteriaDb(),
                            QStringLiteral("SELECT DISTINCT t.[Task Description] COLLATE NOCASE "
                                           "FROM tblCourseCriteria cc "
                                           "JOIN tblCriteriaTask ct ON cc.CriteriaID = ct.CriteriaID "
                                           "JOIN tblTasks t ON ct.TaskID = t.TaskID "
                                           "WHERE cc.CourseID = ? ORDER BY 1"),
                            {qlonglong(courseID)});
}

long GetTaskIDByDescription(const QString& task)
{
    return firstLong(criteriaDb(),
                     QStringLiteral("SELECT TaskID FROM tblTasks WHERE [Task Description] = ? COLLATE NOCASE "
                                    "ORDER BY TaskID LIMIT 1"),
                     {task}, kTaskNotFound);
}

std::optional<QStringList> criteriaSearch(const QString& searchText)
{
    const QStringList all = firstColumnTexts(
        criteriaDb(), QStringLiteral("SELECT Criteria FROM tblCriteria ORDER BY Criteria COLLATE NOCASE"));
    // An empty table gives nullopt, which differs from a search that matched nothing (an empty
    // list).
    if (all.isEmpty())
        return std::nullopt;
    // Matching runs in C++ on lowercased copies, not in SQL; an empty search text matches every
    // criterion, because contains("") is true.
    const QString wanted = searchText.toLower();
    QStringList found;
    for (const QString& criterion : all) {
        if (criterion.toLower().contains(wanted))
            found.append(criterion);
    }
    return found;
}

QList<LinkedExpectation> AddLinkedExpectations(const QList<long>& criterionIDs, long courseID)
{
    // Each id once, remembering where it first stood.
    QHash<long, qsizetype> position;
    QVariantList params;
    for (long id : criterionIDs) {
        if (!position.contains(id)) {
            // position.size() before the insert is the next free index, so ids get 0, 1, 2 in
            // first-seen order, and a repeated id adds no parameter. Example: {7, 3, 7} gives 7→0,
            // 3→1 and params 7, 3.
            position.insert(id, position.size());
            params.append(qlonglong(id));
        }
    }
    // An empty id list returns at once without a query, so the IN list below never becomes "IN
    // ()".
    if (params.isEmpty())
        return {};

    QStringList placeholders;
    // One "?" per distinct id; courseID is appended after them to match the "ce.CourseID = ?" that
    // follows the IN list.
    placeholders.fill(QStringLiteral("?"), params.size());
    params.append(qlonglong(courseID));
    Recordset rs = criteriaDb().openSnapshot(
        QStringLiteral("SELECT e.Expectation, e.Description, x.CriteriaID, e.OverallOrSpecific "
                       "FROM tblCriteriaExpectation x "
                       "JOIN tblExpectations e ON x.ExpectationID = e.ID "
                       "JOIN tblCourseExpectation ce ON ce.ExpectationID = e.ID "
                       "WHERE x.CriteriaID IN (%1) AND ce.CourseID = ? AND e.OverallOrSpecific IS NOT NULL "
                       "ORDER BY e.Expectation COLLATE NOCASE, e.ID")
            .arg(placeholders.join(QLatin1Char(','))),
        params);

    struct Row {
        LinkedExpectation item;
        qsizetype criterionPosition;
    };
    QList<Row> rows;
    for (; !rs.isEOF(); rs.moveNext()) {
        // A non-zero OverallOrSpecific means overall; the query already excludes rows where it is
        // Null.
        const bool overall = rs.value(3).toLongLong() != 0;
        // The IN list limits rows to the given ids, so each row's CriteriaID has an entry in
        // position.
        rows.append({{rs.text(0) + QStringLiteral(" : ") + rs.text(1), overall},
                     position.value(static_cast<long>(rs.value(2).toLongLong()))});
    }
    // stable_sort keeps the SQL order (code, then expectation id) among rows of the same kind and
    // criterion position. The result is overall before specific, then by criterion position, then
    // by code.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.item.overall != b.item.overall)
            return a.item.overall;
        return a.criterionPosition < b.criterionPosition;
    });

    QList<LinkedExpectation> result;
    // There is one seen-set per kind (false is 0, true is 1), so a line may appear once among the
    // overall ones and once among the specific ones. Within a kind only its first row after
    // sorting is kept.
    QSet<QString> seen[2];
    for (const Row& row : rows) {
        if (!seen[row.item.overall].contains(row.item.line)) {
            seen[row.item.overall].insert(row.item.line);
            result.append(row.item);
        }
    }
    return result;
}

QList<LinkedExpectation> AddLinkedExpectations(const QList<long>& criterionIDs)
{
    // currentRubric() throws error 91 when gRubric is unset, before any query runs.
    return AddLinkedExpectations(criterionIDs, currentRubric().Info()->CourseID());
}

} // namespace vy

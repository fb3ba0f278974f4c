/*
 * Reads curriculum expectations from the criteria database that criteriaDb() gives, as texts for
 * the windows' lists. Each list query is a snapshot whose rows linesOf walks to its end, joining
 * the first two columns with " : " through expectationLine. The code lists go through
 * firstColumnTexts instead.
 */
#include "data/ExpectationQueries.h"

#include "data/DataHandles.h"
#include "data/QueryRows.h"
#include "data/Recordset.h"
#include "data/TextHelpers.h"

namespace vy {

namespace {

QString expectationLine(const Recordset& rs)
{
    return rs.text(0) + QStringLiteral(" : ") + rs.text(1);
}

QStringList linesOf(Recordset& rs)
{
    QStringList lines;
    // recordCount only sizes the list in advance; the loop itself stops at EOF.
    lines.reserve(rs.recordCount());
    for (; !rs.isEOF(); rs.moveNext())
        lines.append(expectationLine(rs));
    return lines;
}

} // namespace

QStringList expectationLines(const ExpectationListCondition& condition)
{
    // A yes/no flag is true when it is not 0; a Null flag is in neither list.
    QString sql = QStringLiteral("SELECT Expectation, Description FROM [Courses With Expectations] WHERE ");
    sql += condition.overall ? QStringLiteral("OverallOrSpecific <> 0")
                             : QStringLiteral("OverallOrSpecific = 0");
    QVariantList params;
    // Without a course, every course's rows come back, so one expectation can appear once per
    // course.
    if (condition.courseID) {
        sql += QStringLiteral(" AND CourseID = ?");
        params.append(qlonglong(*condition.courseID));
    }
    sql += QStringLiteral(" ORDER BY Expectation COLLATE NOCASE, Description COLLATE NOCASE");
    Recordset rs = criteriaDb().openSnapshot(sql, params);
    return linesOf(rs);
}

QStringList expectationSearchLines(const ExpectationListCondition& condition, const QString& searchText)
{
    const QString wanted = searchText.toLower();
    QStringList found;
    // The filter runs in memory on the finished lines, with both sides lowered, so a match may
    // span the code, the " : " and the description.
    for (const QString& line : expectationLines(condition)) {
        if (line.toLower().contains(wanted))
            found.append(line);
    }
    return found;
}

QString GetOverallOrSpecific(const QString& code)
{
    // Codes match with case ignored; of several matching rows, the one with the lowest ID decides.
    Recordset rs = criteriaDb().openSnapshot(
        QStringLiteral("SELECT OverallOrSpecific FROM tblExpectations WHERE Expectation = ? COLLATE NOCASE "
                       "ORDER BY ID LIMIT 1"),
        {expectationCode(code)});
    if (rs.isEOF())
        return QString();
    const QVariant flag = rs.value(0);
    // A Null or missing flag counts as 0, so it gives "S".
    const bool overall = flag.isValid() && !flag.isNull() && flag.toLongLong() != 0;
    return overall ? QStringLiteral("O") : QStringLiteral("S");
}

QStringList allExpectationLines()
{
    Recordset rs = criteriaDb().openSnapshot(QStringLiteral(
        "SELECT Expectation, Description FROM tblExpectations ORDER BY Expectation COLLATE NOCASE, ID"));
    return linesOf(rs);
}

QStringList courseExpectationCodes(long courseID)
{
    return firstColumnTexts(
        criteriaDb(),
        QStringLiteral("SELECT e.Expectation FROM tblExpectations e "
                       "JOIN tblCourseExpectation ce ON e.ID = ce.ExpectationID "
                       "WHERE ce.CourseID = ? ORDER BY e.Expectation COLLATE NOCASE, e.ID"),
        {qlonglong(courseID)});
}

QStringList expectationCodes()
{
    // DISTINCT works under NOCASE, so "a1" and "A1" are listed only once.
    return firstColumnTexts(criteriaDb(),
                            QStringLiteral("SELECT DISTINCT Expectation COLLATE NOCASE AS expectdesc "
                                           "FROM [Courses With Expectations] ORDER BY 1"));
}

} // namespace vy

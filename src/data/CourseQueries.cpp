/*
 * Reads the courses of tblCourses in the criteria database as ordered lists and as single-row
 * look-ups by id or number, all with letter case ignored. Each call goes through criteriaDb(), so
 * each throws error 91 when no criteria database is open. The three id look-ups share courseRow
 * and turn an empty result into kCourseTextNotFound. A course number that matches nothing yields
 * kCourseIDNotFound.
 */
#include "data/CourseQueries.h"

#include "data/DataHandles.h"
#include "data/QueryRows.h"
#include "data/Recordset.h"

namespace vy {

namespace {

// The first course row with that id, or nothing.
Recordset courseRow(long courseID)
{
    // LIMIT 1 keeps only one row even if the id were repeated; an unknown id gives an empty set,
    // which the callers test with isEOF.
    return criteriaDb().openSnapshot(
        QStringLiteral("SELECT [Course Number], [Description] FROM tblCourses WHERE CourseID = ? LIMIT 1"),
        {qlonglong(courseID)});
}

} // namespace

QStringList courseLines()
{
    // CourseID is the last sort key, so courses with the same number and description still come in
    // a fixed order.
    Recordset rs = criteriaDb().openSnapshot(
        QStringLiteral("SELECT [Course Number], [Description] FROM tblCourses "
                       "ORDER BY [Course Number] COLLATE NOCASE, [Description] COLLATE NOCASE, CourseID"));
    QStringList lines;
    // The snapshot has already read its rows, so recordCount can size the list before the loop.
    lines.reserve(rs.recordCount());
    for (; !rs.isEOF(); rs.moveNext())
        lines.append(rs.text(0) + QLatin1Char(':') + rs.text(1));
    return lines;
}

QStringList courseNumbers()
{
    return firstColumnTexts(criteriaDb(),
                            QStringLiteral("SELECT [Course Number] FROM tblCourses "
                                           "ORDER BY [Course Number] COLLATE NOCASE, CourseID"));
}

long GetCourseIDByNumber(const QString& courseNumber)
{
    // COLLATE NOCASE lets "abc" match "ABC"; when several courses share the number, ORDER BY
    // CourseID picks the lowest id.
    return firstLong(
        criteriaDb(),
        QStringLiteral("SELECT CourseID FROM tblCourses WHERE [Course Number] = ? COLLATE NOCASE "
                       "ORDER BY CourseID LIMIT 1"),
        {courseNumber}, kCourseIDNotFound);
}

QString GetCourseDescription(long courseID)
{
    Recordset rs = courseRow(courseID);
    return rs.isEOF() ? kCourseTextNotFound : rs.text(1);
}

QString GetCourseNumber(long courseID)
{
    Recordset rs = courseRow(courseID);
    return rs.isEOF() ? kCourseTextNotFound : rs.text(0);
}

QString GetCourseNumberAndDescription(long courseID)
{
    Recordset rs = courseRow(courseID);
    return rs.isEOF() ? kCourseTextNotFound : rs.text(0) + QLatin1Char(':') + rs.text(1);
}

} // namespace vy

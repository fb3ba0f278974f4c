// Courses of the open criteria database: the course lists of the windows and the look-ups between a
// course's id, number and description. Text compares ignore letter case.
#pragma once

#include <QString>
#include <QStringList>

namespace vy {

inline constexpr long kCourseIDNotFound = -100;
inline const QString kCourseTextNotFound = QStringLiteral("-1100");

// Every course as "<number>:<description>", ordered by number, then description.
QStringList courseLines();
// Every course number, ordered.
QStringList courseNumbers();

// CourseID of the first course with that number; -100 when none has it.
long GetCourseIDByNumber(const QString& courseNumber);
// The course's description, number, or "<number>:<description>"; "-1100" when no course has the id.
QString GetCourseDescription(long courseID);
QString GetCourseNumber(long courseID);
QString GetCourseNumberAndDescription(long courseID);

} // namespace vy

// The teacher's own settings kept in the system database: the teacher names with the one chosen last,
// and the school's name and address (one row, shipped with the database; never added to).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vy {

// Every teacher name, ordered.
QStringList teacherNames();
// The name of the first row marked as the last user; none when no row is.
std::optional<QString> lastUserName();

// Adds the name unless a row has it already (letter case ignored), and makes it the last user.
// An empty name does nothing.
void AddUser(const QString& name);
// Marks every row with that name (letter case ignored) as the last user and every other row as not.
void SetLastUser(const QString& name);

// Every row of tblSchoolInfo gets the name or address (an empty table stays empty).
void SaveSchoolName(const QString& name);
void SaveSchoolAddress(const QString& address);
// The first row's name or address; "" when there is no row or it holds nothing.
QString GetSchoolName();
QString GetSchoolAddress();

} // namespace vy

/*
 * Keeps the teacher list, the last-user mark and the school's name and address in the system
 * database, through free functions that each open their own statement on systemDb(). The LastUser
 * flag is the one piece of shared state, and updateLastUser always rewrites it on every row. Only
 * AddUser groups its steps in a transaction, so the insert and the new mark are kept together or
 * not at all.
 */
#include "data/TeacherSchoolData.h"

#include "data/DataHandles.h"
#include "data/QueryRows.h"
#include "data/Recordset.h"

namespace vy {

namespace {

QString firstSchoolField(const char* column)
{
    // The column name is pasted into the SQL text, so callers pass only the fixed names "Name" and
    // "Address". Ordering by rowid picks the oldest row when there are several.
    Recordset rs = systemDb().openSnapshot(
        QStringLiteral("SELECT %1 FROM tblSchoolInfo ORDER BY rowid LIMIT 1").arg(QLatin1String(column)));
    return rs.isEOF() ? QString() : rs.text(0);
}

void updateLastUser(Database& db, const QString& name)
{
    // One statement sets 1 on the matching rows and 0 on all others. A name with no row leaves
    // every row at 0, and lastUserName then gives none.
    db.execute(QStringLiteral("UPDATE tblUsersInfo SET LastUser = "
                              "CASE WHEN Name = ? COLLATE NOCASE THEN 1 ELSE 0 END"),
               {name});
}

} // namespace

QStringList teacherNames()
{
    // rowid breaks ties between names that differ only in letter case, so their order stays the
    // same.
    return firstColumnTexts(
        systemDb(), QStringLiteral("SELECT Name FROM tblUsersInfo ORDER BY Name COLLATE NOCASE, rowid"));
}

std::optional<QString> lastUserName()
{
    Recordset rs = systemDb().openSnapshot(
        QStringLiteral("SELECT Name FROM tblUsersInfo WHERE LastUser <> 0 ORDER BY rowid LIMIT 1"));
    if (rs.isEOF())
        return std::nullopt;
    return rs.text(0);
}

void AddUser(const QString& name)
{
    if (name.isEmpty())
        return;
    Database& db = systemDb();
    Transaction transaction(db);
    const QVariant known =
        db.scalar(QStringLiteral("SELECT 1 FROM tblUsersInfo WHERE Name = ? COLLATE NOCASE LIMIT 1"), {name});
    // An invalid result means no row matched with case ignored. For example, with "Smith" stored,
    // "SMITH" is not inserted again but still becomes the last user.
    if (!known.isValid())
        db.execute(QStringLiteral("INSERT INTO tblUsersInfo (Name) VALUES (?)"), {name});
    updateLastUser(db, name);
    transaction.commit();
}

void SetLastUser(const QString& name)
{
    updateLastUser(systemDb(), name);
}

void SaveSchoolName(const QString& name)
{
    systemDb().execute(QStringLiteral("UPDATE tblSchoolInfo SET Name = ?"), {name});
}

void SaveSchoolAddress(const QString& address)
{
    systemDb().execute(QStringLiteral("UPDATE tblSchoolInfo SET Address = ?"), {address});
}

QString GetSchoolName()
{
    return firstSchoolField("Name");
}
QString GetSchoolAddress()
{
    return firstSchoolField("Address");
}

} // namespace vy

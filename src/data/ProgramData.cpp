#include "data/ProgramData.h"

#include "data/DataHandles.h"
#include "data/QueryRows.h"
#include "data/Recordset.h"

namespace vy {

QStringList gradeNames()
{
    return firstColumnTexts(programDb(), QStringLiteral("SELECT * FROM tblGrades ORDER BY rowid"));
}

bool ShouldShowQuickHelp()
{
    Database& db = programDb();
    Recordset rs =
        db.openSnapshot(QStringLiteral("SELECT ShowQuickHelp FROM tblShowQuickHelp ORDER BY rowid LIMIT 1"));
    if (rs.isEOF())
        return true;
    const QVariant flag = rs.value(0);
    const bool show = flag.isValid() && !flag.isNull() && flag.toLongLong() != 0;
    db.execute(QStringLiteral("UPDATE tblShowQuickHelp SET ShowQuickHelp = 0"));
    return show;
}

QString GetQuickHelpText(int page)
{
    if (page < 1)
        return QString();
    Recordset rs = programDb().openSnapshot(
        QStringLiteral("SELECT QuickHelpText FROM tblQuickHelp ORDER BY rowid LIMIT 1 OFFSET ?"),
        {qlonglong(page) - 1});
    return rs.isEOF() ? QString() : rs.text(0);
}

QString aboutCreditsText()
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    try {
        Database& db = programDb();
        // Each contribution once, in the order it first appears.
        const QStringList contributions = firstColumnTexts(
            db, QStringLiteral("SELECT Contribution FROM tblCredits GROUP BY Contribution COLLATE NOCASE "
                               "ORDER BY MIN(rowid)"));
        for (const QString& contribution : contributions) {
            text += crlf + contribution + crlf;
            const QStringList names = firstColumnTexts(
                db,
                QStringLiteral(
                    "SELECT Name FROM tblCredits WHERE Contribution = ? COLLATE NOCASE ORDER BY rowid"),
                {contribution});
            for (const QString& name : names)
                text += QLatin1Char('\t') + name + crlf;
        }
    } catch (const std::exception&) {
        // The credits are a courtesy: a damaged table shows what could be read.
    }
    return text;
}

QString GetDatabaseVersion()
{
    Recordset rs = criteriaDb().openSnapshot(
        QStringLiteral("SELECT Major, Minor, Revision FROM tblVersionInfo ORDER BY rowid LIMIT 1"));
    if (rs.isEOF())
        return QString();
    return rs.text(0) + QLatin1Char('.') + rs.text(1) + QLatin1Char('.') + rs.text(2);
}

} // namespace vy

/*
 * Reads the program database's fixed tables with short queries, each function opening its own
 * record set or row reader on programDb(), or on criteriaDb() for the version, and turning the
 * rows into texts or a flag. Quick Help pages are found by their position in rowid order rather
 * than by a key. Reading the first-run flag also clears it.
 */
#include "data/ProgramData.h"

#include "data/DataHandles.h"
#include "data/QueryRows.h"
#include "data/Recordset.h"
#include "data/RowReader.h"

namespace vy {

QStringList gradeNames()
{
    // SELECT * depends on the grade name being the table's first column, since only column 0 is
    // kept.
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
    // An invalid or Null flag counts as off, as does 0; any other number shows help.
    const bool show = flag.isValid() && !flag.isNull() && flag.toLongLong() != 0;
    // Cleared whether or not it was set, so every later call returns false.
    db.execute(QStringLiteral("UPDATE tblShowQuickHelp SET ShowQuickHelp = 0"));
    return show;
}

QString GetQuickHelpText(int page)
{
    if (page < 1)
        return QString();
    // Page numbers map to offsets from 0: page 3 skips two rows and takes the third.
    Recordset rs = programDb().openSnapshot(
        QStringLiteral("SELECT QuickHelpText FROM tblQuickHelp ORDER BY rowid LIMIT 1 OFFSET ?"),
        {qlonglong(page) - 1});
    return rs.isEOF() ? QString() : rs.text(0);
}

QString aboutCreditsText()
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    QStringList contributions;
    // The credits are a courtesy: whatever cannot be read is passed over and the rest still shows.
    try {
        // Each contribution once, in the order it first appears.
        contributions = firstColumnTexts(
            programDb(), QStringLiteral("SELECT Contribution FROM tblCredits GROUP BY Contribution COLLATE NOCASE "
                                        "ORDER BY MIN(rowid)"));
    } catch (const std::exception&) {
        // If the contributions cannot be listed, nothing has been added yet, so the result is "".
        return text;
    }
    for (const QString& contribution : contributions) {
        // The contribution heading is added before its names are read, so it still shows when
        // reading its names fails.
        text += crlf + contribution + crlf;
        // One contribution whose names cannot be read keeps the names read so far and hides no other.
        try {
            RowReader names = programDb().openReader(
                QStringLiteral("SELECT Name FROM tblCredits WHERE Contribution = ? COLLATE NOCASE ORDER BY rowid"),
                {contribution});
            while (names.next())
                text += QLatin1Char('\t') + names.text(0) + crlf;
        } catch (const std::exception&) {
        }
    }
    return text;
}

QString GetDatabaseVersion()
{
    Recordset rs = criteriaDb().openSnapshot(
        QStringLiteral("SELECT Major, Minor, Revision FROM tblVersionInfo ORDER BY rowid LIMIT 1"));
    if (rs.isEOF())
        return QString();
    // text() reads a Null part as "": for example, 4, Null and 2 give "4..2".
    return rs.text(0) + QLatin1Char('.') + rs.text(1) + QLatin1Char('.') + rs.text(2);
}

} // namespace vy

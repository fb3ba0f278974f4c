/*
 * Checks and strips curriculum texts against the character set of isAllowed. markTable opens one
 * criteria file, adds IsValid if it is missing and zeroes it inside a transaction. It then writes
 * a bit flag per row for each column whose text CleanText would change.
 * MarkInvalidTextInAllDatabases drives this over the build profile's files. CleanTableField opens
 * any database shared, looks the table and field up among the database's own names, and rewrites
 * every non-null value of that field in one transaction. ClosingHandle closes each opened database
 * on the way out, also when an exception leaves.
 */
#include "data/TextCleanUp.h"

#include "data/DataModule.h"
#include "data/Recordset.h"
#include "document/VbError.h"

#include <array>

namespace vy {

namespace {

bool isAllowed(QChar c)
{
    // The test is on UTF-16 code units. A character outside the BMP is held as two surrogates,
    // both above "{", so it is removed whole.
    const char16_t code = c.unicode();
    return code == u' ' || code == u'%' || code == u'}' || (code >= u'&' && code <= u'{');
}

// Opens a criteria database of the program folder as the marking does: exclusively, with the password.
DatabasePtr openCriteriaFile(const QString& fileName)
{
    return Database::open(ProgramFilePath(fileName), true, false, modData().password);
}

struct ClosingHandle {
    DatabasePtr db;
    // Close errors are swallowed because the destructor can run while an exception from the
    // marking is already unwinding, and a second throw there would end the program.
    ~ClosingHandle()
    {
        try {
            db->close();
        } catch (...) {
        }
    }
};

// Marks one table: the text columns in weight order (1, 2, 4, …) and the rows' IsValid.
void markTable(const QString& fileName, const QString& table, const QStringList& columns)
{
    ClosingHandle handle{openCriteriaFile(fileName)};
    Database& db = *handle.db;
    try {
        db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN IsValid INTEGER").arg(table));
    } catch (const VbError&) {
        // The column is there from an earlier run.
    }
    Transaction transaction(db);
    // Zeroing every row first clears old flags from rows that have since become clean, so only
    // dirty rows need a write afterwards.
    db.execute(QStringLiteral("UPDATE %1 SET IsValid = 0").arg(table));
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(QLatin1Char('[') + column + QLatin1Char(']'));
    Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT rowid, %1 FROM %2").arg(quoted.join(QStringLiteral(", ")), table));
    for (; !rs.isEOF(); rs.moveNext()) {
        int flags = 0;
        for (int i = 0; i < columns.size(); ++i) {
            // Column 0 of the snapshot is rowid, so text i is read at i + 1.
            const QString text = rs.text(i + 1);
            // CleanText also drops "|", so a "|" flags its column as well. For example, a tab in
            // the criterion and in [Level 2] gives 1 + 4 = 5.
            if (CleanText(text) != text)
                flags += 1 << i;
        }
        // Rows that stay at 0 are already right from the reset, so they are not written again.
        if (flags != 0)
            db.execute(QStringLiteral("UPDATE %1 SET IsValid = ? WHERE rowid = ?").arg(table),
                       {flags, rs.value(0)});
    }
    transaction.commit();
}

// The slots the marking walks, in its order.
constexpr std::array<int, 5> kMarkingSlots{0, 4, 1, 2, 3};

// The name as the database spells it, or an empty text when it has none such (letter case ignored).
QString knownName(const QStringList& names, const QString& wanted)
{
    // The first case-insensitive match in list order wins.
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

QString quotedName(const QString& name)
{
    QString escaped = name;
    // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString CleanText(const QString& text)
{
    QString clean;
    // Reserving the input size covers the case where every character stays.
    clean.reserve(text.size());
    for (QChar c : text) {
        if (isAllowed(c) && c != QLatin1Char('|'))
            clean.append(c);
    }
    return clean;
}

void MarkInvalidCriteria(const QString& fileName)
{
    markTable(fileName, QStringLiteral("tblCriteria"),
              {QStringLiteral("Criteria"), QStringLiteral("Level 1"), QStringLiteral("Level 2"),
               QStringLiteral("Level 3"), QStringLiteral("Level 4")});
}

void MarkInvalidExpectations(const QString& fileName)
{
    markTable(fileName, QStringLiteral("tblExpectations"), {QStringLiteral("Description")});
}

void MarkInvalidTextInAllDatabases()
{
    const BuildProfile* profile = modData().profile;
    // With no build profile loaded, this raises error 91 before any file is touched.
    if (!profile)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // value(slot) gives an empty name for a slot the list lacks instead of failing on the index.
    for (int slot : kMarkingSlots)
        MarkInvalidCriteria(profile->criteriaFiles.value(slot));
    // All five criteria tables are done before any expectations table, and an exception from one
    // file stops the rest.
    for (int slot : kMarkingSlots)
        MarkInvalidExpectations(profile->criteriaFiles.value(slot));
}

void CleanTableField(const QString& databasePath, const QString& tableName, const QString& fieldName)
{
    ClosingHandle handle{Database::open(databasePath, false, false, QString())};
    Database& db = *handle.db;

    // Only real tables qualify (a saved query cannot be rewritten).
    QStringList tables;
    // Views are listed in sqlite_master with type 'view', so the filter leaves them out.
    Recordset list = db.openSnapshot(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (; !list.isEOF(); list.moveNext())
        tables.append(list.text(0));
    // From here on the stored spelling is used, so the quoted identifiers match the schema
    // exactly.
    const QString table = knownName(tables, tableName);
    if (table.isEmpty())
        throw VbError(
            EngineError::TableNotFound,
            QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(tableName));
    const QString field = knownName(db.fieldNames(table), fieldName);
    if (field.isEmpty())
        throw VbError(3265, QStringLiteral("Item not found in this collection."));

    Transaction transaction(db);
    Recordset rs =
        db.openSnapshot(QStringLiteral("SELECT rowid, %1 FROM %2").arg(quotedName(field), quotedName(table)));
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(quotedName(table), quotedName(field));
    for (; !rs.isEOF(); rs.moveNext()) {
        const QVariant value = rs.value(1);
        if (!value.isValid() || value.isNull())
            continue; // nothing to clean
        // Every non-null row is written, whether its text was already clean or not.
        db.execute(update, {CleanText(value.toString()), rs.value(0)});
    }
    transaction.commit();
}

} // namespace vy

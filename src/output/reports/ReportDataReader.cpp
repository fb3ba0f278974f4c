// Reading a report's tables out of the report database (kept apart so the layout code does not need the
// database engine).
#include "output/reports/Report.h"
#include "output/reports/ReportData.h"

#include "data/Database.h"
#include "document/VbError.h"

namespace vy {

ReportTable ReportData::readTable(Database& db, const TableBinding& binding)
{
    if (!db.hasTable(binding.name))
        throw VbError(EngineError::TableNotFound,
                      QStringLiteral("The report table '%1' is not in '%2'.").arg(binding.name, db.path()));
    // The name is taken from the database's own list, so the SQL carries its exact spelling and
    // never the binding's text; when several names differ only in case, the last one listed wins.
    QString table;
    for (const QString& t : db.tableNames())
        if (t.compare(binding.name, Qt::CaseInsensitive) == 0)
            table = t;
    QString sql = QStringLiteral("SELECT * FROM \"%1\"").arg(table);
    if (!binding.orderBy.isEmpty()) {
        QString column;
        // The orderBy column is resolved the same way, and a name the table lacks is refused
        // before any SQL runs.
        for (const QString& f : db.fieldNames(table))
            if (f.compare(binding.orderBy, Qt::CaseInsensitive) == 0)
                column = f;
        if (column.isEmpty())
            throw VbError(
                EngineError::SqlFailure,
                QStringLiteral("The report table '%1' has no column '%2'.").arg(table, binding.orderBy));
        sql += QStringLiteral(" ORDER BY \"%1\"").arg(column);
    }

    Recordset rs = db.openSnapshot(sql);
    ReportTable out;
    out.name = binding.name;
    out.columns = rs.fieldNames();
    // Rows are walked only when the snapshot reports some, so an empty table gives just the column
    // names.
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        while (!rs.isEOF()) {
            QVector<QVariant> row;
            row.reserve(rs.fieldCount());
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.append(rs.value(i));
            out.rows.append(std::move(row));
            rs.moveNext();
        }
    }
    rs.close();
    return out;
}

ReportData ReportData::read(const QVector<TableBinding>& tables)
{
    ReportData data;
    for (const TableBinding& binding : tables) {
        // Each binding opens its own database, shared and read-only, and closes it before the
        // next, so bindings may name different files.
        auto db = Database::open(binding.location, /*exclusive=*/false, /*readOnly=*/true);
        data.addTable(readTable(*db, binding));
        db->close();
    }
    return data;
}

} // namespace vy

namespace vy {

ReportData Report::readData() const
{
    return ReportData::read(m_def.tables);
}

RenderedDocument Report::layout(const QPageSize& pageSize) const
{
    // Records are read afresh on each layout and each print, so each one picks up the database's
    // current contents.
    return layout(readData(), pageSize);
}

void Report::printOut(QPrinter& printer) const
{
    printOut(printer, readData());
}

} // namespace vy

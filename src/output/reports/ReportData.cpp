/*
 * Looks up report tables by name and their values by column, both ignoring letter case; anything
 * absent gives empty text or nullptr rather than an error.
 */
#include "output/reports/ReportData.h"

#include "document/VbError.h"

namespace vy {

int ReportTable::columnIndex(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ReportTable::text(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.size() || c >= rows[row].size())
        return {};
    const QVariant& v = rows[row][c];
    // Invalid and Null values both read as "".
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

void ReportData::addTable(ReportTable table)
{
    const QString key = table.name.toLower();
    // A second table whose name differs only in case replaces the first.
    m_tables.insert(key, std::move(table));
}

const ReportTable* ReportData::table(const QString& name) const
{
    auto it = m_tables.constFind(name.toLower());
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

} // namespace vy

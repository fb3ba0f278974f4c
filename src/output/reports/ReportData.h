// The records a report reads: its tables, copied out of the report database when the report is printed or
// previewed, so a preview keeps showing what it was given while the database is filled again.
#pragma once

#include "output/reports/ReportDefinition.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vy {

class Database;

struct ReportTable {
    QString name;
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    int columnIndex(const QString& column) const; // letter case ignored; -1 when unknown
    // The text of a value; Null, a missing column and a missing row read as "".
    QString text(int row, const QString& column) const;
};

class ReportData {
public:
    void addTable(ReportTable table);
    const ReportTable* table(const QString& name) const; // letter case ignored; nullptr when absent

    // Reads every bound table from the database file its binding names, in the order of its orderBy
    // column. Table and column names are checked against the database before they reach SQL.
    // Throws VbError when a file or table cannot be read.
    static ReportData read(const QVector<TableBinding>& tables);
    static ReportTable readTable(Database& db, const TableBinding& binding);

private:
    QHash<QString, ReportTable> m_tables; // by lower-case name
};

} // namespace vy

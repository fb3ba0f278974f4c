// A record set: the rows of a query or table, read into memory at open, with a current row.
//
// recordCount() is 0 with no row and exact otherwise. Fields are reached by name (letter case ignored)
// or 0-based index; a field holding nothing reads as a null QVariant (!isValid()), apart from "".
// Whole numbers read as int (qlonglong when they do not fit), yes/no as 1 or 0.
// Updatable record sets (Database::openTable) write through at once on update() and remove().
//
// As callers rely on: moveFirst/moveLast on an empty set and moveNext past the end throw 3021;
// a move cancels a pending addNew or edit; after remove() the current row is gone (reading it throws
// 3167) and moveNext() goes on to the row that followed it; after update() of a new row the current
// row stays the one that was current before addNew() (Database::lastInsertRowId() names the new one);
// an update() that fails keeps the pending row, to be corrected or cancelled. After close() every call
// throws 3420.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <variant>

namespace vy {

// A value of a record set as the file gave it: Null, whole number, real, text or bytes. Lighter to make,
// keep and free than a QVariant; Recordset::value() makes the QVariant when it is asked for.
struct RecordCell {
    std::variant<std::monostate, qint64, double, QString, QByteArray> value;
};

} // namespace vy

// Each alternative can be moved by copying its bytes, so a growing set's cells can be too.
Q_DECLARE_TYPEINFO(vy::RecordCell, Q_RELOCATABLE_TYPE);

namespace vy {

class Connection;
class Statement;

class Recordset {
public:
    Recordset() = default;

    int recordCount() const;
    bool isEOF() const;
    bool isBOF() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    int absolutePosition() const { return m_pos; }

    int fieldCount() const { return int(m_fields.size()); }
    const QStringList& fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when unknown

    // Value of the current row. Throws VbError 3021 with no current row, 3265 for an unknown field.
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    // Text of a value with Null read as "" (as joining a Null into a text does).
    QString text(const QString& field) const;
    QString text(int index) const;

    // Search from the first row; on a match it becomes current. noMatch() tells the outcome.
    bool findFirst(const std::function<bool(const Recordset&)>& predicate);
    // Field equals value; text compares without regard to letter case.
    bool findFirst(const QString& field, const QVariant& value);
    bool noMatch() const { return m_noMatch; }

    // Updating (only on record sets of Database::openTable).
    bool isUpdatable() const { return !m_table.isEmpty(); }
    void addNew();                                   // starts a new row, fields Null
    void edit();                                     // starts editing the current row
    void setValue(const QString& field, const QVariant& value);
    void setValue(int index, const QVariant& value);
    void update();                                   // writes the pending new or edited row
    void cancelUpdate();
    void remove();                                   // deletes the current row
    void close();

private:
    friend class Database;
    enum class EditMode { None, Add, Edit };

    std::shared_ptr<Connection> m_connection;
    QString m_table;
    QStringList m_fields;                 // without the row id
    using Cell = RecordCell;
    // Every row's values one row after another, fieldCount() each: one block for the whole set rather
    // than one per row keeps reading and freeing large sets cheap.
    QVector<Cell> m_cells;
    int m_rowCount = 0;
    QVector<qint64> m_rowIds;             // one per row, for updatable sets
    int m_pos = 0;
    bool m_noMatch = false;
    bool m_currentDeleted = false;
    bool m_closed = false;
    EditMode m_editMode = EditMode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;              // fields given a value since addNew or edit

    void requireOpen() const;
    void requireCurrent() const;
    void requireUpdatable() const;
    int requireField(const QString& name) const;
    void requireIndex(int index) const;

    // Reads every row the statement gives; with withRowIds its first column is the row id.
    void readRows(Statement& stmt, bool withRowIds);
    QVector<Cell> readRow(qint64 rowId) const; // the row as the file holds it now
    qsizetype firstCellOf(int row) const { return qsizetype(row) * m_fields.size(); }
    const Cell& cell(int row, int index) const { return m_cells[firstCellOf(row) + index]; }
    static Cell cellOf(const Statement& stmt, int column);
    static QVariant variantOf(const Cell& cell);
};

} // namespace vy

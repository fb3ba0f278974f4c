/*
 * Implements the in-memory record set: readRows fills one flat block of cells and the row ids, and
 * navigation only moves m_pos over that block. Updatable sets write each change to SQLite at once
 * through a new statement, then refresh or drop the matching cells so memory mirrors the file.
 * Edits collect in m_buffer and m_changed between addNew or edit and update; moves, finds and
 * remove cancel them. Errors are thrown as VbError carrying the engine codes callers expect.
 */
#include "data/Recordset.h"

#include "data/Connection.h"
#include "data/Database.h"
#include "data/TextMatching.h"
#include "data/ValueKinds.h"
#include "document/VbError.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace vy {
namespace {

[[noreturn]] void throwNoCurrentRecord()
{
    throw VbError(EngineError::NoCurrentRecord, QStringLiteral("No current record."));
}

// The row was deleted by another statement since the set was read.
[[noreturn]] void throwRowGone()
{
    throw VbError(EngineError::RecordDeleted, QStringLiteral("Record is deleted."));
}

bool isNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool || holdsWholeNumber(v) || holdsRealNumber(v);
}

// Equality as a query's "=" sees it: Null equals nothing, numbers by value, text without regard to case.
bool sameValue(const QVariant& stored, const QVariant& wanted)
{
    if (stored.isNull() || wanted.isNull())
        return false;
    if (isNumber(stored) && isNumber(wanted))
        return stored.toDouble() == wanted.toDouble();
    // Bytes compare byte for byte, and a text on the other side is turned into bytes with
    // toByteArray first.
    if (stored.typeId() == QMetaType::QByteArray || wanted.typeId() == QMetaType::QByteArray)
        return stored.toByteArray() == wanted.toByteArray();
    return compareNoCase(stored.toString(), wanted.toString()) == 0;
}

} // namespace

int Recordset::recordCount() const
{
    requireOpen();
    return m_rowCount;
}

bool Recordset::isEOF() const
{
    requireOpen();
    // EOF also covers a position left one past the end by moveNext or by update() of a new row.
    return m_pos >= m_rowCount;
}

bool Recordset::isBOF() const
{
    requireOpen();
    // An empty set is both BOF and EOF.
    return m_pos < 0 || m_rowCount == 0;
}

void Recordset::requireOpen() const
{
    if (m_closed)
        throw VbError(EngineError::Closed, QStringLiteral("Object invalid or no longer set."));
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (m_currentDeleted)
        throw VbError(EngineError::RecordDeleted, QStringLiteral("Record is deleted."));
    // Deletion is checked first, so reading a removed row reports 3167 rather than 3021.
    if (m_pos < 0 || m_pos >= m_rowCount)
        throwNoCurrentRecord();
}

void Recordset::requireUpdatable() const
{
    requireOpen();
    if (!isUpdatable())
        throw VbError(EngineError::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
}

int Recordset::fieldIndex(const QString& name) const
{
    // Linear scan; when two fields share a name, the first one wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (compareNoCase(m_fields[i], name) == 0)
            return i;
    return -1;
}

int Recordset::requireField(const QString& name) const
{
    requireOpen();
    const int index = fieldIndex(name);
    if (index < 0)
        throw VbError(EngineError::ItemNotFound, QStringLiteral("Item not found in this collection ('%1').").arg(name));
    return index;
}

void Recordset::requireIndex(int index) const
{
    requireOpen();
    if (index < 0 || index >= m_fields.size())
        throw VbError(EngineError::ItemNotFound, QStringLiteral("Item not found in this collection (%1).").arg(index));
}

void Recordset::moveFirst()
{
    requireOpen();
    // Checked before cancelling, so a move that fails on an empty set keeps a pending edit.
    if (m_rowCount == 0)
        throwNoCurrentRecord();
    cancelUpdate();
    m_pos = 0;
    m_currentDeleted = false;
}

void Recordset::moveLast()
{
    requireOpen();
    if (m_rowCount == 0)
        throwNoCurrentRecord();
    cancelUpdate();
    m_pos = m_rowCount - 1;
    m_currentDeleted = false;
}

void Recordset::moveNext()
{
    requireOpen();
    if (m_editMode != EditMode::None)
        cancelUpdate();
    if (m_currentDeleted) {
        // remove() already left m_pos on the row that followed the deleted one.
        m_currentDeleted = false;
        return;
    }
    // One step to m_rowCount (EOF) is allowed; the call throws only when already there.
    if (m_pos >= m_rowCount)
        throwNoCurrentRecord();
    ++m_pos;
}

QVariant Recordset::value(const QString& field) const
{
    return value(requireField(field));
}

QVariant Recordset::value(int index) const
{
    requireIndex(index);
    // While editing, values come from the buffer, so a row being added, which has no current row,
    // can still be read back.
    if (m_editMode != EditMode::None)
        return m_buffer[index];
    requireCurrent();
    return variantOf(cell(m_pos, index));
}

QString Recordset::text(const QString& field) const
{
    return text(requireField(field));
}

QString Recordset::text(int index) const
{
    requireIndex(index);
    if (m_editMode == EditMode::None) {
        requireCurrent();
        // Most values read are text: no QVariant for them.
        if (const auto* text = std::get_if<QString>(&cell(m_pos, index).value))
            return *text;
    }
    // Null and number cells, and buffered values, go through QVariant; a null variant converts to
    // "".
    return value(index).toString();
}

bool Recordset::findFirst(const std::function<bool(const Recordset&)>& predicate)
{
    requireOpen();
    cancelUpdate();
    // Saved so a failed search leaves the position and the deleted state as they were.
    const int before = m_pos;
    const bool beforeDeleted = m_currentDeleted;
    // Cleared first, since otherwise value() inside the predicate would throw 3167 on every
    // candidate.
    m_currentDeleted = false;
    // m_pos itself walks the rows, so the predicate sees each candidate as the current row.
    for (m_pos = 0; m_pos < m_rowCount; ++m_pos) {
        if (predicate(*this)) {
            m_noMatch = false;
            return true;
        }
    }
    m_pos = before;
    m_currentDeleted = beforeDeleted;
    m_noMatch = true;
    return false;
}

bool Recordset::findFirst(const QString& field, const QVariant& value)
{
    const int index = requireField(field);
    // Reads the cell directly instead of through value(), which would repeat the open and
    // current-row checks on each row.
    return findFirst([index, &value](const Recordset& rs) { return sameValue(variantOf(rs.cell(rs.m_pos, index)), value); });
}

void Recordset::addNew()
{
    requireUpdatable();
    m_editMode = EditMode::Add;
    // A new buffer of invalid variants: untouched fields stay Null and are left out of the INSERT.
    m_buffer = QVector<QVariant>(m_fields.size());
    m_changed = QVector<bool>(m_fields.size(), false);
}

void Recordset::edit()
{
    requireUpdatable();
    requireCurrent();
    m_editMode = EditMode::Edit;
    m_buffer = QVector<QVariant>(m_fields.size());
    // Edit starts from the stored values so unchanged fields read back as before; only fields set
    // later are written.
    for (int i = 0; i < m_fields.size(); ++i)
        m_buffer[i] = variantOf(cell(m_pos, i));
    m_changed = QVector<bool>(m_fields.size(), false);
}

void Recordset::setValue(const QString& field, const QVariant& value)
{
    setValue(requireField(field), value);
}

void Recordset::setValue(int index, const QVariant& value)
{
    requireIndex(index);
    if (m_editMode == EditMode::None)
        throw VbError(EngineError::NoEditInProgress, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    m_buffer[index] = value;
    m_changed[index] = true;
}

QVector<Recordset::Cell> Recordset::readRow(qint64 rowId) const
{
    // The table name is quoted into the text and the row id is bound.
    Statement stmt(m_connection->db(), QStringLiteral("SELECT * FROM %1 WHERE _rowid_ = ?").arg(quoteIdentifier(m_table)));
    stmt.bind({rowId});
    QVector<Cell> row(m_fields.size());
    // If no row has that id any more, the cells stay Null; a result with fewer columns leaves the
    // rest Null.
    if (stmt.step())
        for (int i = 0; i < m_fields.size() && i < stmt.columnCount(); ++i)
            row[i] = cellOf(stmt, i);
    return row;
}

Recordset::Cell Recordset::cellOf(const Statement& stmt, int column)
{
    switch (stmt.columnType(column)) {
    case SQLITE_INTEGER: return {stmt.columnInt64(column)};
    case SQLITE_FLOAT: return {stmt.columnDouble(column)};
    case SQLITE_TEXT: return {stmt.columnText(column)};
    case SQLITE_BLOB: return {stmt.columnBlob(column)};
    // SQLITE_NULL and any other type become the empty Cell, which reads as Null.
    default: return {};
    }
}

// The same QVariant as Statement::column gives for the value.
QVariant Recordset::variantOf(const Cell& cell)
{
    if (const auto* integer = std::get_if<qint64>(&cell.value)) {
        // For example, 5 becomes int 5, while 3000000000 stays a qlonglong.
        if (*integer >= std::numeric_limits<int>::min() && *integer <= std::numeric_limits<int>::max())
            return QVariant(int(*integer));
        return QVariant(qlonglong(*integer));
    }
    if (const auto* real = std::get_if<double>(&cell.value))
        return QVariant(*real);
    if (const auto* text = std::get_if<QString>(&cell.value))
        return QVariant(*text);
    if (const auto* bytes = std::get_if<QByteArray>(&cell.value))
        return QVariant(*bytes);
    return QVariant();
}

void Recordset::readRows(Statement& stmt, bool withRowIds)
{
    // With row ids, column 0 holds the id and is kept out of the field names and cells.
    const int first = withRowIds ? 1 : 0;
    const int columns = stmt.columnCount();
    for (int i = first; i < columns; ++i)
        m_fields << stmt.columnName(i);
    while (stmt.step()) {
        if (withRowIds)
            m_rowIds.append(stmt.columnInt64(0));
        for (int i = first; i < columns; ++i)
            m_cells.append(cellOf(stmt, i));
        ++m_rowCount;
    }
}

void Recordset::update()
{
    requireUpdatable();
    if (m_editMode == EditMode::None)
        throw VbError(EngineError::NoEditInProgress, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (!m_connection)
        throw VbError(EngineError::Closed, QStringLiteral("Object invalid or no longer set."));
    sqlite3* db = m_connection->db();

    // Only fields given a value through setValue are written: setting 2 of 5 fields gives two
    // columns and two bound values.
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_changed[i]) {
            columns << quoteIdentifier(m_fields[i]);
            values << m_buffer[i];
        }
    }

    if (m_editMode == EditMode::Add) {
        // Fields left alone take the table's defaults.
        QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(m_table);
        if (columns.isEmpty()) {
            // With no field set, DEFAULT VALUES still adds a row made only of the table's
            // defaults.
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            sql += QStringLiteral(" (%1) VALUES (%2)").arg(columns.join(u", "), marks.join(u", "));
        }
        Statement stmt(db, sql);
        stmt.bind(values);
        stmt.step();
        // The new row id is read from the connection right after the step.
        const qint64 rowId = sqlite3_last_insert_rowid(db);
        // Judged before the count grows, since the new row is appended after every existing one.
        const bool wasEOF = m_pos >= m_rowCount;
        m_cells.append(readRow(rowId));
        m_rowIds.append(rowId);
        ++m_rowCount;
        // A cursor at EOF stays past the end; otherwise m_pos keeps its row. After remove() of the
        // last row, m_pos already equals the old count, which is now the new row's index, so
        // moveNext lands on it.
        if (wasEOF && !m_currentDeleted)
            m_pos = m_rowCount; // stays past the end
    } else {
        if (m_pos < 0 || m_pos >= m_rowCount)
            throwNoCurrentRecord();
        if (!columns.isEmpty()) {
            QStringList assignments;
            for (const QString& column : columns)
                assignments << column + QStringLiteral(" = ?");
            Statement stmt(db, QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?")
                                   .arg(quoteIdentifier(m_table), assignments.join(u", ")));
            // The row id goes last, to fill the WHERE mark after the assignments.
            values << m_rowIds[m_pos];
            stmt.bind(values);
            stmt.step();
            // Zero changes means no row has that id any more.
            if (sqlite3_changes(db) == 0)
                throwRowGone();
            const QVector<Cell> row = readRow(m_rowIds[m_pos]); // as stored: defaults, conversions
            // Overwrites this row's cells in place; other rows and the position are unchanged.
            std::copy(row.cbegin(), row.cend(), m_cells.begin() + firstCellOf(m_pos));
        }
    }
    // Reached only after success: a throw above leaves the buffer pending, to be corrected or
    // cancelled.
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_changed.clear();
}

void Recordset::cancelUpdate()
{
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_changed.clear();
}

void Recordset::remove()
{
    requireUpdatable();
    // Cancelled before requireCurrent, so a pending edit is dropped even when the delete then
    // throws.
    cancelUpdate();
    requireCurrent();
    if (!m_connection)
        throw VbError(EngineError::Closed, QStringLiteral("Object invalid or no longer set."));
    Statement stmt(m_connection->db(), QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoteIdentifier(m_table)));
    stmt.bind({m_rowIds[m_pos]});
    stmt.step();
    // Memory is updated even when nothing was deleted, and 3167 is thrown only afterwards, so the
    // row leaves the set either way.
    const bool wasThere = sqlite3_changes(m_connection->rawHandle()) > 0;
    // Removing the row's cells shifts the following row onto m_pos, which is what moveNext relies
    // on.
    m_cells.remove(firstCellOf(m_pos), m_fields.size());
    m_rowIds.removeAt(m_pos);
    --m_rowCount;
    m_currentDeleted = true;
    if (!wasThere)
        throwRowGone();
}

void Recordset::close()
{
    m_closed = true;
    m_cells.clear();
    m_rowCount = 0;
    m_rowIds.clear();
    m_buffer.clear();
    m_changed.clear();
    // The set stops holding its share of the connection; with m_closed set, every later checked
    // call throws 3420.
    m_connection.reset();
}

} // namespace vy

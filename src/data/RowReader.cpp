/*
 * Walks one prepared statement forward while holding a shared reference to its connection, and
 * checks on each call that the connection is still open. m_onRow and m_done record whether a row
 * is current and whether the statement has finished. The read helpers first take text straight
 * from the statement and fall back to QVariant conversion for other values.
 */
#include "data/RowReader.h"

#include "data/Connection.h"
#include "data/Database.h"
#include "document/VbError.h"

namespace vy {

RowReader::RowReader(std::shared_ptr<Connection> connection, std::unique_ptr<Statement> statement)
    : m_connection(std::move(connection)), m_statement(std::move(statement)),
      m_fieldCount(m_statement->columnCount())
{
}

RowReader::RowReader(RowReader&& other) noexcept = default;
RowReader& RowReader::operator=(RowReader&& other) noexcept = default;
RowReader::~RowReader() = default;

bool RowReader::next()
{
    if (!m_connection || !m_connection->isOpen())
        throw VbError(EngineError::Closed, QStringLiteral("Object invalid or no longer set."));
    if (m_done) // stepping a finished statement again would run it anew
        return false;
    m_onRow = m_statement->step();
    // Once stepping fails, m_onRow stays false, so reads throw 3021 and next() keeps returning
    // false.
    m_done = !m_onRow;
    return m_onRow;
}

int RowReader::fieldCount() const
{
    return m_fieldCount;
}

void RowReader::requireCurrent(int index) const
{
    if (!m_connection || !m_connection->isOpen())
        throw VbError(EngineError::Closed, QStringLiteral("Object invalid or no longer set."));
    // The index is checked before the row, so a bad index reports 3265 even before the first
    // next().
    if (index < 0 || index >= fieldCount())
        throw VbError(EngineError::ItemNotFound,
                      QStringLiteral("Item not found in this collection (%1).").arg(index));
    if (!m_onRow)
        throw VbError(EngineError::NoCurrentRecord, QStringLiteral("No current record."));
}

QVariant RowReader::value(int index) const
{
    requireCurrent(index);
    return m_statement->column(index);
}

QString RowReader::text(int index) const
{
    requireCurrent(index);
    QString text;
    if (m_statement->readText(index, text)) // no QVariant for the usual case
        return text;
    // Non-text values, Null included, convert through QVariant, and a Null becomes "".
    return m_statement->column(index).toString();
}

QByteArrayView RowReader::utf8(int index, QByteArray& scratch) const
{
    requireCurrent(index);
    QByteArrayView bytes;
    if (m_statement->readUtf8(index, bytes))
        return bytes;
    // Only this path copies, into the caller's scratch, which must live as long as the returned
    // view.
    scratch = m_statement->column(index).toString().toUtf8();
    return scratch;
}

} // namespace vy

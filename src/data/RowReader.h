// The rows of a query read one at a time, in order, straight from the file: for code that walks the rows
// once from first to last (filling a list or a combo box), at no more cost than the statement itself.
//
// Unlike a Recordset nothing is kept: there is no count, no moving back and no search, and the rows are
// read while the reader lives, so read them through (or drop the reader) before changing the file.
// Values read as a Recordset's do: a field holding nothing is a null QVariant and text() gives "" for it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

namespace vy {

class Connection;
class Statement;

class RowReader {
public:
    RowReader(RowReader&& other) noexcept;
    RowReader& operator=(RowReader&& other) noexcept;
    ~RowReader();

    // Moves to the next row, the first one on the first call: false when there is none (and from then on).
    // Throws VbError 3420 once the file is closed.
    bool next();

    int fieldCount() const;
    // Value of the current row. Throws VbError 3021 with no current row, 3265 for an unknown index.
    QVariant value(int index) const;
    // Text of a value with Null read as "".
    QString text(int index) const;
    // The same as UTF-8 bytes, valid until the next row: a text value is handed over as SQLite holds it,
    // without a copy; any other value is written into scratch first.
    QByteArrayView utf8(int index, QByteArray& scratch) const;

private:
    friend class Database;
    RowReader(std::shared_ptr<Connection> connection, std::unique_ptr<Statement> statement);
    void requireCurrent(int index) const;

    std::shared_ptr<Connection> m_connection; // declared first: the statement goes before the connection
    std::unique_ptr<Statement> m_statement;
    int m_fieldCount = 0;
    bool m_onRow = false;
    bool m_done = false;
};

} // namespace vy

/*
 * Wraps a shared SQLite Connection as a Database handle with a read-only flag, and runs queries,
 * statements and schema calls through it. Row queries go through prepareRowQuery, which turns a
 * bare or bracketed table name into SELECT *, rejects trailing statements and anything that
 * writes, and binds the parameters. openSnapshot reads all rows into a Recordset, while openReader
 * hands back a reader that keeps the statement and the connection. Each handle registers with its
 * Connection on construction and releases it on close. Most calls go through connection(), which
 * throws once the connection is closed.
 */
#include "data/Database.h"

#include "data/Connection.h"
#include "document/VbError.h"

#include <sqlite3.h>

namespace vy {
namespace {

// A record-set source is SQL when it starts with a query keyword; anything else names a table or a
// saved query, bracketed or not ("Courses With Expectations", "[tblCourses]").
bool isQueryText(const QString& source)
{
    // A hand-made test rather than a pattern: compiling a pattern costs more than the first query it
    // guards, and the first query runs while the program starts.
    qsizetype at = 0;
    // Leading blanks are skipped so " SELECT ..." still counts as a query.
    while (at < source.size() && source.at(at).isSpace())
        ++at;
    for (const QLatin1StringView keyword : {QLatin1StringView("SELECT"), QLatin1StringView("WITH"),
                                            QLatin1StringView("VALUES"), QLatin1StringView("PRAGMA")}) {
        // At the end of the text sliced(at) gives an empty view, so an all-blank source matches no
        // keyword and is treated as a name.
        if (!QStringView(source).sliced(at).startsWith(keyword, Qt::CaseInsensitive))
            continue;
        const qsizetype after = at + keyword.size();
        if (after == source.size())
            return true;
        const QChar next = source.at(after);
        // The keyword must end at a non-word character: "SELECTED" or "WITH_X" is taken as a name,
        // while "SELECT*" counts as a query.
        return !(next.isLetterOrNumber() || next == u'_');
    }
    return false;
}

QString tableNameOf(const QString& source)
{
    QString name = source.trimmed();
    // Only one pair of outer brackets is removed: "[a]" gives "a", and a lone "[" stays as it is.
    if (name.size() >= 2 && name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return name;
}

// The kind of a schema object ("table", "view") or empty when there is none of that name.
QString objectType(sqlite3* db, const QString& name)
{
    // The name match ignores letter case, so "TBLCOURSES" finds tblCourses; only tables and views
    // count.
    Statement stmt(db, QStringLiteral("SELECT type FROM sqlite_master WHERE type IN ('table', 'view') "
                                      "AND name = ? COLLATE NOCASE"));
    stmt.bind({name});
    return stmt.step() ? stmt.column(0).toString() : QString();
}

[[noreturn]] void throwTableNotFound(const QString& name)
{
    throw VbError(EngineError::TableNotFound,
                  QStringLiteral("Cannot find the input table or query '%1'. Make sure it exists and that its "
                                 "name is spelled correctly.")
                      .arg(name));
}

QString columnDefinition(const FieldDef& field)
{
    const QString name = quoteIdentifier(field.name);
    QString def = name;
    switch (field.type) {
    case FieldType::Long:
        // An auto-increment Long becomes the table's rowid alias.
        def += field.autoIncrement ? QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" INTEGER");
        break;
    case FieldType::Text:
    case FieldType::Memo:
        def += QStringLiteral(" TEXT COLLATE NOCASE");
        // The CHECK rejects '' but lets NULL through unless the field is also required.
        if (!field.allowZeroLength)
            def += QStringLiteral(" CHECK (%1 <> '')").arg(name);
        break;
    case FieldType::YesNo: def += QStringLiteral(" INTEGER NOT NULL DEFAULT 0"); break;
    case FieldType::Double: def += QStringLiteral(" REAL"); break;
    }
    // An auto-increment key and a YesNo column already carry their own constraints, so neither
    // gets a second NOT NULL.
    if (field.required && !field.autoIncrement && field.type != FieldType::YesNo)
        def += QStringLiteral(" NOT NULL");
    return def;
}

} // namespace

Database::Database(std::shared_ptr<Connection> connection, bool readOnly)
    : m_connection(std::move(connection)), m_readOnly(readOnly)
{
    // Registers this handle with the shared connection; close() releases it again.
    m_connection->addHandle();
    m_path = m_connection->path();
}

Database::~Database()
{
    close();
}

std::shared_ptr<Database> Database::open(const QString& path, bool exclusive, bool readOnly,
                                         const QString& password)
{
    return std::shared_ptr<Database>(new Database(Connection::acquire(path, exclusive, password), readOnly));
}

std::shared_ptr<Database> Database::create(const QString& path, const QString& password)
{
    return std::shared_ptr<Database>(new Database(Connection::createFile(path, password), false));
}

std::shared_ptr<Database> Database::createInMemory(const QString& password)
{
    return std::shared_ptr<Database>(new Database(Connection::createInMemory(password), false));
}

QByteArray Database::fileImage() const
{
    return connection().image();
}

Connection& Database::connection() const
{
    // Both a missing and a closed connection raise EngineError::Closed here.
    if (!m_connection || !m_connection->isOpen())
        throw VbError(EngineError::Closed, QStringLiteral("Object invalid or no longer set."));
    return *m_connection;
}

void Database::requireWritable() const
{
    if (m_readOnly)
        throw VbError(EngineError::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
}

std::unique_ptr<Statement> Database::prepareRowQuery(const QString& sqlOrTable, const QVariantList& params)
{
    sqlite3* db = connection().db();
    QString sql = sqlOrTable;
    // A name is checked against the schema first, so a missing table gives TableNotFound rather
    // than a SQL error; the name is quoted into the SELECT.
    if (!isQueryText(sqlOrTable)) {
        const QString name = tableNameOf(sqlOrTable);
        if (objectType(db, name).isEmpty())
            throwTableNotFound(name);
        sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(name);
    }
    auto stmt = std::make_unique<Statement>(db, sql);
    // Only one statement is accepted; text after it is an error rather than being ignored.
    if (stmt->hasTrailingStatement())
        throw VbError(EngineError::TrailingStatement, QStringLiteral("Characters found after end of SQL statement."));
    // A statement that writes, such as an UPDATE, is refused here even on a writable handle.
    if (!stmt->isReadOnly())
        throw VbError(EngineError::SqlFailure,
                      QStringLiteral("A record set can only be opened on a query that reads rows."));
    stmt->bind(params);
    return stmt;
}

Recordset Database::openSnapshot(const QString& sqlOrTable, const QVariantList& params)
{
    const std::unique_ptr<Statement> stmt = prepareRowQuery(sqlOrTable, params);
    Recordset rs;
    // false: a snapshot has no rowid column and no table to write back to.
    rs.readRows(*stmt, false);
    return rs;
}

RowReader Database::openReader(const QString& sqlOrTable, const QVariantList& params)
{
    std::unique_ptr<Statement> stmt = prepareRowQuery(sqlOrTable, params);
    // The reader shares the connection and owns the statement, so rows are read as the caller asks
    // for them.
    return RowReader(m_connection, std::move(stmt));
}

Recordset Database::openTable(const QString& table, const QString& where, const QVariantList& params,
                              const QString& orderBy)
{
    sqlite3* db = connection().db();
    const QString name = tableNameOf(table);
    const QString type = objectType(db, name);
    if (type.isEmpty())
        throwTableNotFound(name);
    // Only a real table on a writable handle gives an updatable set; a view or a read-only handle
    // yields plain rows.
    const bool updatable = type == u"table" && !m_readOnly;

    // An updatable set reads _rowid_ as its first column, ahead of the table's own fields.
    QString sql = QStringLiteral("SELECT ") + (updatable ? QStringLiteral("_rowid_, *") : QStringLiteral("*")) +
                  QStringLiteral(" FROM ") + quoteIdentifier(name);
    // where and orderBy are pasted into the SQL as given; values belong in params.
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // With no order given, an updatable set comes in rowid order.
    if (!orderBy.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    else if (updatable)
        sql += QStringLiteral(" ORDER BY _rowid_");

    Statement stmt(db, sql);
    if (stmt.hasTrailingStatement())
        throw VbError(EngineError::TrailingStatement, QStringLiteral("Characters found after end of SQL statement."));
    stmt.bind(params);

    Recordset rs;
    rs.readRows(stmt, updatable);
    // The table name and connection are recorded only for an updatable set.
    if (updatable) {
        rs.m_table = name;
        rs.m_connection = m_connection;
    }
    return rs;
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    sqlite3* db = connection().db();
    Statement stmt(db, sql);
    if (stmt.hasTrailingStatement())
        throw VbError(EngineError::TrailingStatement, QStringLiteral("Characters found after end of SQL statement."));
    // A read-only statement runs even on a read-only handle; only statements that write need
    // requireWritable.
    if (!stmt.isReadOnly())
        requireWritable();
    stmt.bind(params);
    // The result is the growth of sqlite3_total_changes64 across the run, so a SELECT returns 0
    // and an UPDATE touching 3 rows returns 3.
    const qint64 before = sqlite3_total_changes64(db);
    // Steps through every result row, discarding each, until the statement finishes.
    while (stmt.step()) {
    }
    return int(sqlite3_total_changes64(db) - before);
}

void Database::executeScript(const QString& sql)
{
    requireWritable();
    // Unlike execute, a script may hold several statements, and it is refused on a read-only
    // handle even if it only reads.
    connection().exec(sql.toUtf8().constData());
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement stmt(connection().db(), sql);
    if (stmt.hasTrailingStatement())
        throw VbError(EngineError::TrailingStatement, QStringLiteral("Characters found after end of SQL statement."));
    if (!stmt.isReadOnly())
        requireWritable();
    stmt.bind(params);
    // Gives only the first column of the first row; no row gives a null QVariant.
    return stmt.step() ? stmt.column(0) : QVariant();
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(connection().db());
}

QStringList Database::tableNames() const
{
    Statement stmt(connection().db(),
                   QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> 'vy_access' "
                                  "ORDER BY name COLLATE NOCASE"));
    QStringList names;
    while (stmt.step())
        names << stmt.column(0).toString();
    return names;
}

QStringList Database::fieldNames(const QString& table) const
{
    sqlite3* db = connection().db();
    const QString name = tableNameOf(table);
    if (objectType(db, name).isEmpty())
        throwTableNotFound(name);
    // LIMIT 0 yields the column names without reading any row.
    Statement stmt(db, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteIdentifier(name)));
    QStringList names;
    for (int i = 0; i < stmt.columnCount(); ++i)
        names << stmt.columnName(i);
    return names;
}

bool Database::hasTable(const QString& name) const
{
    const QString bare = tableNameOf(name);
    // vy_access is hidden here just as in tableNames.
    if (bare.compare(u"vy_access", Qt::CaseInsensitive) == 0)
        return false;
    return !objectType(connection().db(), bare).isEmpty();
}

void Database::createTable(const TableDef& def)
{
    requireWritable();
    if (def.fields.isEmpty())
        throw VbError(EngineError::SqlFailure, QStringLiteral("Table '%1' has no fields.").arg(def.name));
    QStringList columns;
    for (const FieldDef& field : def.fields)
        columns << columnDefinition(field);
    // The CREATE goes through execute, which checks writability again because the statement
    // writes.
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(def.name), columns.join(QStringLiteral(", "))));
}

void Database::beginTrans()
{
    requireWritable();
    connection().exec("BEGIN");
}

void Database::commitTrans()
{
    // Commit and rollback do not check the read-only flag; beginTrans already did.
    connection().exec("COMMIT");
}

void Database::rollback()
{
    connection().exec("ROLLBACK");
}

QString Database::path() const
{
    return m_path;
}

bool Database::isOpen() const
{
    return m_connection && m_connection->isOpen();
}

void Database::close()
{
    if (!m_connection)
        return;
    // m_connection is moved out before the release, so a second close() or the destructor finds it
    // null and returns.
    auto connection = std::move(m_connection);
    m_connection.reset();
    connection->releaseHandle();
}

sqlite3* Database::handle() const
{
    // Returns null once closed and never throws, unlike connection().
    return m_connection ? m_connection->rawHandle() : nullptr;
}

void Database::closeAll()
{
    Connection::closeAll();
}

} // namespace vy

#include "data/Connection.h"

#include "data/Database.h"
#include "data/TextMatching.h"
#include "data/ValueKinds.h"
#include "document/VbError.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <sys/stat.h>
#include <sqlite3.h>
#include <limits>
#include <memory>

namespace vy {
namespace {

using Registry = QHash<QString, std::weak_ptr<Connection>>;

// Open connections of this process by file identity (device and inode), so a second open of a file gets
// the same one. Handles held by static objects may close after the registry has gone at exit: the plain
// pointer (constant-initialised, never destroyed) tells them so, whatever order static objects die in.
constinit Registry* g_registry = nullptr;

struct RegistryOwner {
    Registry connections;
    RegistryOwner() { g_registry = &connections; }
    ~RegistryOwner() { g_registry = nullptr; }
};

// The registry, made on first use; nullptr once static destruction has removed it.
Registry* registry()
{
    static RegistryOwner owner;
    return g_registry;
}

QString fileKey(const struct stat& st)
{
    return QString::number(quint64(st.st_dev)) + u':' + QString::number(quint64(st.st_ino));
}

constexpr int kSaltBytes = 16;
// Marks files made by this engine (the header's application id): "VYLM".
constexpr int kApplicationId = 0x56594C4D;

QByteArray accessHash(const QByteArray& salt, const QString& password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password.toUtf8());
    return hash.result();
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0; // no early exit: the time taken says nothing about the stored hash
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The description of the failure with result code rc. SQLite's message belongs to the last call on the
// handle: when a clean-up call (finalize, rollback) ran since, or there is no handle, it would read "not an
// error", so the code's own description is given instead.
QString sqliteMessage(sqlite3* db, int rc)
{
    if (db && sqlite3_errcode(db) == (rc & 0xff))
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// The text after "<prefix>: " in an SQLite message, e.g. the table of "no such table: tblX".
QString messageSubject(const QString& message, const QString& prefix)
{
    return message.startsWith(prefix) ? message.mid(prefix.size()).trimmed() : QString();
}

// message: SQLite's description, taken right after the failing call; empty: taken now.
[[noreturn]] void throwOpenError(sqlite3* db, int rc, const QString& path, QString message = {})
{
    if (message.isEmpty())
        message = sqliteMessage(db, rc);
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw VbError(EngineError::Locked,
                      QStringLiteral("The database '%1' is already opened exclusively by another program. "
                                     "Try again when it is available.")
                          .arg(path));
    case SQLITE_CANTOPEN:
        throw VbError(EngineError::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    default:
        throw VbError(EngineError::NotADatabase,
                      QStringLiteral("Unrecognized database format '%1' (%2).").arg(path, message));
    }
}

void closeQuietly(sqlite3* db)
{
    if (db)
        sqlite3_close_v2(db);
}

// The program reaches each connection from one thread only, so SQLite's own lock around every call on
// it (taken for each column of each row read) is left out.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

// What every new connection gets before its first statement.
void configure(sqlite3* db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 0); // never wait for another program: fail at once
    registerTextFunctions(db);
}

// Up to 64 MiB of a file stays in memory between statements (SQLite's default is 2 MiB). The shipped files
// are far smaller; a large criteria database then serves repeated pool queries from memory instead of
// reading its pages again for each one, and sorts of many rows stay in memory too. Set once the file is
// known to be a sound database, as the pragma reads its schema.
void enlargePageCache(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr); // the default is no failure
}

} // namespace

Connection::Connection(sqlite3* db, QString path, QString key, bool exclusive)
    : m_db(db), m_path(std::move(path)), m_key(std::move(key)), m_exclusive(exclusive)
{
}

Connection::~Connection()
{
    close();
}

std::shared_ptr<Connection> Connection::acquire(const QString& path, bool exclusive, const QString& password)
{
    // One stat() tells whether the file is there and which file it is: the device and inode name it
    // whatever way the path was written (links, "..", a second folder name), at less cost than
    // resolving the canonical path.
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        throw VbError(EngineError::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    // SQLite takes an empty file for an empty database; none of ours is ever empty.
    if (st.st_size == 0)
        throw VbError(EngineError::NotADatabase,
                      QStringLiteral("Unrecognized database format '%1' (the file is empty).").arg(path));

    const QString key = fileKey(st);
    Registry* connections = registry();
    if (auto existing = connections ? connections->value(key).lock() : nullptr; existing && existing->isOpen()) {
        existing->checkPassword(password);
        if (exclusive && !existing->m_exclusive)
            existing->takeExclusiveLock();
        return existing;
    }

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, kOpenFlags, nullptr);
    if (rc != SQLITE_OK) {
        try {
            throwOpenError(db, rc, path);
        } catch (...) {
            closeQuietly(db);
            throw;
        }
    }
    std::shared_ptr<Connection> connection(new Connection(db, path, key, false));
    configure(db);
    if (exclusive)
        connection->takeExclusiveLock();
    connection->readAccessCheck();
    connection->checkPassword(password);
    enlargePageCache(db);
    if (connections)
        connections->insert(key, connection);
    return connection;
}

std::shared_ptr<Connection> Connection::createFile(const QString& path, const QString& password)
{
    const QFileInfo info(path);
    if (info.exists())
        throw VbError(EngineError::AlreadyExists, QStringLiteral("Database '%1' already exists.").arg(path));

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, kOpenFlags | SQLITE_OPEN_CREATE,
                                   nullptr);
    if (rc != SQLITE_OK) {
        closeQuietly(db);
        throw VbError(EngineError::InvalidPath, QStringLiteral("'%1' isn't a valid path.").arg(path));
    }
    std::shared_ptr<Connection> connection(new Connection(db, path, QString(), false));
    configure(db);
    connection->takeExclusiveLock();
    connection->writeAccessCheck(password);
    enlargePageCache(db);
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) // the file surely exists now
        connection->m_key = fileKey(st);
    if (Registry* connections = registry())
        connections->insert(connection->m_key, connection);
    return connection;
}

std::shared_ptr<Connection> Connection::createInMemory(const QString& password)
{
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &db, kOpenFlags | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = sqliteMessage(db, rc);
        closeQuietly(db);
        throw VbError(
            EngineError::SqlFailure,
            QStringLiteral("The database engine could not make a database in memory: %1.").arg(message));
    }
    // Not in the registry: no file names it, and no other open may reach it.
    std::shared_ptr<Connection> connection(new Connection(db, QStringLiteral(":memory:"), QString(), false));
    configure(db);
    connection->writeAccessCheck(password);
    return connection;
}

void Connection::closeAll()
{
    Registry* connections = registry();
    if (!connections)
        return;
    const auto open = connections->values();
    for (const auto& weak : open)
        if (auto connection = weak.lock())
            connection->close();
    connections->clear();
}

sqlite3* Connection::db() const
{
    if (!m_db)
        throw VbError(EngineError::Closed, QStringLiteral("Object invalid or no longer set."));
    return m_db;
}

void Connection::releaseHandle()
{
    if (--m_handles <= 0)
        close();
}

void Connection::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    Registry* connections = g_registry; // not registry(): at exit it must not be made again
    if (!connections)
        return;
    if (auto it = connections->find(m_key); it != connections->end()) {
        auto current = it->lock();
        if (!current || current.get() == this)
            connections->erase(it);
    }
}

void Connection::exec(const char* sql)
{
    const int rc = sqlite3_exec(db(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwEngineError(m_db, rc);
}

QByteArray Connection::image() const
{
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db(), "main", &size, 0);
    if (!bytes)
        throw VbError(EngineError::SqlFailure,
                      QStringLiteral("The database engine could not copy the database: out of memory."));
    QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return image;
}

void Connection::takeExclusiveLock()
{
    // In exclusive locking mode SQLite keeps every lock it takes; taking the write lock once, now, keeps
    // every other program out from the start instead of from the first write.
    const int rc = sqlite3_exec(m_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr,
                                nullptr, nullptr);
    if (rc == SQLITE_OK) {
        m_exclusive = true;
        return;
    }
    const QString message = sqliteMessage(m_db, rc); // before the clean-up below replaces it
    if (sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_READONLY) {
        // A write-protected file cannot take the write lock. The first read takes the shared lock and
        // keeps it, which still keeps every other program from changing the file.
        m_exclusive = true;
        return;
    }
    if (!m_exclusive)
        sqlite3_exec(m_db, "PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
    throwOpenError(m_db, rc, m_path, message);
}

void Connection::readAccessCheck()
{
    // Reading the schema here also proves that the file is a sound database.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT salt, hash FROM vy_access", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = sqliteMessage(m_db, rc);
        sqlite3_finalize(stmt);
        if ((rc & 0xff) == SQLITE_ERROR && message.startsWith(u"no such table"))
            return; // the file stores no password
        throwOpenError(m_db, rc, m_path, message);
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        m_salt = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        m_hash = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 1)), sqlite3_column_bytes(stmt, 1));
        if (m_hash.isEmpty()) // a check that cannot be met: treat the file as damaged, not as open to all
            m_hash = QByteArray(1, '\0');
    }
    const QString message = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : sqliteMessage(m_db, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throwOpenError(m_db, rc, m_path, message);
}

void Connection::checkPassword(const QString& password) const
{
    if (m_hash.isEmpty())
        return;
    if (!sameBytes(accessHash(m_salt, password), m_hash))
        throw VbError(EngineError::WrongPassword, QStringLiteral("Not a valid password."));
}

void Connection::writeAccessCheck(const QString& password)
{
    exec("BEGIN");
    try {
        exec(QByteArray("PRAGMA application_id=" + QByteArray::number(kApplicationId)).constData());
        if (!password.isEmpty()) {
            QByteArray salt(kSaltBytes, '\0');
            QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
            exec("CREATE TABLE vy_access (salt BLOB NOT NULL, hash BLOB NOT NULL)");
            Statement insert(m_db, QStringLiteral("INSERT INTO vy_access (salt, hash) VALUES (?, ?)"));
            insert.bind({salt, accessHash(salt, password)});
            insert.step();
            m_salt = salt;
            m_hash = accessHash(salt, password);
        }
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// --- Statement ---------------------------------------------------------------------------------------

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db), m_sql(sql.toUtf8())
{
    const int rc = sqlite3_prepare_v2(m_db, m_sql.constData(), int(m_sql.size()), &m_stmt, &m_tail);
    if (rc != SQLITE_OK)
        throwEngineError(m_db, rc);
    if (!m_stmt)
        throw VbError(EngineError::SqlFailure, QStringLiteral("The statement is empty."));
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

bool Statement::hasTrailingStatement() const
{
    if (!m_tail)
        return false;
    sqlite3_stmt* next = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, m_tail, -1, &next, nullptr);
    const bool more = rc != SQLITE_OK || next != nullptr; // comments and blanks prepare to nothing
    sqlite3_finalize(next);
    return more;
}

bool Statement::isReadOnly() const
{
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

void Statement::bind(const QVariantList& values)
{
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (values.size() != expected)
        throw VbError(EngineError::ParameterCount,
                      QStringLiteral("Wrong number of parameters: the statement takes %1, %2 given.")
                          .arg(expected)
                          .arg(values.size()));
    for (int i = 0; i < expected; ++i) {
        const QVariant& v = values[i];
        const int at = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, at);
        } else if (v.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int(m_stmt, at, v.toBool() ? 1 : 0);
        } else if (holdsWholeNumber(v)) {
            rc = sqlite3_bind_int64(m_stmt, at, v.toLongLong());
        } else if (holdsRealNumber(v)) {
            rc = sqlite3_bind_double(m_stmt, at, v.toDouble());
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, at, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate: {
                const QByteArray text = v.toDate().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text64(m_stmt, at, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray text = v.toDateTime().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text64(m_stmt, at, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            default: {
                // A null QString is still text, "": only an invalid QVariant is Null.
                const QString text = v.toString();
                static const char16_t empty[] = u"";
                rc = sqlite3_bind_text16(m_stmt, at, text.isNull() ? static_cast<const void*>(empty) : text.utf16(),
                                         int(text.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throwEngineError(m_db, rc);
    }
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwEngineError(m_db, rc);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

QVariant Statement::column(int index) const
{
    switch (columnType(index)) {
    case SQLITE_INTEGER: {
        const qint64 n = columnInt64(index);
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return QVariant(int(n));
        return QVariant(qlonglong(n));
    }
    case SQLITE_FLOAT: return QVariant(columnDouble(index));
    case SQLITE_TEXT: return QVariant(columnText(index));
    case SQLITE_BLOB: return QVariant(columnBlob(index));
    default: return QVariant();
    }
}

int Statement::columnType(int index) const
{
    return sqlite3_column_type(m_stmt, index);
}

qint64 Statement::columnInt64(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

double Statement::columnDouble(int index) const
{
    return sqlite3_column_double(m_stmt, index);
}

QString Statement::columnText(int index) const
{
    // The file stores UTF-8: converting here once is cheaper than asking SQLite for UTF-16.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    return data ? QString::fromUtf8(data, bytes) : QStringLiteral("");
}

bool Statement::readText(int index, QString& text) const
{
    // One look-up of the value for its kind and its text: the usual case of a list of texts.
    sqlite3_value* value = sqlite3_column_value(m_stmt, index);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int bytes = sqlite3_value_bytes(value);
    text = data ? QString::fromUtf8(data, bytes) : QStringLiteral("");
    return true;
}

bool Statement::readUtf8(int index, QByteArrayView& bytes) const
{
    sqlite3_value* value = sqlite3_column_value(m_stmt, index);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    bytes = data ? QByteArrayView(data, sqlite3_value_bytes(value)) : QByteArrayView();
    return true;
}

QByteArray Statement::columnBlob(int index) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, index));
}

// --- errors ------------------------------------------------------------------------------------------

void throwEngineError(sqlite3* db, int resultCode)
{
    const QString message = sqliteMessage(db, resultCode);
    switch (resultCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        throw VbError(EngineError::DuplicateKey,
                      QStringLiteral("The changes you requested to the table were not successful because they "
                                     "would create duplicate values in the index or primary key (%1).")
                          .arg(message));
    case SQLITE_CONSTRAINT_NOTNULL:
        throw VbError(EngineError::NullNotAllowed,
                      QStringLiteral("The field '%1' cannot contain a Null value.")
                          .arg(messageSubject(message, QStringLiteral("NOT NULL constraint failed:"))));
    default: break;
    }
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw VbError(EngineError::RecordLocked,
                      QStringLiteral("Couldn't update; currently locked by another program (%1).").arg(message));
    case SQLITE_READONLY:
        throw VbError(EngineError::ReadOnly,
                      QStringLiteral("Cannot update. Database or object is read-only (%1).").arg(message));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw VbError(EngineError::NotADatabase, QStringLiteral("Unrecognized database format (%1).").arg(message));
    case SQLITE_MISUSE:
        throw VbError(EngineError::Closed, QStringLiteral("Object invalid or no longer set."));
    default: break;
    }
    if (const QString table = messageSubject(message, QStringLiteral("no such table:")); !table.isEmpty())
        throw VbError(EngineError::TableNotFound,
                      QStringLiteral("Cannot find the input table or query '%1'. Make sure it exists and that "
                                     "its name is spelled correctly.")
                          .arg(table));
    if (message.startsWith(u"table ") && message.endsWith(u" already exists"))
        throw VbError(EngineError::TableExists,
                      QStringLiteral("Table '%1' already exists.").arg(message.mid(6, message.size() - 6 - 15)));
    throw VbError(EngineError::SqlFailure, QStringLiteral("The database engine could not run the statement: %1.")
                                               .arg(message));
}

QString quoteIdentifier(const QString& name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

} // namespace vy

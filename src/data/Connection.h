// The engine's private side: one SQLite connection per open file, shared by every Database handle of
// that file in this process, and a small statement wrapper. Nothing outside src/data includes this.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace vy {

class Connection {
public:
    // The connection of an existing file: the one this process already holds, or a new one.
    // Throws VbError 3024, 3343, 3031 or 3356 (see EngineError).
    static std::shared_ptr<Connection> acquire(const QString& path, bool exclusive, const QString& password);
    // A new file, held exclusively. Throws VbError 3204 when it exists, 3044 when it cannot be made.
    static std::shared_ptr<Connection> createFile(const QString& path, const QString& password);
    // A new database in memory, made as createFile() makes a file, for a caller that writes its image.
    static std::shared_ptr<Connection> createInMemory(const QString& password);
    // Closes every connection still open; handles left over report 3420 from then on.
    static void closeAll();

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // The open SQLite handle; throws VbError 3420 once closed.
    sqlite3* db() const;
    sqlite3* rawHandle() const { return m_db; }
    const QString& path() const { return m_path; }

    // Database handles count themselves in and out; the last one out closes the file (and its lock),
    // even while record sets still keep this object alive.
    void addHandle() { ++m_handles; }
    void releaseHandle();

    void close();

    // Runs statements of our own that take no parameters.
    void exec(const char* sql);
    // The bytes of a file holding the database as it is now. Throws VbError 3001 when memory runs out.
    QByteArray image() const;

private:
    Connection(sqlite3* db, QString path, QString key, bool exclusive);
    void takeExclusiveLock();
    void readAccessCheck();
    void checkPassword(const QString& password) const;
    void writeAccessCheck(const QString& password);

    sqlite3* m_db = nullptr;
    QString m_path; // as the caller gave it (used in messages)
    QString m_key;  // the file's device and inode: the registry key
    bool m_exclusive = false;
    int m_handles = 0;
    QByteArray m_salt; // stored access check (empty: the file has no password)
    QByteArray m_hash;
};

// One prepared statement with its bound values; finalized on destruction.
class Statement {
public:
    // Prepares the first statement of sql. Throws VbError for SQL the engine rejects.
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // What remains of the text after the first statement (blank when it held one statement).
    bool hasTrailingStatement() const;
    bool isReadOnly() const;
    void bind(const QVariantList& values);
    // Steps once: true while a row is ready. Throws VbError on failure.
    bool step();
    int columnCount() const;
    QString columnName(int index) const;
    // Null as an invalid QVariant; integers as int when they fit, otherwise qlonglong.
    QVariant column(int index) const;
    // The column's storage class (SQLITE_INTEGER, _FLOAT, _TEXT, _BLOB or _NULL) and its value as such.
    int columnType(int index) const;
    qint64 columnInt64(int index) const;
    double columnDouble(int index) const;
    QString columnText(int index) const; // "" for a Null
    // The column's text when it holds text (true); false, text untouched, for any other kind of value.
    bool readText(int index, QString& text) const;
    // The same without conversion: the UTF-8 bytes SQLite holds, valid until the next step.
    bool readUtf8(int index, QByteArrayView& bytes) const;
    QByteArray columnBlob(int index) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QByteArray m_sql;
    const char* m_tail = nullptr;
};

// Turns an SQLite failure into the engine's numbered error.
[[noreturn]] void throwEngineError(sqlite3* db, int resultCode);

QString quoteIdentifier(const QString& name);

} // namespace vy

// The engine layer: database handles over SQLite files.
//
// - Exclusive opening takes SQLite's exclusive lock at once (busy timeout 0), so another running program
//   fails straight away with error 3356. Within this program, opening a file again (exclusive or not)
//   gives a further handle on the same connection.
// - A password is an access check against what the file stores (a salted hash), not encryption.
//   A wrong password fails like a damaged file. Files that store none open with any password.
// - Every value goes in as a bound parameter; SQL text holds only the program's own constants.
// - Text compares and sorts without regard to letter case for every letter: each connection replaces
//   SQLite's NOCASE collation with a Unicode-aware one, and offers vy_like(pattern, text) for the
//   classic "*" / "?" wildcard match (case-insensitive, every other character literal).
// - Failures throw VbError with the engine's numbers (see EngineError).
#pragma once

#include "data/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;

namespace vy {

namespace EngineError {
inline constexpr int FileNotFound = 3024;    // "Could not find file '<path>'."
inline constexpr int NotADatabase = 3343;    // "Unrecognized database format '<path>'."
inline constexpr int WrongPassword = 3031;   // "Not a valid password."
inline constexpr int Locked = 3356;          // held by another running program
inline constexpr int TableNotFound = 3078;   // no such table or query
inline constexpr int SqlFailure = 3001;      // any other statement failure, with SQLite's message
inline constexpr int NoCurrentRecord = 3021; // "No current record."
inline constexpr int Closed = 3420;          // "Object invalid or no longer set."
} // namespace EngineError

class Connection; // shared per file, internal

enum class FieldType { Long, Text, Memo, YesNo, Double };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    bool autoIncrement = false;
    bool allowZeroLength = true;
    bool required = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
};

class Database {
public:
    // Opens an existing file. Throws VbError (3024 missing, 3343 damaged or not a database,
    // 3031 wrong password, 3356 held by another running program).
    static std::shared_ptr<Database> open(const QString& path, bool exclusive, bool readOnly = false,
                                          const QString& password = {});
    // Creates a new, empty file (replacing none: fails if it exists) protected by password (empty: none).
    static std::shared_ptr<Database> create(const QString& path, const QString& password = {});

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A read-only snapshot of the rows of a SELECT (or of a whole table when sql is a table name).
    Recordset openSnapshot(const QString& sqlOrTable, const QVariantList& params = {});
    // An updatable record set over one table, optionally filtered and ordered by our own SQL fragments
    // (e.g. where "Name = ?", orderBy "Seq"); supports addNew, edit, update, remove.
    Recordset openTable(const QString& table, const QString& where = {}, const QVariantList& params = {},
                        const QString& orderBy = {});

    // Runs an action or definition statement; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs several statements of our own (no parameters), e.g. a seed script.
    void executeScript(const QString& sql);
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    QStringList tableNames() const;               // tables and saved queries (views)
    QStringList fieldNames(const QString& table) const;
    bool hasTable(const QString& name) const;     // letter case ignored
    void createTable(const TableDef& def);

    void beginTrans();
    void commitTrans();
    void rollback();

    QString path() const;
    bool isOpen() const;
    void close(); // this handle only; the file stays open while other handles of it live

    sqlite3* handle() const; // for benchmarks and the seed tool

    // Closes every handle still open (the workspace's Close at the end of a run).
    static void closeAll();

private:
    explicit Database(std::shared_ptr<Connection> connection);
    std::shared_ptr<Connection> m_connection;
    friend class Recordset;
};

using DatabasePtr = std::shared_ptr<Database>;

// Scoped transaction: commits on commit(), rolls back if destroyed without.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.beginTrans(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_db.commitTrans();
        m_done = true;
    }

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace vy

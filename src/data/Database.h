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
//   "Like" match with the "*" / "?" wildcards (case-insensitive, every other character literal).
// - Each file's connection is used from one thread at a time: SQLite's own locking around every call is
//   left out for speed.
// - Failures throw VbError with the engine's numbers (see EngineError).
#pragma once

#include "data/Recordset.h"
#include "data/RowReader.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;

namespace vy {

namespace EngineError {
inline constexpr int SqlFailure = 3001;         // any other statement failure, with SQLite's message
inline constexpr int TableExists = 3010;        // "Table '<name>' already exists."
inline constexpr int NoEditInProgress = 3020;   // setValue or update without addNew or edit
inline constexpr int NoCurrentRecord = 3021;    // "No current record."
inline constexpr int DuplicateKey = 3022;       // a unique index or primary key refused the row
inline constexpr int FileNotFound = 3024;       // "Could not find file '<path>'."
inline constexpr int ReadOnly = 3027;           // read-only handle, file or record set
inline constexpr int WrongPassword = 3031;      // "Not a valid password."
inline constexpr int InvalidPath = 3044;        // a new file cannot be made there
inline constexpr int ParameterCount = 3061;     // values given do not match the statement's "?"s
inline constexpr int TableNotFound = 3078;      // no such table or query
inline constexpr int TrailingStatement = 3142;  // execute() takes one statement
inline constexpr int RecordDeleted = 3167;      // the current row was removed
inline constexpr int AlreadyExists = 3204;      // create() of a file that exists
inline constexpr int RecordLocked = 3260;       // another program holds the file during a statement
inline constexpr int ItemNotFound = 3265;       // unknown field name or index
inline constexpr int NullNotAllowed = 3314;     // a required field left Null
inline constexpr int NotADatabase = 3343;       // "Unrecognized database format '<path>'."
inline constexpr int Locked = 3356;             // held by another running program
inline constexpr int Closed = 3420;             // "Object invalid or no longer set."
} // namespace EngineError

class Connection; // shared per file, internal
class Statement;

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
    // 3031 wrong password, 3356 held by another running program). A file this process already holds
    // gives a further handle on the same connection (the password is checked again). readOnly makes
    // this handle refuse changes (3027).
    static std::shared_ptr<Database> open(const QString& path, bool exclusive, bool readOnly = false,
                                          const QString& password = {});
    // Creates a new, empty file (replacing none: 3204 if it exists) protected by password (empty: none),
    // and opens it exclusively.
    static std::shared_ptr<Database> create(const QString& path, const QString& password = {});
    // A new, empty database in memory, as create() would make the file; fileImage() gives that file's bytes,
    // for a caller that writes the file itself.
    static std::shared_ptr<Database> createInMemory(const QString& password = {});

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A read-only snapshot of the rows of a SELECT (or of a whole table or saved query when the text
    // does not start with SELECT, WITH, VALUES or PRAGMA; a name may stand in brackets).
    Recordset openSnapshot(const QString& sqlOrTable, const QVariantList& params = {});
    // The same rows read one at a time as they are walked (see RowReader), for a single pass in order.
    RowReader openReader(const QString& sqlOrTable, const QVariantList& params = {});
    // An updatable record set over one table, optionally filtered and ordered by our own SQL fragments
    // (e.g. where "Name = ?", orderBy "Seq"; without orderBy, table order); supports addNew, edit, update,
    // remove. A saved query, or any table on a read-only handle, opens as a set that cannot be updated.
    Recordset openTable(const QString& table, const QString& where = {}, const QVariantList& params = {},
                        const QString& orderBy = {});

    // Runs one action or definition statement; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs several statements of our own (no parameters), e.g. a seed script. Each statement outside a
    // BEGIN ... COMMIT of the script is a commit of its own.
    void executeScript(const QString& sql);
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // The row id given to the last row added through this file's connection.
    qint64 lastInsertRowId() const;

    QStringList tableNames() const;               // tables and saved queries (views)
    QStringList fieldNames(const QString& table) const;
    bool hasTable(const QString& name) const;     // letter case ignored
    // Text and memo fields compare without regard to case (COLLATE NOCASE); yes/no fields hold 0 or 1,
    // 0 by default. Throws 3010 when the table exists.
    void createTable(const TableDef& def);

    void beginTrans();
    void commitTrans();
    void rollback();

    // The bytes of a file holding this database as it is now, which open() opens as this database.
    QByteArray fileImage() const;

    QString path() const;
    bool isOpen() const;
    bool isReadOnly() const { return m_readOnly; }
    void close(); // this handle only; the file stays open while other handles of it live

    sqlite3* handle() const; // for benchmarks and the seed tool

    // Closes every handle still open (the workspace's Close at the end of a run).
    static void closeAll();

private:
    Database(std::shared_ptr<Connection> connection, bool readOnly);
    Connection& connection() const; // throws 3420 once this handle is closed
    // The statement of openSnapshot and openReader, its values bound.
    std::unique_ptr<Statement> prepareRowQuery(const QString& sqlOrTable, const QVariantList& params);
    void requireWritable() const;

    std::shared_ptr<Connection> m_connection;
    QString m_path;
    bool m_readOnly = false;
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

/*
 * Keeps registry keys and values in an SQLite file per root. RegKeys holds the tree through
 * ParentID, and RegValues holds each key's typed data. Handles exist only in the in-memory
 * m_handles map, which gives each number its root, key id and access, while root constants resolve
 * straight to key id 0. Every public call first runs resolve to check the handle, the access bits
 * and that the key still exists, then opens the root's file afresh for that call. Reads treat a
 * missing file as an empty registry, while changes create the file through makeStoreFile and run
 * inside changing, which turns write failures into registry result codes.
 */
#include "data/registry/RegistryStore.h"

#include "data/Database.h"
#include "data/ValueKinds.h"
#include "document/VbError.h"
#include "document/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <limits>
#include <optional>

namespace vy {

namespace {

// The store's file. KeyID 0 is the root key; AUTOINCREMENT keeps the id of a deleted key from coming
// back, so a handle left on it reports the deletion instead of reaching a newer key.
const char* const kSchema =
    "CREATE TABLE RegKeys ("
    "  KeyID INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  ParentID INTEGER NOT NULL,"
    "  Name TEXT NOT NULL COLLATE NOCASE,"
    "  UNIQUE (ParentID, Name));"
    "CREATE TABLE RegValues ("
    "  KeyID INTEGER NOT NULL,"
    "  Name TEXT NOT NULL COLLATE NOCASE,"
    "  Type INTEGER NOT NULL,"
    "  Data BLOB NOT NULL,"
    "  PRIMARY KEY (KeyID, Name));";

// A change that the root's file or folder does not take: AccessDenied when it may not be written,
// IoFailed when the disk did not take it.
struct WriteRefused {
    // A bare WriteRefused{}, as from a failed mkpath, means AccessDenied.
    qint32 result = RegResult::AccessDenied;
};

WriteRefused refusedFor(int error)
{
    // Only a full disk becomes IoFailed; every other error, permissions included, is AccessDenied.
    return WriteRefused{isNoSpaceError(error) ? RegResult::IoFailed : RegResult::AccessDenied};
}

bool isRoot(RegKey key)
{
    // Numbers in this range are roots: resolve serves them without m_handles, and newHandle never
    // hands them out.
    return key >= HKEY_CLASSES_ROOT && key <= 0x80000006u;
}

// The key names of a path; nullopt when one of them is empty ("a\\\\b", "\\a", "a\\").
std::optional<QStringList> pathNames(const QString& subKey)
{
    // An empty subKey means the given key itself, with no names to walk.
    if (subKey.isEmpty())
        return QStringList();
    // For example, "a\\b" gives [a, b], while a trailing separator leaves an empty last name and
    // so gives nullopt.
    QStringList names = subKey.split(u'\\');
    for (const QString& name : names) {
        if (name.isEmpty())
            return std::nullopt;
    }
    return names;
}

// Makes a root's file whole under a temporary name, then gives it its name, so a crash never leaves a
// file without its tables. The engine builds the file in memory and its bytes go through the temporary
// the writer made and holds open: no name in the folder is opened again, so no one who may write the
// folder can lead them elsewhere or have their own file take the root's name. A file another program made
// meanwhile is kept.
void makeStoreFile(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw WriteRefused{};
    WholeFileReplacement replacement(path, WholeFileReplacement::Handover::DescriptorOnly);
    if (replacement.descriptor() < 0)
        throw refusedFor(replacement.error());
    QByteArray image;
    try {
        DatabasePtr db = Database::createInMemory();
        // The schema is built in memory, so the bytes written below are a complete file at once.
        db->executeScript(QString::fromLatin1(kSchema));
        image = db->fileImage();
        db->close();
    } catch (const VbError&) {
        // An engine failure while building the image is reported as failed input/output.
        throw WriteRefused{RegResult::IoFailed};
    }
    if (const FileWriteResult written = replacement.write(image); !written)
        throw refusedFor(written.error);
    // If the path exists by now, another program made it; commit is skipped and that file stays.
    if (QFileInfo::exists(path))
        return;
    if (const FileWriteResult committed = replacement.commit(); !committed)
        throw refusedFor(committed.error);
}

DatabasePtr openStoreFile(const QString& path, bool forChange)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        // Readers never create a file, and nullptr tells them the root holds nothing yet.
        if (!forChange)
            return nullptr;
        makeStoreFile(path);
    } else if (forChange && !file.permissions().testFlag(QFileDevice::WriteOwner)) {
        // A file its owner may not write is read-only for every writer, root included.
        throw WriteRefused{RegResult::AccessDenied};
    }
    return Database::open(path, false);
}

// Runs a change. A file or folder that cannot be written refuses it as the registry does; a write the
// disk does not take (full, failing) is the registry's failed input/output. Either way a result code.
template <class Change>
qint32 changing(Change&& change)
{
    try {
        return change();
    } catch (const WriteRefused& refused) {
        return refused.result;
    } catch (const VbError& e) {
        // Read-only files and bad paths count as refusals, and a failed SQL step as a disk
        // failure.
        if (e.number() == EngineError::ReadOnly || e.number() == EngineError::InvalidPath)
            return RegResult::AccessDenied;
        if (e.number() == EngineError::SqlFailure)
            return RegResult::IoFailed;
        // Any other engine error goes on to the caller unchanged.
        throw;
    }
}

bool keyExists(Database& db, qint64 keyID)
{
    // Key 0, the root, has no row of its own, so it always counts as existing.
    return keyID == 0 ||
           !db.scalar(QStringLiteral("SELECT 1 FROM RegKeys WHERE KeyID = ?"), {keyID}).isNull();
}

std::optional<qint64> childKey(Database& db, qint64 parentID, const QString& name)
{
    // Name uses the column's NOCASE collation, so "Software" finds a key stored as "SOFTWARE".
    const QVariant id =
        db.scalar(QStringLiteral("SELECT KeyID FROM RegKeys WHERE ParentID = ? AND Name = ?"), {parentID, name});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

// The key at the end of the names below parentID; nullopt when one of them does not exist.
std::optional<qint64> walk(Database& db, qint64 parentID, const QStringList& names)
{
    // With no names, the walk ends where it started, at parentID.
    qint64 id = parentID;
    for (const QString& name : names) {
        const std::optional<qint64> next = childKey(db, id, name);
        if (!next)
            return std::nullopt;
        id = *next;
    }
    return id;
}

quint32 clampedCount(qsizetype n)
{
    // Counts above 2^32 - 1 are reported as that maximum rather than wrapping.
    return n > qsizetype(std::numeric_limits<quint32>::max()) ? std::numeric_limits<quint32>::max()
                                                               : quint32(n);
}

} // namespace

StoredValue readStoredValue(const QVariant& type, const QVariant& data)
{
    StoredValue value;
    // A Type that is not a whole number, or lies outside 0 to 2^32 - 1, leaves valid false, which
    // queryValue reports as BadDatabase.
    if (!holdsWholeNumber(type))
        return value;
    const qint64 typeNumber = type.toLongLong();
    if (typeNumber < 0 || typeNumber > qint64(std::numeric_limits<quint32>::max()))
        return value;
    if (data.isNull()) {
        // Null data reads as an empty non-null array. Text, numbers and other non-blob data are
        // rejected.
        value.data = QByteArray("");
    } else if (data.typeId() == QMetaType::QByteArray) {
        value.data = data.toByteArray();
    } else {
        return value;
    }
    value.type = quint32(typeNumber);
    value.valid = true;
    return value;
}

struct RegistryStore::Resolved {
    QString file;
    qint64 keyID = 0;
};

RegistryStore::RegistryStore(std::function<QString(RegKey)> rootFile) : m_rootFile(std::move(rootFile)) {}

qint32 RegistryStore::resolve(RegKey key, quint32 access, Resolved& out) const
{
    Handle handle;
    if (isRoot(key)) {
        // A root constant acts as a handle with every right on key 0.
        handle = Handle{key, 0, RegAccess::All};
    } else {
        const auto it = m_handles.find(key);
        if (it == m_handles.end())
            return RegResult::InvalidHandle;
        handle = it->second;
    }
    out.file = m_rootFile(handle.root);
    // An empty file name from m_rootFile means the root does not exist, so the handle is invalid.
    if (out.file.isEmpty())
        return RegResult::InvalidHandle;
    // Every requested bit must be held, and a request of 0 always passes. For example, a handle
    // opened for QueryValue that asks for SetValue gets AccessDenied.
    if ((handle.access & access) != access)
        return RegResult::AccessDenied;
    out.keyID = handle.keyID;
    // For a non-root key, a missing file or a missing row means the key was removed after the
    // handle was made, so the result is KeyDeleted.
    if (handle.keyID != 0) {
        const DatabasePtr db = openStoreFile(out.file, false);
        if (!db || !keyExists(*db, handle.keyID))
            return RegResult::KeyDeleted;
    }
    return RegResult::Success;
}

RegKey RegistryStore::newHandle(const Handle& handle)
{
    // The loop skips 0, root numbers and numbers in use, and past 0x7FFFFFF0 the numbering
    // restarts at 0x1000.
    while (isRoot(m_nextHandle) || m_nextHandle == 0 || m_handles.count(m_nextHandle))
        m_nextHandle = m_nextHandle >= 0x7FFFFFF0u ? 0x1000u : m_nextHandle + 4;
    const RegKey key = m_nextHandle;
    m_handles.emplace(key, handle);
    // Advancing past the number just given lets the next call start its search beyond it.
    m_nextHandle += 4;
    return key;
}

qint32 RegistryStore::openKey(RegKey key, const QString& subKey, quint32 access, RegKey& result)
{
    const std::optional<QStringList> names = pathNames(subKey);
    if (!names)
        return RegResult::BadPathName;
    Resolved at;
    // Access 0 checks only that the parent handle and key are live; the new handle carries
    // whatever access was asked for.
    if (const qint32 rc = resolve(key, 0, at); rc != RegResult::Success)
        return rc;
    qint64 keyID = at.keyID;
    if (!names->isEmpty()) {
        const DatabasePtr db = openStoreFile(at.file, false);
        // A missing file or a missing name on the path both give FileNotFound.
        const std::optional<qint64> found = db ? walk(*db, at.keyID, *names) : std::nullopt;
        if (!found)
            return RegResult::FileNotFound;
        keyID = *found;
    }
    // A child handle keeps its parent's root, so resolve later finds the same file.
    const RegKey root = isRoot(key) ? key : m_handles.at(key).root;
    result = newHandle(Handle{root, keyID, access});
    return RegResult::Success;
}

qint32 RegistryStore::createKey(RegKey key, const QString& subKey, quint32 access, RegKey& result, bool* created)
{
    if (created)
        *created = false;
    // Any result but FileNotFound, including success on an existing key, is passed back with
    // created left false.
    const qint32 opened = openKey(key, subKey, access, result);
    if (opened != RegResult::FileNotFound)
        return opened;
    Resolved at;
    // The parent's CreateSubKey right is checked only once a key actually has to be made.
    if (const qint32 rc = resolve(key, RegAccess::CreateSubKey, at); rc != RegResult::Success)
        return rc;
    // openKey returns FileNotFound only after pathNames succeeded, so the optional holds the
    // names.
    const QStringList names = *pathNames(subKey);
    qint64 keyID = 0;
    const qint32 rc = changing([&] {
        const DatabasePtr db = openStoreFile(at.file, true);
        Transaction transaction(*db);
        // This catches a parent deleted between resolve and the start of the transaction.
        if (!keyExists(*db, at.keyID))
            return RegResult::KeyDeleted;
        keyID = at.keyID;
        for (const QString& name : names) {
            // Names that exist are reused along the path. For example, creating "a\\b\\c" where
            // only a exists inserts b, then c.
            if (const std::optional<qint64> next = childKey(*db, keyID, name)) {
                keyID = *next;
                continue;
            }
            db->execute(QStringLiteral("INSERT INTO RegKeys (ParentID, Name) VALUES (?, ?)"), {keyID, name});
            // The new KeyID becomes the parent for the next name.
            keyID = db->lastInsertRowId();
        }
        transaction.commit();
        return RegResult::Success;
    });
    if (rc != RegResult::Success)
        return rc;
    // created is true whenever the path was missing when openKey looked.
    if (created)
        *created = true;
    const RegKey root = isRoot(key) ? key : m_handles.at(key).root;
    result = newHandle(Handle{root, keyID, access});
    return RegResult::Success;
}

qint32 RegistryStore::closeKey(RegKey key)
{
    // Closing a root is a no-op that still succeeds.
    if (isRoot(key))
        return RegResult::Success;
    // erase returns how many entries it removed, so a handle closed twice gets InvalidHandle.
    return m_handles.erase(key) ? RegResult::Success : RegResult::InvalidHandle;
}

qint32 RegistryStore::queryInfoKey(RegKey key, RegKeyInfo& info)
{
    Resolved at;
    if (const qint32 rc = resolve(key, RegAccess::QueryValue, at); rc != RegResult::Success)
        return rc;
    // info is reset first, so a root without a file reports every count as 0.
    info = RegKeyInfo{};
    const DatabasePtr db = openStoreFile(at.file, false);
    if (!db)
        return RegResult::Success;
    {
        RowReader keys =
            db->openReader(QStringLiteral("SELECT Name FROM RegKeys WHERE ParentID = ?"), {at.keyID});
        qsizetype n = 0;
        while (keys.next()) {
            ++n;
            // Lengths are QString sizes, that is UTF-16 code units.
            info.maxSubKeyLength = qMax(info.maxSubKeyLength, clampedCount(keys.text(0).size()));
        }
        info.subKeys = clampedCount(n);
    }
    RowReader values =
        db->openReader(QStringLiteral("SELECT Name, Type, Data FROM RegValues WHERE KeyID = ?"), {at.keyID});
    qsizetype n = 0;
    while (values.next()) {
        ++n;
        info.maxValueNameLength = qMax(info.maxValueNameLength, clampedCount(values.text(0).size()));
        const StoredValue value = readStoredValue(values.value(1), values.value(2));
        info.maxValueLength = qMax(info.maxValueLength, clampedCount(value.data.size()));
    }
    info.values = clampedCount(n);
    return RegResult::Success;
}

qint32 RegistryStore::enumName(RegKey key, quint32 access, const QString& sql, quint32 index, quint32 capacity,
                               QString& name)
{
    Resolved at;
    if (const qint32 rc = resolve(key, access, at); rc != RegResult::Success)
        return rc;
    const DatabasePtr db = openStoreFile(at.file, false);
    // index becomes the OFFSET. A null result, from no row or no file, ends the enumeration with
    // NoMoreItems.
    const QVariant found = db ? db->scalar(sql, {at.keyID, qint64(index)}) : QVariant();
    if (found.isNull())
        return RegResult::NoMoreItems;
    const QString text = found.toString();
    // capacity counts a terminating character: a 5-character name needs a capacity of at least 6.
    if (quint64(text.size()) + 1 > capacity)
        return RegResult::MoreData;
    name = text;
    return RegResult::Success;
}

qint32 RegistryStore::enumKey(RegKey key, quint32 index, quint32 capacity, QString& name)
{
    // Subkeys are numbered in name order, so adding or deleting a key shifts the indexes after it.
    return enumName(key, RegAccess::EnumerateSubKeys,
                    QStringLiteral("SELECT Name FROM RegKeys WHERE ParentID = ? ORDER BY Name LIMIT 1 OFFSET ?"),
                    index, capacity, name);
}

qint32 RegistryStore::enumValue(RegKey key, quint32 index, quint32 capacity, QString& name)
{
    // Values are numbered in insertion order, and the upsert in setValue keeps a rewritten value's
    // rowid and therefore its index.
    return enumName(key, RegAccess::QueryValue,
                    QStringLiteral("SELECT Name FROM RegValues WHERE KeyID = ? ORDER BY rowid LIMIT 1 OFFSET ?"),
                    index, capacity, name);
}

qint32 RegistryStore::queryValue(RegKey key, const QString& name, quint32* type, QByteArray* data, quint32* size)
{
    Resolved at;
    if (const qint32 rc = resolve(key, RegAccess::QueryValue, at); rc != RegResult::Success)
        return rc;
    const DatabasePtr db = openStoreFile(at.file, false);
    if (!db)
        return RegResult::FileNotFound;
    Recordset row = db->openSnapshot(
        QStringLiteral("SELECT Type, Data FROM RegValues WHERE KeyID = ? AND Name = ?"), {at.keyID, name});
    if (row.isEOF())
        return RegResult::FileNotFound;
    const StoredValue value = readStoredValue(row.value(0), row.value(1));
    if (!value.valid)
        return RegResult::BadDatabase;
    if (type)
        *type = value.type;
    // *size comes in as the buffer capacity and goes out as the real size, also when the result is
    // MoreData.
    const quint32 capacity = size ? *size : 0;
    if (size)
        *size = clampedCount(value.data.size());
    // With no data pointer the call only reports type and size.
    if (!data)
        return RegResult::Success;
    // For example, 10 stored bytes with a capacity of 8 give MoreData, *size 10 and data
    // unchanged.
    if (quint64(value.data.size()) > capacity)
        return RegResult::MoreData;
    *data = value.data;
    return RegResult::Success;
}

qint32 RegistryStore::setValue(RegKey key, const QString& name, quint32 type, const QByteArray& data)
{
    Resolved at;
    if (const qint32 rc = resolve(key, RegAccess::SetValue, at); rc != RegResult::Success)
        return rc;
    return changing([&] {
        const DatabasePtr db = openStoreFile(at.file, true);
        Transaction transaction(*db);
        if (!keyExists(*db, at.keyID))
            return RegResult::KeyDeleted;
        // A value written again keeps its name's letters and its place among the key's values.
        db->execute(QStringLiteral("INSERT INTO RegValues (KeyID, Name, Type, Data) VALUES (?, ?, ?, ?) "
                                   "ON CONFLICT (KeyID, Name) DO UPDATE SET Type = excluded.Type, "
                                   "Data = excluded.Data"),
                    {at.keyID, name, qint64(type), data.isNull() ? QByteArray("") : data});
        transaction.commit();
        return RegResult::Success;
    });
}

qint32 RegistryStore::deleteKey(RegKey key, const QString& subKey)
{
    const std::optional<QStringList> names = pathNames(subKey);
    if (!names)
        return RegResult::BadPathName;
    Resolved at;
    if (const qint32 rc = resolve(key, 0, at); rc != RegResult::Success)
        return rc;
    // A root key itself can never be deleted.
    if (names->isEmpty() && at.keyID == 0)
        return RegResult::AccessDenied; // a root key stays
    // A missing file means there is nothing to delete, and this check avoids creating the file
    // just to fail.
    if (!openStoreFile(at.file, false))
        return RegResult::FileNotFound;
    return changing([&] {
        const DatabasePtr db = openStoreFile(at.file, true);
        Transaction transaction(*db);
        const std::optional<qint64> target = walk(*db, at.keyID, *names);
        if (!target)
            return RegResult::FileNotFound;
        // A key that still has subkeys is refused; deletion is never recursive.
        if (!db->scalar(QStringLiteral("SELECT 1 FROM RegKeys WHERE ParentID = ? LIMIT 1"), {*target}).isNull())
            return RegResult::AccessDenied;
        // The key's values go first, then its row, both inside the same transaction.
        db->execute(QStringLiteral("DELETE FROM RegValues WHERE KeyID = ?"), {*target});
        db->execute(QStringLiteral("DELETE FROM RegKeys WHERE KeyID = ?"), {*target});
        transaction.commit();
        return RegResult::Success;
    });
}

qint32 RegistryStore::deleteValue(RegKey key, const QString& name)
{
    Resolved at;
    if (const qint32 rc = resolve(key, RegAccess::SetValue, at); rc != RegResult::Success)
        return rc;
    if (!openStoreFile(at.file, false))
        return RegResult::FileNotFound;
    return changing([&] {
        const DatabasePtr db = openStoreFile(at.file, true);
        // This is a single statement, so it needs no transaction; it does not first check that the
        // key still exists.
        const int removed =
            db->execute(QStringLiteral("DELETE FROM RegValues WHERE KeyID = ? AND Name = ?"), {at.keyID, name});
        // No deleted row means no value of that name under the key.
        return removed > 0 ? RegResult::Success : RegResult::FileNotFound;
    });
}

} // namespace vy

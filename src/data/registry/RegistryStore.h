// The program's own registry: a tree of keys holding typed values, kept in SQLite files.
//
// - Two predefined root keys exist, each in a file of its own: HKEY_CURRENT_USER in the user's settings
//   folder and HKEY_LOCAL_MACHINE in the program folder (RegistryRoots says where). Any other handle
//   that was not opened here is invalid (6).
// - Key and value names compare without regard to letter case and keep the case they were created
//   with. A subkey path names keys below a handle, separated by "\"; an empty path is the key itself.
// - Values are typed bytes: 1 text (with its terminating NUL), 3 bytes, 4 a 32-bit number; the store
//   keeps any type number with its bytes as given.
// - Subkeys are enumerated in the order of their names (letter case ignored), values in the order in
//   which they were first written.
// - Every change is one transaction of the file: after a crash a change is there whole or not at all.
//   A root's file is made on its first change, complete, under its final name.
// - Results are the usual numeric codes (RegResult). A root's file that cannot be written (its owner
//   lacks write permission, root included) refuses a change with AccessDenied; a change the disk does
//   not take (full) is IoFailed. Any other fault of the file itself (damaged, held by another program
//   during a change) is a VbError of the database engine.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <map>

namespace vy {

using RegKey = quint32;

inline constexpr RegKey HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr RegKey HKEY_CURRENT_USER = 0x80000001u;
inline constexpr RegKey HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr RegKey HKEY_USERS = 0x80000003u;

namespace RegResult {
inline constexpr qint32 Success = 0;
inline constexpr qint32 FileNotFound = 2;      // no such key or value
inline constexpr qint32 AccessDenied = 5;      // the handle lacks the right, the key has subkeys, or the
                                             // root's file cannot be written
inline constexpr qint32 InvalidHandle = 6;
inline constexpr qint32 BadPathName = 161;     // a path with an empty key name in it
inline constexpr qint32 MoreData = 234;        // the caller's buffer is too small
inline constexpr qint32 NoMoreItems = 259;
inline constexpr qint32 BadDatabase = 1009;    // a stored value the store cannot read
inline constexpr qint32 IoFailed = 1016;       // the root's file did not take a change (a full disk)
inline constexpr qint32 KeyDeleted = 1018;     // the handle's key was deleted
} // namespace RegResult

namespace RegType {
inline constexpr quint32 Text = 1;
inline constexpr quint32 Binary = 3;
inline constexpr quint32 Number = 4;
} // namespace RegType

// Access rights of a handle. The predefined roots have them all.
namespace RegAccess {
inline constexpr quint32 QueryValue = 0x0001;
inline constexpr quint32 SetValue = 0x0002;
inline constexpr quint32 CreateSubKey = 0x0004;
inline constexpr quint32 EnumerateSubKeys = 0x0008;
inline constexpr quint32 Notify = 0x0010;
inline constexpr quint32 CreateLink = 0x0020;
inline constexpr quint32 All = 0x003F;
} // namespace RegAccess

struct RegKeyInfo {
    quint32 subKeys = 0;
    quint32 maxSubKeyLength = 0;    // the longest subkey name, in characters, without a NUL
    quint32 values = 0;
    quint32 maxValueNameLength = 0; // the longest value name, in characters, without a NUL
    quint32 maxValueLength = 0;     // the largest value, in bytes
};

// A value as its row stores it. `valid` is false for a row the store could not have written (a type that
// is not a whole number of 32 bits, data that are not bytes): a damaged or foreign file.
struct StoredValue {
    bool valid = false;
    quint32 type = 0;
    QByteArray data;
};
StoredValue readStoredValue(const QVariant& type, const QVariant& data);

class RegistryStore {
public:
    // rootFile gives the file of a predefined root (empty: that root does not exist). It is asked on
    // every operation, so a root may move (tests point it elsewhere).
    explicit RegistryStore(std::function<QString(RegKey)> rootFile);

    // A new handle on the subkey; FileNotFound when a key of the path does not exist.
    qint32 openKey(RegKey key, const QString& subKey, quint32 access, RegKey& result);
    // The same, making every missing key of the path first; created tells whether the last one was new.
    qint32 createKey(RegKey key, const QString& subKey, quint32 access, RegKey& result,
                   bool* created = nullptr);
    qint32 closeKey(RegKey key);

    qint32 queryInfoKey(RegKey key, RegKeyInfo& info);
    // The name of subkey or value number `index` (from 0); MoreData when it needs more than `capacity`
    // characters with its NUL, NoMoreItems past the last.
    qint32 enumKey(RegKey key, quint32 index, quint32 capacity, QString& name);
    qint32 enumValue(RegKey key, quint32 index, quint32 capacity, QString& name);

    // With data null: the value's type and its size in bytes. Otherwise *size is the buffer's capacity
    // in and the value's size out; MoreData (data untouched) when the value does not fit.
    qint32 queryValue(RegKey key, const QString& name, quint32* type, QByteArray* data, quint32* size);
    qint32 setValue(RegKey key, const QString& name, quint32 type, const QByteArray& data);

    // Deletes the subkey (empty path: the key itself) and its values; refused while it has subkeys.
    qint32 deleteKey(RegKey key, const QString& subKey);
    qint32 deleteValue(RegKey key, const QString& name);

private:
    struct Handle {
        RegKey root = 0;
        qint64 keyID = 0; // 0: the root key itself
        quint32 access = 0;
    };
    struct Resolved; // a handle checked against the file: its root's file and key

    qint32 resolve(RegKey key, quint32 access, Resolved& out) const;
    // Name number `index` of the key's subkeys or values, as the statement orders them.
    qint32 enumName(RegKey key, quint32 access, const QString& sql, quint32 index, quint32 capacity,
                    QString& name);
    RegKey newHandle(const Handle& handle);

    std::function<QString(RegKey)> m_rootFile;
    std::map<RegKey, Handle> m_handles;
    RegKey m_nextHandle = 0x1000;
};

} // namespace vy

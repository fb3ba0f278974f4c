// The registry wrapper: seven procedures over the program's registry (RegistryStore), each given an
// open key handle (a root key or one the caller opened) and a subkey path below it.
//
// Paths, names and texts pass through the ANSI code page (Windows-1252) on each call: a character it
// cannot hold arrives as "?". Values of three types are read and written: 1 text (stored with one
// terminating NUL), 4 a 32-bit number, 3 bytes. A failing registry call comes back as its result code;
// a run-time error inside a procedure (a value that is no 32-bit number, a damaged registry file) shows
// "Error: <number>. <description>" in a box titled with the procedure's name, and the procedure ends
// with what it had set so far.
#pragma once

#include "data/registry/RegistryStore.h"

#include <QStringList>
#include <QVariant>

namespace vy {

// Creates the key (and any missing key above it); an existing key is only opened and closed.
void RegistryCreateNewKey(RegKey key, const QString& path);
// Deletes the key, refused (5) while it has subkeys.
qint32 RegistryDeleteKey(RegKey key, const QString& path);
qint32 RegistryDeleteValue(RegKey key, const QString& path, const QString& name);
// The names of the key's subkeys (in name order) or values (in the order first written) into names,
// made afresh to hold exactly that many, and their number into count. A key that cannot be opened
// leaves both as they were; a key with none sets count to 0 and leaves names as they were.
void RegistryEnumerateSubKeys(RegKey key, const QString& path, QStringList& names, qint32& count);
void RegistryEnumerateValues(RegKey key, const QString& path, QStringList& names, qint32& count);
// The value as QString (type 1, cut at its first NUL), qint32 (type 4) or QByteArray (type 3); an
// invalid QVariant (empty) for a missing key or value, another type or a failed read.
QVariant RegistryGetKeyValue(RegKey key, const QString& path, const QString& name);
// Creates the key when it is missing and writes the value as the type says; any other type writes
// nothing and returns the result of the key's creation.
qint32 RegistrySetKeyValue(RegKey key, const QString& path, const QString& name, const QVariant& value,
                           qint32 type);

} // namespace vy

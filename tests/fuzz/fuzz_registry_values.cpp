// Feeds arbitrary value rows to the registry: each input becomes the stored type and data of one value
// in a registry file, as a damaged file or another writer might leave them, and is read back through
// the wrapper. Besides crashes, hangs and leaks it checks that the reading follows the value's type:
// text cut at its first NUL, bytes whole, a number only from at most four bytes, nothing for a row the
// store cannot have written or a type it does not read, and never an error box.
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/registry/RegistryRoots.h"
#include "data/registry/modRegistry.h"
#include "document/Messenger.h"
#include "document/Windows1252.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class FailingMessenger final : public vy::Messenger {
public:
    vy::MsgAnswer message(const QString& text, vy::MsgButtons, vy::MsgIcon, const QString& title) override {
        std::fprintf(stderr, "unexpected box %s: %s\n", qPrintable(title), qPrintable(text));
        std::abort();
    }
    [[noreturn]] void endProgram() override { std::abort(); }
};

const QString kKey = QStringLiteral("Software\\Fuzz");
const QString kName = QStringLiteral("Value");

struct Workspace {
    Workspace() {
        vy::setMessenger(&messenger);
        if (!folder.isValid())
            std::abort();
        vy::modData().programFolder = folder.path();
        if (vy::RegistrySetKeyValue(vy::HKEY_LOCAL_MACHINE, kKey, kName, QStringLiteral("seed"), 1) != 0)
            std::abort();
        // Held for the whole run, so the registry's own openings share this connection, whose writes
        // need not reach the disk.
        db = vy::Database::open(vy::registryRootFile(vy::HKEY_LOCAL_MACHINE), false);
        db->execute(QStringLiteral("PRAGMA synchronous=OFF"));
    }
    ~Workspace() {
        db.reset();
        vy::Database::closeAll();
        vy::setMessenger(nullptr);
    }
    FailingMessenger messenger;
    QTemporaryDir folder;
    vy::DatabasePtr db;
};

// One stored column from the input: a kind byte, then what that kind needs.
QVariant column(const uint8_t*& p, const uint8_t* end, bool rest) {
    if (p == end)
        return QVariant();
    const uint8_t kind = *p++ % 5;
    const auto take = [&](size_t n) {
        n = std::min<size_t>(n, size_t(end - p));
        QByteArray bytes(reinterpret_cast<const char*>(p), qsizetype(n));
        p += n;
        return bytes;
    };
    switch (kind) {
    case 0: { // a whole number
        QByteArray raw = take(8);
        raw.resize(8, '\0');
        return QVariant(qFromLittleEndian<qint64>(raw.constData()));
    }
    case 1: { // a small type number, the common case
        const QByteArray raw = take(1);
        return QVariant(qint64(raw.isEmpty() ? 0 : raw.at(0) & 0x07));
    }
    case 2:
        return QVariant(); // Null
    case 3:
        return QVariant(QString::fromUtf8(rest ? take(size_t(end - p)) : take(4)));
    default:
        return QVariant(rest ? take(size_t(end - p)) : take(4));
    }
}

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Workspace workspace;
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    const QVariant type = column(p, end, false);
    const QVariant stored = column(p, end, true);
    // The type column refuses Null: such a row cannot be in the file.
    if (!type.isValid())
        return 0;
    workspace.db->execute(QStringLiteral("UPDATE RegValues SET Type = ?, Data = ? WHERE Name = ?"),
                          {type, stored.isValid() ? stored : QVariant(QByteArray("")), kName});

    const QVariant read = vy::RegistryGetKeyValue(vy::HKEY_LOCAL_MACHINE, kKey, kName);
    // What the file holds now: its columns convert some values as they store them.
    vy::Recordset row = workspace.db->openSnapshot(QStringLiteral("SELECT Type, Data FROM RegValues"));
    const vy::StoredValue value = vy::readStoredValue(row.value(0), row.value(1));
    const QByteArray bytes = value.data;
    if (!value.valid || (value.type != 1 && value.type != 3 && value.type != 4)) {
        if (read.isValid())
            fail("a row the store cannot read or a type it does not read gave a value");
    } else if (value.type == 1) {
        const qsizetype nul = bytes.indexOf('\0');
        const QByteArray text = nul < 0 ? bytes : bytes.left(nul);
        if (read.typeId() != QMetaType::QString || read.toString() != vy::decodeWindows1252(text.constData(), text.size()))
            fail("a text did not read up to its first NUL");
    } else if (value.type == 3) {
        if (read.typeId() != QMetaType::QByteArray || read.toByteArray() != bytes)
            fail("bytes did not read whole");
    } else if (bytes.size() > 4) {
        if (read.isValid())
            fail("a number of more than four bytes gave a value");
    } else {
        char number[4] = {0, 0, 0, 0};
        std::memcpy(number, bytes.constData(), size_t(bytes.size()));
        if (read.typeId() != QMetaType::Int || read.toInt() != qFromLittleEndian<qint32>(number))
            fail("a number did not read from its bytes");
    }

    // The value is listed once, whatever it holds.
    QStringList names;
    qint32 count = 0;
    vy::RegistryEnumerateValues(vy::HKEY_LOCAL_MACHINE, kKey, names, count);
    if (count != 1 || names != QStringList{kName})
        fail("the value was not listed once");
    return 0;
}

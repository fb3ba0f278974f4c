/*
 * Implements the seven registry procedures over systemRegistry(). Each one passes its path and
 * names through a Windows-1252 round trip, opens or creates the key in an OpenKey guard that
 * closes the handle on every exit, and then calls the store. Every procedure's steps run inside
 * trapToBox: a VbError or an out-of-memory failure shows a box titled with the procedure's name,
 * and the procedure's result keeps whatever had been assigned before the throw. Helpers convert a
 * QVariant into text, a 32-bit number or bytes, following the language's conversion rules and
 * errors. The subkey and value enumerations share one routine that chooses enumKey or enumValue by
 * a flag.
 */
#include "data/registry/modRegistry.h"

#include "data/registry/RegistryRoots.h"
#include "document/Messenger.h"
#include "document/VbError.h"
#include "document/Windows1252.h"

#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vy {

namespace {

// The right to read values, and the set every other procedure opens or creates keys with.
constexpr quint32 kQueryValue = RegAccess::QueryValue;
constexpr quint32 kAllAccess = RegAccess::All;

// A text in the ANSI code page. The code page conversion of the rubric files leaves out the escape
// character; here it is kept.
QByteArray ansiBytes(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() + 1);
    qsizetype start = 0;
    // The loop runs one step past the end so the last stretch is flushed too. Each escape
    // character (27) splits the text: the stretch before it is encoded and the escape is appended
    // as byte 0x1B itself. For example, "a\x1bb" becomes 'a', 0x1B, 'b'.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QChar(27)) {
            appendWindows1252(bytes, text.mid(start, i - start));
            if (i < text.size())
                bytes.append('\x1b');
            start = i + 1;
        }
    }
    return bytes;
}

QString fromAnsi(const QByteArray& bytes)
{
    return decodeWindows1252(bytes.constData(), bytes.size());
}

// A path or name as the registry receives it through the ANSI functions.
QString ansi(const QString& text)
{
    // Encoding and then decoding leaves exactly the characters that survive the code page, which
    // is what the store then compares.
    return fromAnsi(ansiBytes(text));
}

// The value as text, as the language converts a variant.
QString variantText(const QVariant& value)
{
    // An empty variant becomes an empty text rather than a type mismatch.
    if (!value.isValid())
        return QString("");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Byte arrays are decoded as code-page text instead of going through QVariant's own
    // conversion.
    if (value.typeId() == QMetaType::QByteArray)
        return fromAnsi(value.toByteArray());
    if (!value.canConvert<QString>())
        throw VbError(ErrNo::TypeMismatch);
    return value.toString();
}

qint32 roundedToLong(double number)
{
    // NaN and infinities raise Overflow, not TypeMismatch.
    if (!std::isfinite(number))
        throw VbError(ErrNo::Overflow);
    const double rounded = std::nearbyint(number); // halves to the even neighbour
    // 2147483647.5 rounds to the even 2147483648, which is above the maximum, so it overflows.
    // -2147483648.4 rounds to the minimum and passes.
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        throw VbError(ErrNo::Overflow);
    return qint32(rounded);
}

// The value as a 32-bit number: 13 when it is none, 6 when it does not fit.
qint32 variantLong(const QVariant& value)
{
    // An empty variant is 0.
    if (!value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is -1, as in the language.
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toInt();
    // Wider and fractional types go through double, so they are rounded and range-checked. For
    // example, a UInt of 4294967295 overflows.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return roundedToLong(value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        // Text is trimmed and parsed in the C locale, so " 12.5 " gives 12.5 and then rounds to
        // 12.
        const double number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (!ok)
            throw VbError(ErrNo::TypeMismatch);
        return roundedToLong(number);
    }
    default:
        throw VbError(ErrNo::TypeMismatch);
    }
}

// The value as a byte array from index 0: its last index is its size - 1, so an empty one has none.
QByteArray variantBytes(const QVariant& value)
{
    // Only a byte array is accepted; text or a number is a TypeMismatch.
    if (value.typeId() != QMetaType::QByteArray)
        throw VbError(ErrNo::TypeMismatch);
    QByteArray bytes = value.toByteArray();
    if (bytes.isEmpty())
        throw VbError(ErrNo::SubscriptOutOfRange);
    return bytes;
}

// Runs a procedure's steps; a run-time error ends them with the procedure's error box.
template <class Steps>
void trapToBox(const QString& procedure, Steps&& steps)
{
    try {
        // Anything the steps assigned through their captures before a throw stays assigned.
        steps();
    } catch (const VbError& e) {
        MsgBox(QStringLiteral("Error: %1. %2").arg(e.number()).arg(e.description()), MsgButtons::OK,
               MsgIcon::None, procedure);
    } catch (const std::bad_alloc&) {
        // Out of memory is reported as error 7, in the same format as a VbError.
        const VbError outOfMemory(7, QStringLiteral("Out of memory"));
        MsgBox(QStringLiteral("Error: %1. %2").arg(outOfMemory.number()).arg(outOfMemory.description()),
               MsgButtons::OK, MsgIcon::None, procedure);
    }
}

// A key handle of the store, closed on every way out.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        // A handle of 0 is the default and is never passed to closeKey.
        if (handle != 0)
            systemRegistry().closeKey(handle);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    RegKey handle = 0;
};

// The names of a key's subkeys or values, by one of the store's two enumerations.
using EnumerateName = qint32 (RegistryStore::*)(RegKey, quint32, quint32, QString&);

void enumerateNames(const QString& procedure, RegKey key, const QString& path, QStringList& names,
                    qint32& count, bool subKeys)
{
    trapToBox(procedure, [&] {
        RegistryStore& registry = systemRegistry();
        OpenKey opened;
        // When opening or querying fails, names and count keep the values they came in with.
        if (registry.openKey(key, ansi(path), kAllAccess, opened.handle) != RegResult::Success)
            return;
        RegKeyInfo info;
        if (registry.queryInfoKey(opened.handle, info) != RegResult::Success)
            return;
        const quint32 n = subKeys ? info.subKeys : info.values;
        const quint32 longest = subKeys ? info.maxSubKeyLength : info.maxValueNameLength;
        const EnumerateName next = subKeys ? &RegistryStore::enumKey : &RegistryStore::enumValue;
        // The count must fit the qint32 that is handed back.
        if (n > quint32(std::numeric_limits<qint32>::max()))
            throw VbError(ErrNo::Overflow);
        if (n > 0) {
            // names is made afresh with n empty entries. With n of 0 it is left as passed,
            // although count is still set to 0.
            names = QStringList(qsizetype(n), QString(""));
            for (quint32 index = 0;; ++index) {
                QString name;
                // The capacity is the longest name plus 1 for its NUL. The loop stops at the first
                // result that is not Success, such as NoMoreItems past the last. A key that lost
                // entries leaves trailing empty names, while count still reports n.
                if ((registry.*next)(opened.handle, index, longest + 1, name) != RegResult::Success)
                    break;
                // A key that gained entries since it was counted.
                if (index >= n)
                    throw VbError(ErrNo::SubscriptOutOfRange);
                names[qsizetype(index)] = name;
            }
        }
        count = qint32(n);
    });
}

} // namespace

void RegistryCreateNewKey(RegKey key, const QString& path)
{
    trapToBox(QStringLiteral("RegistryCreateNewKey"), [&] {
        OpenKey created;
        // The creation's result is dropped; the guard closes the new handle.
        systemRegistry().createKey(key, ansi(path), kAllAccess, created.handle);
    });
}

qint32 RegistryDeleteKey(RegKey key, const QString& path)
{
    qint32 result = RegResult::Success;
    // If deleteKey throws, the result stays Success.
    trapToBox(QStringLiteral("RegistryDeleteKey"), [&] { result = systemRegistry().deleteKey(key, ansi(path)); });
    return result;
}

qint32 RegistryDeleteValue(RegKey key, const QString& path, const QString& name)
{
    qint32 result = RegResult::Success;
    trapToBox(QStringLiteral("RegistryDeleteValue"), [&] {
        RegistryStore& registry = systemRegistry();
        OpenKey opened;
        result = registry.openKey(key, ansi(path), kAllAccess, opened.handle);
        if (result != RegResult::Success)
            return;
        result = registry.deleteValue(opened.handle, ansi(name));
    });
    return result;
}

void RegistryEnumerateSubKeys(RegKey key, const QString& path, QStringList& names, qint32& count)
{
    enumerateNames(QStringLiteral("RegistryEnumerateSubKeys"), key, path, names, count, true);
}

void RegistryEnumerateValues(RegKey key, const QString& path, QStringList& names, qint32& count)
{
    enumerateNames(QStringLiteral("RegistryEnumerateValues"), key, path, names, count, false);
}

QVariant RegistryGetKeyValue(RegKey key, const QString& path, const QString& name)
{
    QVariant result;
    trapToBox(QStringLiteral("RegistryGetKeyValue"), [&] {
        RegistryStore& registry = systemRegistry();
        OpenKey opened;
        // Reading only needs the QueryValue right.
        if (registry.openKey(key, ansi(path), kQueryValue, opened.handle) != RegResult::Success)
            return;
        const QString valueName = ansi(name);
        quint32 type = 0;
        quint32 size = 0;
        // With data null, this first query yields only the type and the size. The second query
        // then reads the bytes.
        if (registry.queryValue(opened.handle, valueName, &type, nullptr, &size) != RegResult::Success)
            return;
        QByteArray data;
        switch (type) {
        case RegType::Text:
            // A zero-size text is an empty string without a second read.
            if (size == 0) {
                result = QString("");
            } else if (registry.queryValue(opened.handle, valueName, nullptr, &data, &size) ==
                       RegResult::Success) {
                // The text is cut at its first NUL; with no NUL the whole data is used.
                const qsizetype nul = data.indexOf('\0');
                result = fromAnsi(nul < 0 ? data : data.left(nul));
            }
            break;
        case RegType::Number: {
            // The stored bytes go into a number that starts as 0: fewer than four fill its low bytes.
            size = 4;
            if (registry.queryValue(opened.handle, valueName, nullptr, &data, &size) == RegResult::Success) {
                char number[4] = {0, 0, 0, 0};
                std::copy_n(data.constData(), qMin<qsizetype>(data.size(), 4), number);
                result = qFromLittleEndian<qint32>(number);
            }
            break;
        }
        case RegType::Binary:
            // An empty binary value gives an empty QByteArray without a second read.
            if (size == 0)
                result = QByteArray("");
            else if (registry.queryValue(opened.handle, valueName, nullptr, &data, &size) == RegResult::Success)
                result = data;
            break;
        // Any other type leaves result as an invalid QVariant.
        default:
            break;
        }
    });
    return result;
}

qint32 RegistrySetKeyValue(RegKey key, const QString& path, const QString& name, const QVariant& value,
                           qint32 type)
{
    qint32 result = RegResult::Success;
    trapToBox(QStringLiteral("RegistrySetKeyValue"), [&] {
        RegistryStore& registry = systemRegistry();
        OpenKey opened;
        // For types 1, 3 and 4, this result is replaced by setValue's result.
        result = registry.createKey(key, ansi(path), kAllAccess, opened.handle);
        const QString valueName = ansi(name);
        switch (type) {
        case qint32(RegType::Text):
            result = registry.setValue(opened.handle, valueName, RegType::Text,
                                       ansiBytes(variantText(value)).append('\0'));
            break;
        case qint32(RegType::Number): {
            char number[4];
            // The number is stored as four little-endian bytes. For example, -1 becomes FF FF FF
            // FF.
            qToLittleEndian<qint32>(variantLong(value), number);
            result = registry.setValue(opened.handle, valueName, RegType::Number, QByteArray(number, 4));
            break;
        }
        case qint32(RegType::Binary):
            result = registry.setValue(opened.handle, valueName, RegType::Binary, variantBytes(value));
            break;
        default:
            break; // other types are not written
        }
    });
    return result;
}

} // namespace vy

#include "document/Windows1252.h"

#include <array>

namespace vy {
namespace {

constexpr char16_t kEscape = 27;

// The characters of bytes 0x80 to 0x9F; unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isInHighControlRange(unsigned char byte) {
    return static_cast<unsigned char>(byte - 0x80) < 0x20;
}

char encodeOutsideLatin1(char16_t unit) {
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QString decodeWindows1252(const char* data, qsizetype size) {
    // The code page equals Latin-1 outside 0x80-0x9F: decode fast, then mend that range if present.
    QString text = QString::fromLatin1(data, size);
    bool anyHighControl = false;
    for (qsizetype i = 0; i < size; ++i)
        anyHighControl |= isInHighControlRange(static_cast<unsigned char>(data[i]));
    if (anyHighControl) {
        QChar* out = text.data();
        for (qsizetype i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(data[i]);
            if (isInHighControlRange(byte))
                out[i] = QChar(kHighControls[byte - 0x80]);
        }
    }
    return text;
}

void appendWindows1252(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size()); // never more than one byte per UTF-16 unit
    char* p = out.data() + start;
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            if (unit != kEscape)
                *p++ = static_cast<char>(unit);
        } else if (unit >= 0xA0 && unit <= 0xFF) {
            *p++ = static_cast<char>(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            *p++ = '?'; // one character outside the basic plane: one "?"
            ++i;
        } else if (unit >= 0x80 && unit < 0xA0) {
            // Only the unassigned bytes stand for their control character.
            const bool unassigned =
                unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D;
            *p++ = unassigned ? static_cast<char>(unit) : '?';
        } else {
            *p++ = encodeOutsideLatin1(unit);
        }
    }
    out.resize(p - out.constData());
}

} // namespace vy

#include "document/Windows1252.h"

#include <algorithm>
#include <array>

namespace vy {
namespace {

constexpr char16_t kEscape = 27;
constexpr qsizetype kBlock = 32;

// The characters of bytes 0x80 to 0x9F; unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One block of plain ASCII, widened or narrowed; the buffers never overlap.
void widenBlock(char16_t* __restrict out, const unsigned char* __restrict in) {
    for (qsizetype k = 0; k < kBlock; ++k)
        out[k] = in[k];
}
void narrowBlock(char* __restrict out, const char16_t* __restrict in) {
    for (qsizetype k = 0; k < kBlock; ++k)
        out[k] = static_cast<char>(in[k]);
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
    static constexpr std::array<char16_t, 256> kTable = [] {
        std::array<char16_t, 256> table{};
        for (std::size_t b = 0; b < table.size(); ++b)
            table[b] = static_cast<char16_t>(b);
        for (std::size_t i = 0; i < kHighControls.size(); ++i)
            table[0x80 + i] = kHighControls[i];
        return table;
    }();
    QString text(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    // Blocks of plain ASCII are widened directly (fixed-size loops that the compiler vectorises).
    for (; i + kBlock <= size; i += kBlock) {
        unsigned char high = 0;
        for (qsizetype k = 0; k < kBlock; ++k)
            high |= in[i + k];
        if ((high & 0x80) == 0) {
            widenBlock(out + i, in + i);
        } else {
            for (qsizetype k = 0; k < kBlock; ++k)
                out[i + k] = kTable[in[i + k]];
        }
    }
    for (; i < size; ++i)
        out[i] = kTable[in[i]];
    return text;
}

char* writeWindows1252(char* p, QStringView text) {
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Blocks of plain ASCII without ESC are narrowed directly (fixed-size loops the compiler
        // vectorises); anything else goes unit by unit.
        if (i + kBlock <= n) {
            char16_t special = 0;
            for (qsizetype k = 0; k < kBlock; ++k)
                special |= static_cast<char16_t>((units[i + k] & 0xFF80) | (units[i + k] == kEscape));
            if (special == 0) {
                narrowBlock(p, units + i);
                p += kBlock;
                i += kBlock;
                continue;
            }
        }
        const qsizetype blockEnd = std::min(n, i + kBlock);
        for (; i < blockEnd; ++i) {
            const char16_t unit = units[i];
            if (unit < 0x80) {
                if (unit != kEscape)
                    *p++ = static_cast<char>(unit);
            } else if (unit >= 0xA0 && unit <= 0xFF) {
                *p++ = static_cast<char>(unit);
            } else if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
                *p++ = '?'; // one character outside the basic plane: one "?"
                ++i;
            } else if (unit < 0xA0) {
                // Only the unassigned bytes stand for their control character.
                const bool unassigned =
                    unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D;
                *p++ = unassigned ? static_cast<char>(unit) : '?';
            } else {
                *p++ = encodeOutsideLatin1(unit);
            }
        }
    }
    return p;
}

void appendWindows1252(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* end = writeWindows1252(out.data() + start, text);
    out.resize(end - out.constData());
}

} // namespace vy

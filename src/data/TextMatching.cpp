#include "data/TextMatching.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtAlgorithms>
#include <QtEndian>
#include <sqlite3.h>

namespace vy {

int compareNoCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

namespace {

constexpr quint64 kHighBits = 0x8080808080808080ULL;

int asciiLower(uchar c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

} // namespace

int compareNoCaseUtf8(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes)
{
    // Up to the first non-ASCII byte both texts are plain ASCII, where compareNoCase folds exactly A-Z and
    // stops at the first pair that differs. From that byte on, compareNoCase decides: the ASCII before it
    // is equal on both sides and a UTF-8 text decodes the same in two pieces split after an ASCII byte.
    const auto* s1 = reinterpret_cast<const uchar*>(a);
    const auto* s2 = reinterpret_cast<const uchar*>(b);
    const qsizetype n = qMin(aBytes, bBytes);
    qsizetype i = 0;
    // Eight bytes at a time while both are ASCII: sorted texts often share long starts, and the first
    // byte that differs is found without a loop.
    while (n - i >= 8) {
        const quint64 w1 = qFromLittleEndian<quint64>(s1 + i);
        const quint64 w2 = qFromLittleEndian<quint64>(s2 + i);
        if ((w1 | w2) & kHighBits)
            break;
        const quint64 differing = w1 ^ w2;
        if (differing == 0) {
            i += 8;
            continue;
        }
        const qsizetype at = i + qCountTrailingZeroBits(differing) / 8;
        const int difference = asciiLower(s1[at]) - asciiLower(s2[at]);
        if (difference != 0)
            return difference;
        i = at + 1; // the same letter in another case
    }
    for (; i < n; ++i) {
        const uchar c1 = s1[i], c2 = s2[i];
        if ((c1 | c2) >= 0x80)
            return compareNoCase(QString::fromUtf8(a + i, aBytes - i), QString::fromUtf8(b + i, bBytes - i));
        if (c1 != c2) {
            const int difference = asciiLower(c1) - asciiLower(c2);
            if (difference != 0)
                return difference;
        }
    }
    // One text is an ASCII start of the other (letter case ignored): the shorter comes first.
    return aBytes < bBytes ? -1 : (aBytes > bBytes ? 1 : 0);
}

namespace {

// Both sides as case-folded code points, so "?" takes one character even outside the BMP.
QList<uint> foldedCodePoints(QStringView s)
{
    return s.toString().toCaseFolded().toUcs4();
}

// pattern holds case-folded code points; text(i) gives the i-th case-folded code point of the text.
template <class FoldedText>
bool likeMatchFolded(const QList<uint>& pattern, qsizetype textLength, FoldedText text)
{
    // Greedy match that backtracks to the most recent "*" on a mismatch: linear in practice,
    // never worse than pattern length times text length.
    qsizetype p = 0, t = 0;
    qsizetype starAt = -1, textAtStar = 0;
    const qsizetype np = pattern.size(), nt = textLength;
    while (t < nt) {
        if (p < np && pattern[p] == uint(u'*')) {
            starAt = p++;
            textAtStar = t;
        } else if (p < np && (pattern[p] == uint(u'?') || pattern[p] == text(t))) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            p = starAt + 1;
            t = ++textAtStar;
        } else {
            return false;
        }
    }
    while (p < np && pattern[p] == uint(u'*'))
        ++p;
    return p == np;
}

// Matches text against a folded pattern. ASCII text, the usual kind, folds A-Z to a-z and nothing else,
// and each of its code units is a code point: it is matched as it stands, without making a folded copy.
bool likeMatchText(const QList<uint>& foldedPattern, QStringView text)
{
    if (isAscii(text))
        return likeMatchFolded(foldedPattern, text.size(),
                               [text](qsizetype i) { return uint(asciiLower(uchar(text[i].unicode()))); });
    const QList<uint> folded = foldedCodePoints(text);
    return likeMatchFolded(foldedPattern, folded.size(), [&folded](qsizetype i) { return folded[i]; });
}

int collateNoCase(void*, int n1, const void* v1, int n2, const void* v2)
{
    return compareNoCaseUtf8(static_cast<const char*>(v1), n1, static_cast<const char*>(v2), n2);
}

bool isAsciiUtf8(const char* data, qsizetype bytes)
{
    const auto* s = reinterpret_cast<const uchar*>(data);
    qsizetype i = 0;
    for (; bytes - i >= 8; i += 8)
        if (qFromUnaligned<quint64>(s + i) & kHighBits)
            return false;
    for (; i < bytes; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

// A pattern folded once per statement: as code points for any text, and for ASCII text as folded bytes,
// with the common "*word*" kept apart as the word alone, which is a plain search.
struct FoldedPattern {
    QList<uint> codePoints;
    bool ascii = false;
    QByteArray asciiPattern;
    bool isInnerWord = false; // "*" + asciiPattern without wildcards + "*"
};

FoldedPattern foldPattern(QStringView pattern)
{
    FoldedPattern folded;
    folded.codePoints = foldedCodePoints(pattern);
    folded.ascii = isAscii(pattern);
    if (!folded.ascii)
        return folded;
    for (const uint c : folded.codePoints)
        folded.asciiPattern.append(char(c));
    const QByteArray& p = folded.asciiPattern;
    if (p.size() >= 2 && p.front() == '*' && p.back() == '*') {
        const QByteArray inner = p.mid(1, p.size() - 2);
        if (!inner.isEmpty() && !inner.contains('*') && !inner.contains('?')) {
            folded.isInnerWord = true;
            folded.asciiPattern = inner;
        }
    }
    return folded;
}

// Whether ASCII text holds the folded ASCII word, letter case ignored.
bool containsFoldedWord(const uchar* text, qsizetype n, const QByteArray& word)
{
    const auto* w = reinterpret_cast<const uchar*>(word.constData());
    const qsizetype m = word.size();
    const uchar first = w[0];
    const uchar firstUpper = first >= 'a' && first <= 'z' ? uchar(first - ('a' - 'A')) : first;
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (text[i] != first && text[i] != firstUpper)
            continue;
        qsizetype k = 1;
        while (k < m && uchar(asciiLower(text[i + k])) == w[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

// Matches UTF-8 text against a folded pattern. ASCII text, the usual kind, folds A-Z to a-z and nothing
// else: it is matched byte by byte as SQLite holds it, without a converted copy.
bool likeMatchUtf8(const FoldedPattern& pattern, const char* data, qsizetype bytes)
{
    if (pattern.ascii && isAsciiUtf8(data, bytes)) {
        const auto* text = reinterpret_cast<const uchar*>(data);
        if (pattern.isInnerWord)
            return containsFoldedWord(text, bytes, pattern.asciiPattern);
        return likeMatchFolded(pattern.codePoints, bytes,
                               [text](qsizetype i) { return uint(asciiLower(text[i])); });
    }
    return likeMatchText(pattern.codePoints, QString::fromUtf8(data, bytes));
}

QByteArrayView utf8Argument(sqlite3_value* value)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return data ? QByteArrayView(data, sqlite3_value_bytes(value)) : QByteArrayView();
}

void deleteFoldedPattern(void* p)
{
    delete static_cast<FoldedPattern*>(p);
}

void vyLike(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArrayView text = utf8Argument(argv[1]);
    // The pattern is usually the same for every row of a query: fold it once.
    auto* pattern = static_cast<FoldedPattern*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        sqlite3_set_auxdata(context, 0,
                            new FoldedPattern(foldPattern(QString::fromUtf8(utf8Argument(argv[0])))),
                            deleteFoldedPattern);
        pattern = static_cast<FoldedPattern*>(sqlite3_get_auxdata(context, 0));
        if (!pattern) { // SQLite could not keep it; fold again for this row only
            const FoldedPattern once = foldPattern(QString::fromUtf8(utf8Argument(argv[0])));
            sqlite3_result_int(context, likeMatchUtf8(once, text.data(), text.size()) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(context, likeMatchUtf8(*pattern, text.data(), text.size()) ? 1 : 0);
}

} // namespace

bool likeMatch(QStringView pattern, QStringView text)
{
    return likeMatchText(foldedCodePoints(pattern), text);
}

void registerTextFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, collateNoCase, nullptr);
    sqlite3_create_function_v2(db, "vy_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, vyLike, nullptr,
                               nullptr, nullptr);
}

} // namespace vy

#include "data/TextMatching.h"

#include <QList>
#include <QString>
#include <sqlite3.h>

namespace vy {

int compareNoCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

namespace {

// Both sides as case-folded code points, so "?" takes one character even outside the BMP.
QList<uint> foldedCodePoints(QStringView s)
{
    return s.toString().toCaseFolded().toUcs4();
}

bool likeMatchFolded(const QList<uint>& pattern, const QList<uint>& text)
{
    // Greedy match that backtracks to the most recent "*" on a mismatch: linear in practice,
    // never worse than pattern length times text length.
    qsizetype p = 0, t = 0;
    qsizetype starAt = -1, textAtStar = 0;
    const qsizetype np = pattern.size(), nt = text.size();
    while (t < nt) {
        if (p < np && pattern[p] == uint(u'*')) {
            starAt = p++;
            textAtStar = t;
        } else if (p < np && (pattern[p] == uint(u'?') || pattern[p] == text[t])) {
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

// ASCII-only fast path of the collation; gives the same order as compareNoCase on such text.
bool isAscii(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

int collateNoCase(void*, int n1, const void* v1, int n2, const void* v2)
{
    const auto* s1 = static_cast<const unsigned char*>(v1);
    const auto* s2 = static_cast<const unsigned char*>(v2);
    if (isAscii(s1, n1) && isAscii(s2, n2)) {
        const int n = qMin(n1, n2);
        for (int i = 0; i < n; ++i) {
            const int c1 = (s1[i] >= 'A' && s1[i] <= 'Z') ? s1[i] + 32 : s1[i];
            const int c2 = (s2[i] >= 'A' && s2[i] <= 'Z') ? s2[i] + 32 : s2[i];
            if (c1 != c2)
                return c1 - c2;
        }
        return n1 - n2;
    }
    const QString a = QString::fromUtf8(reinterpret_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(reinterpret_cast<const char*>(s2), n2);
    return compareNoCase(a, b);
}

QStringView textArgument(sqlite3_value* value)
{
    const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(value));
    const int bytes = sqlite3_value_bytes16(value);
    return data ? QStringView(data, bytes / 2) : QStringView();
}

void deleteFoldedPattern(void* p)
{
    delete static_cast<QList<uint>*>(p);
}

void vyLike(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The pattern is usually the same for every row of a query: fold it once.
    auto* pattern = static_cast<QList<uint>*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        pattern = new QList<uint>(foldedCodePoints(textArgument(argv[0])));
        sqlite3_set_auxdata(context, 0, pattern, deleteFoldedPattern);
        pattern = static_cast<QList<uint>*>(sqlite3_get_auxdata(context, 0));
        if (!pattern) { // SQLite could not keep it; fold again for this row only
            sqlite3_result_int(context, likeMatch(textArgument(argv[0]), textArgument(argv[1])) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(context, likeMatchFolded(*pattern, foldedCodePoints(textArgument(argv[1]))) ? 1 : 0);
}

} // namespace

bool likeMatch(QStringView pattern, QStringView text)
{
    return likeMatchFolded(foldedCodePoints(pattern), foldedCodePoints(text));
}

void registerTextFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, collateNoCase, nullptr);
    sqlite3_create_function_v2(db, "vy_like", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, vyLike, nullptr,
                               nullptr, nullptr);
}

} // namespace vy

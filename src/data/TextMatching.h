// How the engine compares text: without regard to letter case for every letter (not only A-Z), and the
// "Like" match where "*" stands for any run of characters and "?" for one character.
#pragma once

#include <QStringView>

struct sqlite3;

namespace vy {

// <0, 0, >0 as a before, equal to, after b, letter case ignored (É equals é).
int compareNoCase(QStringView a, QStringView b);

// compareNoCase on UTF-8 text (the order of the NOCASE collation), with the same sign for every input:
// bytes are compared directly while both sides are ASCII (A-Z read as a-z), and the rest goes to
// compareNoCase from the first byte that is not.
int compareNoCaseUtf8(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes);

// True when every character of the text is ASCII (below 0x80), which the fast paths rely on.
inline bool isAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// True when text matches pattern: "*" any run (also none), "?" exactly one character; every other
// character stands for itself (%, _, quotes and brackets included), letter case ignored.
bool likeMatch(QStringView pattern, QStringView text);

// Replaces the connection's NOCASE collation with compareNoCase and adds vy_like(pattern, text),
// which gives 1 or 0 (Null when either is Null).
void registerTextFunctions(sqlite3* db);

} // namespace vy

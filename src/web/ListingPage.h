// The listing page of a directory of the web rubric library: the names of its subdirectories, each
// followed by "*", then the names of its rubric files, each followed by "~". Text after the last
// separator is ignored, and names are taken exactly as they stand (nothing is trimmed).
#pragma once

#include "web/BodyText.h"

#include <QString>
#include <QStringList>

namespace vy {

// The most names taken from one listing page, directories and files together; the rest are left out.
constexpr qsizetype kMostListingEntries = 5000;

struct LibraryListing {
    QStringList directories; // the "*"-terminated names, in page order
    QStringList files;       // the "~"-terminated names after the last "*", in page order
    TextEncoding encoding = TextEncoding::Utf8; // that of the page, in which its names are requested
    QString message; // for the teacher when names were left out; else empty
};

// A "~" before the last "*" is part of a directory name. Names after the first kMostListingEntries (in
// page order: the files are the first to go) are left out.
LibraryListing parseListingPage(const BodyText& page);

// What a list shows of a listed name: the name itself, or for a name longer than kLongestLibraryAddress
// characters (no address holds it, so it is never followed) its first that many characters and "…".
// Laying out the whole of a name that fills a listing page would hold the window up for seconds.
QString shownListingName(const QString& name);

// The name of each directory's listing page, after the directory's address.
inline QString listingPageName()
{
    return QStringLiteral("/index.html");
}

} // namespace vy

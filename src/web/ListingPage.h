// The listing page of a directory of the web rubric library: the names of its subdirectories, each
// followed by "*", then the names of its rubric files, each followed by "~". Text after the last
// separator is ignored, and names are taken exactly as they stand (nothing is trimmed).
#pragma once

#include <QString>
#include <QStringList>

namespace vy {

struct LibraryListing {
    QStringList directories; // every "*"-terminated name, in page order
    QStringList files;       // the "~"-terminated names after the last "*", in page order
};

// A "~" before the last "*" is part of a directory name.
LibraryListing parseListingPage(const QString& page);

// The name of each directory's listing page, after the directory's address.
inline QString listingPageName()
{
    return QStringLiteral("/index.html");
}

} // namespace vy

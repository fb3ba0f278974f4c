#include "web/ListingPage.h"

#include <QStringView>

namespace vy {

namespace {

// Every name before each `separator` from `from` on; returns where the text after the last one starts.
qsizetype takeNames(QStringView page, qsizetype from, QChar separator, QStringList& names)
{
    for (qsizetype at = page.indexOf(separator, from); at >= 0; at = page.indexOf(separator, from)) {
        names.append(page.sliced(from, at - from).toString());
        from = at + 1;
    }
    return from;
}

} // namespace

LibraryListing parseListingPage(const QString& page)
{
    LibraryListing listing;
    const qsizetype afterDirectories = takeNames(page, 0, QLatin1Char('*'), listing.directories);
    takeNames(page, afterDirectories, QLatin1Char('~'), listing.files);
    return listing;
}

} // namespace vy

/*
 * Splits a directory's listing page into directory names and file names, keeping at most
 * kMostListingEntries in all, and shortens overlong names for display. The page is cut after its
 * last "*": the part before is split on "*", the rest on "~", and the files get only what the
 * directories left of the limit.
 */
#include "web/ListingPage.h"

#include "web/LibraryAddress.h"

#include <QStringView>

namespace vy {

namespace {

// The names before each `separator` in `text`, at most `most` of them. False when more were left out.
bool takeNames(QStringView text, QChar separator, qsizetype most, QStringList& names)
{
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, from)) {
        // This check runs only when another separator is found, so exactly `most` names with
        // nothing after them still return true. Two separators in a row give an empty name.
        if (names.size() == most)
            return false;
        names.append(text.sliced(from, at - from).toString());
        from = at + 1;
    }
    return true;
}

} // namespace

LibraryListing parseListingPage(const BodyText& page)
{
    LibraryListing listing;
    listing.encoding = page.encoding;
    const QStringView text(page.text);
    // With no "*" at all, lastIndexOf gives -1 and the cut falls at 0, so every name is a file.
    const qsizetype afterDirectories = text.lastIndexOf(QLatin1Char('*')) + 1;
    const bool allDirectories = takeNames(text.first(afterDirectories), QLatin1Char('*'), kMostListingEntries,
                                          listing.directories);
    const bool allFiles = takeNames(text.sliced(afterDirectories), QLatin1Char('~'),
                                    kMostListingEntries - listing.directories.size(), listing.files);
    if (!allDirectories || !allFiles)
        listing.message = QStringLiteral("This directory lists more than %1 entries; only the first %1 are "
                                         "shown.")
                              .arg(kMostListingEntries);
    return listing;
}

QString shownListingName(const QString& name)
{
    if (name.size() <= kLongestLibraryAddress)
        return name;
    qsizetype kept = kLongestLibraryAddress;
    if (name.at(kept - 1).isHighSurrogate())
        --kept; // never half a character
    return name.first(kept) + QChar(0x2026);
}

} // namespace vy

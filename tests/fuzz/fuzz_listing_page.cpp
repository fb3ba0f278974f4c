// Feeds arbitrary bytes to the web library's listing-page parser as a fetched page.
// Besides crashes, hangs and leaks it checks two properties: the names and their separators give back
// the page up to its last separator (or up to where the most entries end), and every name the dialog
// would follow becomes exactly one path segment below the directory, on the same host.
#include "document/VbError.h"
#include "web/LibraryAddress.h"
#include "web/ListingPage.h"

#include <QByteArray>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kDirectory = QStringLiteral("https://library.example/private/Grade09");

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vy::BodyText body =
        vy::decodeBody(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString& page = body.text;
    const vy::LibraryListing listing = vy::parseListingPage(body);
    const bool cut = !listing.message.isEmpty();
    check(listing.directories.size() + listing.files.size() <= vy::kMostListingEntries, "too many entries");

    QString rebuilt;
    for (const QString& name : listing.directories)
        rebuilt += name + QLatin1Char('*');
    for (const QString& name : listing.files)
        rebuilt += name + QLatin1Char('~');
    if (!cut) {
        check(page.startsWith(rebuilt), "the names do not give back the page");
        const QString rest = page.mid(rebuilt.size());
        check(!rest.contains(QLatin1Char('~')) && (!rest.contains(QLatin1Char('*'))), "a name was left out");
    }
    for (const QString& name : listing.files)
        check(!name.contains(QLatin1Char('*')), "a file name holds a directory separator");

    const QUrl base(kDirectory);
    for (const QStringList* names : {&listing.directories, &listing.files}) {
        for (const QString& name : *names) {
            if (!vy::isFollowableName(name))
                continue;
            QString address;
            try {
                address = vy::childAddress(kDirectory, name, listing.encoding);
            } catch (const vy::VbError&) {
                // A character takes at most nine characters percent-encoded.
                check(kDirectory.size() + 1 + 9 * name.size() > vy::kLongestLibraryAddress,
                      "a followable name of a sensible length was refused");
                continue;
            }
            check(address.size() <= vy::kLongestLibraryAddress, "an address too long");
            const QUrl url(address, QUrl::StrictMode);
            check(url.isValid(), "a followed name made an invalid address");
            check(url.scheme() == base.scheme() && url.host() == base.host() && url.port() == base.port(),
                  "a followed name left the site");
            check(url.path(QUrl::FullyEncoded).startsWith(base.path(QUrl::FullyEncoded) + QLatin1Char('/')),
                  "a followed name left the directory");
            check(!url.path(QUrl::FullyEncoded)
                       .mid(base.path(QUrl::FullyEncoded).size() + 1)
                       .contains(QLatin1Char('/')),
                  "a followed name made more than one path segment");
            check(!url.hasQuery() && !url.hasFragment(), "a followed name made a query or fragment");
        }
    }
    return 0;
}

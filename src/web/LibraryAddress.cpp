/*
 * Screens names taken from listing pages, turns an accepted name into one percent-encoded path
 * segment under its directory, and reads the library's root from the settings file, using the
 * default unless the setting is a plain http or https address.
 */
#include "web/LibraryAddress.h"

#include "data/IniSettings.h"
#include "document/VbError.h"
#include "document/Windows1252.h"
#include "web/WebErrors.h"

#include <QRegularExpression>
#include <QUrl>

namespace vy {

bool isFollowableName(const QString& name)
{
    // Any "..", even inside a longer name such as "a..b", is refused along with separators.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // C0 and C1 controls, format characters and the Unicode line and paragraph separators are
        // refused.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || c.category() == QChar::Other_Format || u == 0x2028 ||
            u == 0x2029)
            return false;
    }
    // A name such as "mailto:x" or "a:b" starts with a scheme and is refused; a colon after
    // another character, as in "1a:b", is not matched.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    return !scheme.match(name).hasMatch();
}

namespace {

// The bytes a server of that encoding knows the name by; empty when the encoding cannot hold it.
QByteArray nameBytes(const QString& name, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return name.toUtf8();
    QByteArray bytes;
    appendWindows1252(bytes, name);
    // A name whose bytes do not decode back to the same text cannot be sent in this encoding.
    if (decodeWindows1252(bytes.constData(), bytes.size()) != name)
        return {};
    return bytes;
}

} // namespace

QString childAddress(const QString& directoryAddress, const QString& name, TextEncoding encoding)
{
    if (!isFollowableName(name))
        throw VbError(WebErr::BadAddress, QStringLiteral("Not a name of the library: %1").arg(name));
    const QByteArray bytes = nameBytes(name, encoding);
    if (bytes.isEmpty())
        throw VbError(WebErr::BadAddress,
                      QStringLiteral("A name its listing's encoding cannot hold: %1").arg(name));
    // Percent-encoding leaves only unreserved ASCII, so "/" and every non-ASCII byte are escaped
    // and the Latin-1 conversion is exact.
    QString address = directoryAddress + QLatin1Char('/') + QString::fromLatin1(bytes.toPercentEncoding());
    if (address.size() > kLongestLibraryAddress)
        throw VbError(WebErr::BadAddress, QStringLiteral("A name too long for an address of the library."));
    return address;
}

QString libraryRootAddress(const QString& iniPath, const QString& defaultRoot)
{
    QString root = valueInIniFile(iniPath, QStringLiteral("WebLibrary"), QStringLiteral("Root"));
    const QUrl url(root, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A root with a query or fragment, no host or another scheme such as ftp is replaced by the
    // default.
    if (root.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.hasQuery() ||
        url.hasFragment())
        root = defaultRoot;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

} // namespace vy

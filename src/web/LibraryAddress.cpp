#include "web/LibraryAddress.h"

#include "data/IniSettings.h"
#include "document/VbError.h"
#include "document/Windows1252.h"
#include "web/WebErrors.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace vy {

bool isFollowableName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || c.category() == QChar::Other_Format || u == 0x2028 ||
            u == 0x2029)
            return false;
    }
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    return !scheme.match(name).hasMatch();
}

QString childAddress(const QString& directoryAddress, const QString& name)
{
    if (!isFollowableName(name))
        throw VbError(WebErr::BadAddress, QStringLiteral("Not a name of the library: %1").arg(name));
    return directoryAddress + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString libraryRootAddress(const QString& iniPath, const QString& defaultRoot)
{
    QString root = valueInIniFile(iniPath, QStringLiteral("WebLibrary"), QStringLiteral("Root"));
    const QUrl url(root, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (root.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.hasQuery() ||
        url.hasFragment())
        root = defaultRoot;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString textOfBody(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(body.constData(), body.size());
}

} // namespace vy

/*
 * Decodes a fetched body as strict UTF-8 and falls back to Windows-1252 when any byte sequence
 * fails to decode.
 */
#include "web/BodyText.h"

#include "document/Windows1252.h"

#include <QStringDecoder>

namespace vy {

BodyText decodeBody(const QByteArray& body)
{
    // Stateless keeps no state from an earlier call, so the decoder reads the whole body on its
    // own.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return {std::move(text), TextEncoding::Utf8};
    return {decodeWindows1252(body.constData(), body.size()), TextEncoding::Windows1252};
}

QString textOfBody(const QByteArray& body)
{
    return decodeBody(body).text;
}

} // namespace vy

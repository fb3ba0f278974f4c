// The text of a body fetched from the web library, and the encoding it was read in: a listing's names go
// back to its server in that same encoding.
#pragma once

#include <QByteArray>
#include <QString>

namespace vy {

enum class TextEncoding { Utf8, Windows1252 };

struct BodyText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// UTF-8 when the body is valid UTF-8, else Windows-1252 (the rubric files' bytes).
BodyText decodeBody(const QByteArray& body);

// The text of decodeBody.
QString textOfBody(const QByteArray& body);

} // namespace vy

// A document as Office Open XML (.docx), the word processor's own format: the parts are written with
// QXmlStreamWriter (which escapes every text) and packed in a zip archive built in memory (ZipWriter),
// then written through writeWholeFile, so a failed save leaves an earlier file as it was.
#pragma once

#include "document/WholeFile.h"
#include "output/worddoc/WordDocument.h"

#include <QByteArray>

namespace vy::word {

// The archive's bytes; empty with *error set when the archive could not be made.
QByteArray docxBytes(const WordDocument& doc, QString* error = nullptr);

FileWriteResult writeDocx(const WordDocument& doc, const QString& path);

// The main part (word/document.xml) alone.
QByteArray docxDocumentXml(const WordDocument& doc);

} // namespace vy::word

/*
 * Scans the shared word application's file converters by their 1-based index for the first one
 * named exactly "Word 6.0/95" that can save, and saves the active document in that converter's
 * saveFormat.
 */
#include "output/worddoc/clsConverter.h"

#include "output/worddoc/modWord.h"

namespace vy::word {

qint16 clsConverter::GetCorrectFileConverter()
{
    WordApplication& app = wordApplication();
    const int count = app.FileConverterCount();
    // Converter indices run from 1 to count inclusive.
    for (int i = 1; i <= count; ++i) {
        const WordFileConverter& c = app.FileConverter(i);
        if (c.formatName == QLatin1String("Word 6.0/95") && c.canSave)
            return static_cast<qint16>(i);
    }
    return 0;
}

void clsConverter::ConvertFileFormat(const QString& strFilePath)
{
    WordApplication& app = wordApplication();
    const int format = app.FileConverter(GetCorrectFileConverter()).saveFormat;
    app.ActiveDocument().SaveAs(strFilePath, format);
}

} // namespace vy::word

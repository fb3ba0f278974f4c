// Saving the shared word processor's active document in the "Word 6.0/95" converter's format.
// Traps nothing: with no such converter, the error of asking for converter 0 goes to the caller.
#pragma once

#include <QString>

namespace vy::word {

class clsConverter {
public:
    // 1-based index of gWordApp's first converter named exactly "Word 6.0/95" that can save; 0 for none.
    qint16 GetCorrectFileConverter();
    void ConvertFileFormat(const QString& strFilePath);
};

} // namespace vy::word

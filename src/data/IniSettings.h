// One value of a settings file such as "vellumry.ini", read from its text as written.
#pragma once

#include <QString>

namespace vy {

// The whole text after "=" of the first `key` entry of [`section`] (blanks around it trimmed, nothing
// unquoted or split at commas, so any character may be part of the value); "" when there is none.
// Section and key compare without regard to case; lines starting with ";" or "#" are comments.
QString valueInIniText(const QString& text, const QString& section, const QString& key);

// The same, read from the file at `path` (UTF-8); "" when the file cannot be read.
QString valueInIniFile(const QString& path, const QString& section, const QString& key);

} // namespace vy

// The database password in the text of a settings file such as "vellumry.ini": the value of Password= in
// its [Database] section, read as written. The program reads it at start-up and the build's seed tool
// protects the shipped files with it, so both must read it the same way.
#pragma once

#include <QString>

namespace vy {

// The whole text after "=" of the first Password entry of [Database] (blanks around it trimmed, nothing
// unquoted or split at commas, so any character may be part of the password); "" when there is none.
// Section and key compare without regard to case; lines starting with ";" or "#" are comments.
QString passwordInIniText(const QString& text);

} // namespace vy

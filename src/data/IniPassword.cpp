/*
 * Delegates to valueInIniText, so the password obeys the same line, section and comment rules as
 * any other setting.
 */
#include "data/IniPassword.h"

#include "data/IniSettings.h"

namespace vy {

QString passwordInIniText(const QString& text)
{
    return valueInIniText(text, QStringLiteral("Database"), QStringLiteral("Password"));
}

} // namespace vy

// Feeds arbitrary bytes to the settings file reader as the text of "vellumry.ini", decoded as the
// program decodes it. Besides crashes, hangs and leaks it checks that the password found is a piece of
// the text without blanks around it or a line break in it, and that a settings file written with that
// password reads back the same password.
#include "data/IniPassword.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString password = vy::passwordInIniText(text);
    if (password.isEmpty())
        return 0;
    if (!text.contains(password) || password != password.trimmed() || password.contains(u'\n')) {
        std::fprintf(stderr, "the password is not a trimmed piece of one line of the text\n");
        std::abort();
    }
    const QString written = QStringLiteral("; written again\r\n[Database]\r\nPassword=") + password + QStringLiteral("\r\n");
    if (vy::passwordInIniText(written) != password) {
        std::fprintf(stderr, "a settings file written with the password reads back another\n");
        std::abort();
    }
    return 0;
}

// Run-time errors of the program: a number and a description, as the error log records them.
// Numbers keep their classic meaning (5, 6, 9, 13, 457; 3xxx from the database engine).
#pragma once

#include <QString>
#include <exception>

namespace vy {

namespace ErrNo {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int KeyAlreadyAssociated = 457;
} // namespace ErrNo

class VbError : public std::exception {
public:
    // An empty description takes the standard text of the number.
    explicit VbError(int number, QString description = {});

    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

    // The standard description of the numbers the program raises itself.
    static QString standardDescription(int number);

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

} // namespace vy

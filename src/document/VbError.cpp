/*
 * Builds a run-time error from a number and a description, using the number's standard text when
 * the description is empty. The what() text, "number: description" in UTF-8, is fixed once at
 * construction.
 */
#include "document/VbError.h"

namespace vy {

// m_what is built from m_description, so it relies on m_description being declared and set first.
// For example, VbError(9) gives the what() text "9: Subscript out of range".
VbError::VbError(int number, QString description)
    : m_number(number), m_description(description.isEmpty() ? standardDescription(number) : std::move(description)),
      m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8())
{
}

QString VbError::standardDescription(int number)
{
    switch (number) {
    case ErrNo::InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case ErrNo::Overflow: return QStringLiteral("Overflow");
    case ErrNo::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case ErrNo::TypeMismatch: return QStringLiteral("Type mismatch");
    case ErrNo::KeyAlreadyAssociated:
        return QStringLiteral("This key is already associated with an element of this collection");
    // Any number not listed above, such as a 3xxx database error, gets this generic text.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace vy

/*
 * Holds a rubric's header fields: the teacher is the only one trimmed on the way in, the
 * assignment date starts as today's, and a category heading is read with a bounds check.
 */
#include "document/clsInfo.h"

#include "document/TrimBlanks.h"
#include "document/VbError.h"

#include <QDate>
#include <QLocale>

namespace vy {

clsInfo::clsInfo() : m_assignmentDate(defaultAssignmentDate()) {}

void clsInfo::setTeacher(const QString& teacher) {
    m_teacher = trimBlanks(teacher);
}

QString clsInfo::categoryHeader(int index) const {
    // An index outside the list raises error 9 rather than reading out of range, as it does for
    // any index of the empty default list.
    if (index < 0 || index >= m_categoryHeaders.size())
        throw VbError(ErrNo::SubscriptOutOfRange);
    return m_categoryHeaders.at(index);
}

QString clsInfo::defaultAssignmentDate() {
    const QLocale locale = QLocale::system();
    const QDate today = QDate::currentDate();
    return QStringLiteral("%1. %2 %3, %4")
        .arg(locale.dayName(today.dayOfWeek(), QLocale::ShortFormat),
             locale.monthName(today.month(), QLocale::ShortFormat), QString::number(today.day()),
             QString::number(today.year()));
}

} // namespace vy

/*
 * Holds a text without laying it out or drawing it. It never takes focus, and gives the text back
 * with line breaks and no-break spaces normalised as a plain text box would.
 */
#include "ui/controls/WorkingTextBox.h"

#include <algorithm>

namespace vy {

namespace {

bool isChangedWhenGivenBack(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
    case u'\u2028':
    case u'\u2029':
    case u'\uFDD0':
    case u'\uFDD1':
    case u'\u00A0':
        return true;
    default:
        return false;
    }
}

} // namespace

WorkingTextBox::WorkingTextBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QString WorkingTextBox::toPlainText() const
{
    // When there is nothing to change, the stored string is returned as it is, without building a
    // copy.
    if (std::none_of(m_text.cbegin(), m_text.cend(), isChangedWhenGivenBack))
        return m_text;
    QString text;
    text.reserve(m_text.size());
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c == u'\u00A0') {
            text += u' ';
        } else if (!isChangedWhenGivenBack(c)) {
            text += c;
        } else {
            // A CR followed by LF becomes a single LF, so "a\r\nb" gives "a\nb".
            if (c == u'\r' && i + 1 < m_text.size() && m_text.at(i + 1) == u'\n')
                ++i;
            text += u'\n';
        }
    }
    return text;
}

} // namespace vy

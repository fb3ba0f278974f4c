/*
 * A line edit that raises Change once per real text change and caps only the text the teacher
 * types, pastes or drops. event() marks such input with m_teacherEditing while QLineEdit handles
 * it. The validator it installs then runs inside that handling and trims the proposed text with
 * limitTypedText. m_lastText, updated after each change, gives the validator the text from before
 * the edit.
 */
#include "ui/controls/VbTextBox.h"

#include <QEvent>
#include <QValidator>

namespace vy {

class TypingLimitValidator : public QValidator {
public:
    explicit TypingLimitValidator(VbTextBox& box) : QValidator(&box), m_box(box) {}

    // Always answers Acceptable; any cut is made by rewriting input and pos in place, so the edit
    // goes through already shortened.
    State validate(QString& input, int& pos) const override
    {
        if (m_box.m_teacherEditing && m_box.m_limit > 0 && input.size() > m_box.m_limit)
            input = VbTextBox::limitTypedText(m_box.m_lastText, input, m_box.m_limit, pos);
        return Acceptable;
    }

private:
    VbTextBox& m_box;
};

VbTextBox::VbTextBox(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new TypingLimitValidator(*this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // m_lastText holds the text before each edit for the validator, so it is updated here,
        // after the validator has run.
        if (text == m_lastText)
            return;
        m_lastText = text;
        emit Change();
    });
}

bool VbTextBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease: { // the middle button pastes the selection
        // The previous flag is saved and put back rather than cleared, so nested event handling
        // leaves it as it was.
        const bool outer = m_teacherEditing;
        m_teacherEditing = true;
        const bool handled = QLineEdit::event(event);
        m_teacherEditing = outer;
        return handled;
    }
    default:
        return QLineEdit::event(event);
    }
}

QString VbTextBox::limitTypedText(const QString& before, const QString& after, int limit, int& cursor)
{
    // A deletion, or a replacement of equal length, never grows the text and passes unchanged.
    if (limit <= 0 || after.size() <= limit || after.size() <= before.size())
        return after;
    // The edit replaced the middle of `before` by the middle of `after`; keep what is common to both ends.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Example: before "abcd", after "abXYZcd", limit 5. The common ends are prefix 2 ("ab") and
    // suffix 2 ("cd"), so 3 characters were inserted. Room is max(5,4)-2-2 = 1, which keeps "X".
    // The result is "abXcd" with the cursor at 3.
    const qsizetype inserted = after.size() - prefix - suffix;
    const qsizetype room =
        std::max<qsizetype>(0, std::max<qsizetype>(limit, before.size()) - prefix - suffix);
    const qsizetype kept = std::min(inserted, room);
    const QString result = after.left(prefix + kept) + after.right(suffix);
    cursor = int(prefix + kept);
    return result;
}

} // namespace vy

// A single-line text box that behaves as the window code expects:
// - Change is raised when the text becomes different, by typing or from code (setText of the same text
//   raises nothing);
// - a length limit holds back what the teacher types or pastes, never a text set from code, so a longer
//   text read from a file is shown whole (and can still be shortened by the teacher).
#pragma once

#include <QLineEdit>

namespace vy {

class VbTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit VbTextBox(QWidget* parent = nullptr);

    // 0: no limit.
    void setTypingLimit(int characters) { m_limit = characters; }
    int typingLimit() const { return m_limit; }

    // What the teacher's edit turns `before` into when it would give `after`: the inserted characters
    // are cut so that the text holds at most `limit` characters, or stays as long as it was when it was
    // longer already. cursor (in `after`) is moved with the cut.
    static QString limitTypedText(const QString& before, const QString& after, int limit, int& cursor);

signals:
    void Change();

protected:
    bool event(QEvent* event) override;

private:
    friend class TypingLimitValidator;
    bool m_teacherEditing = false; // inside the handling of a key, paste, drop or context menu
    int m_limit = 0;
    QString m_lastText;
};

} // namespace vy

// A form's working text box: it holds a text for the form's code and lies below what the teacher sees, so
// it lays nothing out and draws nothing. (A text widget laid out a fetched body of 2 MB, one line, for a
// second or more each time it was given one.)
#pragma once

#include <QString>
#include <QWidget>

namespace vy {

class WorkingTextBox : public QWidget {
    Q_OBJECT
public:
    explicit WorkingTextBox(QWidget* parent = nullptr);

    void setPlainText(const QString& text) { m_text = text; }
    // The text as a plain text box gives it back: every line break (CR LF, CR, LF, U+2028, U+2029 and
    // the frame marks U+FDD0 and U+FDD1) as LF, a no-break space as a space.
    QString toPlainText() const;

private:
    QString m_text;
};

} // namespace vy

// A multi-line text box that checks spelling as the teacher types: misspelt words show in red with a red
// wavy underline on white, and the context menu offers suggestions and "Add to Dictionary" for the word
// under the pointer. Added words are kept for every box and every later run (see SpellChecker); a word
// the word list could not take shows a message that says why.
#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

class QMenu;

namespace vy {

class SpellChecker;
class SpellHighlighter;

class SpellTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SpellTextBox(QWidget* parent = nullptr);
    ~SpellTextBox() override;

    // Lines are separated by "\n".
    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    // Uses another checker (tests); nullptr goes back to the program's own.
    void setChecker(SpellChecker* checker);
    SpellChecker& checker() const;

    struct WordRange {
        int start = 0; // position in text()
        int length = 0;
        QString word;
    };
    // The words that are shown as misspelt right now, in text order.
    QList<WordRange> misspeltWords() const;
    // The word at a position of text(), or an empty range.
    WordRange wordAt(int position) const;

    // The context menu for a point of the viewport: suggestions and "Add to Dictionary" for a misspelt
    // word there, then the usual editing entries. The caller owns the menu.
    QMenu* createSpellContextMenu(const QPoint& viewportPos);

    // Splits a text into the words that are checked (letters with inner apostrophes; nothing with digits).
    static QList<WordRange> checkedWords(const QString& text, int offset = 0);

signals:
    // The text changed, by typing or from code.
    void Change();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void replaceWord(const WordRange& range, const QString& replacement);
    // Adds the word for every box; a word the word list did not take is told to the teacher.
    void addToDictionary(const QString& word);
    void onTextChanged();

    SpellChecker* m_checker = nullptr;
    SpellHighlighter* m_highlighter = nullptr;
    QString m_lastText;
};

} // namespace vy

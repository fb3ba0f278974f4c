/*
 * A plain-text box whose SpellHighlighter marks, block by block, each word from checkedWords that
 * the box's current checker rejects. Its context menu adds suggestions and "Add to Dictionary" for
 * the word from wordAt. The checker is the program's shared one unless setChecker gives another,
 * and either one's dictionaryChanged re-highlights the box. misspeltWords reads the marks back
 * from the layout, and Change fires only when the plain text differs from the last text seen.
 */
#include "ui/controls/SpellTextBox.h"

#include "document/Messenger.h"
#include "ui/controls/SpellChecker.h"
#include "ui/controls/Twips.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>

namespace vy {

namespace {
// Colours of a misspelt word: red text on white with a red wavy line.
constexpr quint32 kMisspeltForeColor = 255;
constexpr quint32 kMisspeltBackColor = 0xFFFFFF;
constexpr quint32 kSquiggleColor = 255;
constexpr int kMaxSuggestions = 8;
} // namespace

class SpellHighlighter : public QSyntaxHighlighter {
public:
    // This format marks every misspelt word, and its SpellCheckUnderline style is what
    // misspeltWords looks for.
    SpellHighlighter(QTextDocument* document, SpellTextBox& box) : QSyntaxHighlighter(document), m_box(box)
    {
        m_format.setForeground(vbColor(kMisspeltForeColor));
        m_format.setBackground(vbColor(kMisspeltBackColor));
        m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m_format.setUnderlineColor(vbColor(kSquiggleColor));
    }

protected:
    void highlightBlock(const QString& text) override
    {
        // The checker is fetched from the box on each call, so one set later takes effect at the
        // next rehighlight.
        const SpellChecker& checker = m_box.checker();
        for (const auto& w : SpellTextBox::checkedWords(text))
            if (!checker.isCorrect(w.word))
                setFormat(w.start, w.length, m_format);
    }

private:
    SpellTextBox& m_box;
    QTextCharFormat m_format;
};

SpellTextBox::SpellTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_highlighter = new SpellHighlighter(document(), *this);
    connect(this, &QPlainTextEdit::textChanged, this, &SpellTextBox::onTextChanged);
    // A word added through any box then re-highlights every box on the same checker.
    connect(&checker(), &SpellChecker::dictionaryChanged, m_highlighter, &QSyntaxHighlighter::rehighlight);
}

SpellTextBox::~SpellTextBox() = default;

void SpellTextBox::setText(const QString& text)
{
    // setPlainText clears the undo history and raises textChanged even for the same text, so an
    // unchanged value leaves the box alone.
    if (text == toPlainText())
        return;
    setPlainText(text);
}

SpellChecker& SpellTextBox::checker() const
{
    return m_checker ? *m_checker : SpellChecker::instance();
}

void SpellTextBox::setChecker(SpellChecker* checker)
{
    // A null slot drops every link from the old checker's signal to this highlighter. This must
    // come before m_checker changes, because checker() names the new one afterwards.
    disconnect(&this->checker(), &SpellChecker::dictionaryChanged, m_highlighter, nullptr);
    m_checker = checker;
    connect(&this->checker(), &SpellChecker::dictionaryChanged, m_highlighter,
            &QSyntaxHighlighter::rehighlight);
    m_highlighter->rehighlight();
}

void SpellTextBox::onTextChanged()
{
    // Re-highlighting touches the document's formats only; Change is for a different text.
    const QString now = toPlainText();
    // m_lastText starts empty, so setting an empty text on a new box raises no Change.
    if (now == m_lastText)
        return;
    m_lastText = now;
    emit Change();
}

QList<SpellTextBox::WordRange> SpellTextBox::checkedWords(const QString& text, int offset)
{
    // A word is a run of letters, marks and digits, joined by single apostrophes, backquotes or
    // right single quotes that have more of these on both sides. So "don't" is one word, while in
    // "dogs'" only "dogs" is taken.
    static const QRegularExpression wordPattern(
        QStringLiteral("[\\p{L}\\p{M}\\p{N}]+(?:['`\\x{2019}][\\p{L}\\p{M}\\p{N}]+)*"));
    static const QRegularExpression digit(QStringLiteral("\\p{N}"));
    QList<WordRange> out;
    auto it = wordPattern.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString word = m.captured();
        // A match holding a digit is dropped whole. For "It's 4th rain" with offset 10, the result
        // is "It's" at 10 and "rain" at 19.
        if (word.contains(digit))
            continue;
        out.append({int(m.capturedStart()) + offset, int(m.capturedLength()), word});
    }
    return out;
}

QList<SpellTextBox::WordRange> SpellTextBox::misspeltWords() const
{
    // Read back what the highlighter actually marked, so this shows what the teacher sees.
    QList<WordRange> out;
    const QString all = toPlainText();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const auto formats = block.layout()->formats();
        for (const QTextLayout::FormatRange& r : formats) {
            if (r.format.underlineStyle() != QTextCharFormat::SpellCheckUnderline)
                continue;
            // Layout ranges count from the block's start. Adding the block's position gives a
            // position in toPlainText(), where each block break is one character.
            const int start = block.position() + r.start;
            out.append({start, r.length, all.mid(start, r.length)});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const WordRange& a, const WordRange& b) { return a.start < b.start; });
    return out;
}

SpellTextBox::WordRange SpellTextBox::wordAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return {};
    for (const auto& w : checkedWords(block.text(), block.position()))
        if (position >= w.start && position <= w.start + w.length)
            return w;
    return {};
}

void SpellTextBox::replaceWord(const WordRange& range, const QString& replacement)
{
    QTextCursor cursor(document());
    cursor.setPosition(range.start);
    cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
    if (cursor.selectedText() != range.word)
        return; // the text changed since the menu was made
    cursor.insertText(replacement);
    setTextCursor(cursor);
}

QMenu* SpellTextBox::createSpellContextMenu(const QPoint& viewportPos)
{
    QMenu* menu = createStandardContextMenu(viewportPos);
    // The point maps to the nearest character position. A word there that the checker accepts, or
    // no word at all, leaves the standard menu unchanged.
    const int position = cursorForPosition(viewportPos).position();
    const WordRange word = wordAt(position);
    if (word.length == 0 || checker().isCorrect(word.word))
        return menu;

    // With no standard entries, a null action makes insertActions append at the end.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    QList<QAction*> spellActions;
    const QStringList suggestions = checker().suggestions(word.word).mid(0, kMaxSuggestions);
    for (const QString& suggestion : suggestions) {
        auto* action = new QAction(suggestion, menu);
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
        // The word is captured by value, so a choice replaces the range as it was when the menu
        // was built. replaceWord then refuses it if that text has changed.
        connect(action, &QAction::triggered, this,
                [this, word, suggestion] { replaceWord(word, suggestion); });
        spellActions << action;
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(tr("(no suggestions)"), menu);
        none->setEnabled(false);
        spellActions << none;
    }
    auto* add = new QAction(tr("Add to Dictionary"), menu);
    add->setObjectName(QStringLiteral("addToDictionary"));
    connect(add, &QAction::triggered, this, [this, word] { addToDictionary(word.word); });
    spellActions << add;
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    spellActions << separator;
    menu->insertActions(first, spellActions);
    return menu;
}

void SpellTextBox::addToDictionary(const QString& word)
{
    const SpellChecker::AddedWord added = checker().addWord(word);
    // AddedWord converts to its kept flag, and the checker's failure text goes into the message as
    // the reason.
    if (!added)
        MsgBox(
            QStringLiteral("\"%1\" could not be added to the dictionary.\r\n\r\n%2").arg(word, added.failure),
            MsgButtons::OK, MsgIcon::Exclamation);
}

void SpellTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createSpellContextMenu(event->pos());
    menu->exec(event->globalPos());
    // exec returns only once the menu has closed and any chosen action has run, so deleting the
    // menu here, along with the actions it parents, follows their use.
    delete menu;
}

} // namespace vy

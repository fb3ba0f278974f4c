#include "ui/controls/VbControls.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRawFont>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtEndian>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vy {

namespace {

// The roles besides its text that make a line wider or give its width.
constexpr int kSizingRoles[] = {Qt::FontRole, Qt::DecorationRole, Qt::CheckStateRole, Qt::SizeHintRole};

// A line's text that the style lays out by rules of its own (tab stops, more than one line).
bool hasControlCharacters(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// A line showing only its text: no picture, no check box, not wrapped.
bool showsTextOnly(const QStyleOptionViewItem& line)
{
    return !(line.features & ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::Alternate));
}

// An entry that shows only its text, in the list's font, at the size its text needs.
bool showsOnlyItsText(const QModelIndex& index)
{
    return std::none_of(std::begin(kSizingRoles), std::end(kSizingRoles),
                        [&](int role) { return index.data(role).isValid(); });
}

// The width of the text laid out on one line, as the style lays out a line's text, to the whole pixel.
int laidOutWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6); // unwrapped: the line takes the whole text whatever its width
    layout.endLayout();
    return qCeil(line.naturalTextWidth());
}

// The most any glyph of the font takes, in pixels at its size, from its own tables: the widest advance of
// all its glyphs (`hmtx`; the header's claim, which the system also rounds to the pixel, may fall short),
// and how far right of its origin any glyph's ink reaches (`head`). Nothing where the font has no such
// tables, or where the system thickens or slants its letters itself (a weight or slant the font lacks):
// they are then wider than the tables say.
struct GlyphExtents {
    qreal advance = 0;
    qreal ink = 0;
};

std::optional<GlyphExtents> glyphExtentsOf(const QRawFont& font, const QFont& requested)
{
    const QByteArray head = font.fontTable("head");
    const QByteArray horizontalHeader = font.fontTable("hhea");
    const QByteArray advances = font.fontTable("hmtx");
    const QByteArray os2 = font.fontTable("OS/2");
    const auto u16 = [](const QByteArray& table, int at) {
        return qFromBigEndian<quint16>(table.constData() + at);
    };
    if (head.size() < 54 || horizontalHeader.size() < 36 || os2.size() < 64)
        return std::nullopt;
    const int unitsPerEm = u16(head, 18);
    const int advanceCount = u16(horizontalHeader, 34); // the glyphs after these take the last advance
    if (unitsPerEm <= 0 || advanceCount <= 0 || advances.size() < 4 * advanceCount)
        return std::nullopt;
    const bool italic = (u16(head, 44) & 0x2) || (u16(os2, 62) & 0x201); // macStyle; fsSelection, oblique
    if (requested.weight() > int(u16(os2, 4)) || (requested.style() != QFont::StyleNormal && !italic))
        return std::nullopt;
    int widestAdvance = 0;
    for (int glyph = 0; glyph < advanceCount; ++glyph)
        widestAdvance = std::max<int>(widestAdvance, u16(advances, 4 * glyph));
    const qreal scale = font.pixelSize() / unitsPerEm;
    return GlyphExtents{widestAdvance * scale, qFromBigEndian<qint16>(head.constData() + 42) * scale};
}

} // namespace

// Makes every line of a list with a sideways extent as wide as the larger of the extent and the list's
// widest line. The view then lays its content out that wide, so its own scroll range reaches the end of
// the longest line, and each line is drawn whole over the full width (a line drawn only as wide as the
// box would be blank once scrolled past it).
class VbListBox::ExtentDelegate final : public QStyledItemDelegate {
public:
    explicit ExtentDelegate(VbListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    using QStyledItemDelegate::initStyleOption;

    // The width the line (its option initialised for the entry) needs to be drawn whole: what the style's
    // size hint gives. A line showing only its text is laid out here, without the rest of the size hint's
    // work (about a third of its cost), and given the margins the style adds; the same width to the pixel.
    int lineWidth(const QStyleOptionViewItem& line, const QModelIndex& index) const
    {
        if (const QVariant given = index.data(Qt::SizeHintRole); given.isValid())
            return given.toSize().width(); // as the size hint takes it
        const Metrics& metrics = metricsOf(line);
        if (metrics.margins >= 0 && showsTextOnly(line) && !hasControlCharacters(line.text))
            return laidOutWidth(line.text, line.font) + metrics.margins;
        return styleWidth(line);
    }

    // True when a line showing only this text cannot be wider than `pixels`, judged from its length alone:
    // n letters that the line's font draws itself take at most n times its widest glyph, the ink the last
    // may have past its advance, and the margins. A letter the font lacks is drawn from another font,
    // however wide that one's letters are (QFontMetricsF::inFont counts those as the font's own), letters
    // of other scripts than the Latin may be drawn from the font chosen for their script, and tabs and line
    // breaks follow rules of their own: such a line is not judged here.
    bool fitsWithin(const QString& text, const QStyleOptionViewItem& line, int pixels) const
    {
        const Metrics& metrics = metricsOf(line);
        if (metrics.letterWidth <= 0 || metrics.margins < 0 || !showsTextOnly(line) ||
            qreal(text.size()) * metrics.letterWidth + metrics.overhang + metrics.margins > pixels)
            return false;
        for (const QChar c : text) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
                continue; // the font has them all (see metricsOf)
            if (c.unicode() < 0xa0 || c.isSurrogate() || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                return false; // control characters; letters beyond the first 65,536 are left to the measure
            const QChar::Script script = c.script();
            if (script != QChar::Script_Latin && script != QChar::Script_Common &&
                script != QChar::Script_Inherited)
                return false;
            if (!metrics.ownFont.supportsCharacter(c))
                return false;
        }
        return true;
    }

    // Forgets the font and style the metrics were found for.
    void forgetMetrics() { m_metrics.known = false; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list.m_horizontalExtent > 0)
            size.setWidth(std::max({size.width(), m_list.m_horizontalExtent, m_list.m_widestLine}));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_list.m_horizontalExtent <= 0 || !m_list.uniformItemSizes()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Where the lines share one size, the view measured only one of them: a line longer than the rest
        // is found as it is first drawn, drawn whole at once, and the list laid out again to its width.
        QStyleOptionViewItem line = option;
        initStyleOption(&line, index);
        m_list.measureLine(line, index);
        line.rect.setWidth(std::max(line.rect.width(), m_list.m_widestLine));
        styleOf(line)->drawControl(QStyle::CE_ItemViewItem, &line, painter, line.widget);
    }

private:
    // What the lines of one font take in one style.
    struct Metrics {
        bool known = false;
        QFont font;
        const QStyle* style = nullptr;
        int margins = -1;      // what the style adds to a line's text; -1 where it does more than add
        qreal letterWidth = 0; // the most one letter of the font takes; 0: not bounded
        int overhang = 0;      // how far the last letter's ink may reach past that
        QRawFont ownFont{};    // the font the line's Latin and common letters come from, before any fallback
    };

    static const QStyle* styleOf(const QStyleOptionViewItem& line)
    {
        return line.widget ? line.widget->style() : QApplication::style();
    }

    static int styleWidth(const QStyleOptionViewItem& line)
    {
        return styleOf(line)->sizeFromContents(QStyle::CT_ItemViewItem, &line, QSize(), line.widget).width();
    }

    const Metrics& metricsOf(const QStyleOptionViewItem& line) const
    {
        const QStyle* style = styleOf(line);
        if (m_metrics.known && m_metrics.style == style && m_metrics.font == line.font)
            return m_metrics;
        m_metrics = Metrics{true, line.font, style};
        // The margins: the style's width of two lines of text less their text's width, where the two agree.
        QStyleOptionViewItem probe = line;
        probe.features = (line.features & QStyleOptionViewItem::Alternate) | QStyleOptionViewItem::HasDisplay;
        int margins[2] = {};
        for (const int letters : {4, 8}) {
            probe.text = QString(letters, QLatin1Char('M'));
            margins[letters / 8] = styleWidth(probe) - laidOutWidth(probe.text, line.font);
        }
        if (margins[0] == margins[1] && margins[0] >= 0)
            m_metrics.margins = margins[0];
        // The widest letter: the widest glyph of the font the line's Latin and common letters come from (the
        // fallbacks' letters are never judged by it), in whole pixels, and one pixel more for that rounding,
        // for hinting and for a kerning pair set apart. Only where that font draws every printable ASCII
        // character itself and spaces its letters and words as drawn.
        const QFont& font = line.font;
        const bool plainSpacing =
            font.letterSpacing() <= (font.letterSpacingType() == QFont::PercentageSpacing ? 100 : 0) &&
            font.wordSpacing() <= 0 && font.capitalization() == QFont::MixedCase &&
            font.stretch() <= QFont::Unstretched;
        // The font's first choice for the common script, which Latin letters share.
        m_metrics.ownFont = QRawFont::fromFont(font);
        bool ascii = m_metrics.ownFont.isValid();
        for (char16_t c = 0x20; c < 0x7f && ascii; ++c)
            ascii = m_metrics.ownFont.supportsCharacter(QChar(c));
        const std::optional<GlyphExtents> glyphs =
            plainSpacing && ascii ? glyphExtentsOf(m_metrics.ownFont, font) : std::nullopt;
        if (glyphs) {
            const qreal advance = std::max(glyphs->advance, QFontMetricsF(font).maxWidth());
            m_metrics.letterWidth = std::ceil(advance) + 1;
            m_metrics.overhang = int(std::ceil(std::max<qreal>(0, glyphs->ink - advance)));
        }
        return m_metrics;
    }

    VbListBox& m_list;
    mutable Metrics m_metrics;
};

VbComboBox::VbComboBox(QWidget* parent, bool editable) : QComboBox(parent)
{
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (editable) {
        // The classic combo completes nothing as the teacher types.
        setCompleter(nullptr);
        // Change follows the teacher's edits only (typing, cutting, pasting): a choice from the list
        // also rewrites the text, but the classic combo raised only Click for it, and running both
        // handlers would query and report twice.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit Change(); });
        // A chosen entry shows from its first letter, as the classic box showed it: Qt puts the cursor
        // after the text and keeps it in view, which cuts an entry longer than the box off at the left.
        connect(this, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_finishingEdit)
                lineEdit()->home(false);
        });
    }
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        if (m_finishingEdit)
            return;
        if (isEditable())
            lineEdit()->home(false); // the same entry chosen again is written again
        emit Click();
    });
}

void VbComboBox::focusOutEvent(QFocusEvent* event)
{
    m_finishingEdit = true;
    QComboBox::focusOutEvent(event);
    m_finishingEdit = false;
}

void VbComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool finishes = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    m_finishingEdit = finishes;
    QComboBox::keyPressEvent(event);
    m_finishingEdit = false;
}

void VbComboBox::setText(const QString& text)
{
    if (currentText() == text)
        return;
    if (isEditable()) {
        setEditText(text);
        lineEdit()->home(false); // shown from its first letter
    } else {
        setCurrentIndex(findText(text, Qt::MatchFixedString));
    }
    emit Change();
}

void VbComboBox::setListIndex(int index)
{
    setCurrentIndex(index);
    emit Click();
}

void VbComboBox::clearAll()
{
    clear();
    if (isEditable())
        setEditText(QString());
}

VbListBox::VbListBox(QWidget* parent) : QListWidget(parent)
{
    m_delegate = new ExtentDelegate(*this);
    setItemDelegate(m_delegate);
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
    // Runs after the view has moved the selection to a neighbour of the removed entry.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { dropSelectionAfterRemoval(); });
    // Rows moved or sorted: which row was measured is no longer known.
    m_modelConnections = {
        connect(model(), &QAbstractItemModel::rowsMoved, this, [this] { m_measuredRows.clear(); }),
        connect(model(), &QAbstractItemModel::layoutChanged, this, [this] { m_measuredRows.clear(); })};
}

VbListBox::~VbListBox()
{
    // The model goes with the widget's children, after this class's part of it has gone.
    for (const QMetaObject::Connection& connection : m_modelConnections)
        disconnect(connection);
}

void VbListBox::reset()
{
    // Emptied (clear()) or refilled: the lines measured are gone. A virtual rather than a connection to
    // the model: the model goes with the widget's children, after this class's part of it has gone.
    forgetMeasuredLines();
    m_refillRows.clear();
    QListWidget::reset();
}

int VbListBox::listIndex() const
{
    const QListWidgetItem* current = currentItem();
    return current && current->isSelected() ? currentRow() : -1;
}

void VbListBox::setListIndex(int index)
{
    setCurrentRow(index);
    if (index < 0)
        clearSelection();
    emit Click();
}

void VbListBox::keyPressEvent(QKeyEvent* event)
{
    // Qt keeps a current entry without a selection (given on focus): the classic list had none, so the
    // first arrow key selects the first entry instead of the one after the unselected current one.
    if (listIndex() < 0 && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // Qt moves from no current entry to the first whatever the key; End goes to the last.
    if (listIndex() < 0 && event->key() == Qt::Key_End && count() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    const int before = listIndex();
    QListWidget::keyPressEvent(event);
    if (listIndex() != before)
        emit Click();
}

void VbListBox::rowsInserted(const QModelIndex& parent, int start, int end)
{
    if (size_t(start) < m_measuredRows.size())
        m_measuredRows.insert(m_measuredRows.begin() + start, size_t(end - start + 1), false);
    QListWidget::rowsInserted(parent, start, end);
}

void VbListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    const int selected = listIndex();
    if (selected >= start && selected <= end)
        m_removingSelected = true;
    if (size_t(start) < m_measuredRows.size())
        m_measuredRows.erase(m_measuredRows.begin() + start,
                             m_measuredRows.begin() + std::min(size_t(end) + 1, m_measuredRows.size()));
    QListWidget::rowsAboutToBeRemoved(parent, start, end);
}

void VbListBox::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles)
{
    // A changed entry is measured again when it is next drawn.
    for (size_t row = size_t(topLeft.row()); row <= size_t(bottomRight.row()) && row < m_measuredRows.size();
         ++row)
        m_measuredRows[row] = false;
    QListWidget::dataChanged(topLeft, bottomRight, roles);
}

void VbListBox::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange)
        return;
    // The lines take another width: measured again, the likeliest longest at once, the others as drawn.
    forgetMeasuredLines();
    m_delegate->forgetMetrics();
    measureLines(m_refillRows);
    scheduleDelayedItemsLayout();
}

void VbListBox::dropSelectionAfterRemoval()
{
    if (!m_removingSelected)
        return;
    m_removingSelected = false;
    // The classic list selected nothing after its selected entry went; Qt selects a neighbour, which a
    // second Remove would then take without the teacher having chosen it.
    selectionModel()->clear();
}

void VbListBox::setHorizontalExtent(int pixels)
{
    m_horizontalExtent = pixels;
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A line longer than the box is drawn whole and scrolled into view, never cut short with "…".
    setTextElideMode(pixels > 0 ? Qt::ElideNone : Qt::ElideRight);
    // The extent is wider than any list, so the bar always shows; letting it come and go would make
    // the viewport's width and the bar's range chase each other without end.
    setHorizontalScrollBarPolicy(pixels > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // The lines' width changed: lay them out again now, so the range is right at once (this also forgets
    // a size taken from the first line).
    doItemsLayout();
}

void VbListBox::measureLines(const QList<int>& rows)
{
    m_refillRows = rows;
    if (rows.isEmpty())
        return;
    QStyleOptionViewItem view;
    initViewItemOption(&view);
    for (const int row : rows) {
        const QModelIndex index = model()->index(row, 0);
        if (!index.isValid() || isMeasured(row))
            continue;
        // An entry showing only its text is judged from the text alone, before the rest of its option.
        if (showsOnlyItsText(index) && m_delegate->fitsWithin(index.data().toString(), view, scrollWidth()))
            continue;
        QStyleOptionViewItem line = view;
        m_delegate->initStyleOption(&line, index);
        measureLine(line, index);
    }
}

bool VbListBox::isMeasured(int row) const
{
    return size_t(row) < m_measuredRows.size() && m_measuredRows[size_t(row)];
}

void VbListBox::measureLine(const QStyleOptionViewItem& line, const QModelIndex& index)
{
    const size_t row = size_t(index.row());
    if (isMeasured(index.row()))
        return;
    if (!index.data(Qt::SizeHintRole).isValid() && m_delegate->fitsWithin(line.text, line, scrollWidth()))
        return;
    if (row >= m_measuredRows.size())
        m_measuredRows.resize(std::max(row + 1, size_t(model()->rowCount())), false);
    m_measuredRows[row] = true;
    noteLineWidth(m_delegate->lineWidth(line, index));
}

void VbListBox::forgetMeasuredLines()
{
    m_widestLine = 0;
    m_measuredRows.clear();
}

void VbListBox::noteLineWidth(int pixels)
{
    if (pixels <= m_widestLine)
        return;
    m_widestLine = pixels;
    if (m_horizontalExtent > 0 && pixels > m_horizontalExtent)
        scheduleDelayedItemsLayout();
}

void VbListBox::updateGeometries()
{
    QListWidget::updateGeometries();
    if (m_horizontalExtent <= 0)
        return;
    // The arrows move the view by one average letter, as a list box's do; the view would move it by a
    // whole line's width.
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

QString VbListBox::itemText(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

} // namespace vy

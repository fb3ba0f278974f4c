#include "ui/common/DataFill.h"

#include "data/CourseQueries.h"
#include "data/CriteriaQueries.h"
#include "data/CurrentRubric.h"
#include "data/HeaderDatabase.h"
#include "data/ProgramData.h"
#include "data/RowTexts.h"
#include "data/TeacherSchoolData.h"
#include "data/TextHelpers.h"
#include "document/Messenger.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <utility>
#include <vector>

namespace vy {

namespace {

constexpr int kCriteriaTabIndex = 3;
constexpr qsizetype kMeasuredLongestLines = 8;

const QString kNoCriteriaMatch =
    QStringLiteral("No criteria match your selection.  Try using fewer Filters.\r\n"
                   " Filters are removed by clicking on the 'x' above the filter box.");

// Replaces a combo's items without raising its events; the text ends empty with no entry chosen.
void replaceComboItems(QComboBox& combo, const QStringList& items)
{
    const QSignalBlocker blocker(combo);
    combo.clear();
    combo.addItems(items);
    combo.setCurrentIndex(-1);
    if (combo.isEditable())
        combo.setEditText(QString());
}

QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The criteria pool holds up to 100,000 entries. Its texts stay in one block (RowTexts) that the
// entries read when the list asks for them, instead of one string per entry.

// The blocks behind a list's pool entries, kept by the list itself as a child object, so they outlive
// the entries (the list's model, made before this, is deleted first). Two blocks, both reused: the one
// the entries read and a spare one the next query fills, so a query that fails leaves the list as it was.
class ListTexts : public QObject {
public:
    using QObject::QObject;
    RowTexts shown;
    RowTexts spare;
};

ListTexts& listTextsOf(QListWidget& list)
{
    static const QString name = QStringLiteral("vyListTexts");
    for (QObject* child : list.children()) {
        if (child->objectName() == name) {
            if (auto* texts = dynamic_cast<ListTexts*>(child))
                return *texts;
        }
    }
    auto* texts = new ListTexts(&list);
    texts->setObjectName(name);
    return *texts;
}

// An entry whose text is row `row` of the block, read when asked for. Entries stay in their list: the
// pool's texts move to other lists as plain text, never as entries.
class BlockTextItem : public QListWidgetItem {
public:
    BlockTextItem(const RowTexts& texts, qsizetype row) : m_texts(texts), m_row(row) {}

    QVariant data(int role) const override
    {
        QVariant value = QListWidgetItem::data(role);
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && !value.isValid())
            value = m_texts.text(m_row); // a text set on the entry itself goes first
        return value;
    }
    QListWidgetItem* clone() const override
    {
        QListWidgetItem* copy = QListWidgetItem::clone();
        copy->setText(text());
        return copy;
    }

private:
    const RowTexts& m_texts;
    qsizetype m_row;
};

// Replaces the list's entries with the rows of texts.spare, which becomes the shown block.
void showPoolTexts(QListWidget& list, ListTexts& texts)
{
    list.clear(); // selection, current entry and scrolling reset as for any refill
    texts.shown.swap(texts.spare);
    {
        // Entries added one by one would each make the view note a new row; the view is told once,
        // below, as a model reset tells it.
        const QSignalBlocker quiet(list.model());
        for (qsizetype row = 0; row < texts.shown.size(); ++row)
            list.addItem(new BlockTextItem(texts.shown, row));
    }
    list.reset();
}

// The rows of the `count` longest texts by their bytes, found without making a string of any text: the
// likeliest widest lines of the pool, which it measures at once (it measures the others as it draws them).
QList<int> longestRows(const RowTexts& texts, qsizetype count)
{
    std::vector<std::pair<qsizetype, int>> longest; // (bytes, row), shortest first
    longest.reserve(size_t(count) + 1);
    qsizetype enough = -1; // what a row's bytes must pass to be among the longest so far
    const qsizetype size = texts.size();
    for (qsizetype row = 0; row < size; ++row) {
        const qsizetype bytes = texts.utf8(row).size();
        if (bytes <= enough)
            continue;
        const std::pair<qsizetype, int> entry{bytes, int(row)};
        longest.insert(std::upper_bound(longest.begin(), longest.end(), entry), entry);
        if (qsizetype(longest.size()) > count)
            longest.erase(longest.begin());
        if (qsizetype(longest.size()) == count)
            enough = longest.front().first;
    }
    QList<int> rows;
    rows.reserve(qsizetype(longest.size()));
    for (const auto& entry : longest)
        rows.append(entry.second);
    return rows;
}

} // namespace

void FillComboFromRecordset(QComboBox& combo, const QStringList& rows)
{
    QStringList items;
    items.reserve(rows.size());
    for (const QString& row : rows) {
        if (!isBlank(row))
            items.append(row);
    }
    replaceComboItems(combo, items);
}

void FillListFromRecordset(QListWidget& list, const QStringList& rows)
{
    list.clear();
    list.addItems(rows);
}

void setComboText(QComboBox& combo, const QString& text)
{
    if (auto* vbCombo = qobject_cast<VbComboBox*>(&combo)) {
        vbCombo->setText(text);
    } else if (combo.isEditable()) {
        combo.setEditText(text);
    } else {
        combo.setCurrentIndex(combo.findText(text, Qt::MatchFixedString));
    }
}

void FillCourseCombo(QComboBox& combo)
{
    FillComboFromRecordset(combo, courseLines());
}

void FillCourseNumberCombo(QComboBox& combo)
{
    FillComboFromRecordset(combo, courseNumbers());
}

void FillExpectationList(QListWidget& list, const ExpectationListCondition& condition)
{
    const QStringList lines = expectationLines(condition);
    if (!lines.isEmpty())
        FillListFromRecordset(list, lines);
}

void FillExpectationSearchList(QListWidget& list, const ExpectationListCondition& condition,
                               const QString& searchText)
{
    const QStringList lines = expectationSearchLines(condition, searchText);
    list.clear();
    list.addItems(lines);
    // The list scrolls sideways far enough to show its longest line whole (with two blanks after it), in
    // the main window's font; its range only ever grows, so a later, shorter search keeps it.
    auto* box = qobject_cast<VbListBox*>(&list);
    if (!box)
        return;
    const QFontMetrics metrics(list.window()->font());
    int widest = box->horizontalExtent();
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line + QStringLiteral("  ")));
    if (widest > box->horizontalExtent())
        box->setHorizontalExtent(widest);
}

void FillAllExpectationsList(QListWidget& list)
{
    FillListFromRecordset(list, allExpectationLines());
}

void FillCourseExpectationCodeCombo(QComboBox& combo, long courseID)
{
    FillComboFromRecordset(combo, courseExpectationCodes(courseID));
}

void FillExpectationCodeCombo(QComboBox& combo)
{
    replaceComboItems(combo, expectationCodes());
}

void FillCriteriaPool(QListWidget& list, const CriteriaPoolFilter& filter, const VbTabControl* tabMain,
                      const QList<QTextEdit*>& levelBoxes)
{
    ListTexts& texts = listTextsOf(list);
    criteriaPool(filter, texts.spare);
    showPoolTexts(list, texts);
    if (auto* box = qobject_cast<VbListBox*>(&list))
        box->measureLines(longestRows(texts.shown, kMeasuredLongestLines));
    if (texts.shown.isEmpty() && tabMain && tabMain->currentIndex() == kCriteriaTabIndex)
        MsgBox(kNoCriteriaMatch, MsgButtons::OK, MsgIcon::None, kProgramTitle);
    for (QTextEdit* box : levelBoxes) {
        if (box)
            box->clear();
    }
}

void FillTaskCombo(QComboBox& combo)
{
    FillComboFromRecordset(combo, taskDescriptions());
}

void FillCourseTaskCombo(QComboBox& combo, long courseID)
{
    FillComboFromRecordset(combo, courseTaskDescriptions(courseID));
}

void FillCriteriaSearchList(QListWidget& list, const QString& searchText)
{
    const std::optional<QStringList> found = criteriaSearch(searchText);
    if (!found)
        return;
    list.clear();
    list.addItems(*found);
}

void FillTeacherCombo(QComboBox& combo)
{
    const QStringList names = teacherNames();
    if (!names.isEmpty())
        FillComboFromRecordset(combo, names);
}

void SelectLastUser(QComboBox& combo)
{
    if (const std::optional<QString> name = lastUserName())
        setComboText(combo, *name);
}

void FillGradeCombo(QComboBox& combo)
{
    FillComboFromRecordset(combo, gradeNames());
}

void FillAboutCredits(QPlainTextEdit& box)
{
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(withLineFeeds(aboutCreditsText()));
}

void FillAboutCredits(QTextEdit& box)
{
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(withLineFeeds(aboutCreditsText()));
}

void FillChartCategoryCombo(QComboBox& combo)
{
    clsInfo& info = *currentRubric().Info();
    info.setCategoryHeaders(GetCourseHeaders(info.CourseID()));
    FillComboFromRecordset(combo, sortedChartCategories(info.CategoryHeaders()));
}

QStringList FillChartCategoryCombo(QComboBox& combo, long courseID)
{
    const QStringList headers = GetCourseHeaders(courseID);
    FillComboFromRecordset(combo, sortedChartCategories(headers));
    return headers;
}

} // namespace vy

#include "ui/common/DataFill.h"

#include "data/CourseQueries.h"
#include "data/CriteriaQueries.h"
#include "data/CurrentRubric.h"
#include "data/HeaderDatabase.h"
#include "data/ProgramData.h"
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

namespace vy {

namespace {

constexpr int kCriteriaTabIndex = 3;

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
    const QStringList criteria = criteriaPool(filter);
    FillListFromRecordset(list, criteria);
    if (criteria.isEmpty() && tabMain && tabMain->currentIndex() == kCriteriaTabIndex)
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

/*
 * Lets the user choose curriculum expectations from three source tabs (course list, global list
 * and a word look-up) into a pair of Selected lists that mirror the current rubric's expectations
 * collection. The constructor builds every control at fixed twips positions. It records each of
 * the eight lists in m_lists with its partner list and a pair index, then connects the list and
 * button signals. Adding always goes through addToSelected, which checks the target list and the
 * rubric before AddExpectation and shows the line only on success; removing calls
 * RemoveExpectation and then deletes the item. Clicks and drags share mblnInListClick and
 * mlstDragSource in the main state, and applyLayout repositions everything on resize.
 */
#include "ui/mainwindow/TabExpectationsPage.h"

#include "data/CourseQueries.h"
#include "data/CriteriaQueries.h"
#include "data/CurrentRubric.h"
#include "data/ErrorLog.h"
#include "document/Messenger.h"
#include "document/clsRubric.h"
#include "ui/controls/CriteriaPictures.h"
#include "ui/common/DataFill.h"
#include "ui/mainwindow/ExpectationsLayout.h"
#include "ui/mainwindow/ListMembership.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/controls/VbTabControl.h"
#include "ui/mainwindow/frmMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vy {
namespace {

// Colours are passed through vbColor before reaching a palette; this one is the base of every list
// and of the search box.
constexpr quint32 kListBackColour = 0x00FFFFF0;
constexpr quint32 kClearButtonBackColour = 0x00C0C0C0;
constexpr quint32 kHintForeColour = 0x00C00000;
// Index of the Look-up page, the third page that buildSourceTabs adds to tabExpect.
constexpr int kLookupTab = 2;
// Pair index of the two Selected lists in m_lists; the source tabs use pairs 0, 1 and 2, so
// list_Click loops from 0 up to this value.
constexpr int kSelectedPair = 3;
// Key code that the returnPressed connection passes to txtExpectSearchItem_KeyDown, which runs the
// search only for this value.
constexpr int kEnterKey = 13;

// Tag given to both Selected lists; every source list gets an empty tag.
const QString kSelectedTag = QStringLiteral("4");
const QString kAlreadyAdded = QStringLiteral("You have already added that expectation");
const QString kRemoveAllQuestion =
    QStringLiteral("Are you sure you want to remove all expectations from the list boxes?");
const QString kNoCriteria =
    QStringLiteral("You must select criteria before the program can auto-select expectations for you");
const QString kNoMatches = QStringLiteral("No matches for the specified word");
const QString kAttribution =
    QStringLiteral("Expectations reproduced with the permission of their publisher.");

// Creates a label with a see-through background at a twips position, 2600 by 225 twips unless the
// caller gives a size.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, double left, double top,
                  double width = 2600, double height = 225)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAttribute(Qt::WA_TranslucentBackground);
    setTwipsGeometry(label, left, top, width, height);
    return label;
}

// Creates a single-selection drag list with the shared drag icon and the list background colour,
// placed in twips.
VbDragListBox* makeList(QWidget* parent, const char* name, const QString& tag, double left, double top,
                        double width, double height)
{
    auto* list = new VbDragListBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setTag(tag);
    list->setDragIcon(pictures::listDragIcon());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, vbColor(kListBackColour));
    list->setPalette(palette);
    setTwipsGeometry(list, left, top, width, height);
    return list;
}

// The icon takes 60% of the square button's side, e.g. a 500-twip button gets a 300-twip icon,
// converted to pixels.
QPushButton* makePictureButton(QWidget* parent, const char* name, const QPixmap& picture, double left,
                               double top, double size, const QString& toolTip = {})
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(twipsToPixels(size * 0.6), twipsToPixels(size * 0.6)));
    button->setToolTip(toolTip);
    setTwipsGeometry(button, left, top, size, size);
    return button;
}

// A page of a tab control built on VbTabControl: it covers the whole control, so its children take the
// design's positions relative to the control.
QWidget* addPage(VbTabControl* tabs, const QString& caption)
{
    auto* page = new QWidget;
    tabs->addTab(page, caption);
    return page;
}

// The course number: the text of the course box before its first ":".
QString courseNumberOf(const QString& courseLine)
{
    // For example "ABC1: Title" gives "ABC1"; text without a colon is returned whole.
    const qsizetype colon = courseLine.indexOf(QLatin1Char(':'));
    return colon < 0 ? courseLine : courseLine.left(colon);
}

// Asks the rubric's collection for the text as a key; a VbError from Item is read as absent, and
// no rubric at all counts as absent.
bool rubricHasExpectation(const QString& text)
{
    if (!gRubric)
        return false;
    try {
        gRubric->Expectations()->Item(text);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

} // namespace

TabExpectationsPage::TabExpectationsPage(frmMain& main, QWidget* parent) : TabPage(main, parent)
{
    // The three build steps must run before m_lists is filled, since the table stores the list
    // pointers they create.
    setObjectName(QStringLiteral("TabExpectationsPage"));
    buildSourceTabs();
    buildSelectedTab();
    buildButtons();

    // Each entry holds the list, its partner on the same page, its pair index and whether clicking
    // it scrolls the partner; only the overall lists of the course and global tabs scroll.
    m_lists = {{
        {lstSuggestExpect, lstSuggSpecificExpect, 0, true},
        {lstSuggSpecificExpect, lstSuggestExpect, 0, false},
        {lstGlobalOverallExpect, lstGlobalSpecificExpect, 1, true},
        {lstGlobalSpecificExpect, lstGlobalOverallExpect, 1, false},
        {lstLookupOverallExpect, lstLookupSpecificExpect, 2, false},
        {lstLookupSpecificExpect, lstLookupOverallExpect, 2, false},
        {lstSelectOverallExpect, lstSelectSpecificExpect, kSelectedPair, false},
        {lstSelectSpecificExpect, lstSelectOverallExpect, kSelectedPair, false},
    }};
    // A list missing from m_lists would still be wired, but infoFor would return null and its
    // click, double-click and drop handlers would do nothing.
    for (const ListInfo& info : m_lists)
        wireList(info.list);

    connect(cmdAddExpectation, &QPushButton::clicked, this, &TabExpectationsPage::cmdAddExpectation_Click);
    connect(cmdRemoveExpectation, &QPushButton::clicked, this,
            &TabExpectationsPage::cmdRemoveExpectation_Click);
    connect(cmdRemoveAllExpect, &QPushButton::clicked, this, &TabExpectationsPage::cmdRemoveAllExpect_Click);
    connect(cmdSearchExpect, &QPushButton::clicked, this, &TabExpectationsPage::cmdSearchExpect_Click);
    connect(cmdClrLookup, &QPushButton::clicked, this, &TabExpectationsPage::cmdClrLookup_Click);
    // Enter in the search box is routed through the key handler with the Enter code, so it runs
    // the same search as the button.
    connect(txtExpectSearchItem, &QLineEdit::returnPressed, this,
            [this] { txtExpectSearchItem_KeyDown(kEnterKey); });
    connect(tabExpect, &VbTabControl::Click, this, &TabExpectationsPage::tabExpect_Click);
}

void TabExpectationsPage::buildSourceTabs()
{
    tabExpect = new VbTabControl(this);
    tabExpect->setObjectName(QStringLiteral("tabExpect"));
    setTwipsGeometry(tabExpect, 120, 420, 4800, 5355);

    // Pages are added in the order 0, 1, 2, which addFromShownSource and kLookupTab rely on.
    QWidget* course = addPage(tabExpect, QStringLiteral("Course List"));
    QWidget* global = addPage(tabExpect, QStringLiteral("Global List"));
    QWidget* lookup = addPage(tabExpect, QStringLiteral("Look-up"));

    const QString overall = QStringLiteral("Overall Expectations");
    const QString specific = QStringLiteral("Specific Expectations");
    lblCourseOverallExpect = makeLabel(course, "lblCourseOverallExpect", overall, 150, 390);
    lstSuggestExpect = makeList(course, "lstSuggestExpect", {}, 120, 600, 4485, 2010);
    lblCourseSpecificExpect = makeLabel(course, "lblCourseSpecificExpect", specific, 150, 2640);
    lstSuggSpecificExpect = makeList(course, "lstSuggSpecificExpect", {}, 120, 2850, 4485, 2205);

    lblGlobalOverallExpect = makeLabel(global, "lblGlobalOverallExpect", overall, 150, 390);
    lstGlobalOverallExpect = makeList(global, "lstGlobalOverallExpect", {}, 120, 615, 4485, 2010);
    lblGlobalSpecificExpect = makeLabel(global, "lblGlobalSpecificExpect", specific, 150, 2640);
    lstGlobalSpecificExpect = makeList(global, "lstGlobalSpecificExpect", {}, 120, 2850, 4485, 2205);

    lblLookupWord = makeLabel(lookup, "lblLookupWord", QStringLiteral("Find Expectations by Contained Word"),
                              150, 480, 3600);
    txtExpectSearchItem = new QLineEdit(lookup);
    txtExpectSearchItem->setObjectName(QStringLiteral("txtExpectSearchItem"));
    {
        QPalette palette = txtExpectSearchItem->palette();
        palette.setColor(QPalette::Base, vbColor(kListBackColour));
        txtExpectSearchItem->setPalette(palette);
    }
    setTwipsGeometry(txtExpectSearchItem, 120, 720, 3615, 375);
    cmdSearchExpect = makePictureButton(lookup, "cmdSearchExpect", pictures::search(), 3845, 750, 345,
                                        QStringLiteral("Search"));
    cmdClrLookup = makePictureButton(lookup, "cmdClrLookup", pictures::clearFilter(), 4290, 750, 345,
                                     QStringLiteral("Clear"));
    {
        QPalette palette = cmdClrLookup->palette();
        palette.setColor(QPalette::Button, vbColor(kClearButtonBackColour));
        cmdClrLookup->setPalette(palette);
        cmdClrLookup->setAutoFillBackground(true);
    }
    lblLookupOverallExpect = makeLabel(lookup, "lblLookupOverallExpect", overall, 150, 1200);
    lstLookupOverallExpect =
        makeList(lookup, "lstLookupOverallExpect", {}, 120, layout::kLookupOverallTop, 4485, 1620);
    lblLookupSpecificExpect = makeLabel(lookup, "lblLookupSpecificExpect", specific, 150, 3120);
    lstLookupSpecificExpect = makeList(lookup, "lstLookupSpecificExpect", {}, 120, 3360, 4485, 1620);

    // One attribution label per source page; each is renamed lblCopyright0 to lblCopyright2 so the
    // names stay distinct, and applyLayout moves all three.
    QWidget* pages[] = {course, global, lookup};
    for (int i = 0; i < 3; ++i) {
        lblCopyright[size_t(i)] = makeLabel(pages[i], "lblCopyright", kAttribution, 120, 5070, 4560);
        lblCopyright[size_t(i)]->setObjectName(QStringLiteral("lblCopyright%1").arg(i));
    }
}

void TabExpectationsPage::buildSelectedTab()
{
    // A second tab control with a single page holding the Selected lists, to the right of the
    // source tabs.
    SSTab2 = new VbTabControl(this);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    setTwipsGeometry(SSTab2, 5580, 450, 3750, 5350);
    QWidget* selected = addPage(SSTab2, QStringLiteral("Selected Expectations"));
    lblSelectOverallExpect =
        makeLabel(selected, "lblSelectOverallExpect", QStringLiteral("Overall Expectations"), 90, 390);
    lstSelectOverallExpect = makeList(selected, "lstSelectOverallExpect", kSelectedTag, 100, 600, 3465, 2010);
    lblSelectSpecificExpect =
        makeLabel(selected, "lblSelectSpecificExpect", QStringLiteral("Specific Expectations"), 90, 2640);
    lstSelectSpecificExpect =
        makeList(selected, "lstSelectSpecificExpect", kSelectedTag, 90, 2820, 3465, 2205);
    lblHint =
        makeLabel(selected, "lblHint", QStringLiteral("HINT: - If blank, the autofill feature will activate"),
                  90, 5070, 3465, 225);
    QPalette palette = lblHint->palette();
    palette.setColor(QPalette::WindowText, vbColor(kHintForeColour));
    lblHint->setPalette(palette);
}

void TabExpectationsPage::buildButtons()
{
    // The three buttons sit on the page itself, in the gap between the two tab controls, which is
    // why applyLayout moves their left edge.
    cmdAddExpectation = makePictureButton(this, "cmdAddExpectation", pictures::addCriterion(), 5010, 2190,
                                          500, QStringLiteral("Add Selected Expectation"));
    cmdRemoveAllExpect = makePictureButton(this, "cmdRemoveAllExpect", pictures::removeAllCriteria(), 5010,
                                           2910, 500, QStringLiteral("Remove ALL Expectations"));
    cmdRemoveExpectation = makePictureButton(this, "cmdRemoveExpectation", pictures::removeCriterion(), 5010,
                                             3630, 500, QStringLiteral("Remove Selected Expectation"));
}

void TabExpectationsPage::wireList(VbDragListBox* list)
{
    connect(list, &VbListBox::Click, this, [this, list] { list_Click(list); });
    connect(list, &VbListBox::DblClick, this, [this, list] { list_DblClick(list); });
    connect(list, &VbDragListBox::MouseMove, this,
            [this, list](Qt::MouseButtons buttons) { list_MouseMove(list, buttons); });
    connect(list, &VbDragListBox::DragDrop, this, [this, list] { list_DragDrop(list); });
}

const TabExpectationsPage::ListInfo* TabExpectationsPage::infoFor(const QListWidget* list) const
{
    for (const ListInfo& info : m_lists) {
        if (info.list == list)
            return &info;
    }
    return nullptr;
}

QString TabExpectationsPage::logName(const QListWidget* list, const char* event) const
{
    return list->objectName() + QLatin1Char('_') + QLatin1String(event);
}

QString TabExpectationsPage::tagOf(const QListWidget* list)
{
    const auto* dragList = qobject_cast<const VbDragListBox*>(list);
    return dragList ? dragList->Tag() : QString();
}

// ---- Layout ----

void TabExpectationsPage::applyLayout(double W, double H)
{
    // All positions come from expectationsLayout for the given width and height; this method only
    // applies them, each through Trap under the resize log name.
    const layout::ExpectationsLayout l = layout::expectationsLayout(W, H);
    const QString log = QStringLiteral("frmMain_Resizing");
    // Each row on its own: a value the window system refuses leaves that control as it was.
    auto row = [&log](auto&& apply) { Trap(log, apply); };

    row([&] { setTwipsWidth(tabExpect, l.tabExpectWidth); });
    row([&] { setTwipsWidth(SSTab2, l.SSTab2Width); });
    row([&] { setTwipsLeft(SSTab2, l.SSTab2Left); });
    for (QPushButton* button : {cmdRemoveExpectation, cmdAddExpectation, cmdRemoveAllExpect})
        row([&] { setTwipsLeft(button, l.buttonsLeft); });
    for (QListWidget* list : {lstSelectOverallExpect, lstSelectSpecificExpect})
        row([&] { setTwipsWidth(list, l.selectListWidth); });
    for (QListWidget* list :
         {lstSuggestExpect, lstSuggSpecificExpect, lstGlobalOverallExpect, lstGlobalSpecificExpect})
        row([&] { setTwipsWidth(list, l.sourceListWidth); });
    row([&] { setTwipsLeft(cmdClrLookup, l.cmdClrLookupLeft); });
    row([&] { setTwipsLeft(cmdSearchExpect, l.cmdSearchExpectLeft); });
    row([&] { setTwipsWidth(txtExpectSearchItem, l.searchBoxWidth); });
    for (QListWidget* list : {lstLookupOverallExpect, lstLookupSpecificExpect})
        row([&] { setTwipsWidth(list, l.lookupListWidth); });
    // The casts give the initializer list a single element type, as the two tab controls are not
    // QListWidgets like the other groups.
    for (QWidget* tabs : {static_cast<QWidget*>(tabExpect), static_cast<QWidget*>(SSTab2)})
        row([&] { setTwipsHeight(tabs, l.tabHeight); });
    // The lookup lists are left out here because they take their own height from lookupListHeight
    // below.
    for (QListWidget* list : {lstSuggestExpect, lstSuggSpecificExpect, lstSelectOverallExpect,
                              lstSelectSpecificExpect, lstGlobalOverallExpect, lstGlobalSpecificExpect})
        row([&] { setTwipsHeight(list, l.listHeight); });
    for (QLabel* label : {lblCopyright[0], lblCopyright[1], lblCopyright[2], lblHint})
        row([&] { setTwipsTop(label, l.footerTop); });
    for (QListWidget* list : {lstSuggSpecificExpect, lstSelectSpecificExpect, lstGlobalSpecificExpect})
        row([&] { setTwipsTop(list, l.specificListTop); });
    for (QLabel* label : {lblCourseSpecificExpect, lblSelectSpecificExpect, lblGlobalSpecificExpect})
        row([&] { setTwipsTop(label, l.specificLabelTop); });
    row([&] { setTwipsTop(cmdAddExpectation, l.cmdAddExpectationTop); });
    row([&] { setTwipsTop(cmdRemoveAllExpect, l.cmdRemoveAllExpectTop); });
    row([&] { setTwipsTop(cmdRemoveExpectation, l.cmdRemoveExpectationTop); });
    for (QListWidget* list : {lstLookupOverallExpect, lstLookupSpecificExpect})
        row([&] { setTwipsHeight(list, l.lookupListHeight); });
    row([&] { setTwipsTop(lblLookupSpecificExpect, l.lookupSpecificLabelTop); });
    row([&] { setTwipsTop(lstLookupSpecificExpect, l.lookupSpecificListTop); });
}

// ---- The rubric's expectations ----

bool TabExpectationsPage::AddExpectation(const QString& text)
{
    // Add uses the text as both item and key, so a second add of the same text fails inside Trap
    // and added stays false.
    bool added = false;
    Trap(QStringLiteral("frmMain_AddExpectation"), [&] {
        currentRubric().Expectations()->Add(text, text);
        added = true;
    });
    // The changed flag is set whether or not the add succeeded.
    state().mblnRubricChanged = true;
    return added;
}

void TabExpectationsPage::RemoveExpectation(const QString& text)
{
    const QString log = QStringLiteral("frmMain_RemoveExpectation");
    // The two steps are trapped apart, so the criteria page's expectation list is refreshed even
    // when Remove fails.
    Trap(log, [&] { currentRubric().Expectations()->Remove(text); });
    Trap(log, [this] { m_main.criteria()->UpdateExpectationList(); });
    state().mblnRubricChanged = true;
}

void TabExpectationsPage::addToSelected(QListWidget* target, const QString& text, bool tellWhenPresent)
{
    // Checked against the list and the rubric (whose keys ignore letter case) before anything changes,
    // and shown only once the rubric holds it, so list and rubric always agree.
    if (ItemAlreadyInList(*target, text) || rubricHasExpectation(text)) {
        if (tellWhenPresent)
            MsgBox(kAlreadyAdded, MsgButtons::OK, MsgIcon::Information);
        return;
    }
    // The line appears only when the rubric took it, keeping the list and the rubric in step.
    if (AddExpectation(text))
        target->addItem(text);
}

// Unlike addToSelected, shows the line without checking or changing the rubric.
void TabExpectationsPage::addSelectedExpectation(const QString& line, bool overall)
{
    (overall ? lstSelectOverallExpect : lstSelectSpecificExpect)->addItem(line);
}

// ---- Filling and clearing ----

void TabExpectationsPage::clearCourseLists()
{
    lstSuggestExpect->clear();
    lstSuggSpecificExpect->clear();
}

// Refills the course tab from the course chosen on the information page; with no course text the
// lists stay cleared.
void TabExpectationsPage::MakeSuggestedExpList()
{
    const QString log = QStringLiteral("MakeSuggestedExpList");
    Trap(log, [this] { clearCourseLists(); });
    const QString courseLine = m_main.information()->courseText();
    if (courseLine.isEmpty())
        return;
    // If the lookup fails the ID stays kCourseIDNotFound, and the two fills still run with it;
    // each step is trapped so one failure does not stop the next.
    long courseID = kCourseIDNotFound;
    Trap(log, [&] { courseID = GetCourseIDByNumber(courseNumberOf(courseLine)); });
    Trap(log, [&] {
        FillExpectationList(*lstSuggestExpect, ExpectationListCondition::Overall().inCourse(courseID));
    });
    Trap(log, [&] {
        FillExpectationList(*lstSuggSpecificExpect, ExpectationListCondition::Specific().inCourse(courseID));
    });
}

// Autofill: derives expectations from the criteria on the criteria page and adds them to the
// Selected lists, not to the course lists it clears first.
void TabExpectationsPage::MakeSuggestedExpListREAL()
{
    const QString log = QStringLiteral("MakeSuggestedExpListREAL");
    Trap(log, [this] { clearCourseLists(); });

    QStringList criteria;
    // Collects the text of every entry in every criteria category list; with none, nothing is
    // added.
    for (const QListWidget* list : m_main.criteria()->categoryLists()) {
        for (int i = 0; i < list->count(); ++i)
            criteria.append(list->item(i)->text());
    }
    if (criteria.isEmpty())
        return;

    QList<long> ids;
    // One Trap covers the whole loop, so a failing lookup stops the later IDs but keeps those
    // already found.
    Trap(log, [&] {
        for (const QString& criterion : std::as_const(criteria))
            ids.append(GetCriteriaIDByText(criterion));
    });
    QList<LinkedExpectation> linked;
    // The course comes from the rubric's own information, not from the information page text used
    // by MakeSuggestedExpList.
    Trap(log, [&] { linked = AddLinkedExpectations(ids, currentRubric().Info()->CourseID()); });
    for (const LinkedExpectation& expectation : std::as_const(linked)) {
        // Each line goes to the Selected list of its kind with tellWhenPresent false, so lines
        // already present are skipped silently.
        Trap(log, [&] {
            addToSelected(expectation.overall ? lstSelectOverallExpect : lstSelectSpecificExpect,
                          expectation.line, false);
        });
    }
}

// Clears the criteria category lists, the course lists and the Selected lists; the global and
// look-up lists and the rubric itself are left as they are.
void TabExpectationsPage::ClearCriteriaAndExpectLists()
{
    const QString log = QStringLiteral("frmMain_ClearCriteriaAndExpectLists");
    for (QListWidget* list : m_main.criteria()->categoryLists())
        Trap(log, [list] { list->clear(); });
    for (QListWidget* list :
         {lstSelectOverallExpect, lstSuggestExpect, lstSuggSpecificExpect, lstSelectSpecificExpect})
        Trap(log, [list] { list->clear(); });
}

void TabExpectationsPage::ClearAllLists()
{
    Trap(QStringLiteral("frmMain_ClearAllLists"), [this] { ClearCriteriaAndExpectLists(); });
}

void TabExpectationsPage::fillGlobalExpectationLists()
{
    FillExpectationList(*lstGlobalOverallExpect, ExpectationListCondition::Overall());
    FillExpectationList(*lstGlobalSpecificExpect, ExpectationListCondition::Specific());
}

void TabExpectationsPage::showCourseListTab()
{
    tabExpect->setTab(0);
}

// ---- Exclusive selection ----

namespace {
// Only a list that has a selection is touched; setting the current row to -1 also leaves
// currentItem null.
void unselect(QListWidget* list)
{
    if (hasSelectedEntry(*list)) {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}
} // namespace

// Deselects both lists whose pair index in m_lists matches.
void TabExpectationsPage::deselectPair(int pair)
{
    for (const ListInfo& info : m_lists) {
        if (info.pair == pair)
            unselect(info.list);
    }
}

void TabExpectationsPage::DeselectSuggestLists()
{
    deselectPair(0);
}
void TabExpectationsPage::DeselectGlobalLists()
{
    deselectPair(1);
}
void TabExpectationsPage::DeselectLookupLists()
{
    deselectPair(2);
}
void TabExpectationsPage::DeselectSelectLists()
{
    deselectPair(kSelectedPair);
}

// Scrolls the partner to its first entry sharing the first two characters of the current entry,
// e.g. current "A1 ..." brings the first partner line starting "A1" to the top. With no current
// entry the prefix is empty, which matches only an entry with empty text.
void TabExpectationsPage::scrollPartnerToCode(const ListInfo& info)
{
    const QListWidgetItem* current = info.list->currentItem();
    const QString start = current ? current->text().left(2) : QString();
    for (int i = 0; i < info.partner->count(); ++i) {
        QListWidgetItem* item = info.partner->item(i);
        if (item->text().left(2) == start) {
            info.partner->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void TabExpectationsPage::list_Click(QListWidget* list)
{
    // Lists missing from m_lists are ignored.
    const ListInfo* info = infoFor(list);
    if (!info)
        return;
    Trap(logName(list, "Click"), [&] {
        MainState& s = state();
        // If clearing another list makes it raise Click, the nested call finds the guard raised
        // and skips the clearing, so only the first clicked list keeps its selection.
        if (!s.mblnInListClick) {
            s.mblnInListClick = true;
            // The guard is lowered again however the clearing ends.
            struct Lower {
                MainState& s;
                ~Lower() { s.mblnInListClick = false; }
            } lower{s};
            // Clears the partner on the same page first, then both lists of every other pair,
            // leaving the clicked list as the only one with a selection.
            info->partner->clearSelection();
            info->partner->setCurrentRow(-1);
            for (int pair = 0; pair <= kSelectedPair; ++pair) {
                if (pair != info->pair)
                    deselectPair(pair);
            }
        }
        // Scrolling runs even in a nested call, since it sits outside the guard.
        if (info->scrollsPartner)
            scrollPartnerToCode(*info);
    });
}

// ---- Add and remove ----

void TabExpectationsPage::addFromShownSource()
{
    QListWidget* overall = nullptr;
    QListWidget* specific = nullptr;
    // Tab 0 is the course list, 1 the global list and any other index the look-up page.
    switch (tabExpect->Tab()) {
    case 0:
        overall = lstSuggestExpect;
        specific = lstSuggSpecificExpect;
        break;
    case 1:
        overall = lstGlobalOverallExpect;
        specific = lstGlobalSpecificExpect;
        break;
    default:
        overall = lstLookupOverallExpect;
        specific = lstLookupSpecificExpect;
        break;
    }
    // An overall selection wins; at most one line is added per call, and the user is told when it
    // is already present.
    if (hasSelectedEntry(*overall))
        addToSelected(lstSelectOverallExpect, selectedEntry(*overall), true);
    else if (hasSelectedEntry(*specific))
        addToSelected(lstSelectSpecificExpect, selectedEntry(*specific), true);
}

void TabExpectationsPage::removeSelectedEntry()
{
    // The overall Selected list is checked first; with nothing selected in either, nothing
    // happens.
    QListWidget* list = hasSelectedEntry(*lstSelectOverallExpect)    ? lstSelectOverallExpect
                        : hasSelectedEntry(*lstSelectSpecificExpect) ? lstSelectSpecificExpect
                                                                     : nullptr;
    if (!list)
        return;
    const int row = list->currentRow();
    // The rubric entry goes first, and the item is deleted even if that removal failed, since
    // RemoveExpectation traps its own errors; takeItem hands over the item, so it is deleted here.
    RemoveExpectation(list->item(row)->text());
    delete list->takeItem(row);
}

void TabExpectationsPage::cmdAddExpectation_Click()
{
    Trap(QStringLiteral("cmdAddExpectation_Click"), [this] { addFromShownSource(); });
}

void TabExpectationsPage::cmdRemoveExpectation_Click()
{
    Trap(QStringLiteral("cmdRemoveExpectation_Click"), [this] { removeSelectedEntry(); });
}

void TabExpectationsPage::cmdRemoveAllExpect_Click()
{
    const QString log = QStringLiteral("cmdRemoveAllExpect_Click");
    // The answer starts as No, so a message box that fails leaves everything in place.
    MsgAnswer answer = MsgAnswer::No;
    Trap(log, [&] { answer = MsgBox(kRemoveAllQuestion, MsgButtons::YesNo, MsgIcon::Question); });
    if (answer != MsgAnswer::Yes)
        return;
    Trap(log, [this] { lstSelectOverallExpect->clear(); });
    Trap(log, [this] { lstSelectSpecificExpect->clear(); });
    // The rubric gets a new empty expectations collection instead of removing entries one by one.
    Trap(log, [] { currentRubric().setExpectations(std::make_shared<clsExpectations>()); });
    Trap(log, [this] { m_main.criteria()->UpdateExpectationList(); });
    // The rubric lost its expectations: closing must ask to save.
    state().mblnRubricChanged = true;
}

void TabExpectationsPage::list_DblClick(QListWidget* list)
{
    const ListInfo* info = infoFor(list);
    if (!info)
        return;
    Trap(logName(list, "DblClick"), [&] {
        // A double-click in a Selected list removes its selected line; in a source list it adds
        // from whichever source tab is shown.
        if (info->pair == kSelectedPair)
            removeSelectedEntry();
        else
            addFromShownSource();
    });
}

// ---- Autofill ----

void TabExpectationsPage::cmdautfillexpectations_Click()
{
    const QString log = QStringLiteral("cmdAutFillExpectations_Click");
    int criteria = 0;
    // Counts the criteria in all kCount categories of the rubric; if counting fails the total
    // stays 0 and the message is shown.
    Trap(log, [&] {
        const auto& categories = *currentRubric().Categories();
        for (int category = 0; category < clsCategories::kCount; ++category)
            criteria += categories.byIndex(category)->Count();
    });
    if (criteria == 0) {
        Trap(log, [] { MsgBox(kNoCriteria, MsgButtons::OK, MsgIcon::None); });
        return;
    }
    Trap(log, [this] { MakeSuggestedExpListREAL(); });
    // After autofill the main tab control switches to the Expectations page so the results are
    // visible.
    Trap(log, [this] { m_main.tabMain->setTab(TabIndex::Expectations); });
}

// ---- Look-up ----

void TabExpectationsPage::cmdSearchExpect_Click()
{
    Trap(QStringLiteral("cmdSearchExpect_Click"), [this] {
        const QString courseLine = m_main.information()->courseText();
        ExpectationListCondition overall = ExpectationListCondition::Overall();
        ExpectationListCondition specific = ExpectationListCondition::Specific();
        // With a course chosen the search is limited to that course; otherwise it covers every
        // expectation.
        if (!courseLine.isEmpty()) {
            const long courseID = GetCourseIDByNumber(courseNumberOf(courseLine));
            overall = overall.inCourse(courseID);
            specific = specific.inCourse(courseID);
        }
        const QString word = txtExpectSearchItem->text();
        FillExpectationSearchList(*lstLookupOverallExpect, overall, word);
        FillExpectationSearchList(*lstLookupSpecificExpect, specific, word);
        // When neither list has a match, focus returns to the search box with its text selected so
        // it can be retyped.
        if (lstLookupOverallExpect->count() == 0 && lstLookupSpecificExpect->count() == 0) {
            MsgBox(kNoMatches, MsgButtons::OK, MsgIcon::None);
            txtExpectSearchItem->setFocus(Qt::OtherFocusReason);
            txtExpectSearchItem->selectAll();
        }
    });
}

void TabExpectationsPage::txtExpectSearchItem_KeyDown(int keyCode)
{
    if (keyCode == kEnterKey)
        cmdSearchExpect_Click();
}

void TabExpectationsPage::cmdClrLookup_Click()
{
    Trap(QStringLiteral("cmdClrLookup_Click"), [this] {
        txtExpectSearchItem->clear();
        lstLookupOverallExpect->clear();
        lstLookupSpecificExpect->clear();
    });
}

void TabExpectationsPage::tabExpect_Click(int)
{
    Trap(QStringLiteral("tabExpect_Click"), [this] {
        // Switching to the Look-up page puts the cursor in the search box.
        if (tabExpect->Tab() == kLookupTab)
            txtExpectSearchItem->setFocus(Qt::OtherFocusReason);
    });
}

// ---- Drag and drop ----

void TabExpectationsPage::list_MouseMove(QListWidget* list, Qt::MouseButtons buttons)
{
    Trap(logName(list, "MouseMove"), [&] {
        // Only a move with exactly the left button held starts a drag; left plus another button
        // does not.
        if (buttons != Qt::LeftButton)
            return;
        // The source is kept in the shared state because the drop handler receives only the target
        // list.
        state().mlstDragSource = list;
        if (auto* dragList = qobject_cast<VbDragListBox*>(list))
            dragList->Drag();
    });
}

void TabExpectationsPage::list_DragDrop(QListWidget* target)
{
    const ListInfo* info = infoFor(target);
    if (!info)
        return;
    Trap(logName(target, "DragDrop"), [&] {
        QListWidget* source = state().mlstDragSource;
        // No recorded source or no selection in it means there is nothing to drop.
        if (!source || !hasSelectedEntry(*source))
            return;
        const QString dragged = source->objectName();
        // A drop on a Selected list accepts only the course list of the same kind, matched by
        // object name; global and look-up drags are ignored.
        if (target == lstSelectOverallExpect || target == lstSelectSpecificExpect) {
            // Only the course list of the same kind may be dropped here.
            const QString accepted = target == lstSelectOverallExpect ? lstSuggestExpect->objectName()
                                                                      : lstSuggSpecificExpect->objectName();
            if (dragged != accepted)
                return;
            const QString text = selectedEntry(*source);
            QListWidget* other =
                target == lstSelectOverallExpect ? lstSelectSpecificExpect : lstSelectOverallExpect;
            // The other Selected list is checked here; addToSelected then checks the target list
            // and the rubric.
            if (ItemAlreadyInList(*other, text)) {
                MsgBox(kAlreadyAdded, MsgButtons::OK, MsgIcon::Information);
                return;
            }
            addToSelected(target, text, true);
            return;
        }
        // A source list takes back what is dragged out of a Selected list (and nothing else).
        if (source != lstSelectOverallExpect && source != lstSelectSpecificExpect)
            return;
        const int row = source->currentRow();
        RemoveExpectation(source->item(row)->text());
        delete source->takeItem(row);
    });
}

} // namespace vy

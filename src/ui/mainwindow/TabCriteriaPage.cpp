// The Criteria tab's controls, its layout and what the rest of the window asks of it. The handlers of
// the filters and the pool are in TabCriteriaPageFilters.cpp, those of the category lists in
// TabCriteriaPageLists.cpp.
#include "ui/mainwindow/TabCriteriaPage.h"

#include "data/CourseQueries.h"
#include "data/ErrorLog.h"
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "ui/controls/CriteriaPictures.h"
#include "ui/mainwindow/CriteriaTabLayout.h"
#include "ui/common/DataFill.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/controls/VbFrame.h"
#include "ui/controls/WrappingButton.h"
#include "ui/mainwindow/frmMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

namespace vy {

using namespace layout::criteria;

namespace {

// Every layout row of applyLayout logs its failures under this one name.
const QString kResizingLog = QStringLiteral("frmMain_Resizing");

// Colours of the window design (&H00BBGGRR&).
constexpr quint32 kListBackground = 0x00FFFFF0;
// The heading boxes' background and text colours.
constexpr quint32 kHeadingBackground = 0x00FFD5C0;
constexpr quint32 kHeadingText = 0x000080FF;
// Background of the "Create your own criteria" button.
constexpr quint32 kCustomButtonBackground = 0x0000FFFF;

// The object name is what listName returns; the same pointer comes back so that creation and
// naming fit in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Base, Button and Window are all set so the colour shows whichever role the widget paints with.
// Automatic fill is needed for the Window role to be painted.
void setBackground(QWidget* widget, quint32 colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, vbColor(colour));
    palette.setColor(QPalette::Button, vbColor(colour));
    palette.setColor(QPalette::Window, vbColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The icon keeps the picture's own size. With tab focus only, a click does not move the focus away
// from the list being worked on.
QPushButton* pictureButton(QWidget* parent, const char* name, const QPixmap& picture, const QString& tip = {})
{
    auto* button = named(new QPushButton(parent), name);
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Every filter caption shares the same top (240) and height (210) inside the filter frame.
QLabel* filterLabel(QWidget* parent, const char* name, const QString& caption, double left, double width)
{
    auto* label = named(new QLabel(caption, parent), name);
    setTwipsGeometry(label, left, 240, width, 210);
    return label;
}

// A layout row: a size the window system would refuse (negative) is an error, and the control keeps
// its place and size.
void place(QWidget* widget, double left, double top, double width, double height)
{
    // A negative size raises VbError 380; applyLayout's Trap catches it for that row alone, and
    // the control keeps its earlier geometry.
    if (width < 0 || height < 0)
        throw VbError(380, QStringLiteral("Invalid property value"));
    setTwipsGeometry(widget, left, top, width, height);
}

} // namespace

// The filters go first because the keyword panel is a child of their frame. Handlers are connected
// only after every control exists and has been laid out.
TabCriteriaPage::TabCriteriaPage(frmMain& main, QWidget* parent) : TabPage(main, parent)
{
    buildFilters();
    buildKeywordPanel();
    buildPoolAndLevels();
    buildSelectedCriteria();
    // The design size's layout, until the window lays the tab out for its own size.
    applyLayout(9600, 6585);
    connectHandlers();
}

void TabCriteriaPage::buildFilters()
{
    fraCriteriaFilters = named(new VbFrame(QStringLiteral("Criteria Filters"), this), "fraCriteriaFilters");
    // In integer arithmetic this is 6300, the design width; applyLayout replaces it.
    setTwipsGeometry(fraCriteriaFilters, kFiltersLeft, kFiltersTop, 9600 * 2 / 3 - 100, kFiltersHeight);
    QWidget* frame = fraCriteriaFilters;

    lblTaskCrit = filterLabel(frame, "lblTaskCrit", QStringLiteral("Task Type"), kTaskLeft, 1650);
    lblChartCrit = filterLabel(frame, "lblChartCrit", QStringLiteral("Chart Category"), kChartLeft, 1110);
    lblExpectCrit = filterLabel(frame, "lblExpectCrit", QStringLiteral("Expectation"), kExpectLeft, 870);
    lblCourseCrit = filterLabel(frame, "lblCourseCrit", QStringLiteral("Course"), kCourseLeft, 960);

    cbxTaskCrit = named(new VbComboBox(frame), "cbxTaskCrit");
    setTwipsGeometry(cbxTaskCrit, kTaskLeft, kComboTop, kTaskWidth, kComboHeight);
    cbxChartCrit = named(new VbComboBox(frame), "cbxChartCrit");
    setTwipsGeometry(cbxChartCrit, kChartLeft, kComboTop, kChartWidth, kComboHeight);
    cbxExpectCrit = named(new VbComboBox(frame), "cbxExpectCrit");
    setTwipsGeometry(cbxExpectCrit, kExpectLeft, kComboTop, kExpectWidth, kComboHeight);
    // The hidden expectation box shares cbxExpectCrit's place and is narrower, at 1215.
    dbcbxExpectation = named(new VbComboBox(frame), "dbcbxExpectation");
    setTwipsGeometry(dbcbxExpectation, kExpectLeft, kComboTop, 1215, kComboHeight);
    dbcbxExpectation->hide();
    cbxCourseCrit = named(new VbComboBox(frame), "cbxCourseCrit");
    setTwipsGeometry(cbxCourseCrit, kCourseLeft, kComboTop, kCourseWidth, kComboHeight);
    // A filter box completes nothing as the teacher types: a partial text must stay partial.
    for (VbComboBox* box : {cbxTaskCrit, cbxChartCrit, cbxExpectCrit, dbcbxExpectation, cbxCourseCrit})
        box->setCompleter(nullptr);

    const QPixmap cross = pictures::clearFilter();
    cmdClrTask = pictureButton(frame, "cmdClrTask", cross);
    // The three clear buttons keep these fixed design places, since applyLayout never moves them.
    setTwipsGeometry(cmdClrTask, 1770, 210, 315, 255);
    cmdClrCat = pictureButton(frame, "cmdClrCat", cross);
    setTwipsGeometry(cmdClrCat, 3255, 210, 315, 255);
    cmdClrExp = pictureButton(frame, "cmdClrExp", cross);
    setTwipsGeometry(cmdClrExp, 4470, 210, 315, 255);

    cmdFindHide = named(new WrappingButton(QStringLiteral("Word Search"), frame, 2), "cmdFindHide");
    setTwipsGeometry(cmdFindHide, kFindHideDesignLeft, kFindHideDesignTop, kFindHideWidth, kFindHideHeight);
    // The design left is recorded; applyLayout later keeps it current.
    m_findHideLeft = kFindHideDesignLeft;
}

void TabCriteriaPage::buildKeywordPanel()
{
    // The keyword panel lives inside the filter frame and stays hidden until it is shown.
    fraAdvanced = named(new QFrame(fraCriteriaFilters), "fraAdvanced");
    fraAdvanced->setFrameShape(QFrame::Box);
    fraAdvanced->setAutoFillBackground(true);
    // Left and width are kept in members because both collapseKeywordSearch and applyLayout change
    // them.
    m_keywordPanelLeft = kKeywordPanelDesignLeft;
    m_keywordPanelWidth = kKeywordPanelWidth;
    setTwipsGeometry(fraAdvanced, m_keywordPanelLeft, kKeywordPanelTop, m_keywordPanelWidth,
                     kKeywordPanelHeight);
    fraAdvanced->hide();

    lblFilterItem = named(new QLabel(QStringLiteral("Keyword Search"), fraAdvanced), "lblFilterItem");
    setTwipsGeometry(lblFilterItem, 60, 120, 1590, 225);
    txtFilterItem = named(new QLineEdit(fraAdvanced), "txtFilterItem");
    setTwipsGeometry(txtFilterItem, 60, 330, 1395, 315);
    cmdSearchCriteria = pictureButton(fraAdvanced, "cmdSearchCriteria", pictures::search());
    // The search and clear buttons are square, kKeywordButtonWidth on each side.
    setTwipsGeometry(cmdSearchCriteria, 1500, 345, kKeywordButtonWidth, kKeywordButtonWidth);
    cmdClrCriteriaSearch = pictureButton(fraAdvanced, "cmdClrCriteriaSearch", pictures::clearFilter());
    setTwipsGeometry(cmdClrCriteriaSearch, 1845, 345, kKeywordButtonWidth, kKeywordButtonWidth);
    // The panel opens over the filter row.
    fraAdvanced->raise();
}

void TabCriteriaPage::buildPoolAndLevels()
{
    lstLimitCrit = named(new VbDragListBox(this), "lstLimitCrit");
    lstLimitCrit->setDragIcon(pictures::listDragIcon());
    // Every entry is one line of the same height; saying so keeps a pool of many thousand entries quick.
    lstLimitCrit->setUniformItemSizes(true);
    // This gives 5700 by 2217.5 at the design size, until applyLayout sets the real size.
    setTwipsGeometry(lstLimitCrit, kPoolLeft, kPoolTop, 9600 * 2 / 3 - 700, 2217.5);

    // The level boxes get no geometry here; applyLayout places all four.
    const auto levelBox = [this](const char* name) {
        auto* box = named(new QTextEdit(this), name);
        box->setReadOnly(true);
        box->setAcceptRichText(false);
        return box;
    };
    txtLevel1 = levelBox("txtLevel1");
    txtLevel2 = levelBox("txtLevel2");
    txtLevel3 = levelBox("txtLevel3");
    txtLevel4 = levelBox("txtLevel4");

    cmdAddCriteria = pictureButton(this, "cmdAddCriteria", pictures::addCriterion(),
                                   QStringLiteral("Add Selected Criteria"));
    cmdRemoveAllCriteria = pictureButton(this, "cmdRemoveAllCriteria", pictures::removeAllCriteria(),
                                         QStringLiteral("Remove ALL Criteria"));
    cmdRemoveCriteria = pictureButton(this, "cmdRemoveCriteria", pictures::removeCriterion(),
                                      QStringLiteral("Remove Selected Criteria"));

    // Its place and size come only from applyLayout.
    cmdAddCustomCriteriaTab1 =
        named(new QPushButton(QStringLiteral("Create your own criteria"), this), "cmdAddCustomCriteriaTab1");
    setBackground(cmdAddCustomCriteriaTab1, kCustomButtonBackground);
}

void TabCriteriaPage::buildSelectedCriteria()
{
    fraSelectedCriteria =
        named(new VbFrame(QStringLiteral("Selected Criteria"), this), "fraSelectedCriteria");
    // These three tables line up by index n, in the same order as categoryLists and the rubric's
    // category indexes 0 to 3.
    static const char* const headingNames[] = {"txtCategory1", "txtCategory2", "txtCategory3",
                                               "txtCategory4"};
    static const char* const designHeadings[] = {"Knowledge", "Thinking", "Communication", "Application"};
    static const char* const listNames[] = {"lstKnowledge", "lstThinking", "lstCommunication",
                                            "lstApplication"};
    std::array<QLineEdit*, 4> headings{};
    std::array<VbDragListBox*, 4> lists{};
    for (int n = 0; n < 4; ++n) {
        // These are the design captions; ClearCategoryHeaders and showCategoryHeadings replace
        // them.
        auto* heading =
            named(new QLineEdit(QLatin1String(designHeadings[n]), fraSelectedCriteria), headingNames[n]);
        heading->setReadOnly(true);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        QPalette palette = heading->palette();
        palette.setColor(QPalette::Base, vbColor(kHeadingBackground));
        palette.setColor(QPalette::Text, vbColor(kHeadingText));
        heading->setPalette(palette);
        headings[size_t(n)] = heading;

        auto* list = named(new VbDragListBox(fraSelectedCriteria), listNames[n]);
        // The tag holds the category index as text, "0" to "3".
        list->setTag(QString::number(n));
        list->setDragIcon(pictures::listDragIcon());
        QPalette listPalette = list->palette();
        listPalette.setColor(QPalette::Base, vbColor(kListBackground));
        list->setPalette(listPalette);
        lists[size_t(n)] = list;
    }
    // The named members are set from the arrays once all four pairs exist.
    txtCategory1 = headings[0];
    txtCategory2 = headings[1];
    txtCategory3 = headings[2];
    txtCategory4 = headings[3];
    lstKnowledge = lists[0];
    lstThinking = lists[1];
    lstCommunication = lists[2];
    lstApplication = lists[3];

    scrlSelectedCriteria = named(new QScrollBar(Qt::Horizontal, fraSelectedCriteria), "scrlSelectedCriteria");
    // The value runs from 0 to 5000 and is handed to categoryListSpan by ChangeScroll.
    scrlSelectedCriteria->setRange(0, 5000);
    scrlSelectedCriteria->setSingleStep(100);
    scrlSelectedCriteria->setPageStep(1000);
    // The scroll bar lies over the lists' bottom edges.
    scrlSelectedCriteria->raise();
}

void TabCriteriaPage::applyLayout(double W, double H)
{
    // Every number comes from criteriaTabLayout; this function only places controls.
    const CriteriaTabLayout l = criteriaTabLayout(W, H);
    // Each row runs under Trap, so a row that fails, for example a negative size in a small
    // window, is logged and the rows after it are still placed.
    const auto row = [](auto&& step) { Trap(kResizingLog, step); };

    row([&] { place(fraCriteriaFilters, kFiltersLeft, kFiltersTop, l.filtersWidth, kFiltersHeight); });
    row([&] { place(lstLimitCrit, kPoolLeft, kPoolTop, l.poolWidth, l.poolHeight); });
    row([&] { place(txtLevel1, kLevelLeft, l.levelUpperTop, l.levelWidth, l.levelHeight); });
    row([&] { place(txtLevel2, l.levelRightLeft, l.levelUpperTop, l.levelWidth, l.levelHeight); });
    row([&] { place(txtLevel3, kLevelLeft, l.levelLowerTop, l.levelWidth, l.levelHeight); });
    row([&] { place(txtLevel4, l.levelRightLeft, l.levelLowerTop, l.levelWidth, l.levelHeight); });
    row([&] {
        place(fraSelectedCriteria, l.selectedLeft, kSelectedTop, l.selectedWidth, l.selectedHeight);
        // The width is stored only after place succeeds, so a refused size leaves the old width
        // that ChangeScroll uses.
        m_selectedWidth = l.selectedWidth;
    });
    const std::array<QLineEdit*, 4> headings = categoryHeadings();
    for (int n = 0; n < 4; ++n)
        row([&] {
            place(headings[size_t(n)], kHeadingLeft, l.headingTops[size_t(n)], l.headingWidth,
                  kHeadingHeight);
        });
    row([&] { place(scrlSelectedCriteria, kScrollLeft, l.scrollTop, l.scrollWidth, kScrollHeight); });
    row([&] { place(cmdAddCriteria, l.moveButtonsLeft, l.addTop, kMoveButtonSize, kMoveButtonSize); });
    row([&] {
        place(cmdRemoveAllCriteria, l.moveButtonsLeft, l.removeAllTop, kMoveButtonSize, kMoveButtonSize);
    });
    row([&] { place(cmdRemoveCriteria, l.moveButtonsLeft, l.removeTop, kMoveButtonSize, kMoveButtonSize); });

    row([&] {
        place(cmdFindHide, l.findHideLeft, l.findHideTop, kFindHideWidth, kFindHideHeight);
        m_findHideLeft = l.findHideLeft;
    });
    row([&] {
        place(fraAdvanced, l.keywordPanelLeft, kKeywordPanelTop, l.keywordPanelWidth, kKeywordPanelHeight);
        m_keywordPanelLeft = l.keywordPanelLeft;
        m_keywordPanelWidth = l.keywordPanelWidth;
    });
    row([&] {
        place(cmdClrCriteriaSearch, l.clearKeywordLeft, 345, kKeywordButtonWidth, kKeywordButtonWidth);
    });
    row([&] {
        place(cmdSearchCriteria, l.searchKeywordLeft, 345, kKeywordButtonWidth, kKeywordButtonWidth);
    });
    // When the layout gives no text width, the keyword box keeps its current size.
    if (l.keywordTextWidth)
        row([&] { place(txtFilterItem, 60, 330, *l.keywordTextWidth, 315); });

    const std::array<VbDragListBox*, 4> lists = categoryLists();
    for (int n = 0; n < 4; ++n) {
        // Only top and height change here; left and width are read back from pixels and left for
        // ChangeScroll to set.
        row([&] {
            VbDragListBox* list = lists[size_t(n)];
            place(list, pixelsToTwips(list->x()), l.listTops[size_t(n)], pixelsToTwips(list->width()),
                  l.listHeight);
        });
    }
    row([&] {
        place(cmdAddCustomCriteriaTab1, l.customLeft, l.customTop, kCustomButtonWidth, kCustomButtonHeight);
    });
    // The lists' horizontal span is set last, after their rows have been placed.
    ChangeScroll();
}

void TabCriteriaPage::ChangeScroll()
{
    const QString log = QStringLiteral("frmMain_ChangeScroll");
    // The span depends on the selected-criteria frame's width and the scroll position.
    const CategoryListSpan span = categoryListSpan(m_selectedWidth, scrlSelectedCriteria->value());
    for (VbDragListBox* list : categoryLists()) {
        Trap(log, [&] {
            // Each list keeps its top and height and gets the span's left and width.
            place(list, span.left, pixelsToTwips(list->y()), span.width, pixelsToTwips(list->height()));
        });
    }
}

std::array<VbDragListBox*, 4> TabCriteriaPage::categoryLists() const
{
    return {lstKnowledge, lstThinking, lstCommunication, lstApplication};
}

std::array<QLineEdit*, 4> TabCriteriaPage::categoryHeadings() const
{
    return {txtCategory1, txtCategory2, txtCategory3, txtCategory4};
}

std::array<QTextEdit*, 4> TabCriteriaPage::levelBoxes() const
{
    return {txtLevel1, txtLevel2, txtLevel3, txtLevel4};
}

// Returns the rubric's category at the list's index. Any other list, such as the pool, gives
// nullptr.
std::shared_ptr<clsCategory> TabCriteriaPage::categoryOf(const VbDragListBox* list) const
{
    const std::array<VbDragListBox*, 4> lists = categoryLists();
    for (int n = 0; n < 4; ++n) {
        if (lists[size_t(n)] == list)
            return rubric().Categories()->byIndex(n);
    }
    return nullptr;
}

clsRubric& TabCriteriaPage::rubric()
{
    // Without a rubric this raises VbError 91, so every caller of rubric() fails the same way.
    if (!gRubric)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *gRubric;
}

QString TabCriteriaPage::listName(const QWidget* list)
{
    // A null widget gives a null string.
    return list ? list->objectName() : QString();
}

// ---- What the rest of the window asks of the tab ----

void TabCriteriaPage::collapseKeywordSearch()
{
    // Collapsing stores the collapsed values, so later code reading the members sees the collapsed
    // panel.
    m_keywordPanelLeft = kCollapsedPanelLeft;
    m_keywordPanelWidth = kCollapsedPanelWidth;
    setTwipsGeometry(fraAdvanced, m_keywordPanelLeft, kKeywordPanelTop, m_keywordPanelWidth,
                     kKeywordPanelHeight);
}

void TabCriteriaPage::fillCourseFilter()
{
    FillCourseNumberCombo(*cbxCourseCrit);
}

void TabCriteriaPage::fillChartCategoryFilter()
{
    FillChartCategoryCombo(*cbxChartCrit);
}

void TabCriteriaPage::fillTaskFilter()
{
    FillTaskCombo(*cbxTaskCrit);
}

void TabCriteriaPage::setCourseFilterText(const QString& courseNumber)
{
    cbxCourseCrit->setText(courseNumber);
}

QString TabCriteriaPage::courseFilterText() const
{
    return cbxCourseCrit->text();
}

void TabCriteriaPage::showCategoryHeadings(const QStringList& headings)
{
    const std::array<QLineEdit*, 4> boxes = categoryHeadings();
    // With fewer than four headings the remaining boxes keep their text, and any extra headings
    // are ignored.
    for (int n = 0; n < 4 && n < headings.size(); ++n)
        boxes[size_t(n)]->setText(headings.at(n));
}

void TabCriteriaPage::fillWholeCriteriaPool()
{
    const std::array<QTextEdit*, 4> boxes = levelBoxes();
    // The pool is filled with a default-constructed filter and is handed the main tab control and
    // all four level boxes.
    FillCriteriaPool(*lstLimitCrit, CriteriaPoolFilter{}, m_main.tabMain, {boxes.begin(), boxes.end()});
}

void TabCriteriaPage::clearLevelBoxes()
{
    for (QTextEdit* box : levelBoxes())
        box->setPlainText(QString());
}

int TabCriteriaPage::criteriaPoolCount() const { return lstLimitCrit->count(); }

void TabCriteriaPage::clearKeywordBox() { txtFilterItem->clear(); }

void TabCriteriaPage::addToCategoryList(int category, const QString& description)
{
    // at() throws std::out_of_range for a category outside 0 to 3.
    categoryLists().at(size_t(category))->addItem(description);
}

void TabCriteriaPage::fillCategoryListsFromRubric()
{
    const std::array<VbDragListBox*, 4> lists = categoryLists();
    for (int n = 0; n < 4; ++n) {
        VbDragListBox* list = lists[size_t(n)];
        // Each list is cleared and refilled with category n's criterion descriptions in the
        // rubric's order.
        list->clear();
        for (const auto& criterion : *rubric().Categories()->byIndex(n))
            list->addItem(criterion->Description());
    }
}

void TabCriteriaPage::ClearCategoryHeaders()
{
    const QStringList defaults = {QStringLiteral("Knowledge/Understanding"),
                                  QStringLiteral("Thinking/Inquiry"), QStringLiteral("Communication"),
                                  QStringLiteral("Application")};
    // The defaults are written to the rubric's info before they are shown, so the rubric and the
    // tab agree.
    rubric().Info()->setCategoryHeaders(defaults);
    showCategoryHeadings(defaults);
}

void TabCriteriaPage::UpdateAutofillButton()
{
    bool any = false;
    for (int n = 0; n < clsCategories::kCount; ++n)
        any = any || rubric().Categories()->byIndex(n)->Count() > 0;
    // The button may not exist yet, so it is only changed when the pointer is set.
    if (m_main.cmdautfillexpectations)
        m_main.cmdautfillexpectations->setEnabled(any);
}

} // namespace vy

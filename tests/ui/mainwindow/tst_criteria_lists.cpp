// The Criteria tab's four category lists and the rubric's four criteria lists behind them, on the shipped
// Grade 9 database: adding by button and double click, the category chosen, duplicates, removing with and
// without the question, remove all, moving and removing by drops, selection, the level boxes, the scroll
// bar, the headings and the autofill button. After every step the four list boxes must show exactly the
// rubric's four lists.
#include "CriteriaTabFixture.h"

#include "data/CriteriaQueries.h"
#include "document/Messenger.h"
#include "ui/controls/Twips.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

using namespace vy;
using vy::test::CriteriaTabFixture;
using vy::test::descriptions;
using vy::test::listItems;

namespace {

// The message texts are compared character for character, so spacing and the \r\n line break must
// match the page's own strings exactly.
const QString kAlreadyAdded = QStringLiteral("You have already added that criteria.");
const QString kCustomQuestion =
    QStringLiteral("This is a custom criteria.  If you remove this criteria it will delete "
                   "it and you will have to re-enter it manually.\r\n"
                   "Do you wish to delete this criteria?");

// A pool entry of the given chart category (1 to 4) in the database.
QString criterionOfCategory(CriteriaTabFixture& f, int category, int nth = 0)
{
    // Joins each criterion to its category rows and orders by ID, so nth picks the same criterion
    // on every run. A criterion with rows in two categories is returned for both. nth must be
    // below the number of matches, as QList::at requires.
    return f
        .column(
            QStringLiteral(
                "SELECT c.Criteria FROM tblCriteria c JOIN tblCriteriaCategory cc ON cc.CriteriaID = c.ID "
                "WHERE cc.CategoryID = ? ORDER BY c.ID"),
            {category})
        .at(nth);
}

void addFromPool(CriteriaTabFixture& f, const QString& text)
{
    // Selects the pool entry through the fixture and clicks the real button, so the add goes
    // through the button's own connection as it does for the teacher.
    CriteriaTabFixture::select(f.page->lstLimitCrit, text);
    f.page->cmdAddCriteria->click();
}

// A criterion of the teacher's own, in the rubric and its list.
void addCustom(CriteriaTabFixture& f, int category, const QString& text, qint32 id, const QStringList& levels)
{
    // Here category is the 0-based index shared by f.category and categoryLists, unlike the 1 to 4
    // of criterionOfCategory. The criterion goes into the rubric with the given ID and its levels
    // in order, from Level 1 on. Its text goes into the list box directly, without the add button,
    // so the add path's checks and messages are not run.
    const auto criterion = f.category(category).Add(id, text, text);
    for (const QString& level : levels)
        criterion->Levels()->Add(level);
    f.page->categoryLists()[size_t(category)]->addItem(text);
}

// Presses the left button on a list's entry and moves it as far as a drag takes: the list's own
// MouseMove handling starts the drag (which ends at once on a platform without drag and drop).
void pressAndMove(VbDragListBox* list, int row, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // The press reports Qt::LeftButton as the pressed button and buttons as all those held, so a
    // caller can hold the right button as well. The move goes startDragDistance + 4 pixels to the
    // right, past Qt's drag threshold, and as a move event it names no button of its own.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    const QPoint to = at + QPoint(QApplication::startDragDistance() + 4, 0);
    QMouseEvent move(QEvent::MouseMove, to, list->viewport()->mapToGlobal(to), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
}

// Moves a list drag over the target list and releases it there (the drop goes to the widget that
// accepted the drag's entering).
void dropOn(VbDragListBox* target)
{
    // The mime data carries only the list's own type with a marker payload. Which entry moves is
    // taken from the drag source in the page state and that list's selection, as the unselected
    // and foreign rows of dropsThatDoNothing show by setting mlstDragSource by hand.
    QMimeData data;
    data.setData(VbDragListBox::mimeType(), QByteArray("dragged"));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    // The enter must be accepted, showing the list takes this mime type, before the drop is sent.
    // An accepted drop means the list handled it, whatever it then did.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    QVERIFY(drop.isAccepted());
}

// Drags the entry from source to target as the teacher does.
void dragEntry(VbDragListBox* source, const QString& text, VbDragListBox* target)
{
    // Matches the text exactly; if the source holds it more than once, the first row is dragged. A
    // failing QVERIFY2 returns from this helper only, so the calling test carries on after it.
    const QList<QListWidgetItem*> found = source->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    pressAndMove(source, source->row(found.first()));
    dropOn(target);
}

} // namespace

// Qt Test runs init before and cleanup after each test function, so every test starts from a new
// fixture with the tab shown. Cleanup then checks that the four list boxes still match the rubric.
class TestCriteriaLists : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addByButtonCopiesIdAndLevels();
    void addByDoubleClick();
    void addWithoutSelectionOnlyUpdatesButton();
    void categoryChosen_data();
    void categoryChosen();
    void duplicateRefusedByRubricsList();
    void sameCriterionInTwoCategories();
    void removeDatabaseCriterionAsksNothing();
    void removeCustomCriterionAsks_data();
    void removeCustomCriterionAsks();
    void removingLastEmptiesLevelBoxes();
    void doubleClickOnCategoryListRemoves();
    void removeAll_data();
    void removeAll();
    void dragStartsOnlyWithLeftButton();
    void pressingAnEntryClicksBeforeTheDrag();
    void dropFromPoolAddsAndPoolKeepsEntry();
    void moveKeepsIdAndLevels_data();
    void moveKeepsIdAndLevels();
    void dropOnPoolRemovesWithoutQuestion_data();
    void dropOnPoolRemovesWithoutQuestion();
    void dropsThatDoNothing_data();
    void dropsThatDoNothing();
    void dropOfHeldCriterionShowsMessage();
    void clickShowsRubricLevelsAndDeselectsOthers();
    void keyboardMoveIsAClick_data();
    void keyboardMoveIsAClick();
    void removingLeavesNothingSelected_data();
    void removingLeavesNothingSelected();
    void criterionWithFewerLevelsKeepsOtherBoxes();
    void scrollSlidesTheFourLists();
    void clearCategoryHeaders();

private:
    std::unique_ptr<CriteriaTabFixture> m_f;
};

void TestCriteriaLists::init()
{
    // The window must be shown and exposed before a test runs, because item rectangles, mouse
    // clicks and key clicks need visible, laid-out widgets.
    m_f = std::make_unique<CriteriaTabFixture>();
    m_f->showTab(3);
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
}

void TestCriteriaLists::cleanup()
{
    // After a failure the list check is skipped so that it does not add a second report for the
    // same test. The fixture is reset either way, before the next init builds a new one.
    if (m_f && !QTest::currentTestFailed())
        m_f->verifyListsMatchRubric();
    m_f.reset();
}

void TestCriteriaLists::addByButtonCopiesIdAndLevels()
{
    CriteriaTabFixture& f = *m_f;
    // With no filter set, database category n lands in list n − 1 and in rubric category n − 1.
    for (int category = 1; category <= 4; ++category) {
        const QString text = criterionOfCategory(f, category);
        addFromPool(f, text);
        QCOMPARE(listItems(*f.page->categoryLists()[size_t(category - 1)]), QStringList({text}));
        const auto criterion = f.category(category - 1).Item(text);
        QCOMPARE(long(criterion->ID()), f.criterionID(text));
        // Each of the four levels is copied from the database row, in order.
        QCOMPARE(criterion->Levels()->Count(), 4);
        const QStringList levels = f.levelsOf(text);
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(criterion->Levels()->Item(n)->Description(), levels[n - 1]);
        f.verifyListsMatchRubric();
    }
    QVERIFY(f.state().mblnRubricChanged);
    QVERIFY(f.window->cmdautfillexpectations->isEnabled());
    // 61 is the pool's size in the shipped database; adding does not take entries out of it.
    QCOMPARE(f.page->lstLimitCrit->count(), 61); // the pool keeps its entries
    QVERIFY(f.messenger.texts().isEmpty());
}

void TestCriteriaLists::addByDoubleClick()
{
    CriteriaTabFixture& f = *m_f;
    VbDragListBox* pool = f.page->lstLimitCrit;
    const QString text = pool->item(2)->text();
    const QPoint at = pool->visualItemRect(pool->item(2)).center();
    // The single click selects the entry first, as a real double click does. The count over all
    // four categories then shows the entry was added exactly once.
    QTest::mouseClick(pool->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(pool->viewport(), Qt::LeftButton, {}, at);
    int found = 0;
    for (int n = 0; n < 4; ++n)
        found += descriptions(f.category(n)).count(text);
    QCOMPARE(found, 1);
}

void TestCriteriaLists::addWithoutSelectionOnlyUpdatesButton()
{
    CriteriaTabFixture& f = *m_f;
    // The autofill button is enabled beforehand so the test can see the handler turn it off. With
    // no pool entry selected, the handler adds nothing and leaves the changed flag false.
    f.window->cmdautfillexpectations->setEnabled(true);
    f.page->lstLimitCrit->setListIndex(-1);
    f.page->cmdAddCriteria_Click();
    QVERIFY(!f.window->cmdautfillexpectations->isEnabled());
    QVERIFY(!f.state().mblnRubricChanged);
}

void TestCriteriaLists::categoryChosen_data()
{
    QTest::addColumn<int>("databaseCategory"); // 0: the criterion has no category row
    QTest::addColumn<QString>("chartFilter");
    QTest::addColumn<int>("expectedList");

    // expectedList is the 0-based list index. Database category 2 gives list 1. A filter equal to
    // a heading's text picks that heading's list, here the fourth. A filter that names no heading
    // leaves the choice to the database, so category 4 gives list 3. With no category row the
    // criterion goes to the first list.
    QTest::newRow("database category") << 2 << QString() << 1;
    QTest::newRow("filter naming a heading wins") << 2 << QStringLiteral("Application") << 3;
    QTest::newRow("filter naming no heading: database decides")
        << 4 << QStringLiteral("Thinking and more") << 3;
    QTest::newRow("no category row: Knowledge") << 0 << QString() << 0;
}

void TestCriteriaLists::categoryChosen()
{
    QFETCH(int, databaseCategory);
    QFETCH(QString, chartFilter);
    QFETCH(int, expectedList);
    CriteriaTabFixture& f = *m_f;
    QString text;
    if (databaseCategory == 0) {
        text = QStringLiteral("Records observations in a table");
        // Inserts a criterion with ID 991 and no row in tblCriteriaCategory. It is also added to
        // the pool list by hand, because the pool was filled before this insert.
        f.db().execute(
            QStringLiteral(
                "INSERT INTO tblCriteria (ID, Criteria, [Level 1], [Level 2], [Level 3], [Level 4]) "
                "VALUES (991, ?, '1', '2', '3', '4')"),
            {text});
        f.page->lstLimitCrit->addItem(text);
    } else {
        text = criterionOfCategory(f, databaseCategory);
    }
    // The headings are reset to their defaults and the fourth is set to Application, so the filter
    // rows compare against a known heading.
    f.page->ClearCategoryHeaders();
    f.page->txtCategory4->setText(QStringLiteral("Application"));
    f.page->cbxChartCrit->lineEdit()->setText(chartFilter);

    addFromPool(f, text);

    const auto lists = f.page->categoryLists();
    for (int n = 0; n < 4; ++n)
        QCOMPARE(lists[size_t(n)]->count(), n == expectedList ? 1 : 0);
}

void TestCriteriaLists::duplicateRefusedByRubricsList()
{
    CriteriaTabFixture& f = *m_f;
    const QString text = criterionOfCategory(f, 1);
    addFromPool(f, text);
    // Cleared so that the refused add can be seen not to set the flag again.
    f.state().mblnRubricChanged = false;

    addFromPool(f, text);

    // Exactly one message is shown: an information box with an OK button and the application
    // title. The list still holds one entry and the flag stays false.
    QCOMPARE(f.messenger.messages().size(), 1);
    QCOMPARE(f.messenger.messages().first().text, kAlreadyAdded);
    QCOMPARE(f.messenger.messages().first().icon, MsgIcon::Information);
    QCOMPARE(f.messenger.messages().first().buttons, MsgButtons::OK);
    QCOMPARE(f.messenger.messages().first().title, QStringLiteral("Vellumry"));
    QCOMPARE(f.page->lstKnowledge->count(), 1);
    QVERIFY(!f.state().mblnRubricChanged);

    // The rubric's list decides, letter case ignored as its keys are: a rubric opened with the text in
    // capitals already holds the pool's criterion.
    f.page->cmdRemoveAllCriteria_Click();
    // The custom entry gets ID 5000 and lands in the first list. A pool add of the same text in
    // its own case is then refused, and only the upper-case entry is listed.
    addCustom(f, 0, text.toUpper(), 5000,
              {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    // Cleared so that only the refused add's message is counted.
    f.messenger.clear();
    addFromPool(f, text);
    QCOMPARE(f.messenger.texts(), QStringList({kAlreadyAdded}));
    QCOMPARE(listItems(*f.page->lstKnowledge), QStringList({text.toUpper()}));
}

void TestCriteriaLists::sameCriterionInTwoCategories()
{
    CriteriaTabFixture& f = *m_f;
    const QString text = criterionOfCategory(f, 1);
    addFromPool(f, text);
    f.page->ClearCategoryHeaders();
    f.page->cbxChartCrit->lineEdit()->setText(QStringLiteral("Communication"));
    // lstKnowledge already holds the text, but with the filter naming Communication the text goes
    // to another category. That is allowed and shows no message.
    addFromPool(f, text);
    QCOMPARE(listItems(*f.page->lstKnowledge), QStringList({text}));
    QCOMPARE(listItems(*f.page->lstCommunication), QStringList({text}));
    QVERIFY(f.messenger.texts().isEmpty());
}

void TestCriteriaLists::removeDatabaseCriterionAsksNothing()
{
    CriteriaTabFixture& f = *m_f;
    const QString first = criterionOfCategory(f, 2, 0);
    const QString second = criterionOfCategory(f, 2, 1);
    addFromPool(f, first);
    addFromPool(f, second);
    // Reset so the checks below show that the removal itself marks the rubric changed.
    f.state().mblnRubricChanged = false;

    CriteriaTabFixture::select(f.page->lstThinking, first);
    // Removing a criterion added from the database asks nothing, and only the selected entry goes.
    f.page->cmdRemoveCriteria->click();

    QVERIFY(f.messenger.texts().isEmpty());
    QCOMPARE(listItems(*f.page->lstThinking), QStringList({second}));
    QVERIFY(f.state().mblnRubricChanged);
    QVERIFY(f.window->cmdautfillexpectations->isEnabled());
}

void TestCriteriaLists::removeCustomCriterionAsks_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("yes removes") << true;
    QTest::newRow("no keeps") << false;
}

void TestCriteriaLists::removeCustomCriterionAsks()
{
    QFETCH(bool, answerYes);
    CriteriaTabFixture& f = *m_f;
    const QString mine = QStringLiteral("Builds a model bridge");
    // Category index 3 is lstApplication. The criterion comes in through addCustom, not from the
    // pool.
    addCustom(f, 3, mine, 123456,
              {QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    CriteriaTabFixture::select(f.page->lstApplication, mine);
    // answerNext sets what the next question returns, so Yes removes the entry and No keeps it.
    f.messenger.answerNext(answerYes ? MsgAnswer::Yes : MsgAnswer::No);

    f.page->cmdRemoveCriteria_Click();

    QCOMPARE(f.messenger.messages().size(), 1);
    const auto& question = f.messenger.messages().first();
    QCOMPARE(question.text, kCustomQuestion);
    QCOMPARE(question.title, QStringLiteral("Delete Critieria?"));
    QCOMPARE(question.icon, MsgIcon::Exclamation);
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    QCOMPARE(f.page->lstApplication->count(), answerYes ? 0 : 1);
}

void TestCriteriaLists::removingLastEmptiesLevelBoxes()
{
    CriteriaTabFixture& f = *m_f;
    const QString text = criterionOfCategory(f, 3);
    addFromPool(f, text);
    CriteriaTabFixture::select(f.page->lstCommunication, text);
    // Selecting the entry filled the level boxes and enabled autofill. Removing the only entry
    // must empty all four boxes and disable the button.
    QVERIFY(!f.page->txtLevel1->toPlainText().isEmpty());
    QVERIFY(f.window->cmdautfillexpectations->isEnabled());

    f.page->cmdRemoveCriteria_Click();

    for (QTextEdit* box : f.page->levelBoxes())
        QVERIFY(box->toPlainText().isEmpty());
    QVERIFY(!f.window->cmdautfillexpectations->isEnabled());
}

void TestCriteriaLists::doubleClickOnCategoryListRemoves()
{
    CriteriaTabFixture& f = *m_f;
    const QString text = criterionOfCategory(f, 1);
    addFromPool(f, text);
    // With nothing selected a double click does nothing.
    f.page->lstKnowledge->setListIndex(-1);
    // Calls the double-click handler directly with the list as its argument, with no entry
    // selected.
    f.page->categoryList_DblClick(f.page->lstKnowledge);
    QCOMPARE(f.page->lstKnowledge->count(), 1);

    const QPoint at = f.page->lstKnowledge->visualItemRect(f.page->lstKnowledge->item(0)).center();
    // A real click and then a double click on the entry remove it.
    QTest::mouseClick(f.page->lstKnowledge->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.page->lstKnowledge->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(f.page->lstKnowledge->count(), 0);
}

void TestCriteriaLists::removeAll_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestCriteriaLists::removeAll()
{
    QFETCH(bool, answerYes);
    CriteriaTabFixture& f = *m_f;
    // Adds one criterion to each of the four lists, four entries in all, which an answer of No
    // keeps.
    for (int category = 1; category <= 4; ++category)
        addFromPool(f, criterionOfCategory(f, category));
    // A Thinking entry is selected so that the level boxes hold text; they are emptied only when
    // the answer is Yes.
    CriteriaTabFixture::select(f.page->lstThinking, f.page->lstThinking->item(0)->text());
    f.state().mblnRubricChanged = false;
    f.messenger.answerNext(answerYes ? MsgAnswer::Yes : MsgAnswer::No);

    f.page->cmdRemoveAllCriteria->click();

    QCOMPARE(f.messenger.messages().size(), 1);
    QCOMPARE(f.messenger.messages().first().text,
             QStringLiteral("Are you sure you want to remove all criteria from the list boxes?"));
    QCOMPARE(f.messenger.messages().first().icon, MsgIcon::Question);
    QCOMPARE(f.messenger.messages().first().buttons, MsgButtons::YesNo);
    int entries = 0;
    for (VbDragListBox* list : f.page->categoryLists())
        entries += list->count();
    QCOMPARE(entries, answerYes ? 0 : 4);
    // Removing everything is a change that closing the window must ask about.
    QCOMPARE(f.state().mblnRubricChanged, answerYes);
    QCOMPARE(f.window->cmdautfillexpectations->isEnabled(), !answerYes);
    QCOMPARE(f.page->txtLevel1->toPlainText().isEmpty(), answerYes);
}

void TestCriteriaLists::dragStartsOnlyWithLeftButton()
{
    CriteriaTabFixture& f = *m_f;
    // With the right button held too, no drag starts and no drag source is recorded. With the left
    // button alone, the pool becomes the source.
    pressAndMove(f.page->lstLimitCrit, 1, Qt::LeftButton | Qt::RightButton);
    QVERIFY(f.state().mlstDragSource == nullptr);
    pressAndMove(f.page->lstLimitCrit, 1);
    // mlstDragSource is a QListWidget pointer, hence the cast for the comparison.
    QCOMPARE(f.state().mlstDragSource, static_cast<QListWidget*>(f.page->lstLimitCrit));
    // The pressed entry is the dragged one.
    QCOMPARE(f.page->lstLimitCrit->text(), f.page->lstLimitCrit->item(1)->text());
}

void TestCriteriaLists::pressingAnEntryClicksBeforeTheDrag()
{
    CriteriaTabFixture& f = *m_f;
    const QString knowledge = criterionOfCategory(f, 1);
    addFromPool(f, knowledge);
    CriteriaTabFixture::select(f.page->lstKnowledge, knowledge);
    // Selecting in lstKnowledge cleared the pool's selection, so the press below is what selects
    // in the pool.
    QVERIFY(f.page->lstLimitCrit->selectedItems().isEmpty());

    pressAndMove(f.page->lstLimitCrit, 7);

    // The press ran the pool's Click: the category list is deselected and the levels shown are the
    // pressed entry's.
    QVERIFY(f.page->lstKnowledge->selectedItems().isEmpty());
    const QString pressed = f.page->lstLimitCrit->item(7)->text();
    // Each level box shows "Level n: " followed by the description, here the database's second
    // level of the pressed entry.
    QCOMPARE(f.page->txtLevel2->toPlainText(), QStringLiteral("Level 2: ") + f.levelsOf(pressed).at(1));
}

void TestCriteriaLists::dropFromPoolAddsAndPoolKeepsEntry()
{
    CriteriaTabFixture& f = *m_f;
    const QString text = criterionOfCategory(f, 1);
    // A Knowledge criterion dropped on lstApplication lands in the fourth category with its
    // database ID: the target list decides, not the database category.
    dragEntry(f.page->lstLimitCrit, text, f.page->lstApplication);
    QCOMPARE(listItems(*f.page->lstApplication), QStringList({text}));
    QCOMPARE(long(f.category(3).Item(text)->ID()), f.criterionID(text));
    // The pool keeps its entry, as it does with the Add button.
    QVERIFY(!f.page->lstLimitCrit->findItems(text, Qt::MatchExactly).isEmpty());
    QVERIFY(f.state().mblnRubricChanged);
}

void TestCriteriaLists::moveKeepsIdAndLevels_data()
{
    QTest::addColumn<bool>("custom");
    QTest::newRow("database criterion with edited levels") << false;
    QTest::newRow("criterion of the teacher's own") << true;
}

void TestCriteriaLists::moveKeepsIdAndLevels()
{
    QFETCH(bool, custom);
    CriteriaTabFixture& f = *m_f;
    QString text;
    qint32 id = 0;
    if (custom) {
        text = QStringLiteral("Builds a model bridge");
        id = 201234;
        addCustom(f, 0, text, id,
                  {QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    } else {
        text = criterionOfCategory(f, 1);
        addFromPool(f, text);
        id = f.category(0).Item(text)->ID();
    }
    // The teacher edited a level in the grid.
    f.category(0).Item(text)->Levels()->Item(2)->setDescription(QStringLiteral("edited level two"));
    const QStringList levels = [&] {
        QStringList out;
        // Reads every level description, in order, through the Levels collection's range-for.
        for (const auto& level : *f.category(0).Item(text)->Levels())
            out.append(level->Description());
        return out;
    }();
    f.state().mblnRubricChanged = false;

    // Dragging from lstKnowledge to lstCommunication moves the entry. It leaves the first list and
    // rubric category 0 and arrives in category 2 with the same ID and the edited levels, with no
    // message.
    dragEntry(f.page->lstKnowledge, text, f.page->lstCommunication);

    QCOMPARE(f.page->lstKnowledge->count(), 0);
    QCOMPARE(listItems(*f.page->lstCommunication), QStringList({text}));
    const auto moved = f.category(2).Item(text);
    QCOMPARE(moved->ID(), id);
    QStringList movedLevels;
    for (const auto& level : *moved->Levels())
        movedLevels.append(level->Description());
    QCOMPARE(movedLevels, levels);
    QVERIFY(f.state().mblnRubricChanged);
    QVERIFY(f.messenger.texts().isEmpty());
}

void TestCriteriaLists::dropOnPoolRemovesWithoutQuestion_data()
{
    QTest::addColumn<bool>("custom");
    QTest::newRow("database criterion") << false;
    QTest::newRow("criterion of the teacher's own") << true;
}

void TestCriteriaLists::dropOnPoolRemovesWithoutQuestion()
{
    QFETCH(bool, custom);
    CriteriaTabFixture& f = *m_f;
    // Dropping on the pool removes even a criterion of the teacher's own, without the question the
    // Remove button asks. The pool count stays the same, so nothing is added back to the pool.
    const QString text = custom ? QStringLiteral("Builds a model bridge") : criterionOfCategory(f, 2);
    if (custom)
        addCustom(f, 1, text, 300001,
                  {QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    else
        addFromPool(f, text);
    const int poolCount = f.page->lstLimitCrit->count();

    dragEntry(f.page->lstThinking, text, f.page->lstLimitCrit);

    QCOMPARE(f.page->lstThinking->count(), 0);
    QCOMPARE(f.category(1).Count(), 0);
    QVERIFY(f.messenger.texts().isEmpty());
    QCOMPARE(f.page->lstLimitCrit->count(), poolCount);
    QVERIFY(f.state().mblnRubricChanged);
}

void TestCriteriaLists::dropsThatDoNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("onto its own list") << QStringLiteral("own");
    QTest::newRow("pool onto pool") << QStringLiteral("pool");
    QTest::newRow("nothing selected") << QStringLiteral("unselected");
    QTest::newRow("from a list of no criteria") << QStringLiteral("foreign");
}

void TestCriteriaLists::dropsThatDoNothing()
{
    QFETCH(QString, kind);
    CriteriaTabFixture& f = *m_f;
    const QString text = criterionOfCategory(f, 1);
    addFromPool(f, text);
    f.state().mblnRubricChanged = false;
    const int poolCount = f.page->lstLimitCrit->count();
    // This list box belongs to none of the page's lists; holding one entry, it serves as a drag
    // source the page does not know.
    VbDragListBox foreign;
    foreign.addItem(QStringLiteral("A1 : Listen and speak"));

    if (kind == QStringLiteral("own")) {
        // "own" drops an entry on the list it came from; "pool" drags from the pool onto the pool.
        dragEntry(f.page->lstKnowledge, text, f.page->lstKnowledge);
    } else if (kind == QStringLiteral("pool")) {
        dragEntry(f.page->lstLimitCrit, text, f.page->lstLimitCrit);
    } else if (kind == QStringLiteral("unselected")) {
        // The source is set by hand with nothing selected in it, so a drop has no entry to take.
        f.state().mlstDragSource = f.page->lstKnowledge;
        f.page->lstKnowledge->setListIndex(-1);
        dropOn(f.page->lstThinking);
        dropOn(f.page->lstLimitCrit);
    } else {
        foreign.setListIndex(0);
        // The foreign list has its entry selected and is set as the source.
        f.state().mlstDragSource = &foreign;
        dropOn(f.page->lstThinking);
        dropOn(f.page->lstLimitCrit);
    }

    // Every case must leave all lists, the pool, the foreign list, the changed flag and the
    // messages as they were.
    QCOMPARE(listItems(*f.page->lstKnowledge), QStringList({text}));
    for (VbDragListBox* list : {f.page->lstThinking, f.page->lstCommunication, f.page->lstApplication})
        QCOMPARE(list->count(), 0);
    QCOMPARE(f.page->lstLimitCrit->count(), poolCount);
    QCOMPARE(foreign.count(), 1);
    QVERIFY(!f.state().mblnRubricChanged);
    QVERIFY(f.messenger.texts().isEmpty());
}

void TestCriteriaLists::dropOfHeldCriterionShowsMessage()
{
    CriteriaTabFixture& f = *m_f;
    const QString text = criterionOfCategory(f, 1);
    addFromPool(f, text);
    f.page->ClearCategoryHeaders();
    f.page->cbxChartCrit->lineEdit()->setText(QStringLiteral("Application"));
    // The same text now sits in both lstKnowledge and lstApplication.
    addFromPool(f, text);
    QCOMPARE(f.page->lstApplication->count(), 1);

    // Dropping it from the pool on lstKnowledge, which already holds it, shows the same message as
    // the Add button.
    dragEntry(f.page->lstLimitCrit, text, f.page->lstKnowledge);
    QCOMPARE(f.messenger.texts(), QStringList({kAlreadyAdded}));
    QCOMPARE(f.messenger.messages().first().icon, MsgIcon::Information);

    f.messenger.clear();
    // Moving it from lstApplication to lstKnowledge is refused too, and the entry stays in both
    // lists.
    dragEntry(f.page->lstApplication, text, f.page->lstKnowledge);
    QCOMPARE(f.messenger.texts(), QStringList({kAlreadyAdded}));
    QCOMPARE(f.page->lstKnowledge->count(), 1);
    QCOMPARE(f.page->lstApplication->count(), 1);
}

void TestCriteriaLists::clickShowsRubricLevelsAndDeselectsOthers()
{
    CriteriaTabFixture& f = *m_f;
    const QString knowledge = criterionOfCategory(f, 1);
    const QString thinking = criterionOfCategory(f, 2);
    addFromPool(f, knowledge);
    addFromPool(f, thinking);
    // Level 3 of the Thinking criterion is edited in the rubric only.
    f.category(1).Item(thinking)->Levels()->Item(3)->setDescription(QStringLiteral("edited three"));
    CriteriaTabFixture::select(f.page->lstLimitCrit, thinking);
    // Selecting in lstKnowledge clears the pool's selection.
    CriteriaTabFixture::select(f.page->lstKnowledge, knowledge);
    QVERIFY(f.page->lstLimitCrit->selectedItems().isEmpty());

    CriteriaTabFixture::select(f.page->lstThinking, thinking);

    QVERIFY(f.page->lstKnowledge->selectedItems().isEmpty());
    // mblnInListClick is back to false once the click has been handled.
    QVERIFY(!f.state().mblnInListClick);
    // The levels shown are the rubric's, edits included.
    QCOMPARE(f.page->txtLevel3->toPlainText(), QStringLiteral("Level 3: edited three"));
    QCOMPARE(f.page->txtLevel1->toPlainText(), QStringLiteral("Level 1: ") + f.levelsOf(thinking).at(0));
    QVERIFY(f.window->cmdautfillexpectations->isEnabled());
}

void TestCriteriaLists::criterionWithFewerLevelsKeepsOtherBoxes()
{
    CriteriaTabFixture& f = *m_f;
    // A Knowledge criterion with only two levels, put into the rubric and the list directly.
    const auto criterion =
        f.category(0).Add(7777, QStringLiteral("Two levels only"), QStringLiteral("Two levels only"));
    criterion->Levels()->Add(QStringLiteral("one"));
    criterion->Levels()->Add(QStringLiteral("two"));
    f.page->lstKnowledge->addItem(QStringLiteral("Two levels only"));
    // Level 3 is filled beforehand to show that the box is left untouched when the criterion has
    // no third level.
    f.page->txtLevel3->setPlainText(QStringLiteral("before"));
    // The log is emptied so that the count below covers only this selection.
    DeleteErrorLog();

    CriteriaTabFixture::select(f.page->lstKnowledge, QStringLiteral("Two levels only"));

    QCOMPARE(f.page->txtLevel2->toPlainText(), QStringLiteral("Level 2: two"));
    QCOMPARE(f.page->txtLevel3->toPlainText(), QStringLiteral("before"));
    // Two log entries with this tag, as many as the levels, 3 and 4, that the criterion lacks.
    QCOMPARE(f.errorLog().count(QStringLiteral("|frmMain_ShowLevelDescriptions|9|")), 2);
}

void TestCriteriaLists::scrollSlidesTheFourLists()
{
    CriteriaTabFixture& f = *m_f;
    f.page->applyLayout(9720, 6850);
    // frameWidth is 9720 / 3 − 500 = 2740 at this size, the same as the layout's selectedWidth.
    const double frameWidth = 9720.0 / 3 - 500;
    // At 5000 every list sits at 30 − 5000 = −4970 twips and is 2740 + 5000 = 7740 wide, so its
    // right edge stays at 2770 while its content slides left.
    f.page->scrlSelectedCriteria->setValue(5000);
    for (VbDragListBox* list : f.page->categoryLists()) {
        QCOMPARE(list->x(), twipsToPixels(30 - 5000));
        QCOMPARE(list->width(), twipsToPixels(frameWidth + 5000));
    }
    // The headings stay.
    QCOMPARE(f.page->txtCategory1->x(), twipsToPixels(45));
    // Back at 0 the lists return to their unscrolled place and width.
    f.page->scrlSelectedCriteria->setValue(0);
    QCOMPARE(f.page->lstApplication->x(), twipsToPixels(30));
    QCOMPARE(f.page->lstApplication->width(), twipsToPixels(frameWidth));
}

void TestCriteriaLists::clearCategoryHeaders()
{
    CriteriaTabFixture& f = *m_f;
    // A heading is changed first so the reset can be seen to overwrite it.
    f.page->txtCategory2->setText(QStringLiteral("Thinking and Investigation"));
    f.page->ClearCategoryHeaders();
    const QStringList defaults = {QStringLiteral("Knowledge/Understanding"),
                                  QStringLiteral("Thinking/Inquiry"), QStringLiteral("Communication"),
                                  QStringLiteral("Application")};
    // The defaults reach both the rubric's stored headers and the four heading boxes, in order.
    QCOMPARE(gRubric->Info()->CategoryHeaders(), defaults);
    QStringList shown;
    for (QLineEdit* box : f.page->categoryHeadings())
        shown.append(box->text());
    QCOMPARE(shown, defaults);
}

QTEST_MAIN(TestCriteriaLists)
#include "tst_criteria_lists.moc"

// The arrow key in the pool or a category list acts as a click on the entry moved to: the level boxes show
// its levels and no other list keeps a selection.
void TestCriteriaLists::keyboardMoveIsAClick_data()
{
    QTest::addColumn<int>("list"); // -1 the pool, 0..3 the category lists
    QTest::newRow("pool") << -1;
    QTest::newRow("lstKnowledge") << 0;
    QTest::newRow("lstThinking") << 1;
    QTest::newRow("lstCommunication") << 2;
    QTest::newRow("lstApplication") << 3;
}
void TestCriteriaLists::keyboardMoveIsAClick()
{
    QFETCH(int, list);
    CriteriaTabFixture& f = *m_f;
    VbDragListBox* pool = f.page->lstLimitCrit;
    const auto lists = f.page->categoryLists();
    // Two criteria in every category list, and one entry selected elsewhere by a click.
    for (int category = 1; category <= 4; ++category) {
        // Two entries in each list, so that Down from row 0 has a row 1 to go to.
        addFromPool(f, criterionOfCategory(f, category, 0));
        addFromPool(f, criterionOfCategory(f, category, 1));
    }
    VbDragListBox* moved = list < 0 ? pool : lists[size_t(list)];
    // The clicked list is never the moved one: lstThinking when lstKnowledge is moved, and
    // lstKnowledge otherwise, including the pool case.
    VbDragListBox* clicked = list == 0 ? lists[1] : lists[0];
    QTest::mouseClick(clicked->viewport(), Qt::LeftButton, {}, clicked->visualItemRect(clicked->item(0)).center());
    QCOMPARE(clicked->listIndex(), 0);

    // Row 0 is set and focus is given so the key event reaches the list and moves it to row 1.
    moved->setListIndex(0);
    moved->setFocus();
    QTest::keyClick(moved, Qt::Key_Down);
    QCOMPARE(moved->listIndex(), 1);
    const QString text = moved->item(1)->text();
    // The pool shows the database levels; for a category list the expected texts are replaced by
    // the rubric's own.
    QStringList levels = f.levelsOf(text);
    if (list >= 0) { // the rubric's own level texts
        levels.clear();
        for (int n = 1; n <= 4; ++n)
            levels << f.category(list).Item(text)->Levels()->Item(n)->Description();
    }
    const auto boxes = f.page->levelBoxes();
    for (int n = 0; n < 4; ++n)
        QCOMPARE(boxes[size_t(n)]->toPlainText(), QStringLiteral("Level %1: ").arg(n + 1) + levels[n]);
    // The key move must clear the selection of every other list, the earlier clicked one included,
    // and of the pool when the pool is not the list moved.
    for (VbDragListBox* other : lists)
        if (other != moved)
            QVERIFY2(other->selectedItems().isEmpty(), qPrintable(other->objectName()));
    if (moved != pool)
        QVERIFY(pool->selectedItems().isEmpty());
    QVERIFY(!f.state().mblnInListClick);
}

// After "Remove", a removal by double click or a move to another category, the list the entry left has
// nothing selected: pressing "Remove" again removes nothing.
void TestCriteriaLists::removingLeavesNothingSelected_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Remove button") << "button";
    QTest::newRow("double click") << "double click";
    QTest::newRow("moved by a drop") << "drop";
    QTest::newRow("dropped on the pool") << "pool";
}
void TestCriteriaLists::removingLeavesNothingSelected()
{
    QFETCH(QString, how);
    CriteriaTabFixture& f = *m_f;
    // Three entries, so after the middle one is removed, row 1 holds the third. A selection left
    // on row 1 would make the second Remove take it.
    const QStringList texts{criterionOfCategory(f, 1, 0), criterionOfCategory(f, 1, 1),
                            criterionOfCategory(f, 1, 2)};
    for (const QString& text : texts)
        addFromPool(f, text);
    VbDragListBox* list = f.page->lstKnowledge;
    QCOMPARE(listItems(*list), texts);
    const QPoint second = list->visualItemRect(list->item(1)).center();
    if (how == u"button") {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        // A real click on the button, not a call to its handler.
        QTest::mouseClick(f.page->cmdRemoveCriteria, Qt::LeftButton);
    } else if (how == u"double click") {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    } else {
        // Both drop cases drag the middle entry out: to lstThinking, or to the pool, which removes
        // it.
        dragEntry(list, texts[1], how == u"drop" ? f.page->lstThinking : f.page->lstLimitCrit);
    }
    QCOMPARE(listItems(*list), (QStringList{texts[0], texts[2]}));
    // After the removal the list must have no current row and no selected item.
    QCOMPARE(list->listIndex(), -1);
    QVERIFY(list->selectedItems().isEmpty());
    // Messages are cleared so the checks below cover only the second Remove, which must take
    // nothing from the list or the rubric and ask nothing.
    f.messenger.clear();
    QTest::mouseClick(f.page->cmdRemoveCriteria, Qt::LeftButton);
    QCOMPARE(listItems(*list), (QStringList{texts[0], texts[2]}));
    QCOMPARE(descriptions(f.category(0)), (QStringList{texts[0], texts[2]}));
    QVERIFY(f.messenger.texts().isEmpty());
}

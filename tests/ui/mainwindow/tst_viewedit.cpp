// The View/Edit grid on real widgets: the grid built from the rubric in both level orders with its heading
// rows, editing in place (Enter, Shift+Enter, Esc, leaving the box, scrolling), what a commit writes into
// the rubric and the category list, the refusals, the criterion ids and the tab's resize rows.
#include "data/HeaderDatabase.h"
#include "support/WidgetItems.h"
#include "ui/controls/Twips.h"
#include "ui/mainwindow/RandomId.h"
#include "ui/mainwindow/RubricWindowFixture.h"
#include "ui/mainwindow/TabViewEditPage.h"
#include "ui/mainwindow/ViewEditLayout.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace vy;
using vy::test::RubricWindowFixture;

namespace {

// kBlank and kUnique are the exact texts the messenger records when a commit is refused. The tests
// compare whole message lists against them, so any change to the wording shows up as a failure.
const QString kBlank = QStringLiteral("You cannot leave the descriptions blank.");
const QString kUnique = QStringLiteral("You have to have a unique description for the criteria.");

// These are the three criterion descriptions that fillRubric uses. kExplain is also typed as is,
// and in upper case, to trigger the uniqueness refusal, so the three texts must differ from one
// another even when case is ignored.
const QString kListen = QStringLiteral("Listens to others");
const QString kExplain = QStringLiteral("Explains ideas");
const QString kApply = QStringLiteral("Applies the strategy");

// Returns the four level texts in level order 1 to 4. For example, levelsOf("L") gives "L one", "L
// two", "L three" and "L four", and the tests index the list with level - 1.
QStringList levelsOf(const QString& prefix)
{
    return {prefix + " one", prefix + " two", prefix + " three", prefix + " four"};
}

// The category is a zero-based index passed to byIndex, while the position goes to Item as the
// tests use it: 1 is the first criterion added to that category. So criterion(0, 1) is kListen and
// criterion(0, 2) is kExplain.
std::shared_ptr<clsCriteria> criterion(int category, int position)
{
    return gRubric->Categories()->byIndex(category)->Item(position);
}

} // namespace

// Page rows are counted from the header row 0, and the flex items sit one row lower. So page row r
// is flex row r - 1, which is why the grid checks read flex->item(row - 1, column).
class TestViewEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<RubricWindowFixture> m_fx;
    // Reaches through the fixture, so it is only usable between init and cleanup, after which m_fx
    // is reset.
    TabViewEditPage* page() const { return m_fx->window->viewEdit(); }

    // Two Knowledge criteria and one Application criterion, shown in the grid.
    void fillRubric(int layout = 2)
    {
        // The layout picks the level order the grid is built in (layout 3 puts Level 4 first), so
        // it is set before LoadPreviewTab fills the grid.
        gRubric->PrintOptions()->setLayout(layout);
        // The first argument is the category index: 0 is Knowledge and 3 is Application, as the
        // row count in gridInBothLevelOrders shows. The ids 11, 12 and 13 are what the tests
        // expect a criterion to keep, or to lose after a level edit.
        m_fx->addCriterion(0, kListen, 11, levelsOf("L"));
        m_fx->addCriterion(0, kExplain, 12, levelsOf("E"));
        m_fx->addCriterion(3, kApply, 13, levelsOf("A"));
        // The tab is shown before the grid is loaded, so the grid has real geometry for the
        // visualItemRect and mouse events that openEditor and the click tests rely on.
        m_fx->showTab(TabIndex::ViewEdit);
        page()->LoadPreviewTab();
    }

    // Makes the page cell current, double-clicks the matching flex item, and then checks that the
    // edit box opened on exactly that row and column.
    void openEditor(int row, int column)
    {
        page()->setCurrentCell(row, column);
        QTableWidget* flex = page()->flex;
        // In full view first: a click on a cell partly out of view scrolls the grid under the pointer.
        flex->scrollToItem(flex->item(row - 1, column));
        // visualItemRect is in viewport coordinates, so the point is mapped through the viewport
        // for the global position and the events go to the viewport, not the table.
        const QRect cell = flex->visualItemRect(flex->item(row - 1, column));
        // A double-click as the window system delivers it to the grid.
        const QPoint at = cell.center();
        const QPointF global = flex->viewport()->mapToGlobal(QPointF(at));
        // Press, release, double-click, release is the order a real double-click arrives in.
        // sendEvent delivers each one synchronously, so the box is already open when the checks
        // below run.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The left button counts as held for the press and the double-click, and no button is
            // held after each release.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(flex->viewport(), &event);
        }
        // Each check fails inside this helper only. A QVERIFY here returns from openEditor, not
        // from the calling test.
        QVERIFY(page()->txtEdit->isVisible());
        QCOMPARE(page()->editRow(), row);
        QCOMPARE(page()->editColumn(), column);
    }

    // selectAll first, so the typed keys replace the whole current text rather than being inserted
    // at the cursor.
    void typeReplacing(const QString& text)
    {
        page()->txtEdit->selectAll();
        QTest::keyClicks(page()->txtEdit, text);
    }

private slots:
    // Every test gets a new fixture, and cleanup drops it, so no rubric, grid or message carries
    // over from one test to the next.
    void init() { test::openNewFixture(m_fx); }
    void cleanup() { m_fx.reset(); }

    // Even with no criteria, loading builds the header row, shows the grid and leaves no override
    // cursor set behind it.
    void aRubricWithoutCriteriaGivesTheHeaderRowOnly()
    {
        m_fx->showTab(TabIndex::ViewEdit);
        page()->LoadPreviewTab();
        QCOMPARE(page()->gridRowCount(), 1);
        QCOMPARE(page()->cellText(0, 3), QStringLiteral("Criteria"));
        QVERIFY(page()->flex->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Only layout 3 reverses the level columns. Layout 0 gives the same order as layout 2, from
    // Level 1 to Level 4.
    void gridInBothLevelOrders_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("firstRowLevels");
        QTest::newRow("layout 2: levels 1 to 4")
            << 2 << QStringList{"Level 1", "Level 2", "Level 3", "Level 4"}
            << QStringList{"L one", "L two", "L three", "L four"};
        QTest::newRow("layout 3: levels 4 to 1")
            << 3 << QStringList{"Level 4", "Level 3", "Level 2", "Level 1"}
            << QStringList{"L four", "L three", "L two", "L one"};
        QTest::newRow("layout 0: levels 1 to 4")
            << 0 << QStringList{"Level 1", "Level 2", "Level 3", "Level 4"}
            << QStringList{"L one", "L two", "L three", "L four"};
    }
    // The header row and the criterion cells are checked against the layout, while the heading
    // rows are checked against the course's category headings.
    void gridInBothLevelOrders()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, header);
        QFETCH(QStringList, firstRowLevels);
        fillRubric(layout);
        TabViewEditPage* p = page();
        const QStringList headings = GetCourseHeaders(test::kLanguageCourseID);
        // The rubric's category headings are the course's headers, and each heading row shows
        // headings[category] for its category index.
        QCOMPARE(gRubric->Info()->CategoryHeaders(), headings);

        // 1 header + (heading + 2) Knowledge + (heading + 1) Application; no rows for empty categories.
        QCOMPARE(p->gridRowCount(), 6);
        // Column 3 holds the criterion text, and columns 4 to 7 hold the four levels in the
        // layout's order.
        QCOMPARE(p->cellText(0, 3), QStringLiteral("Criteria"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p->cellText(0, 4 + i), header[i]);

        // Each pair is (page row, category index). Row 1 heads Knowledge (0) and row 4 heads
        // Application (3), after the two Knowledge criteria in rows 2 and 3.
        const QList<QPair<int, int>> headingRows = {{1, 0}, {4, 3}};
        for (const auto& [row, category] : headingRows) {
            QVERIFY(p->isHeadingRow(row));
            // A heading row repeats the heading in every text column from 3 to 7, and the span
            // starting at column 3 covers all five of them.
            for (int column = 3; column <= 7; ++column) {
                QCOMPARE(p->cellText(row, column), headings[category]);
                const QTableWidgetItem* item = p->flex->item(row - 1, column);
                QVERIFY(item->font().bold());
                QCOMPARE(item->background().color(), vbColor(0x00FFD5C0));
            }
            QCOMPARE(p->flex->columnSpan(row - 1, 3), 5);
            // Heights are compared in twips with a 15-twip tolerance, because the row height is
            // set in pixels and converting it back rounds.
            QVERIFY(qAbs(pixelsToTwips(p->flex->rowHeight(row - 1)) - 250) <= 15);
        }

        // Column 1 shows the id and column 2 shows the category index plus one: "1" for category 0
        // and "4" for category 3.
        const QList<std::tuple<int, QString, QString, QString>> criterionRows = {
            {2, "11", "1", kListen}, {3, "12", "1", kExplain}, {5, "13", "4", kApply}};
        for (const auto& [row, id, category, text] : criterionRows) {
            QVERIFY(!p->isHeadingRow(row));
            QCOMPARE(p->cellText(row, 1), id);
            QCOMPARE(p->cellText(row, 2), category);
            QCOMPARE(p->cellText(row, 3), text);
            QCOMPARE(p->flex->item(row - 1, 3)->background().color(), vbColor(0x00FFFFF0));
            QCOMPARE(p->flex->item(row - 1, 4)->textAlignment(), int(Qt::AlignLeft | Qt::AlignTop));
            QVERIFY(qAbs(pixelsToTwips(p->flex->rowHeight(row - 1)) - 1500) <= 15);
        }
        // Row 2 is the first Knowledge criterion, so its level cells follow the order listed in
        // firstRowLevels.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p->cellText(2, 4 + i), firstRowLevels[i]);
        // The id and category columns still hold their text (cellText reads them above) but are
        // hidden from view.
        QVERIFY(p->flex->isColumnHidden(1));
        QVERIFY(p->flex->isColumnHidden(2));
        QVERIFY(qAbs(pixelsToTwips(p->flex->columnWidth(0)) - 200) <= 15);
    }

    // In layout 2 the column is 3 + level. In layout 3 it is 8 - level, so column 4 is level 4 and
    // column 7 is level 1.
    void aLevelEditWritesTextNewIdAndFullStop_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("level");
        QTest::newRow("layout 2, first level column") << 2 << 4 << 1;
        QTest::newRow("layout 2, last level column") << 2 << 7 << 4;
        QTest::newRow("layout 3, column under Level 4") << 3 << 4 << 4;
        QTest::newRow("layout 3, column under Level 1") << 3 << 7 << 1;
    }
    void aLevelEditWritesTextNewIdAndFullStop()
    {
        QFETCH(int, layout);
        QFETCH(int, column);
        QFETCH(int, level);
        fillRubric(layout);
        // A copy of the program's sequence is taken before the edit, and the copy's next id
        // predicts the id the commit draws. Comparing the sequences afterwards shows that exactly
        // one id was drawn.
        RandomSequence expected = programRandomSequence();
        const qint32 expectedId = expected.nextCriterionId();

        openEditor(2, column);
        QCOMPARE(page()->txtEdit->toPlainText(), levelsOf("L").at(level - 1));
        typeReplacing(QStringLiteral("Listens well"));
        QTest::keyClick(page()->txtEdit, Qt::Key_Return);

        QVERIFY(!page()->txtEdit->isVisible());
        // After the edit, position 1 of category 0 still holds the edited criterion.
        const auto c = criterion(0, 1); // keeps its place in the rubric
        // A level edit gives the criterion a new id and appends a full stop to its description.
        // The other three levels are left as they were.
        QCOMPARE(c->Description(), kListen + ".");
        QCOMPARE(c->Levels()->Item(level)->Description(), QStringLiteral("Listens well"));
        for (int other = 1; other <= 4; ++other)
            if (other != level)
                QCOMPARE(c->Levels()->Item(other)->Description(), levelsOf("L").at(other - 1));
        QCOMPARE(c->ID(), expectedId);
        // Every criterion id drawn falls in 1000 to 400001, as criterionIdsFollowOneFixedSequence
        // checks over many draws.
        QVERIFY(c->ID() >= 1000 && c->ID() <= 400001);
        QCOMPARE(programRandomSequence(), expected);
        QCOMPARE(page()->cellText(2, column), QStringLiteral("Listens well"));
        QCOMPARE(page()->cellText(2, 3), kListen + ".");
        QCOMPARE(page()->cellText(2, 1), QString::number(expectedId));
        // The category list shows the new text where the old one stood.
        QCOMPARE(test::listItems(*m_fx->categoryList(0)), (QStringList{kListen + ".", kExplain}));
        QVERIFY(m_fx->window->state().mblnRubricChanged);
        // The rubric is flagged as changed, and the edit-ended-by-key flag is not left set once
        // the Enter commit is done.
        QVERIFY(!m_fx->window->state().mblnEditEndedByKey);

        // A second level edit adds no second full stop; the key found is the new text.
        openEditor(2, column == 4 ? 5 : 4);
        typeReplacing(QStringLiteral("Again"));
        QTest::keyClick(page()->txtEdit, Qt::Key_Return);
        QCOMPARE(criterion(0, 1)->Description(), kListen + ".");
        QCOMPARE(page()->cellText(2, 3), kListen + ".");
    }

    // When an unchanged cell is committed, no id is drawn (the sequence is equal), the text keeps
    // no full stop and the rubric is not flagged as changed.
    void committingAnUnchangedCellChangesNothing()
    {
        fillRubric();
        const RandomSequence before = programRandomSequence();
        openEditor(3, 5);
        QTest::keyClick(page()->txtEdit, Qt::Key_Return);
        QVERIFY(!page()->txtEdit->isVisible());
        QCOMPARE(criterion(0, 2)->ID(), 12);
        QCOMPARE(criterion(0, 2)->Description(), kExplain);
        QCOMPARE(page()->cellText(3, 3), kExplain);
        QCOMPARE(programRandomSequence(), before);
        QVERIFY(!m_fx->window->state().mblnRubricChanged);
    }

    // Esc with a non-blank text drops the typed text without a message. The cell, the level, the
    // id and the changed flag all stay as they were.
    void escapeDiscardsTheEdit()
    {
        fillRubric();
        openEditor(2, 6);
        typeReplacing(QStringLiteral("Something else"));
        QTest::keyClick(page()->txtEdit, Qt::Key_Escape);
        QVERIFY(!page()->txtEdit->isVisible());
        QCOMPARE(page()->cellText(2, 6), QStringLiteral("L three"));
        QCOMPARE(criterion(0, 1)->Levels()->Item(3)->Description(), QStringLiteral("L three"));
        QCOMPARE(criterion(0, 1)->ID(), 11);
        QVERIFY(m_fx->messenger.messages().isEmpty());
        QVERIFY(!m_fx->window->state().mblnRubricChanged);
    }

    // Both keys lead to the blank refusal, so Esc does not skip the check when the box holds only
    // spaces.
    void aBlankCommitIsRefusedWithAMessage_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void aBlankCommitIsRefusedWithAMessage()
    {
        QFETCH(int, key);
        fillRubric();
        openEditor(2, 4);
        typeReplacing(QStringLiteral("   "));
        QTest::keyClick(page()->txtEdit, Qt::Key(key));
        QCOMPARE(m_fx->messenger.texts(), QStringList{kBlank});
        // The refusal message carries no icon.
        QCOMPARE(m_fx->messenger.messages().first().icon, MsgIcon::None);
        QCOMPARE(page()->cellText(2, 4), QStringLiteral("L one"));
        QCOMPARE(criterion(0, 1)->Levels()->Item(1)->Description(), QStringLiteral("L one"));
        QCOMPARE(criterion(0, 1)->ID(), 11);
        QVERIFY(!page()->txtEdit->isVisible());
    }

    // An edit in the description column (3) renames the criterion without adding a full stop or
    // changing its id. Item finds it by the new text regardless of case, as "listens CLOSELY"
    // shows.
    void renamingKeepsIdAndPlace()
    {
        fillRubric();
        openEditor(2, 3);
        typeReplacing(QStringLiteral("Listens closely"));
        QTest::keyClick(page()->txtEdit, Qt::Key_Return);
        QCOMPARE(criterion(0, 1)->Description(), QStringLiteral("Listens closely"));
        QCOMPARE(criterion(0, 1)->ID(), 11);
        QCOMPARE(criterion(0, 1)->Levels()->Item(2)->Description(), QStringLiteral("L two"));
        QCOMPARE(criterion(0, 2)->Description(), kExplain);
        QCOMPARE(gRubric->Categories()->KnowledgeCriteria()->Item(QStringLiteral("listens CLOSELY"))->ID(),
                 11);
        QCOMPARE(page()->cellText(2, 3), QStringLiteral("Listens closely"));
        QCOMPARE(test::listItems(*m_fx->categoryList(0)), (QStringList{"Listens closely", kExplain}));
        QVERIFY(m_fx->window->state().mblnRubricChanged);
    }

    // The second row types the same text in upper case and is refused too, so the uniqueness check
    // ignores case.
    void aTextThatRepeatsAnotherCriterionIsRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("rename to the same text") << 3 << kExplain;
        QTest::newRow("rename in other letters") << 3 << kExplain.toUpper();
    }
    void aTextThatRepeatsAnotherCriterionIsRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        fillRubric();
        openEditor(2, column);
        typeReplacing(typed);
        QTest::keyClick(page()->txtEdit, Qt::Key_Return);
        QCOMPARE(m_fx->messenger.texts(), QStringList{kUnique});
        QCOMPARE(criterion(0, 1)->Description(), kListen);
        QCOMPARE(criterion(0, 1)->ID(), 11);
        QCOMPARE(page()->cellText(2, 3), kListen);
        QCOMPARE(test::listItems(*m_fx->categoryList(0)), (QStringList{kListen, kExplain}));
        QVERIFY(!page()->txtEdit->isVisible());
    }

    // A level edit on "Plans" would make its description "Plans.", which is already taken by the
    // second criterion in category 1. The edit is refused before any id is drawn, as the unchanged
    // sequence shows.
    void aLevelEditWhoseFullStopRepeatsAnotherIsRefused()
    {
        gRubric->PrintOptions()->setLayout(2);
        m_fx->addCriterion(1, QStringLiteral("Plans"), 21, levelsOf("P"));
        m_fx->addCriterion(1, QStringLiteral("Plans."), 22, levelsOf("Q"));
        m_fx->showTab(TabIndex::ViewEdit);
        page()->LoadPreviewTab();
        const RandomSequence before = programRandomSequence();
        openEditor(2, 5);
        typeReplacing(QStringLiteral("changed"));
        QTest::keyClick(page()->txtEdit, Qt::Key_Return);
        QCOMPARE(m_fx->messenger.texts(), QStringList{kUnique});
        QCOMPARE(criterion(1, 1)->Levels()->Item(2)->Description(), QStringLiteral("P two"));
        QCOMPARE(criterion(1, 1)->ID(), 21);
        QCOMPARE(page()->cellText(2, 5), QStringLiteral("P two"));
        QCOMPARE(programRandomSequence(), before);
    }

    // Apostrophes are stored as backquotes, and Shift+Enter adds a line break without committing.
    // The grid cell shows "\n", while the level text in the rubric holds "\r\n".
    void apostrophesBecomeBackquotesAndShiftEnterBreaksTheLine()
    {
        fillRubric();
        openEditor(5, 4);
        typeReplacing(QStringLiteral("It's done"));
        QTest::keyClick(page()->txtEdit, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(page()->txtEdit->isVisible());
        QTest::keyClicks(page()->txtEdit, QStringLiteral("the students' way"));
        QTest::keyClick(page()->txtEdit, Qt::Key_Return);
        QCOMPARE(page()->cellText(5, 4), QStringLiteral("It`s done\nthe students` way"));
        QCOMPARE(criterion(3, 1)->Levels()->Item(1)->Description(),
                 QStringLiteral("It`s done\r\nthe students` way"));
    }

    // Rows 1 and 4 are heading rows, column 0 is the margin and row 0 is the header. FlexEdit
    // opens no box on any of them.
    void theBoxOpensOnCriterionCellsOnly_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first heading row") << 1 << 4;
        QTest::newRow("later heading row") << 4 << 3;
        QTest::newRow("margin column") << 2 << 0;
        QTest::newRow("no current cell") << 0 << 4;
    }
    void theBoxOpensOnCriterionCellsOnly()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        fillRubric();
        // FlexEdit is called directly, without mouse events, so only the current cell decides
        // whether the box opens.
        page()->setCurrentCell(row, column);
        page()->FlexEdit();
        QVERIFY(!page()->txtEdit->isVisible());
    }

    // A criterion whose description equals one of the course headings counts as a heading row, so
    // its level cells cannot be edited either.
    void aCriterionNamedLikeAHeadingCannotBeEdited()
    {
        const QString heading = GetCourseHeaders(test::kLanguageCourseID).value(1);
        QVERIFY(!heading.isEmpty());
        m_fx->addCriterion(0, heading, 31, levelsOf("H"));
        m_fx->showTab(TabIndex::ViewEdit);
        page()->LoadPreviewTab();
        page()->setCurrentCell(2, 5);
        page()->FlexEdit();
        QVERIFY(!page()->txtEdit->isVisible());
    }

    // A key typed on the grid opens the box with the cell's current text rather than the typed
    // letter. The box is a child of the window, not of the grid.
    void typingOpensTheBoxWithTheCellsText()
    {
        fillRubric();
        page()->setCurrentCell(3, 3);
        page()->flex->setFocus();
        QTest::keyClick(page()->flex, Qt::Key_Q);
        QVERIFY(page()->txtEdit->isVisible());
        QCOMPARE(page()->txtEdit->toPlainText(), kExplain);
        QCOMPARE(page()->txtEdit->palette().color(QPalette::Base), vbColor(0x00C0FFFF));
        QCOMPARE(page()->txtEdit->parentWidget(), m_fx->window.get());
    }

    // Losing focus commits in the same way Enter does: the level text is stored and the
    // description gains its full stop.
    void leavingTheBoxCommits()
    {
        fillRubric();
        openEditor(3, 7);
        typeReplacing(QStringLiteral("Explains with ease"));
        // A click on another cell takes the focus from the box.
        const QRect other = page()->flex->visualItemRect(page()->flex->item(1, 4));
        QTest::mouseClick(page()->flex->viewport(), Qt::LeftButton, {}, other.center());
        QVERIFY(!page()->txtEdit->isVisible());
        QCOMPARE(criterion(0, 2)->Levels()->Item(4)->Description(), QStringLiteral("Explains with ease"));
        QCOMPARE(criterion(0, 2)->Description(), kExplain + ".");
        QCOMPARE(page()->cellText(3, 7), QStringLiteral("Explains with ease"));
    }

    // Any scroll of the grid closes the box and discards the text. The maximum > 0 check makes
    // sure the grid can actually scroll.
    void scrollingTheGridDiscardsTheEdit()
    {
        fillRubric();
        openEditor(2, 4);
        typeReplacing(QStringLiteral("Scrolled away"));
        QScrollBar* bar = page()->flex->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->value() + 10);
        QVERIFY(!page()->txtEdit->isVisible());
        QCOMPARE(criterion(0, 1)->Levels()->Item(1)->Description(), QStringLiteral("L one"));
        QCOMPARE(page()->cellText(2, 4), QStringLiteral("L one"));
    }

    // A description that matches no criterion makes the update return false and write a log entry
    // naming the routine and code 5 between bars. No level is changed.
    void aFailedChangeIsLoggedAndLeavesTheRubric()
    {
        fillRubric();
        QVERIFY(
            !page()->UpdateRubricAfterChange(1, QStringLiteral("No such criterion"), 2, QStringLiteral("x")));
        QVERIFY(
            RubricWindowFixture::errorLog().contains(QLatin1String("|frmMain_UpdateRubricAfterChange|5|")));
        QCOMPARE(criterion(0, 1)->Levels()->Item(1)->Description(), QStringLiteral("L one"));
    }

    // Checks the fixed instruction texts and that the label is right-aligned.
    void instructionsAndButton()
    {
        QVERIFY(page()->lblCriteriaInstructions->text().contains(
            QLatin1String("To add a custom criteria to this Rubric, click here --->")));
        QVERIFY(page()->lblCriteriaInstructions->text().contains(
            QLatin1String("DOUBLE CLICK on the cell that you wish to change.")));
        QVERIFY(page()->lblCriteriaInstructions->alignment() & Qt::AlignRight);
        QCOMPARE(page()->cmdAddCustomCriteria->text(), QStringLiteral("Create your own criteria"));
        QCOMPARE(page()->cmdAddCustomCriteria->palette().color(QPalette::Button), vbColor(0x0000FFFF));
    }

    // All values are in twips. The grid is W - 600 wide and H - 2000 high, and each text column is
    // gridWidth / 5 rounded half to even. For example, 9122.5 / 5 = 1824.5, which gives 1824, and
    // 9127.5 / 5 = 1825.5, which gives 1826.
    void resizeRows_data()
    {
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("H");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("column");
        QTest::newRow("minimum") << 9720.0 << 6850.0 << 9120.0 << 4850.0 << 1944.0;
        QTest::newRow("large") << 14400.0 << 10800.0 << 13800.0 << 8800.0 << 2880.0;
        QTest::newRow("half rounds to even") << 9722.5 << 7000.0 << 9122.5 << 5000.0 << 1944.0;
        QTest::newRow("half rounds up to even") << 9727.5 << 7000.0 << 9127.5 << 5000.0 << 1946.0;
    }
    void resizeRows()
    {
        QFETCH(double, W);
        QFETCH(double, H);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, column);
        // The pure layout function is checked exactly. The widgets are then checked within 15
        // twips, and the column widths in pixels after twipsToPixels.
        const layout::ViewEditLayout l = layout::viewEditLayout(W, H);
        QCOMPARE(l.gridWidth, width);
        QCOMPARE(l.gridHeight, height);
        QCOMPARE(l.textColumnWidth, column);
        fillRubric();
        page()->applyLayout(W, H);
        QVERIFY(qAbs(twipsWidth(page()->flex) - width) <= 15);
        QVERIFY(qAbs(twipsHeight(page()->flex) - height) <= 15);
        for (int c = 3; c <= 7; ++c)
            QCOMPARE(page()->flex->columnWidth(c), twipsToPixels(column));
    }

    // Two separate sequences yield the same fractions, each in [0, 1). criterionIdFor maps a
    // fraction f to f × 399001 + 1000, rounded half to even. For example, 0.5 gives 200500.5,
    // which becomes 200500, and the largest fraction below 1 gives 400001.
    void criterionIdsFollowOneFixedSequence()
    {
        // The same ids in every run: a fresh sequence always starts with these.
        RandomSequence fresh;
        const QList<qint32> first = {fresh.nextCriterionId(), fresh.nextCriterionId(),
                                     fresh.nextCriterionId()};
        QCOMPARE(first, (QList<qint32>{kFirstIds[0], kFirstIds[1], kFirstIds[2]}));
        RandomSequence a;
        RandomSequence b;
        for (int i = 0; i < 10000; ++i) {
            const double f = a.nextFraction();
            QVERIFY(f >= 0.0 && f < 1.0);
            QCOMPARE(b.nextFraction(), f);
            const qint32 id = RandomSequence::criterionIdFor(f);
            QVERIFY(id >= 1000 && id <= 400001);
        }
        QCOMPARE(RandomSequence::criterionIdFor(0.0), 1000);
        QCOMPARE(RandomSequence::criterionIdFor(0.5), 200500); // 200500.5: halves go to the even neighbour
        QCOMPARE(RandomSequence::criterionIdFor(1.0 - 0x1.0p-53), 400001);
    }

private:
    // These are the first three ids that a freshly constructed sequence yields, as the test above
    // compares them.
    static constexpr qint32 kFirstIds[3] = {69038, 208041, 173777};
};

// Creates the application object these widget tests need and runs every private slot.
QTEST_MAIN(TestViewEdit)
#include "tst_viewedit.moc"

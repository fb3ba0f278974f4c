// The Expectations tab on real widgets and the Elementary sample curriculum: its controls, the course,
// global and look-up lists, add and remove keeping the Selected lists and the rubric equal, remove all,
// the autofill, exclusive selection, drag and drop through the handlers, the membership test and the
// tab's resize rows.
#include "data/CourseQueries.h"
#include "data/ExpectationQueries.h"
#include "support/WidgetItems.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/mainwindow/ExpectationsLayout.h"
#include "ui/mainwindow/ListMembership.h"
#include "ui/mainwindow/RubricWindowFixture.h"
#include "ui/mainwindow/TabExpectationsPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace vy;
using vy::test::RubricWindowFixture;

namespace {

// The fixture's messenger records these message texts, and the tests compare them character for
// character, so any change to a message's wording in the page must be made here too.
const QString kAlreadyAdded = QStringLiteral("You have already added that expectation");
const QString kRemoveAllQuestion =
    QStringLiteral("Are you sure you want to remove all expectations from the list boxes?");
const QString kNoCriteria =
    QStringLiteral("You must select criteria before the program can auto-select expectations for you");
const QString kNoMatches = QStringLiteral("No matches for the specified word");

// Sample curriculum, Grade 4, course LNG4.
const QString kA1 = QStringLiteral("A1 : Take part in class conversations and short talks, listening closely "
                                   "and speaking with a clear purpose");
const QString kA11 = QStringLiteral("A1.1 : Ask questions during a discussion to check what a speaker meant");
const QString kA12 =
    QStringLiteral("A1.2 : Give a short talk with a clear opening, a few supporting details and a closing");
// The autofill test expects these two criteria together to bring in A1, A1.1 and A1.2 from the
// sample database.
const QString kCriterion1 = QStringLiteral(
    "Knowledge of the habits of a good listener, such as facing the speaker and waiting for a turn");
const QString kCriterion2 = QStringLiteral("Asks questions that help to make sense of what a speaker said");

// Reads the expectation texts from the global rubric in the rubric's own order. Tests compare that
// order directly, so it matters where the order is checked, as in the autofill run that puts the
// overall expectation first.
QStringList rubricExpectations()
{
    QStringList out;
    for (const auto& e : *gRubric->Expectations())
        out << e->Expectation();
    return out;
}

// Finds the entry by its text and makes it both the current and the selected item, so a handler
// sees it whichever of the two it reads. If the text is missing, QVERIFY2 reports the text and
// returns from this helper only. The calling test goes on, but it is already marked failed.
void select(QListWidget* list, const QString& text)
{
    const int row = indexOfEntry(*list, text);
    QVERIFY2(row >= 0, qPrintable(text));
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

} // namespace

// Each private slot runs against a fresh main window, built in init and destroyed in cleanup, on
// the Elementary sample data.
class TestExpectations : public QObject {
    Q_OBJECT

    std::unique_ptr<RubricWindowFixture> m_fx;
    // Every test reaches the tab's widgets and handlers through this accessor, so each call goes
    // through the window that init created for the current test.
    TabExpectationsPage* page() const { return m_fx->window->expectations(); }

    // The Selected lists hold exactly the rubric's expectations.
    void verifyListsMatchRubric()
    {
        // Both Selected lists are joined and both sides are sorted, so the check ignores which
        // list an entry sits in and in what order. A doubled entry on either side still makes the
        // sizes differ and the check fail.
        QStringList shown = test::listItems(*page()->lstSelectOverallExpect) +
                            test::listItems(*page()->lstSelectSpecificExpect);
        QStringList held = rubricExpectations();
        shown.sort();
        held.sort();
        QCOMPARE(shown, held);
    }

private slots:
    // openNewFixture may fail through a check inside it. The tab is shown only when it succeeded,
    // so a failed setup does not go on to use a fixture that is not ready.
    void init()
    {
        test::openNewFixture(m_fx);
        if (!QTest::currentTestFailed())
            m_fx->showTab(TabIndex::Expectations);
    }
    // Destroying the fixture after every test function keeps one test's lists and rubric from
    // reaching the next.
    void cleanup() { m_fx.reset(); }

    // Each row names a child widget and its expected left, top, width and height in twips. A zero
    // part is not checked, so txtExpectSearchItem is checked only at left 120, top 720 and height
    // 375.
    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("twips");
        QTest::newRow("tabExpect") << "tabExpect" << QRectF(120, 420, 0, 0);
        QTest::newRow("lstSuggestExpect") << "lstSuggestExpect" << QRectF(120, 600, 0, 0);
        QTest::newRow("lstGlobalOverallExpect") << "lstGlobalOverallExpect" << QRectF(120, 615, 0, 0);
        QTest::newRow("txtExpectSearchItem") << "txtExpectSearchItem" << QRectF(120, 720, 0, 375);
        // The search and clear buttons share one design top and one size. Their lefts are left at
        // zero here because the resize rows place them.
        QTest::newRow("cmdSearchExpect") << "cmdSearchExpect" << QRectF(0, 750, 345, 345);
        QTest::newRow("cmdClrLookup") << "cmdClrLookup" << QRectF(0, 750, 345, 345);
        QTest::newRow("lstLookupOverallExpect") << "lstLookupOverallExpect" << QRectF(120, 1440, 0, 0);
        QTest::newRow("SSTab2") << "SSTab2" << QRectF(0, 450, 0, 0);
        QTest::newRow("lstSelectOverallExpect") << "lstSelectOverallExpect" << QRectF(100, 600, 0, 0);
        QTest::newRow("lblHint") << "lblHint" << QRectF(90, 0, 3465, 225);
        QTest::newRow("cmdAddExpectation") << "cmdAddExpectation" << QRectF(0, 0, 500, 500);
    }
    void controlsAsDesigned()
    {
        // Positions the resize rows leave alone keep the design's values (0: set by the layout instead).
        QFETCH(QString, name);
        QFETCH(QRectF, twips);
        auto* widget = page()->findChild<QWidget*>(name);
        QVERIFY(widget);
        // A zero expectation always passes. Any other value allows 15 twips either way, so an
        // actual left of 130 passes against 120, while 136 fails.
        auto near = [](double actual, double expected) {
            return expected == 0 || qAbs(actual - expected) <= 15;
        };
        // Left and top print the measured value when they fail, which shows how far the control
        // moved.
        QVERIFY2(near(twipsLeft(widget), twips.left()), qPrintable(QString::number(twipsLeft(widget))));
        QVERIFY2(near(twipsTop(widget), twips.top()), qPrintable(QString::number(twipsTop(widget))));
        QVERIFY(near(twipsWidth(widget), twips.width()));
        QVERIFY(near(twipsHeight(widget), twips.height()));
    }

    void captionsTagsAndColours()
    {
        // Tabs() gives the tab count, and the captions are compared in tab order, so index 2 is
        // the Look-up tab used by the search tests below.
        QCOMPARE(page()->tabExpect->Tabs(), 3);
        QCOMPARE(page()->tabExpect->tabText(0), QStringLiteral("Course List"));
        QCOMPARE(page()->tabExpect->tabText(1), QStringLiteral("Global List"));
        QCOMPARE(page()->tabExpect->tabText(2), QStringLiteral("Look-up"));
        QCOMPARE(page()->SSTab2->Tabs(), 1);
        QCOMPARE(page()->SSTab2->tabText(0), QStringLiteral("Selected Expectations"));
        QCOMPARE(page()->lblHint->text(),
                 QStringLiteral("HINT: - If blank, the autofill feature will activate"));
        // The expected colours go through vbColor, the same conversion the page applies to its
        // numeric colour values, so both sides stand in one form.
        QCOMPARE(page()->lblHint->palette().color(QPalette::WindowText), vbColor(0x00C00000));
        QCOMPARE(page()->lblLookupWord->text(), QStringLiteral("Find Expectations by Contained Word"));
        QCOMPARE(page()->cmdAddExpectation->toolTip(), QStringLiteral("Add Selected Expectation"));
        QCOMPARE(page()->cmdRemoveAllExpect->toolTip(), QStringLiteral("Remove ALL Expectations"));
        QCOMPARE(page()->cmdRemoveExpectation->toolTip(), QStringLiteral("Remove Selected Expectation"));
        // Both Selected lists must carry the same tag, and a course source list must carry none.
        // Code that tells lists apart by tag relies on this.
        QCOMPARE(TabExpectationsPage::tagOf(page()->lstSelectOverallExpect), QStringLiteral("4"));
        QCOMPARE(TabExpectationsPage::tagOf(page()->lstSelectSpecificExpect), QStringLiteral("4"));
        QCOMPARE(TabExpectationsPage::tagOf(page()->lstSuggestExpect), QString());
        QCOMPARE(page()->lstGlobalSpecificExpect->palette().color(QPalette::Base), vbColor(0x00FFFFF0));
        QCOMPARE(page()->txtExpectSearchItem->palette().color(QPalette::Base), vbColor(0x00FFFFF0));
        QCOMPARE(m_fx->window->cmdautfillexpectations->text(), QStringLiteral("&Autofill Expectations"));
    }

    void courseListsHoldTheRubricsCourse()
    {
        // MakeSuggestedExpList fills the two course lists from the course chosen on the
        // information tab. The expected lines come from the same query functions run directly on
        // the language course. The sample gives 4 overall and 8 specific entries, ending with a
        // C1.3 entry.
        page()->MakeSuggestedExpList();
        const QStringList overall = test::listItems(*page()->lstSuggestExpect);
        const QStringList specific = test::listItems(*page()->lstSuggSpecificExpect);
        QCOMPARE(overall,
                 (expectationLines(ExpectationListCondition::Overall().inCourse(test::kLanguageCourseID))));
        QCOMPARE(specific,
                 (expectationLines(ExpectationListCondition::Specific().inCourse(test::kLanguageCourseID))));
        QCOMPARE(overall.size(), 4);
        QCOMPARE(overall.first(), kA1);
        QCOMPARE(specific.size(), 8);
        QCOMPARE(specific.first(), kA11);
        QVERIFY(specific.last().startsWith(QLatin1String("C1.3 : ")));

        // Another course replaces them; no course leaves them empty.
        m_fx->window->information()->chooseCourseLine(QStringLiteral("MTH4:Mathematics"));
        page()->MakeSuggestedExpList();
        QVERIFY(!test::listItems(*page()->lstSuggestExpect).contains(kA1));
        QCOMPARE(
            test::listItems(*page()->lstSuggestExpect),
            (expectationLines(ExpectationListCondition::Overall().inCourse(GetCourseIDByNumber("MTH4")))));
        // Index -1 leaves the course combo with no course, and the course lists must then come out
        // empty rather than keep the previous course.
        m_fx->window->information()->cbxCourse->setCurrentIndex(-1);
        page()->MakeSuggestedExpList();
        QCOMPARE(page()->lstSuggestExpect->count(), 0);
        QCOMPARE(page()->lstSuggSpecificExpect->count(), 0);
    }

    void enteringTheTabFillsTheCourseListsAndShowsThem()
    {
        // Leaving the tab while Look-up is shown and coming back must return to Course List at
        // index 0 and refill it with the 4 language entries.
        page()->tabExpect->setTab(2);
        m_fx->showTab(TabIndex::Criteria);
        m_fx->showTab(TabIndex::Expectations);
        QCOMPARE(page()->tabExpect->Tab(), 0);
        QCOMPARE(page()->lstSuggestExpect->count(), 4);
    }

    void globalListsHoldEveryCourseOfTheGrade()
    {
        const QStringList overall = test::listItems(*page()->lstGlobalOverallExpect);
        const QStringList specific = test::listItems(*page()->lstGlobalSpecificExpect);
        int overallCount = 0;
        int specificCount = 0;
        // The global lists must hold the sum of every course's entries, so a code shared by two
        // courses appears once for each course. For "MTH4:Mathematics", left(indexOf(':')) gives
        // "MTH4".
        for (const QString& line : courseLines()) {
            const long id = GetCourseIDByNumber(line.left(line.indexOf(QLatin1Char(':'))));
            overallCount += expectationLines(ExpectationListCondition::Overall().inCourse(id)).size();
            specificCount += expectationLines(ExpectationListCondition::Specific().inCourse(id)).size();
        }
        QCOMPARE(overall.size(), overallCount);
        QCOMPARE(specific.size(), specificCount);
        // "A1" of the language and of the science course both stand there, ordered by code.
        QVERIFY(overall.contains(kA1));
        QVERIFY(overall.contains(QStringLiteral("A1 : Explain how plants and animals in a habitat depend on "
                                                "one another and on their surroundings")));
        // Only the code before " : " is kept, so "A1 : Take part…" gives "A1". The two A1 lines
        // then compare equal, and a stable sort keeps them where they stand.
        QStringList codes;
        for (const QString& line : overall)
            codes << line.section(QStringLiteral(" : "), 0, 0);
        QStringList sorted = codes;
        // Sorting a copy and comparing it with the original shows the codes are already in
        // non-decreasing QString order, which compares by character code.
        std::stable_sort(sorted.begin(), sorted.end());
        QCOMPARE(codes, sorted);
    }

    void lookupIgnoresLetterCase_data()
    {
        // The three rows spell one word in different letter cases, and all must find the same
        // single overall entry.
        QTest::addColumn<QString>("word");
        QTest::newRow("small letters") << "listening";
        QTest::newRow("capitals") << "LISTENING";
        QTest::newRow("mixed") << "LiStEnInG";
    }
    void lookupIgnoresLetterCase()
    {
        QFETCH(QString, word);
        page()->tabExpect->setTab(2);
        page()->txtExpectSearchItem->setText(word);
        // A real click on the search button while Look-up is shown must list only A1 in the
        // overall look-up list and post no message.
        QTest::mouseClick(page()->cmdSearchExpect, Qt::LeftButton);
        QCOMPARE(test::listItems(*page()->lstLookupOverallExpect), QStringList{kA1});
        QVERIFY(m_fx->messenger.messages().isEmpty());
    }

    void lookupWithoutCourseSearchesTheWholeGradeAndEnterRunsIt()
    {
        // With no course chosen the search covers the whole grade. Pressing Return in the box must
        // run it like the button. Every hit must contain the word in any letter case, and the
        // language course's A1 must not be among them.
        m_fx->window->information()->cbxCourse->setCurrentIndex(-1);
        page()->tabExpect->setTab(2);
        page()->txtExpectSearchItem->setText(QStringLiteral("habitat"));
        QTest::keyClick(page()->txtExpectSearchItem, Qt::Key_Return);
        const QStringList found = test::listItems(*page()->lstLookupOverallExpect) +
                                  test::listItems(*page()->lstLookupSpecificExpect);
        QVERIFY(!found.isEmpty());
        for (const QString& line : found)
            QVERIFY2(line.contains(QLatin1String("habitat"), Qt::CaseInsensitive), qPrintable(line));
        // None of them is in the language course.
        QVERIFY(!found.contains(kA1));
    }

    // An empty word lists the whole course. The course lists are rebuilt after the search, so both
    // sides come from the same course before they are compared.
    void emptyWordListsTheWholeCourse()
    {
        page()->txtExpectSearchItem->clear();
        page()->cmdSearchExpect_Click();
        page()->MakeSuggestedExpList();
        QCOMPARE(test::listItems(*page()->lstLookupOverallExpect),
                 test::listItems(*page()->lstSuggestExpect));
        QCOMPARE(test::listItems(*page()->lstLookupSpecificExpect),
                 test::listItems(*page()->lstSuggSpecificExpect));
    }

    // A word with no hits gives a single message without an icon. The box then has focus with its
    // whole text selected.
    void wordFoundNowhereSaysSoAndSelectsIt()
    {
        page()->tabExpect->setTab(2);
        page()->txtExpectSearchItem->setText(QStringLiteral("zebra"));
        page()->cmdSearchExpect_Click();
        QCOMPARE(m_fx->messenger.texts(), QStringList{kNoMatches});
        QCOMPARE(m_fx->messenger.messages().first().icon, MsgIcon::None);
        QCOMPARE(m_fx->messenger.messages().first().title, QStringLiteral("Vellumry"));
        QCOMPARE(page()->txtExpectSearchItem->selectedText(), QStringLiteral("zebra"));
        QCOMPARE(QApplication::focusWidget(), page()->txtExpectSearchItem);
    }

    // The search must first fill at least one look-up list. Otherwise the clear could pass without
    // having emptied anything.
    void clearLookupEmptiesBoxAndLists()
    {
        page()->txtExpectSearchItem->setText(QStringLiteral("talk"));
        page()->cmdSearchExpect_Click();
        QVERIFY(page()->lstLookupOverallExpect->count() + page()->lstLookupSpecificExpect->count() > 0);
        QTest::mouseClick(page()->cmdClrLookup, Qt::LeftButton);
        QCOMPARE(page()->txtExpectSearchItem->text(), QString());
        QCOMPARE(page()->lstLookupOverallExpect->count(), 0);
        QCOMPARE(page()->lstLookupSpecificExpect->count(), 0);
    }

    // Both the button click and the direct handler call are used, so both paths keep the Selected
    // lists and the rubric in step.
    void addAndRemoveKeepListAndRubricEqual()
    {
        page()->MakeSuggestedExpList();
        select(page()->lstSuggestExpect, kA1);
        QTest::mouseClick(page()->cmdAddExpectation, Qt::LeftButton);
        QCOMPARE(test::listItems(*page()->lstSelectOverallExpect), QStringList{kA1});
        QCOMPARE(rubricExpectations(), QStringList{kA1});
        // Adding marks the rubric as changed. The flag is reset before the removal below to show
        // that removing sets it again.
        QVERIFY(m_fx->window->state().mblnRubricChanged);
        // The source keeps its entry and its selection.
        QCOMPARE(selectedEntry(*page()->lstSuggestExpect), kA1);

        // Again: refused with the message, nothing doubled.
        QTest::mouseClick(page()->cmdAddExpectation, Qt::LeftButton);
        // The second add is refused with one Information message, and the rubric still holds A1
        // only once.
        QCOMPARE(m_fx->messenger.texts(), QStringList{kAlreadyAdded});
        QCOMPARE(m_fx->messenger.messages().first().icon, MsgIcon::Information);
        QCOMPARE(rubricExpectations(), QStringList{kA1});

        // The overall selection is cleared first, so the add takes A1.2 from the specific course
        // list and places it in the Selected specific list.
        page()->lstSuggestExpect->clearSelection();
        select(page()->lstSuggSpecificExpect, kA12);
        page()->cmdAddExpectation_Click();
        QCOMPARE(test::listItems(*page()->lstSelectSpecificExpect), QStringList{kA12});
        verifyListsMatchRubric();

        m_fx->window->state().mblnRubricChanged = false;
        select(page()->lstSelectOverallExpect, kA1);
        QTest::mouseClick(page()->cmdRemoveExpectation, Qt::LeftButton);
        QCOMPARE(page()->lstSelectOverallExpect->count(), 0);
        QCOMPARE(rubricExpectations(), QStringList{kA12});
        QVERIFY(m_fx->window->state().mblnRubricChanged);
        verifyListsMatchRubric();

        // Nothing selected in a Selected list: remove does nothing.
        page()->cmdRemoveExpectation_Click();
        QCOMPARE(rubricExpectations(), QStringList{kA12});
    }

    // A1 is selected in the global list, but while tab 0 is shown the add ignores it. Only when
    // tab 1, Global List, is shown does the same selection get added.
    void addTakesTheShownSourceTabOnly()
    {
        select(page()->lstGlobalOverallExpect, kA1);
        page()->tabExpect->setTab(0);
        page()->cmdAddExpectation_Click();
        QCOMPARE(page()->lstSelectOverallExpect->count(), 0);
        QCOMPARE(gRubric->Expectations()->Count(), 0);
        page()->tabExpect->setTab(1);
        page()->cmdAddExpectation_Click();
        QCOMPARE(rubricExpectations(), QStringList{kA1});
        verifyListsMatchRubric();
    }

    // A double-click on a source list adds its selected entry. On a Selected list it removes the
    // entry from both the list and the rubric.
    void doubleClickAddsFromSourceAndRemovesFromSelected()
    {
        page()->MakeSuggestedExpList();
        select(page()->lstSuggSpecificExpect, kA11);
        page()->list_DblClick(page()->lstSuggSpecificExpect);
        QCOMPARE(test::listItems(*page()->lstSelectSpecificExpect), QStringList{kA11});
        select(page()->lstSelectSpecificExpect, kA11);
        page()->list_DblClick(page()->lstSelectSpecificExpect);
        QCOMPARE(page()->lstSelectSpecificExpect->count(), 0);
        QCOMPARE(gRubric->Expectations()->Count(), 0);
    }

    // The teacher moves the selection with the keyboard in one list after clicking an entry of another:
    // the move is a Click, so only the list moved in keeps a selection, and "Add" adds its entry.
    void keyboardSelectionKeepsOneSelectedList_data()
    {
        // "clicked" is the list that gets the mouse click, "moved" the list that gets the arrow
        // keys, and "sourceTab" the tab holding both. "overall" tells which Selected list should
        // receive the entry.
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<int>("sourceTab");
        QTest::addColumn<bool>("overall");
        QTest::newRow("course overall, after course specific")
            << "lstSuggSpecificExpect" << "lstSuggestExpect" << 0 << true;
        QTest::newRow("course specific, after course overall")
            << "lstSuggestExpect" << "lstSuggSpecificExpect" << 0 << false;
        QTest::newRow("global overall, after global specific")
            << "lstGlobalSpecificExpect" << "lstGlobalOverallExpect" << 1 << true;
        QTest::newRow("global specific, after global overall")
            << "lstGlobalOverallExpect" << "lstGlobalSpecificExpect" << 1 << false;
    }
    void keyboardSelectionKeepsOneSelectedList()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, moved);
        QFETCH(int, sourceTab);
        QFETCH(bool, overall);
        page()->MakeSuggestedExpList();
        page()->tabExpect->setTab(sourceTab);
        auto* first = page()->findChild<QListWidget*>(clicked);
        auto* second = page()->findChild<QListWidget*>(moved);
        // The moved list needs at least two entries because the test ends on row 1 after two Down
        // presses.
        QVERIFY(first && second && first->count() > 0 && second->count() > 1);
        // Clicks go to the viewport, at the centre of the first item's rect in viewport
        // coordinates, so the list's own mouse handling runs as for a teacher's click.
        QTest::mouseClick(first->viewport(), Qt::LeftButton, {}, first->visualItemRect(first->item(0)).center());
        QVERIFY(hasSelectedEntry(*first));

        // Tab into the other list (it gets a current entry, unselected), then the arrow key selects.
        second->setFocus(Qt::TabFocusReason);
        // Each Down both moves and selects, and the selection in the moved list must clear the one
        // in the clicked list.
        QTest::keyClick(second, Qt::Key_Down);
        QCOMPARE(selectedEntry(*second), second->item(0)->text());
        QVERIFY(!hasSelectedEntry(*first));
        QTest::keyClick(second, Qt::Key_Down);
        QCOMPARE(selectedEntry(*second), second->item(1)->text());

        // The add must take row 1 of the moved list, the only selected entry left, and place it in
        // the Selected list matching "overall".
        QTest::mouseClick(page()->cmdAddExpectation, Qt::LeftButton);
        QCOMPARE(rubricExpectations(), QStringList{second->item(1)->text()});
        QCOMPARE(
            test::listItems(*(overall ? page()->lstSelectOverallExpect : page()->lstSelectSpecificExpect)),
            QStringList{second->item(1)->text()});
    }

    // After a removal nothing is selected: a second Remove removes nothing the teacher did not choose.
    void removingLeavesNothingSelected_data()
    {
        // Both ways start with a single click on the first entry. The double-click way then
        // removes it with a double-click, and the button way with Remove.
        QTest::addColumn<bool>("overall");
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("overall, button") << true << false;
        QTest::newRow("specific, button") << false << false;
        QTest::newRow("overall, double-click") << true << true;
        QTest::newRow("specific, double-click") << false << true;
    }
    void removingLeavesNothingSelected()
    {
        QFETCH(bool, overall);
        QFETCH(bool, byDoubleClick);
        // "A2 : second" is not from the database. The entries are added through AddExpectation and
        // addSelectedExpectation directly, so the rubric and the list agree without going through
        // the add handler.
        const QStringList texts = overall ? QStringList{kA1, QStringLiteral("A2 : second")}
                                          : QStringList{kA11, kA12};
        for (const QString& text : texts) {
            QVERIFY(page()->AddExpectation(text));
            page()->addSelectedExpectation(text, overall);
        }
        QListWidget* list = overall ? page()->lstSelectOverallExpect : page()->lstSelectSpecificExpect;
        QCOMPARE(test::listItems(*list), texts);
        const QPoint firstEntry = list->visualItemRect(list->item(0)).center();
        if (byDoubleClick) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstEntry);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, firstEntry);
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstEntry);
            QTest::mouseClick(page()->cmdRemoveExpectation, Qt::LeftButton);
        }
        // Only the first entry goes. The second stays without a selection, and a further Remove
        // leaves both the list and the rubric unchanged.
        QCOMPARE(test::listItems(*list), QStringList{texts[1]});
        QVERIFY(!hasSelectedEntry(*list));
        QTest::mouseClick(page()->cmdRemoveExpectation, Qt::LeftButton);
        QCOMPARE(test::listItems(*list), QStringList{texts[1]});
        QCOMPARE(rubricExpectations(), QStringList{texts[1]});
    }

    // The rubric already holds A1 in small letters. The add of the list's A1 is refused even
    // though ItemAlreadyInList counts letter case (see its rows below). The Selected list stays
    // empty, and the rubric keeps only the small-letter text.
    void aTextTheRubricHoldsInOtherLettersIsRefusedBeforeAnythingChanges()
    {
        gRubric->Expectations()->Add(kA1.toLower(), kA1.toLower());
        page()->MakeSuggestedExpList();
        select(page()->lstSuggestExpect, kA1);
        page()->cmdAddExpectation_Click();
        QCOMPARE(m_fx->messenger.texts(), QStringList{kAlreadyAdded});
        QCOMPARE(page()->lstSelectOverallExpect->count(), 0);
        QCOMPARE(rubricExpectations(), QStringList{kA1.toLower()});
    }

    // The rubric pointer is copied, cleared for the one handler call and put back before the
    // checks, so the later steps and cleanup run with the rubric again.
    void noListEntryWhenTheRubricRefuses()
    {
        // Without a rubric the add fails: it is logged, no exception leaves the handler, nothing is shown.
        page()->MakeSuggestedExpList();
        select(page()->lstSuggestExpect, kA1);
        const auto kept = gRubric;
        gRubric.reset();
        page()->cmdAddExpectation_Click();
        gRubric = kept;
        QCOMPARE(page()->lstSelectOverallExpect->count(), 0);
        // The error log must hold the line the handler writes, with the procedure name and the
        // number this test expects between bars.
        QVERIFY(RubricWindowFixture::errorLog().contains(QLatin1String("|frmMain_AddExpectation|91|")));
    }

    // Both Selected lists and the rubric are filled directly, one overall and one specific entry,
    // so remove all has two to clear.
    void removeAllAsksFirst()
    {
        page()->addSelectedExpectation(kA1, true);
        gRubric->Expectations()->Add(kA1, kA1);
        page()->addSelectedExpectation(kA11, false);
        gRubric->Expectations()->Add(kA11, kA11);

        // answerNext scripts the reply to the next message. On No, nothing is removed and the
        // changed flag stays unset.
        m_fx->messenger.answerNext(MsgAnswer::No);
        QTest::mouseClick(page()->cmdRemoveAllExpect, Qt::LeftButton);
        QCOMPARE(m_fx->messenger.texts(), QStringList{kRemoveAllQuestion});
        QCOMPARE(m_fx->messenger.messages().first().icon, MsgIcon::Question);
        QCOMPARE(m_fx->messenger.messages().first().buttons, MsgButtons::YesNo);
        QCOMPARE(gRubric->Expectations()->Count(), 2);
        QVERIFY(!m_fx->window->state().mblnRubricChanged);

        // The second run answers Yes and calls the handler directly. It must empty both Selected
        // lists and the rubric, and set the changed flag.
        m_fx->messenger.answerNext(MsgAnswer::Yes);
        page()->cmdRemoveAllExpect_Click();
        QCOMPARE(page()->lstSelectOverallExpect->count(), 0);
        QCOMPARE(page()->lstSelectSpecificExpect->count(), 0);
        QCOMPARE(gRubric->Expectations()->Count(), 0);
        // Unsaved: closing the window asks.
        QVERIFY(m_fx->window->state().mblnRubricChanged);
    }

    // Two criteria are added through the fixture, and the autofill button is enabled by hand
    // before the click. The click must switch the main tab to Expectations and fill the rubric
    // with the overall entry first, then the two specific ones.
    void autofillAddsTheLinkedExpectationsOnceOverallFirst()
    {
        m_fx->addCriterion(0, kCriterion1, 1, {"a", "b", "c", "d"});
        m_fx->addCriterion(1, kCriterion2, 2, {"a", "b", "c", "d"});
        m_fx->showTab(TabIndex::Criteria);
        m_fx->window->cmdautfillexpectations->setEnabled(true);
        QTest::mouseClick(m_fx->window->cmdautfillexpectations, Qt::LeftButton);
        QCOMPARE(m_fx->window->tabMain->Tab(), TabIndex::Expectations);
        QCOMPARE(test::listItems(*page()->lstSelectOverallExpect), QStringList{kA1});
        QCOMPARE(test::listItems(*page()->lstSelectSpecificExpect), (QStringList{kA11, kA12}));
        QCOMPARE(rubricExpectations(), (QStringList{kA1, kA11, kA12}));

        // A second run adds nothing, and leaves the course lists empty until the tab is entered again.
        page()->MakeSuggestedExpList();
        page()->MakeSuggestedExpListREAL();
        QCOMPARE(rubricExpectations(), (QStringList{kA1, kA11, kA12}));
        QCOMPARE(page()->lstSelectOverallExpect->count(), 1);
        QCOMPARE(page()->lstSuggestExpect->count(), 0);
        QCOMPARE(page()->lstSuggSpecificExpect->count(), 0);
        QVERIFY(m_fx->messenger.messages().isEmpty());
    }

    void autofillWithoutCriteriaSaysSo()
    {
        // With no criteria the autofill posts its message without an icon and adds nothing.
        page()->cmdautfillexpectations_Click();
        QCOMPARE(m_fx->messenger.texts(), QStringList{kNoCriteria});
        QCOMPARE(m_fx->messenger.messages().first().icon, MsgIcon::None);
        QCOMPARE(gRubric->Expectations()->Count(), 0);
    }

    void autofillWithCriteriaTheDatabaseDoesNotKnowAddsNothing()
    {
        // This criterion's text and number match no link in the sample data, so the autofill must
        // add nothing to the rubric or to either Selected list.
        m_fx->addCriterion(2, QStringLiteral("A criterion of my own."), 4242, {"a", "b", "c", "d"});
        page()->MakeSuggestedExpList();
        page()->cmdautfillexpectations_Click();
        QCOMPARE(gRubric->Expectations()->Count(), 0);
        QCOMPARE(page()->lstSelectOverallExpect->count() + page()->lstSelectSpecificExpect->count(), 0);
    }

    // Entries in three other lists are selected first, so the check shows that one click on the
    // global overall list clears them all.
    void clickingAnEntryClearsTheOtherListsAndScrollsThePartner()
    {
        page()->MakeSuggestedExpList();
        select(page()->lstSuggestExpect, kA1);
        page()->addSelectedExpectation(kA11, false);
        select(page()->lstSelectSpecificExpect, kA11);
        select(page()->lstGlobalSpecificExpect, kA11);

        page()->tabExpect->setTab(1);
        QListWidget* overall = page()->lstGlobalOverallExpect;
        QListWidget* specific = page()->lstGlobalSpecificExpect;
        // An entry whose code starts with "C1": the specific list turns to its first "C1…" entry.
        int row = -1;
        for (int i = 0; i < overall->count() && row < 0; ++i)
            if (overall->item(i)->text().startsWith(QLatin1String("C1")))
                row = i;
        QVERIFY(row >= 0);
        // The entry is scrolled into view before the click, so its rect lies inside the viewport
        // and the click lands on it.
        overall->scrollToItem(overall->item(row));
        QTest::mouseClick(overall->viewport(), Qt::LeftButton, {},
                          overall->visualItemRect(overall->item(row)).center());
        QCOMPARE(selectedEntry(*overall), overall->item(row)->text());

        QVERIFY(!hasSelectedEntry(*page()->lstSuggestExpect));
        QVERIFY(!hasSelectedEntry(*page()->lstSelectSpecificExpect));
        QVERIFY(!hasSelectedEntry(*specific));
        // The click sets this flag only while it is handled. After the click it must be false
        // again.
        QVERIFY(!m_fx->window->state().mblnInListClick);

        int firstC1 = -1;
        for (int i = 0; i < specific->count() && firstC1 < 0; ++i)
            if (specific->item(i)->text().startsWith(QLatin1String("C1")))
                firstC1 = i;
        QVERIFY(firstC1 >= 0);
        // The row at the viewport's top-left corner is the first visible row. When the scroll bar
        // is at its maximum, the first C1 entry may stay below the top, so only "not past it" is
        // checked. A top above zero proves the list scrolled.
        const int top = specific->indexAt(QPoint(2, 2)).row();
        if (specific->verticalScrollBar()->value() < specific->verticalScrollBar()->maximum())
            QCOMPARE(top, firstC1);
        else
            QVERIFY(top <= firstC1); // the list cannot scroll further
        QVERIFY(top > 0);
    }

    void dropsFollowTheTable()
    {
        TabExpectationsPage* p = page();
        MainState& s = m_fx->window->state();
        p->MakeSuggestedExpList();

        // Course overall list onto Selected overall: added.
        select(p->lstSuggestExpect, kA1);
        // No real drag runs here. Setting the drag source by hand and calling list_DragDrop with
        // the target stands in for the drop.
        s.mlstDragSource = p->lstSuggestExpect;
        p->list_DragDrop(p->lstSelectOverallExpect);
        QCOMPARE(rubricExpectations(), QStringList{kA1});

        // Course specific list onto Selected overall: not its kind, nothing.
        select(p->lstSuggSpecificExpect, kA11);
        s.mlstDragSource = p->lstSuggSpecificExpect;
        p->list_DragDrop(p->lstSelectOverallExpect);
        QCOMPARE(rubricExpectations(), QStringList{kA1});

        // Global list onto Selected: nothing.
        select(p->lstGlobalSpecificExpect, kA11);
        s.mlstDragSource = p->lstGlobalSpecificExpect;
        p->list_DragDrop(p->lstSelectSpecificExpect);
        QCOMPARE(rubricExpectations(), QStringList{kA1});

        // An entry that stands in the other Selected list: the message.
        p->addSelectedExpectation(kA12, true); // as if it had been shown among the overall ones
        gRubric->Expectations()->Add(kA12, kA12);
        select(p->lstSuggSpecificExpect, kA12);
        s.mlstDragSource = p->lstSuggSpecificExpect;
        p->list_DragDrop(p->lstSelectSpecificExpect);
        QCOMPARE(m_fx->messenger.texts(), QStringList{kAlreadyAdded});
        QCOMPARE(p->lstSelectSpecificExpect->count(), 0);

        // A Selected entry dragged onto any source list: removed from list and rubric.
        select(p->lstSelectOverallExpect, kA1);
        s.mlstDragSource = p->lstSelectOverallExpect;
        // The Look-up specific list counts as a source list, so dropping a Selected overall entry
        // there removes it, even though the kinds differ.
        p->list_DragDrop(p->lstLookupSpecificExpect);
        QVERIFY(!test::listItems(*p->lstSelectOverallExpect).contains(kA1));
        QCOMPARE(rubricExpectations(), QStringList{kA12});

        // A criteria list is no Selected list: dropping from it changes nothing.
        QListWidget* knowledge = m_fx->categoryList(0);
        knowledge->addItem(kCriterion1);
        select(knowledge, kCriterion1);
        s.mlstDragSource = knowledge;
        p->list_DragDrop(p->lstSuggestExpect);
        QCOMPARE(knowledge->count(), 1);
        QCOMPARE(rubricExpectations(), QStringList{kA12});
    }

    void mouseMoveWithTheLeftButtonAloneStartsADrag()
    {
        // Moves with the right button, or with both buttons, must not record a drag source.
        page()->list_MouseMove(page()->lstSuggestExpect, Qt::RightButton);
        page()->list_MouseMove(page()->lstSuggestExpect, Qt::LeftButton | Qt::RightButton);
        QCOMPARE(m_fx->window->state().mlstDragSource, nullptr);

        // A drag starts even without a selected entry (the window system here has no drags to run).
        page()->list_MouseMove(page()->lstSelectSpecificExpect, Qt::LeftButton);
        QCOMPARE(m_fx->window->state().mlstDragSource, page()->lstSelectSpecificExpect);
        // The Selected specific list is empty here, yet the left-button move records it as the
        // source and gives it a drag icon.
        QVERIFY(!page()->lstSelectSpecificExpect->dragIcon().isNull());
    }

    void resizeRows_data()
    {
        // W and H are the two sizes given to expectationsLayout, and every expected value is in
        // twips. From minimum to large, W grows by 4680 and H by 3950. The two tab widths and the
        // SSTab2 left each grow by 2340, half of 4680. The tab height and the footer top grow by
        // the whole 3950. The list height and every top below it grow by 1975, half of 3950.
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("H");
        QTest::addColumn<QList<double>>("expected");
        // tabExpect width, SSTab2 width and left, buttons left, Selected width, source width, clear left,
        // search left, search box width, tab height, list height, footer top, specific top, specific label
        // top, add top, remove-all top, remove top, look-up height, look-up label top, look-up list top.
        QTest::newRow("minimum") << 9720.0 << 6850.0
                                 << QList<double>{4760, 3660, 5560, 4960,   3460,   4510,  4265,
                                                  3820, 3570, 5250, 2050,   4900,   2875,  2575,
                                                  2125, 2775, 3425, 1602.5, 3072.5, 3342.5};
        // In both rows some gaps stay fixed. The specific list top is the list height plus 825
        // (2050 + 825 = 2875). The add, remove-all and remove tops step by 650 (2125, 2775, 3425).
        // SSTab2 stands 600 right of the buttons. The search box ends 250 short of the search
        // button, and the clear button is 445 right of it.
        QTest::newRow("large") << 14400.0 << 10800.0
                               << QList<double>{7100, 6000, 7900, 7300,   5800,   6850,  6605,
                                                6160, 5910, 9200, 4025,   8850,   4850,  4550,
                                                4100, 4750, 5400, 3577.5, 5047.5, 5317.5};
    }
    void resizeRows()
    {
        QFETCH(double, W);
        QFETCH(double, H);
        QFETCH(QList<double>, expected);
        const layout::ExpectationsLayout l = layout::expectationsLayout(W, H);
        const QList<double> actual = {l.tabExpectWidth,
                                      l.SSTab2Width,
                                      l.SSTab2Left,
                                      l.buttonsLeft,
                                      l.selectListWidth,
                                      l.sourceListWidth,
                                      l.cmdClrLookupLeft,
                                      l.cmdSearchExpectLeft,
                                      l.searchBoxWidth,
                                      l.tabHeight,
                                      l.listHeight,
                                      l.footerTop,
                                      l.specificListTop,
                                      l.specificLabelTop,
                                      l.cmdAddExpectationTop,
                                      l.cmdRemoveAllExpectTop,
                                      l.cmdRemoveExpectationTop,
                                      l.lookupListHeight,
                                      l.lookupSpecificLabelTop,
                                      l.lookupSpecificListTop};
        // QCOMPARE on a list of doubles needs exact values. The halves, such as 1602.5, are exact
        // in binary, so the layout must produce them without rounding.
        QCOMPARE(actual, expected);
        QCOMPARE(l.lookupListWidth, l.sourceListWidth);

        // Applied to the controls (to the pixel).
        page()->applyLayout(W, H);
        QVERIFY(qAbs(twipsWidth(page()->tabExpect) - l.tabExpectWidth) <= 15);
        QVERIFY(qAbs(twipsLeft(page()->SSTab2) - l.SSTab2Left) <= 15);
        QVERIFY(qAbs(twipsTop(page()->cmdRemoveExpectation) - l.cmdRemoveExpectationTop) <= 15);
        QVERIFY(qAbs(twipsHeight(page()->lstLookupSpecificExpect) - l.lookupListHeight) <= 15);
        QVERIFY(qAbs(twipsTop(page()->lstLookupSpecificExpect) - l.lookupSpecificListTop) <= 15);
        QVERIFY(qAbs(twipsTop(page()->lblCopyright[1]) - l.footerTop) <= 15);
    }

    // The rows show that a match needs equal letter case and the whole text, not a prefix, over at
    // most 254 characters. Two texts sharing 254 x's and differing after that count as found. Two
    // texts sharing only 253 x's and differing in character 254 do not.
    void itemAlreadyInList_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("found");
        const QString long254 = QString(254, QLatin1Char('x'));
        QTest::newRow("empty list") << QStringList{} << "A1" << false;
        QTest::newRow("equal") << QStringList{"B1", "A1"} << "A1" << true;
        QTest::newRow("letter case counts") << QStringList{"a1 : talk"} << "A1 : talk" << false;
        QTest::newRow("first 254 equal") << QStringList{long254 + "one"} << long254 + "two" << true;
        QTest::newRow("253 equal") << QStringList{long254.left(253) + "a"} << long254.left(253) + "b"
                                   << false;
        QTest::newRow("prefix only") << QStringList{"A1 : talk"} << "A1" << false;
    }
    void itemAlreadyInList()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, item);
        QFETCH(bool, found);
        // A bare QListWidget is enough here, because ItemAlreadyInList reads only the list's
        // entries.
        QListWidget list;
        list.addItems(entries);
        QCOMPARE(ItemAlreadyInList(list, item), found);
    }

    // A look-up search and a criteria entry are added first, so the clear must empty the course
    // list, the Selected list and criteria list 3. The global and look-up counts taken beforehand
    // must stay the same.
    void clearingEmptiesTheCriteriaSelectedAndCourseListsOnly()
    {
        page()->MakeSuggestedExpList();
        page()->addSelectedExpectation(kA1, true);
        page()->txtExpectSearchItem->setText(QStringLiteral("talk"));
        page()->cmdSearchExpect_Click();
        m_fx->categoryList(3)->addItem(QStringLiteral("x"));
        const int global = page()->lstGlobalOverallExpect->count();
        const int lookup = page()->lstLookupOverallExpect->count();
        page()->ClearAllLists();
        QCOMPARE(page()->lstSuggestExpect->count(), 0);
        QCOMPARE(page()->lstSelectOverallExpect->count(), 0);
        QCOMPARE(m_fx->categoryList(3)->count(), 0);
        QCOMPARE(page()->lstGlobalOverallExpect->count(), global);
        QCOMPARE(page()->lstLookupOverallExpect->count(), lookup);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in turn. The moc include
// supplies the meta-object code the Q_OBJECT class in this .cpp needs.
QTEST_MAIN(TestExpectations)
#include "tst_expectations.moc"

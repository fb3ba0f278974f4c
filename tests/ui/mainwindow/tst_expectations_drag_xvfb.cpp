// Real drags on an X server: the left button goes down on an expectation, the pointer moves past the drag
// distance, the window system runs the drag, and the release over another list drops it there. A course
// expectation dragged onto the Selected list is added; dragged back onto a course list, it is removed.
#include "support/GuiDriving.h"
#include "ui/mainwindow/ListMembership.h"
#include "ui/mainwindow/RubricWindowFixture.h"
#include "ui/mainwindow/TabExpectationsPage.h"
#include "ui/controls/VbDragListBox.h"

#include <QDrag>
#include <QTimer>
#include <QWindow>

using namespace vy;
using vy::test::RubricWindowFixture;

using vy::test::realDrag;

class TestExpectationsDragXvfb : public QObject {
    Q_OBJECT

private slots:
    void dragOntoTheSelectedListAndBack()
    {
        RubricWindowFixture f;
        QVERIFY2(f.folder.isValid(), qPrintable(f.folder.errorString()));
        QVERIFY(f.open());
        f.showTab(TabIndex::Expectations);
        // At the screen's corner, where the X server and the window agree on its place, all drawn.
        f.window->move(0, 0);
        QTest::qWait(500);
        TabExpectationsPage* page = f.window->expectations();
        QListWidget* course = page->lstSuggestExpect;
        QVERIFY(course->count() > 0);
        const QString text = course->item(1)->text();

        // Pressing selects the entry; the drag carries the selected entry.
        realDrag(f.window.get(), course, 1, page->lstSelectOverallExpect);
        QCOMPARE(f.window->state().mlstDragSource, course);
        QCOMPARE(indexOfEntry(*page->lstSelectOverallExpect, text), 0);
        QCOMPARE(gRubric->Expectations()->Count(), 1);
        QCOMPARE(gRubric->Expectations()->Item(1)->Expectation(), text);
        QCOMPARE(course->count(), 4); // the source keeps its entry

        realDrag(f.window.get(), page->lstSelectOverallExpect, 0, page->lstSuggSpecificExpect);
        QCOMPARE(page->lstSelectOverallExpect->count(), 0);
        QCOMPARE(gRubric->Expectations()->Count(), 0);
        QVERIFY(f.messenger.texts().isEmpty());
    }
};

QTEST_MAIN(TestExpectationsDragXvfb)
#include "tst_expectations_drag_xvfb.moc"

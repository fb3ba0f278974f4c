// Real drags on an X server: the left button goes down on an expectation, the pointer moves past the drag
// distance, the window system runs the drag, and the release over another list drops it there. A course
// expectation dragged onto the Selected list is added; dragged back onto a course list, it is removed.
#include "ui/ListMembership.h"
#include "ui/RubricWindowFixture.h"
#include "ui/TabExpectationsPage.h"
#include "ui/VbDragListBox.h"

#include <QDrag>
#include <QTimer>
#include <QWindow>

using namespace vy;
using vy::test::RubricWindowFixture;

namespace {

QPoint entryPoint(QWidget* window, QListWidget* list, int row)
{
    return list->viewport()->mapTo(window, list->visualItemRect(list->item(row)).center());
}

QPoint middleOf(QWidget* window, QWidget* widget)
{
    return widget->mapTo(window, widget->rect().center());
}

// Presses on the entry and moves away with the button held; once the drag runs (inside that move), the
// pointer travels to the target and the button is released there.
void realDrag(QWidget* window, QListWidget* source, int row, QWidget* target)
{
    QWindow* handle = window->windowHandle();
    const QPoint from = entryPoint(window, source, row);
    const QPoint to = middleOf(window, target);
    bool released = false;
    // The timers start once the press is handled, so the drag cannot begin inside it.
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTimer::singleShot(100, window, [=] {
        QTest::mouseMove(handle, (from + to) / 2);
        QTest::mouseMove(handle, to - QPoint(3, 3));
        QTest::mouseMove(handle, to);
    });
    QTimer::singleShot(300, window, [=, &released] {
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        released = true;
    });
    QTest::mouseMove(handle, from + QPoint(4, 0));
    QTest::mouseMove(handle, from + QPoint(14, 2)); // past the drag distance: the drag starts here
    QTRY_VERIFY_WITH_TIMEOUT(released, 5000);
    QTest::qWait(50);
}

} // namespace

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

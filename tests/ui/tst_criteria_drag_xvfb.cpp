// A real drag and drop on an X server: the left button goes down on a pool entry, the pointer moves, the
// window system runs the drag with the list's drag icon, and the release over a category list drops
// the criterion there; then a second real drag moves it on to another category.
#include "CriteriaTabFixture.h"

#include "ui/Twips.h"

#include <QDrag>
#include <QTimer>
#include <QWindow>

using namespace vy;
using vy::test::CriteriaTabFixture;
using vy::test::descriptions;
using vy::test::listItems;

namespace {

// The centre of a list's entry, in the coordinates of the window that holds it.
QPoint entryPoint(QWidget* window, VbDragListBox* list, int row)
{
    const QPoint inViewport = list->visualItemRect(list->item(row)).center();
    return list->viewport()->mapTo(window, inViewport);
}

QPoint middleOf(QWidget* window, QWidget* widget)
{
    return widget->mapTo(window, widget->rect().center());
}

// Presses on the source entry and moves away with the button held; once the drag runs (inside that
// move), the pointer travels to the target and the button is released there.
void realDrag(QWidget* window, VbDragListBox* source, int row, QWidget* target)
{
    QWindow* handle = window->windowHandle();
    const QPoint from = entryPoint(window, source, row);
    const QPoint to = middleOf(window, target);
    bool released = false;
    bool dragShowsIcon = false;
    QTimer::singleShot(100, window, [=, &dragShowsIcon] {
        // The drag is running: the window system shows the list's drag icon.
        const QDrag* drag = source->findChild<QDrag*>();
        dragShowsIcon = drag && drag->pixmap().toImage() == source->dragIcon().toImage();
        QTest::mouseMove(handle, (from + to) / 2);
        QTest::mouseMove(handle, to - QPoint(3, 3));
        QTest::mouseMove(handle, to);
    });
    QTimer::singleShot(300, window, [=, &released] {
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        released = true;
    });

    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QCOMPARE(window->childAt(from), source->viewport());
    QCOMPARE(source->text(), source->item(row)->text());
    QTest::mouseMove(handle, from + QPoint(4, 0));
    QTest::mouseMove(handle, from + QPoint(12, 2)); // past the drag distance: the drag starts here
    QTRY_VERIFY_WITH_TIMEOUT(released, 5000);
    QTest::qWait(50);
    QVERIFY(dragShowsIcon);
}

} // namespace

class TestCriteriaDragXvfb : public QObject {
    Q_OBJECT

private slots:
    void dragFromPoolThenBetweenCategories();
};

void TestCriteriaDragXvfb::dragFromPoolThenBetweenCategories()
{
    CriteriaTabFixture f;
    f.window->resize(1000, 700);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.showTab(3);
    // The tab control covers the window, whoever lays the window out.
    f.window->tabMain->setGeometry(f.window->rect());
    f.page->applyLayout(pixelsToTwips(f.window->width()), pixelsToTwips(f.window->height()));
    QTest::qWait(100);

    VbDragListBox* pool = f.page->lstLimitCrit;
    const int row = 4;
    const QString text = pool->item(row)->text();

    realDrag(f.window.get(), pool, row, f.page->lstCommunication);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(f.state().mlstDragSource, static_cast<QListWidget*>(pool));
    QCOMPARE(listItems(*f.page->lstCommunication), QStringList({text}));
    QCOMPARE(descriptions(f.category(2)), QStringList({text}));
    QCOMPARE(long(f.category(2).Item(text)->ID()), f.criterionID(text));
    QVERIFY(!pool->findItems(text, Qt::MatchExactly).isEmpty());

    realDrag(f.window.get(), f.page->lstCommunication, 0, f.page->lstThinking);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(f.page->lstCommunication->count(), 0);
    QCOMPARE(listItems(*f.page->lstThinking), QStringList({text}));
    f.verifyListsMatchRubric();
    QVERIFY(f.messenger.texts().isEmpty());
}

QTEST_MAIN(TestCriteriaDragXvfb)
#include "tst_criteria_drag_xvfb.moc"

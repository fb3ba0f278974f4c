// A real drag and drop on an X server: the left button goes down on a pool entry, the pointer moves, the
// window system runs the drag with the list's drag icon, and the release over a category list drops
// the criterion there; then a second real drag moves it on to another category.
#include "CriteriaTabFixture.h"
#include "support/GuiDriving.h"

#include "ui/controls/Twips.h"

#include <QDrag>
#include <QTimer>
#include <QWindow>

using namespace vy;
using vy::test::CriteriaTabFixture;
using vy::test::descriptions;
using vy::test::listItems;

namespace {

// A real drag that also checks, while the drag runs, that the press chose the entry and the window system
// shows the list's drag icon.
void realDrag(QWidget* window, VbDragListBox* source, int row, QWidget* target)
{
    const QString entry = source->item(row)->text();
    QString chosen;
    bool dragShowsIcon = false;
    vy::test::realDrag(window, source, row, target, [&] {
        chosen = source->text();
        const QDrag* drag = source->findChild<QDrag*>();
        dragShowsIcon = drag && drag->pixmap().toImage() == source->dragIcon().toImage();
    });
    QCOMPARE(chosen, entry);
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

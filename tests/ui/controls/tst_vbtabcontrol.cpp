// The main window's tab control: pages covering the whole control, and Click(previousTab) on every
// change of tab, by a click on the strip or from code, nested changes included.
#include "ui/controls/Twips.h"
#include "ui/controls/VbTabControl.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

using namespace vy;

class TestVbTabControl : public QObject {
    Q_OBJECT

    struct Fixture {
        VbTabControl tabs;
        QList<QWidget*> pages;
        Fixture()
        {
            for (int i = 0; i < 4; ++i) {
                pages << new QWidget;
                tabs.addTab(pages.last(), QStringLiteral("Tab %1").arg(i));
            }
            tabs.resize(600, 400);
            tabs.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        }
    };

private slots:
    void startsOnTheFirstTabWithEveryPageCoveringTheControl()
    {
        Fixture f;
        QCOMPARE(f.tabs.Tab(), 0);
        QCOMPARE(f.tabs.Tabs(), 4);
        QVERIFY(f.pages[0]->isVisible());
        QVERIFY(!f.pages[1]->isVisible());
        // A control placed at a given twips offset stands at that offset from the tab control's corner.
        auto* control = new QWidget(f.pages[0]);
        setTwipsGeometry(control, 350, 550, 1575, 1125);
        QCOMPARE(control->mapTo(&f.tabs, QPoint(0, 0)), twipsRect(350, 550, 0, 0).topLeft());
        QCOMPARE(f.pages[0]->geometry(), f.tabs.rect());
        f.tabs.resize(700, 500);
        QCOMPARE(f.pages[0]->geometry(), f.tabs.rect());
        QCOMPARE(f.tabs.tabBar()->width(), 700);
    }

    void changingTheTabFromCodeRaisesClickWithThePreviousTab()
    {
        Fixture f;
        QSignalSpy clicks(&f.tabs, &VbTabControl::Click);
        f.tabs.setTab(2);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks[0][0].toInt(), 0);
        QVERIFY(f.pages[2]->isVisible());
        QVERIFY(!f.pages[0]->isVisible());
        QCOMPARE(f.tabs.tabBar()->currentIndex(), 2);
        f.tabs.setTab(2); // the tab it already shows: nothing
        f.tabs.setTab(7); // no such tab: nothing
        QCOMPARE(clicks.size(), 1);
    }

    void clickingTheStripRaisesClick()
    {
        Fixture f;
        QSignalSpy clicks(&f.tabs, &VbTabControl::Click);
        QTabBar* bar = f.tabs.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks[0][0].toInt(), 0);
        QCOMPARE(f.tabs.Tab(), 3);
        QVERIFY(f.pages[3]->isVisible());
    }

    void aChangeMadeInsideTheHandlerRunsNestedAndWins()
    {
        Fixture f;
        QList<QPair<int, int>> seen; // (previous, tab when the handler runs)
        connect(&f.tabs, &VbTabControl::Click, this, [&](int previous) {
            seen.append({previous, f.tabs.Tab()});
            if (f.tabs.Tab() > 0)
                f.tabs.setTab(0); // send the teacher back
        });
        QTabBar* bar = f.tabs.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(seen, (QList<QPair<int, int>>{{0, 2}, {2, 0}}));
        QCOMPARE(f.tabs.Tab(), 0);
        QCOMPARE(bar->currentIndex(), 0);
        QVERIFY(f.pages[0]->isVisible());
        QVERIFY(!f.pages[2]->isVisible());
    }
};

QTEST_MAIN(TestVbTabControl)
#include "tst_vbtabcontrol.moc"

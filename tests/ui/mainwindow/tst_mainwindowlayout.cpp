// The main window's resize rules as numbers: minimum size, tab control and buttons, "Setup" tab.
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/controls/Twips.h"

#include <QTest>

using namespace vy;
using namespace vy::layout;

// Data-driven checks of the pure layout functions and their rounding, all in twips; no window is
// created, which is why the file runs under QTEST_GUILESS_MAIN.
class TestMainWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void minimumSize_data()
    {
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("H");
        QTest::addColumn<bool>("corrected");
        QTest::addColumn<double>("newW");
        QTest::addColumn<double>("newH");
        // The first two rows chain: from 9600 x 6585 one call raises only the height to 6850, and
        // feeding that result back raises the width to 9720, so a window short in both needs two
        // corrections.
        QTest::newRow("design size: height first") << 9600.0 << 6585.0 << true << 9600.0 << 6850.0;
        QTest::newRow("then the width") << 9600.0 << 6850.0 << true << 9720.0 << 6850.0;
        // The minimum itself, 9720 x 6850, gets no correction, while 6849 in the wide row is
        // raised, so only sizes strictly below a bound are changed.
        QTest::newRow("exactly the minimum") << 9720.0 << 6850.0 << false << 0.0 << 0.0;
        QTest::newRow("narrow but tall") << 5000.0 << 9000.0 << true << 9720.0 << 9000.0;
        QTest::newRow("wide but low") << 15000.0 << 6849.0 << true << 15000.0 << 6850.0;
        QTest::newRow("large") << 18000.0 << 13500.0 << false << 0.0 << 0.0;
    }
    void minimumSize()
    {
        QFETCH(double, W);
        QFETCH(double, H);
        QFETCH(bool, corrected);
        const auto result = minimumSizeCorrection(W, H);
        // newW and newH are fetched only when a correction is expected, so the zeros on the other
        // rows are never compared.
        QCOMPARE(result.has_value(), corrected);
        if (corrected) {
            QFETCH(double, newW);
            QFETCH(double, newH);
            QCOMPARE(result->W, newW);
            QCOMPARE(result->H, newH);
        }
    }

    void frame_data()
    {
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("H");
        QTest::addColumn<QList<double>>("lefts");
        QTest::addColumn<double>("tabWidth");
        QTest::addColumn<double>("tabHeight");
        // In every row tabWidth is W - 350, tabHeight is H - 1000 and buttonTop is H - 765;
        // between the 28 and 30 rows each gap between buttons grows by 2, and the gap before the
        // fourth button grows by 8.
        QTest::addColumn<double>("buttonTop");
        // a = 27.5 rounds to 28.
        QTest::newRow("minimum") << 9720.0 << 6850.0 << QList<double>{30, 1528, 3156, 4768, 6296, 7824}
                                 << 9370.0 << 5850.0 << 6085.0;
        // a = 28.5 rounds down to the even 28.
        QTest::newRow("half rounds to even below")
            << 9728.0 << 7000.0 << QList<double>{30, 1528, 3156, 4768, 6296, 7824} << 9378.0 << 6000.0
            << 6235.0;
        // a = 29.5 rounds up to the even 30.
        QTest::newRow("half rounds to even above")
            << 9736.0 << 7000.0 << QList<double>{30, 1530, 3160, 4780, 6310, 7840} << 9386.0 << 6000.0
            << 6235.0;
        // a = 1062.5 rounds to 1062.
        QTest::newRow("large") << 18000.0 << 13500.0 << QList<double>{30, 2562, 5224, 10972, 13534, 16096}
                               << 17650.0 << 12500.0 << 12735.0;
    }
    void frame()
    {
        QFETCH(double, W);
        QFETCH(double, H);
        QFETCH(QList<double>, lefts);
        const FrameLayout f = frameLayout(W, H);
        QTEST(f.tabWidth, "tabWidth");
        QTEST(f.tabHeight, "tabHeight");
        QTEST(f.buttonTop, "buttonTop");
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.buttonLefts[size_t(i)], lefts[i]);
    }

    void setup_data()
    {
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("H");
        QTest::addColumn<QList<double>>("tops"); // cmdNew, cmdOpen, cmdTemplate, the three labels
        QTest::addColumn<double>("aboutTop");
        // In every row each description top is its command top plus 350, and aboutTop is H - 1955;
        // against the design row (s = 50) the three command tops move by 1, 3 and 5 times the
        // change in s, so 33 more gives 583, 1874 and 3165.
        QTest::addColumn<double>("aboutLeft");
        // s = 82.8125 -> 83
        QTest::newRow("minimum") << 9720.0 << 6850.0 << QList<double>{583, 1874, 3165, 933, 2224, 3515}
                                 << 4895.0 << 860.0;
        // s = 49.6875 -> 50: the design places.
        QTest::newRow("design height")
            << 9720.0 << 6585.0 << QList<double>{550, 1775, 3000, 900, 2125, 3350} << 4630.0 << 860.0;
        // s = 914.0625 -> 914
        QTest::newRow("large") << 18000.0 << 13500.0 << QList<double>{1414, 4367, 7320, 1764, 4717, 7670}
                               << 11545.0 << 5000.0;
        // s = 83.9375 -> 84
        QTest::newRow("rounds up") << 9720.0 << 6859.0 << QList<double>{584, 1877, 3170, 934, 2227, 3520}
                                   << 4904.0 << 860.0;
    }
    void setup()
    {
        QFETCH(double, W);
        QFETCH(double, H);
        QFETCH(QList<double>, tops);
        // tabMain at top 120 with height H - 1000; the rights label 8000 x 875.
        const SetupLayout s = setupLayout(W, H, 120, H - 1000, 8000, 875);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(s.commandTops[size_t(i)], tops[i]);
            QCOMPARE(s.descriptionTops[size_t(i)], tops[i + 3]);
        }
        QTEST(s.aboutTop, "aboutTop");
        QTEST(s.aboutLeft, "aboutLeft");
    }

    void roundHalfEvenOfTheLayout_data()
    {
        QTest::addColumn<double>("value");
        // QTEST reads a column as the type of its actual value, so this column must be long to
        // match roundHalfEven's result, hence the L on every value.
        QTest::addColumn<long>("rounded");
        QTest::newRow("0.5") << 0.5 << 0L;
        QTest::newRow("1.5") << 1.5 << 2L;
        QTest::newRow("2.5") << 2.5 << 2L;
        // -97.5 goes to -98, so ties pick the even neighbour for negative values too; 82.8125 is
        // no tie and simply rounds to the nearest.
        QTest::newRow("-97.5") << -97.5 << -98L;
        QTest::newRow("27.5") << 27.5 << 28L;
        QTest::newRow("28.5") << 28.5 << 28L;
        QTest::newRow("82.8125") << 82.8125 << 83L;
    }
    void roundHalfEvenOfTheLayout()
    {
        QFETCH(double, value);
        QTEST(roundHalfEven(value), "rounded");
    }
};

QTEST_GUILESS_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"

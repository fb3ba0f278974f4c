// The window helpers: field splitter, wait across midnight, type-ahead, list extents, the maker's pages
// and addresses, centring.
#include "support/TestDialogs.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/VbControls.h"
#include "ui/common/WindowHelpers.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace vy;

namespace {
// A clock that the test moves by hand.
struct FakeClock {
    // While the clock exists it is the timer source. Each read returns `now` and then adds `step`,
    // so a loop that polls the clock moves time forward by itself.
    double now = 0;
    int reads = 0;
    double step = 0; // added after every read
    FakeClock()
    {
        setTimerSource([this] {
            ++reads;
            const double t = now;
            now += step;
            return t;
        });
    }
    // Clears the source instead of restoring an earlier clock. When two clocks are alive, the one
    // made last is the one read, and the first destructor to run stops all reading.
    ~FakeClock() { setTimerSource({}); }
};

// The items take indexes 0 to 5 in the order listed. Three begin with M and two with 12, so
// prefixes of one, two and three characters pick different items. Index 0 is selected at the
// start.
VbComboBox* courseCombo(QWidget* parent)
{
    auto* combo = new VbComboBox(parent, false);
    for (const char* course : {"ENG1D English", "MAT1L Mathematics", "MFM1P Foundations", "MPM1D Principles",
                               "1234 Numbered", "1299 Numbered too"})
        combo->addItemText(QLatin1String(course));
    combo->setCurrentIndex(0);
    return combo;
}
} // namespace

class TestWindowHelpers : public QObject {
    Q_OBJECT
private slots:
    void delimitedField_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("piece");
        // Pieces are counted from 1. A piece number below 1 or past the last piece gives an empty
        // string, and so does an empty piece between two delimiters.
        QTest::newRow("first of three") << 1 << "a,b,c"
                                        << ","
                                        << "a";
        QTest::newRow("middle") << 2 << "a,b,c"
                                << ","
                                << "b";
        QTest::newRow("last") << 3 << "a,b,c"
                              << ","
                              << "c";
        QTest::newRow("beyond the last") << 4 << "a,b,c"
                                         << ","
                                         << "";
        QTest::newRow("no delimiter, piece 1") << 1 << "abc"
                                               << ","
                                               << "abc";
        QTest::newRow("no delimiter, piece 2") << 2 << "abc"
                                               << ","
                                               << "";
        QTest::newRow("piece 0") << 0 << "a,b,c"
                                 << ","
                                 << "";
        QTest::newRow("negative piece") << -1 << "a,b,c"
                                        << ","
                                        << "";
        QTest::newRow("empty pieces") << 2 << "a,,c"
                                      << ","
                                      << "";
        // The delimiter "x" also matches "X", so "oneXtwoxthree" splits into one, two and three.
        QTest::newRow("delimiter case ignored") << 2 << "oneXtwoxthree"
                                                << "x"
                                                << "two";
        // A longer delimiter: the next piece begins one character after the delimiter's start.
        QTest::newRow("two-character delimiter") << 2 << "ab::cd::ef"
                                                 << "::"
                                                 << ":cd";
        QTest::newRow("two-character delimiter, last") << 3 << "ab::cd::ef"
                                                       << "::"
                                                       << ":ef";
    }
    void delimitedField()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QTEST(GetDelimitedField(n, text, delimiter), "piece");
    }

    void waitSecondsStopsAtMidnight()
    {
        FakeClock clock;
        clock.now = 86400 - 6; // six seconds before midnight
        clock.step = 0.25;
        // Ten seconds from 86394 would end at 86404, past midnight at 86400. The wait has to end
        // about 86395 instead, with `now` at most a few steps beyond that.
        WaitSeconds(10);
        // It stopped when the clock passed 86395, about one second later, not after ten.
        QVERIFY(clock.now > 86395);
        QVERIFY(clock.now <= 86395.75);
    }

    void waitSecondsWaitsTheTimeAndStopsAtZero()
    {
        FakeClock clock;
        clock.now = 1000;
        clock.step = 0.5;
        // Reads return 1000, 1000.5 and so on up to 1003. After the read of 1003, `now` is 1003.5,
        // which shows the wait ended on the first read at least three seconds after it began.
        WaitSeconds(3);
        QCOMPARE(clock.now, 1003.5); // the read at 1003 ended it
        FakeClock zero;
        zero.now = 0; // the very moment of midnight
        zero.step = 0;
        WaitSeconds(5);
        // With a step of 0 the clock never moves, so only an immediate end keeps the reads at two
        // or fewer.
        QVERIFY(zero.reads <= 2);
    }

    void typeAheadBuildsAPrefixWithinTwoAndAHalfSeconds()
    {
        FakeClock clock;
        clock.now = 5000;
        QWidget window;
        VbComboBox* combo = courseCombo(&window);
        QSignalSpy clicks(combo, &VbComboBox::Click);
        // ComboTypeAhead takes the key by reference and sets it to 0 once it has used the key.
        int key = 'm';
        ComboTypeAhead(*combo, key);
        QCOMPARE(key, 0);
        QCOMPARE(combo->currentIndex(), 1); // MAT1L: first beginning with "m", letter case ignored
        // Click is emitted once for each change of selection.
        QCOMPARE(clicks.size(), 1);
        // One second since the last key is inside the 2.5-second window, so "P" extends the prefix
        // to "mp".
        clock.now += 1;
        key = 'P';
        ComboTypeAhead(*combo, key);
        QCOMPARE(combo->currentIndex(), 3); // "mp"
        // Nothing begins with "mpx": the selection stays, and so does the prefix.
        clock.now += 1;
        key = 'x';
        ComboTypeAhead(*combo, key);
        QCOMPARE(combo->currentIndex(), 3);
        QCOMPARE(key, 0);
        // Two clicks, from "m" and "P"; the unmatched "x" changes nothing and emits none.
        QCOMPARE(clicks.size(), 2);
    }

    void twoDigitsQuicklyOrWithAPause()
    {
        FakeClock clock;
        clock.now = 100;
        QWidget window;
        VbComboBox* combo = courseCombo(&window);
        int key = '1';
        ComboTypeAhead(*combo, key);
        // "1" picks "1234 Numbered", the first item that begins with that digit.
        QCOMPARE(combo->currentIndex(), 4);
        clock.now += 1;
        key = '2';
        ComboTypeAhead(*combo, key);
        QCOMPARE(combo->currentIndex(), 4); // "12"
        clock.now += 1;
        key = '9';
        ComboTypeAhead(*combo, key);
        QCOMPARE(combo->currentIndex(), 5); // "129"
        // After a pause of three seconds the key starts a new prefix: "e".
        clock.now += 3;
        key = 'e';
        ComboTypeAhead(*combo, key);
        QCOMPARE(combo->currentIndex(), 0);
    }

    void aKeyInAnotherComboStartsANewPrefix()
    {
        FakeClock clock;
        clock.now = 100;
        QWidget window;
        VbComboBox* first = courseCombo(&window);
        VbComboBox* second = courseCombo(&window);
        int key = 'm';
        ComboTypeAhead(*first, key);
        // Half a second is well inside the window, so only the change of combo can reset the
        // prefix.
        clock.now += 0.5;
        key = 'e';
        ComboTypeAhead(*second, key);
        QCOMPARE(second->currentIndex(), 0); // "e", not "me"
    }

    void typedKeysReachTheTypeAhead()
    {
        FakeClock clock;
        clock.now = 100;
        QWidget window;
        VbComboBox* combo = courseCombo(&window);
        // Routes real key presses on the combo through ComboTypeAhead, which the key clicks below
        // depend on.
        installComboTypeAhead(*combo);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->setFocus();
        QTest::keyClicks(combo, QStringLiteral("mf"));
        QCOMPARE(combo->currentIndex(), 2); // "MFM1P"
        QTest::keyClick(combo, Qt::Key_Up); // other keys keep their normal effect
        QCOMPARE(combo->currentIndex(), 1);
    }

    void controlKeysAreLeftAlone_data()
    {
        QTest::addColumn<int>("key");
        // Codes 8, 13 and 27 are control keys and 233 is above 127. Each must come back unchanged
        // and leave the selection at index 2.
        QTest::newRow("backspace") << 8;
        QTest::newRow("enter") << 13;
        QTest::newRow("escape") << 27;
        QTest::newRow("above 127") << 233;
    }
    void controlKeysAreLeftAlone()
    {
        QFETCH(int, key);
        FakeClock clock;
        QWidget window;
        VbComboBox* combo = courseCombo(&window);
        combo->setCurrentIndex(2);
        const int before = key;
        ComboTypeAhead(*combo, key);
        QCOMPARE(key, before);
        QCOMPARE(combo->currentIndex(), 2);
    }

    void longListsScrollSideways()
    {
        QWidget window;
        auto* listed = new VbListBox(&window);
        // The name is what matters: SetListHorizontalExtents sets the extent only on lists with
        // certain names, and "lstSelectSpecificExpect" is one of them while "lstKnowledge" is not.
        listed->setObjectName(QStringLiteral("lstSelectSpecificExpect"));
        auto* other = new VbListBox(&window);
        other->setObjectName(QStringLiteral("lstKnowledge"));
        for (VbListBox* list : {listed, other}) {
            list->addItem(QStringLiteral("short"));
            list->setGeometry(0, 0, 200, 100);
        }
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SetListHorizontalExtents(window);
        QCOMPARE(listed->horizontalExtent(), kListHorizontalExtent);
        // The scroll bar's maximum is the extent less the visible width, so the list scrolls
        // sideways even though its text is short.
        QCOMPARE(listed->horizontalScrollBar()->maximum(),
                 kListHorizontalExtent - listed->viewport()->width());
        QCOMPARE(other->horizontalExtent(), 0); // not one of the seven
        // The extent survives a change of the list.
        listed->addItem(QStringLiteral("another short line"));
        listed->resize(250, 100);
        // Retried while events are processed, because the scroll range after the resize may only
        // be recomputed once the event loop runs.
        QTRY_COMPARE(listed->horizontalScrollBar()->maximum(),
                     kListHorizontalExtent - listed->viewport()->width());
    }

    void openersHandTheMakersAddressesToTheDesktop()
    {
        // Each address handed to the desktop shows up in `opened`, in the order the openers were
        // called.
        test::TestDialogs dialogs;
        OpenFaqPage();
        OpenUpdatePage();
        EmailSupport();
        EmailComments();
        QCOMPARE(dialogs.opened, (QStringList{identity::faqUrl(), identity::updateUrl(),
                                              QStringLiteral("mailto:") + identity::supportMail(),
                                              QStringLiteral("mailto:") + identity::commentsMail()}));
        // The addresses come only from the identity file, so they are checked here by their
        // endings rather than by their full values.
        QVERIFY(identity::faqUrl().endsWith(QLatin1String("/faq.shtml")));
        QVERIFY(identity::updateUrl().endsWith(QLatin1String("/update.html")));
        QVERIFY(identity::supportMail().endsWith(QLatin1String("@example.org")));
    }
};

QTEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"

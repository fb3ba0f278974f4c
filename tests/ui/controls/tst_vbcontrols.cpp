// The combo and list adapters raise the events the window code relies on, once each, as the classic
// controls did: typing is a Change, a choice from the list only a Click; a list's selection moved by
// mouse, keyboard or code is a Click; removing the selected entry leaves nothing selected.
#include "support/GuiDriving.h"
#include "support/ListLineWidth.h"
#include "ui/common/WindowHelpers.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbDragListBox.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace vy;
using namespace vy::test;

namespace {

// ---- Combos ----

enum class ComboAction {
    TypeKeys,          // the teacher types two letters
    ChooseWithMouse,   // the teacher picks "Beta" from the drop-down list
    ArrowDown,         // the teacher moves to the next entry with the arrow key
    SetTextFromCode,   // setText("Grade 4")
    SetListIndex,      // setListIndex(1)
    SameTextFromCode,  // setText() with the text already there
    TypeEntryAndLeave, // the teacher types an entry's whole text and leaves the box
    TypeEntryAndEnter, // the teacher types an entry's whole text and presses Enter
};

struct ComboOutcome {
    int changes;
    int clicks;
    QString text;
};

// ---- Lists of lines of one size, as the criteria pool ----

// A shown list of lines of one size, scrolling sideways over `extent`, that lays itself out but draws
// nothing: what it measures shows only in how far it scrolls.
struct UndrawnPool {
    UndrawnPool(int extent, const QFont& font)
    {
        window.resize(220, 200);
        list = new VbListBox(&window);
        list->setGeometry(0, 0, 120, 150);
        list->setUniformItemSizes(true);
        list->setFont(font);
        list->setHorizontalExtent(extent);
        window.show();
    }
    bool shown()
    {
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        list->viewport()->setUpdatesEnabled(false);
        return true;
    }
    // Fills the list with these lines between two short ones and measures them, as a refill measures its
    // longest lines (the list sizes its lines of one size by its first or last line alone).
    void fill(const QStringList& lines)
    {
        list->clear();
        list->addItem(QStringLiteral("first"));
        list->addItems(lines);
        list->addItem(QStringLiteral("last"));
        QList<int> rows;
        for (int row = 1; row <= lines.size(); ++row)
            rows.append(row);
        list->measureLines(rows);
    }
    // The width the list scrolls over, once laid out.
    int scrollWidth()
    {
        list->doItemsLayout();
        return list->horizontalScrollBar()->maximum() + list->viewport()->width();
    }

    QWidget window;
    VbListBox* list = nullptr;
};

QFont fontOf(const QString& family, double points, bool italic = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setItalic(italic);
    return font;
}

} // namespace

Q_DECLARE_METATYPE(ComboAction)

class TestVbControls : public QObject {
    Q_OBJECT
private slots:
    void comboEvents_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<ComboAction>("action");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("text");
        QTest::newRow("typing") << true << ComboAction::TypeKeys << 2 << 0 << "Alphaab";
        QTest::newRow("choice from the list, typing box")
            << true << ComboAction::ChooseWithMouse << 0 << 1 << "Beta";
        QTest::newRow("choice from the list, list only")
            << false << ComboAction::ChooseWithMouse << 0 << 1 << "Beta";
        QTest::newRow("arrow key, typing box") << true << ComboAction::ArrowDown << 0 << 1 << "Beta";
        QTest::newRow("arrow key, list only") << false << ComboAction::ArrowDown << 0 << 1 << "Beta";
        QTest::newRow("text from code") << true << ComboAction::SetTextFromCode << 1 << 0 << "Grade 4";
        QTest::newRow("same text from code") << true << ComboAction::SameTextFromCode << 0 << 0 << "Alpha";
        QTest::newRow("entry from code, typing box") << true << ComboAction::SetListIndex << 0 << 1 << "Beta";
        QTest::newRow("entry from code, list only") << false << ComboAction::SetListIndex << 0 << 1 << "Beta";
        QTest::newRow("entry typed, box left") << true << ComboAction::TypeEntryAndLeave << 4 << 0 << "Beta";
        QTest::newRow("entry typed, Enter") << true << ComboAction::TypeEntryAndEnter << 4 << 0 << "Beta";
    }
    void comboEvents()
    {
        QFETCH(bool, editable);
        QFETCH(ComboAction, action);
        QWidget window;
        auto* combo = new VbComboBox(&window, editable);
        auto* other = new QLineEdit(&window);
        other->move(0, 60);
        combo->addItemText(QStringLiteral("Alpha"));
        combo->addItemText(QStringLiteral("Beta"));
        combo->addItemText(QStringLiteral("Gamma"));
        combo->setCurrentIndex(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(combo, &VbComboBox::Change);
        QSignalSpy clicks(combo, &VbComboBox::Click);
        switch (action) {
        case ComboAction::TypeKeys:
            combo->lineEdit()->end(false);
            QTest::keyClicks(combo->lineEdit(), QStringLiteral("ab"));
            break;
        case ComboAction::ChooseWithMouse:
            chooseFromList(combo, QStringLiteral("Beta"));
            break;
        case ComboAction::ArrowDown:
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            break;
        case ComboAction::SetTextFromCode:
            combo->setText(QStringLiteral("Grade 4"));
            break;
        case ComboAction::SameTextFromCode:
            combo->setText(QStringLiteral("Alpha"));
            break;
        case ComboAction::SetListIndex:
            combo->setListIndex(1);
            break;
        case ComboAction::TypeEntryAndLeave:
            combo->setFocus();
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), QStringLiteral("Beta"));
            other->setFocus();
            QTRY_VERIFY(other->hasFocus());
            break;
        case ComboAction::TypeEntryAndEnter:
            combo->setFocus();
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), QStringLiteral("Beta"));
            QTest::keyClick(combo, Qt::Key_Return);
            break;
        }
        QTEST(int(changes.size()), "changes");
        QTEST(int(clicks.size()), "clicks");
        QTEST(combo->text(), "text");
    }

    void comboShowsTextFromFirstLetter_data()
    {
        QTest::addColumn<ComboAction>("action");
        QTest::newRow("choice from the list") << ComboAction::ChooseWithMouse;
        QTest::newRow("arrow key") << ComboAction::ArrowDown;
        QTest::newRow("entry from code") << ComboAction::SetListIndex;
        QTest::newRow("text from code") << ComboAction::SetTextFromCode;
    }
    void comboShowsTextFromFirstLetter()
    {
        QFETCH(ComboAction, action);
        const QString longer = QStringLiteral("Communication, Thinking and Application");
        QWidget window;
        auto* combo = new VbComboBox(&window);
        combo->addItemText(QStringLiteral("Knowledge"));
        combo->addItemText(longer);
        combo->setCurrentIndex(0);
        combo->setFixedWidth(combo->fontMetrics().horizontalAdvance(longer) / 2);
        combo->view()->setMinimumWidth(2 * combo->width()); // the list shows its entries whole
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        switch (action) {
        case ComboAction::ChooseWithMouse:
            chooseFromList(combo, longer);
            break;
        case ComboAction::ArrowDown:
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            break;
        case ComboAction::SetListIndex:
            combo->setListIndex(1);
            break;
        default:
            combo->setText(longer);
            break;
        }
        QCOMPARE(combo->text(), longer);
        // The box scrolls its text as it paints it. The character at its left edge is the first one.
        QLineEdit* edit = combo->lineEdit();
        edit->repaint();
        QCOMPARE(edit->cursorPositionAt(QPoint(1, edit->height() / 2)), 0);
    }

    void clearingEmptiesTextAndList()
    {
        VbComboBox combo;
        combo.addItemText(QStringLiteral("One"));
        combo.setText(QStringLiteral("typed"));
        QSignalSpy changes(&combo, &VbComboBox::Change);
        combo.clearAll();
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.text(), QString());
        QCOMPARE(changes.size(), 0);
    }

    // ---- Lists: the plain list and the drag list, with the same cases ----

    void listEvents_data()
    {
        QTest::addColumn<bool>("dragList");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("selectedBefore"); // -1: nothing
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("selectedAfter");
        for (const bool drag : {false, true}) {
            const char* kind = drag ? "drag list" : "list";
            QTest::addRow("%s: click on an entry", kind) << drag << "click 2" << -1 << 1 << 2;
            QTest::addRow("%s: arrow down", kind) << drag << "down" << 1 << 1 << 2;
            QTest::addRow("%s: arrow up", kind) << drag << "up" << 1 << 1 << 0;
            QTest::addRow("%s: arrow down, focus given, nothing selected", kind)
                << drag << "tab down" << -1 << 1 << 0;
            QTest::addRow("%s: arrow down on the last entry", kind) << drag << "down" << 3 << 0 << 3;
            QTest::addRow("%s: End key", kind) << drag << "end" << 0 << 1 << 3;
            QTest::addRow("%s: End key, nothing selected", kind) << drag << "end" << -1 << 1 << 3;
            QTest::addRow("%s: End key, focus given, nothing selected", kind) << drag << "tab end" << -1 << 1 << 3;
            QTest::addRow("%s: entry from code", kind) << drag << "code 3" << 0 << 1 << 3;
            QTest::addRow("%s: nothing from code", kind) << drag << "code -1" << 2 << 1 << -1;
            QTest::addRow("%s: selected entry removed", kind) << drag << "remove 1" << 1 << 0 << -1;
            QTest::addRow("%s: last entry removed while selected", kind)
                << drag << "remove 3" << 3 << 0 << -1;
            QTest::addRow("%s: another entry removed", kind) << drag << "remove 0" << 2 << 0 << 1;
        }
    }
    void listEvents()
    {
        QFETCH(bool, dragList);
        QFETCH(QString, action);
        QFETCH(int, selectedBefore);
        QWidget window;
        auto* before = new QLineEdit(&window);
        VbListBox* list = dragList ? new VbDragListBox(&window) : new VbListBox(&window);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setGeometry(0, 30, 200, 150);
        list->addItems(
            {QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (selectedBefore >= 0)
            list->setListIndex(selectedBefore);
        QCOMPARE(list->listIndex(), selectedBefore);
        QSignalSpy clicks(list, &VbListBox::Click);

        const QStringList words = action.split(QLatin1Char(' '));
        const QString verb = words.first();
        if (verb == u"click") {
            const QRect entry = list->visualItemRect(list->item(words[1].toInt()));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        } else if (verb == u"code") {
            list->setListIndex(words[1].toInt());
        } else if (verb == u"remove") {
            delete list->takeItem(words[1].toInt());
        } else {
            if (verb == u"tab") {
                before->setFocus();
                QTest::keyClick(before, Qt::Key_Tab);
                QTRY_VERIFY(list->hasFocus());
            } else {
                list->setFocus();
            }
            const Qt::Key key = action.endsWith(u"down") ? Qt::Key_Down
                                : verb == u"up"          ? Qt::Key_Up
                                                         : Qt::Key_End;
            QTest::keyClick(list, key);
        }
        QTEST(int(clicks.size()), "clicks");
        QTEST(list->listIndex(), "selectedAfter");
        // What the window code reads agrees: one selected entry or none.
        QFETCH(int, selectedAfter);
        QCOMPARE(list->selectedItems().size(), selectedAfter >= 0 ? 1 : 0);
    }

    // A line measured by a list of lines of one size is exactly as wide as the style lays it out, whatever
    // its letters, its font, and how it ends. Where the list scrolls over a real extent, a line whose
    // letters the list's font does not all draw itself reaches past it however few its letters.
    void measuredLineIsAsWideAsTheStyleLaysItOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("extent"); // 1: every line is measured
        const QFont sans = fontOf(QStringLiteral("Liberation Sans"), 8);
        const QFont oblique = fontOf(QStringLiteral("DejaVu Sans"), 10, true);
        const QString words = QStringLiteral("Uses fraction models to compare two fractions");
        QTest::newRow("words") << words << sans << 1;
        QTest::newRow("words in capitals, larger")
            << words.toUpper() << fontOf(QStringLiteral("Liberation Serif"), 12) << 1;
        QTest::newRow("blanks after") << words + QStringLiteral("   ") << sans << 1;
        QTest::newRow("blanks before") << QStringLiteral("   ") + words << sans << 1;
        QTest::newRow("ends in a letter leaning past its advance")
            << QStringLiteral("Finds and extends the patterns of Algebra") << sans << 1;
        QTest::newRow("ends in a ligature, oblique")
            << QStringLiteral("Lists the steps in the graph Dfi") << oblique << 1;
        QTest::newRow("ends in another ligature, oblique")
            << QStringLiteral("Names every ecosystem Ofl") << oblique << 1;
        QTest::newRow("ends in combining marks") << words + QStringLiteral(" o\u0302\u0323") << sans << 1;
        QTest::newRow("accented letters")
            << QStringLiteral("Élève réfléchit à l'œuvre « citée » — ½ ‰") << sans << 1;
        QTest::newRow("a line break")
            << QStringLiteral("Uses fraction\nmodels to compare two fractions") << sans << 1;
        QTest::newRow("Chinese") << QStringLiteral("中文的标准 and the English words after it") << sans << 1;
        QTest::newRow("Arabic and Hebrew")
            << QStringLiteral("العربية mixed with עברית and more") << sans << 1;
        QTest::newRow("emoji") << QStringLiteral(
                                      "Shares the work 😀👍🏽 with the group 👨‍👩‍👧")
                               << sans << 1;
        // Tabs, and letters of other fonts wider than the list's own widest, over the pool's extent.
        const QFont serif = fontOf(QStringLiteral("Liberation Serif"), 12);
        const int pool = kListHorizontalExtent;
        QTest::newRow("tabs") << QStringLiteral("A\t").repeated(38) << sans << pool;
        QTest::newRow("per ten thousand signs of another font") << QString(77, QChar(0x2031)) << sans << pool;
        QTest::newRow("Roman numerals of another font") << QString(54, QChar(0x2167)) << serif << pool;
    }
    void measuredLineIsAsWideAsTheStyleLaysItOut()
    {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(int, extent);
        UndrawnPool pool(extent, font);
        QVERIFY(pool.shown());
        const int width = test::plainListLineWidth(text, font);
        QVERIFY2(width > std::max(extent, pool.list->viewport()->width()),
                 qPrintable(QStringLiteral("longer than the box and the extent: %1 pixels").arg(width)));
        pool.fill({text});
        QCOMPARE(pool.scrollWidth(), width);
    }

    // The same over many lines of letters, digits, signs and blanks in any order.
    void measuredLinesAreAsWideAsTheStyleLaysThemOut()
    {
        const QFont font = fontOf(QStringLiteral("Liberation Sans"), 8);
        UndrawnPool pool(1, font);
        QVERIFY(pool.shown());
        const QString letters =
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "
                           ".,;:!?'\"()[]{}-_/\\@#$%^&*+=<>|~`éèàçüößÆæØø–—’“”…€£©®°±×÷µ¶");
        QRandomGenerator random(20261214);
        for (int n = 0; n < 300; ++n) {
            QString text;
            for (int letter = 0, length = 30 + int(random.bounded(150)); letter < length; ++letter)
                text += letters.at(random.bounded(letters.size()));
            pool.fill({text});
            QCOMPARE(pool.scrollWidth(), test::plainListLineWidth(text, font));
        }
    }

    // A line too short to reach past the scroll width in the list's own letters is measured all the same
    // when its letters come from another font, however wide those are.
    void lineOfLettersFromAnotherFontIsMeasured()
    {
        const QFont font = fontOf(QStringLiteral("Liberation Sans"), 8);
        const QFontMetricsF metrics(font);
        // A letter the font lacks that is drawn wider than the font's widest letter (and a pixel more): a
        // letter of another font, or the box drawn for a letter no font has.
        QChar wide;
        for (const char16_t candidate : {u'\u0929', u'\u0915', u'\uFDFD', u'\u4E00'}) {
            const QChar letter(candidate);
            if (!metrics.inFont(letter) &&
                metrics.horizontalAdvance(QString(letter)) > std::ceil(metrics.maxWidth()) + 4) {
                wide = letter;
                break;
            }
        }
        if (wide.isNull())
            QSKIP("no letter of another font is wider than this font's widest here");
        constexpr int kLetters = 12;
        const QString text(kLetters, wide);
        // Wide enough for twelve of the font's widest letters and the margins, not for the line.
        const int extent = kLetters * (int(std::ceil(metrics.maxWidth())) + 1) + 20;
        const int width = test::plainListLineWidth(text, font);
        QVERIFY2(width > extent + 20, qPrintable(QStringLiteral("%1 pixels").arg(width)));
        UndrawnPool pool(extent, font);
        QVERIFY(pool.shown());
        pool.fill({text});
        QCOMPARE(pool.scrollWidth(), width);
    }

    // A change of font forgets the widths measured: the longest lines are measured again at once.
    void fontChangeMeasuresTheLongestLinesAgain()
    {
        const QString text =
            QStringLiteral("Uses fraction models to compare two fractions with the same numerator");
        UndrawnPool pool(50, fontOf(QStringLiteral("Liberation Sans"), 8));
        QVERIFY(pool.shown());
        pool.fill({QStringLiteral("short"), text});
        QCOMPARE(pool.scrollWidth(), test::plainListLineWidth(text, pool.list->font()));
        for (const double points : {12.0, 6.0}) {
            pool.list->setFont(fontOf(QStringLiteral("Liberation Sans"), points));
            QCOMPARE(pool.scrollWidth(), test::plainListLineWidth(text, pool.list->font()));
        }
    }

    // The Click of a keyboard move comes after the selection moved, so its handler reads the new entry.
    void keyboardClickSeesTheNewSelection()
    {
        QWidget window;
        auto* list = new VbDragListBox(&window);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->addItems({QStringLiteral("zero"), QStringLiteral("one")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->setListIndex(0);
        QString seen;
        connect(list, &VbListBox::Click, list, [&] { seen = list->text(); });
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(seen, QStringLiteral("one"));
    }
};

QTEST_MAIN(TestVbControls)
#include "tst_vbcontrols.moc"

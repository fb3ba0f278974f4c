// The direct-printing path on a recording printer: the display lists, the wrap rules, the page output, the
// criteria grid, the three documents and the companion sheet, laid out with real font metrics.
#include "DirectPrintFixture.h"
#include "PrintedPageInvariants.h"
#include "RecordingDevice.h"
#include "output/directprint/DirectPrint.h"
#include "support/TestMessenger.h"
#include "support/VbErrorCapture.h"

#include <QGuiApplication>
#include <QtTest>

using namespace vy;
using namespace vy::test;

namespace {

// Builds one display-list text in Times New Roman with the given top and left and right edges;
// page defaults to 0 and size to 12 points, the same font and size measureFollowsTheWrapRules sets
// on the device before it measures line heights and run widths.
std::shared_ptr<clsPrintText> item(const QString& text, int32_t top, int32_t left, int32_t right,
                                   int16_t page = 0, int size = 12)
{
    auto t = std::make_shared<clsPrintText>();
    t->setText(text);
    t->setTop(top);
    t->setLeft(left);
    t->setRight(right);
    t->setSize(int16_t(size));
    t->setFont(QStringLiteral("Times New Roman"));
    t->setPage(page);
    return t;
}

// Builds one line item on a page; as lineItemsAreBlackLinesOrGreyBoxes shows, a zero-length or
// horizontal item is drawn as a black line and one whose x and y both differ as a grey box.
std::shared_ptr<clsPrintLine> line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t page = 0)
{
    auto l = std::make_shared<clsPrintLine>();
    l->setx1(x1);
    l->sety1(y1);
    l->setx2(x2);
    l->sety2(y2);
    l->setPage(page);
    return l;
}

// The texts of a display list, in list order.
QStringList texts(const PrintList<clsPrintText>& list)
{
    QStringList out;
    for (const auto& t : list)
        out.append(t->Text());
    return out;
}

// Returns the first item whose text equals the given one exactly, or an empty pointer; callers
// that dereference the result straight away depend on the text being in the list.
std::shared_ptr<clsPrintText> find(const PrintList<clsPrintText>& list, const QString& text)
{
    for (const auto& t : list)
        if (t->Text() == text)
            return t;
    return {};
}

// The item just before the one with the given text, in list order.
std::shared_ptr<clsPrintText> before(const PrintList<clsPrintText>& list, const QString& text)
{
    // previous stays empty until the first item has been passed, so a match on the very first item
    // gives an empty pointer, just as no match does.
    std::shared_ptr<clsPrintText> previous;
    for (const auto& t : list) {
        if (t->Text() == text)
            return previous;
        previous = t;
    }
    return {};
}

// The rubrics the page rules are checked over.
enum class PageRubric { Sample, Wrapping, Breaking, WrappingAndBreaking };

// Long texts that wrap: a criterion over several lines of column A on every document, level texts over
// several lines of their columns, a hard break, and a school name that wraps at the header's split.
void addWrappingTexts(clsRubric& rubric, const QString& tag)
{
    rubric.Info()->setSchool(
        QStringLiteral("Maple Ridge Collegiate and Vocational Institute for the Arts and Sciences"));
    // The tag goes in front of each criterion text only, so the tagged call in pageRubric adds
    // criteria whose texts differ from the untagged call's while their level texts repeat.
    clsCategories& cats = *rubric.Categories();
    addCriterion(*cats.KnowledgeCriteria(),
                 tag + QStringLiteral("Explains how the forces of tension, compression, torsion and shear "
                                      "act on each member of a truss bridge, and shows with labelled "
                                      "sketches and short calculations where the structure would fail "
                                      "first under a moving load, and why it would fail there"),
                 {QStringLiteral("names one or two forces and seldom says where they act on the truss"),
                  QStringLiteral("names the forces and says where some of them act on the members"),
                  QStringLiteral("explains where each force acts and where the truss would fail first"),
                  QStringLiteral("explains each force on every member and shows with care why the truss "
                                 "fails where it does")});
    // The CR LF pair inside this criterion is the hard break the wrap walk has to honour on every
    // document.
    addCriterion(*cats.CommunicationCriteria(),
                 tag + QStringLiteral("Keeps a design log\r\nwith a dated entry for each test"),
                 {QStringLiteral("few entries"), QStringLiteral("some entries with dates"),
                  QStringLiteral("an entry for most tests, dated"),
                  QStringLiteral("a dated entry for every test, with its results")});
}

// Starts from sampleRubric each time. Sample leaves it unchanged, Wrapping adds the long texts,
// Breaking adds 40 criteria so the grid runs past one page, and WrappingAndBreaking adds long
// texts before the 40 and a tagged set after them.
std::shared_ptr<clsRubric> pageRubric(PageRubric kind)
{
    auto rubric = sampleRubric();
    if (kind == PageRubric::Wrapping || kind == PageRubric::WrappingAndBreaking)
        addWrappingTexts(*rubric, {});
    if (kind == PageRubric::Breaking || kind == PageRubric::WrappingAndBreaking)
        addManyCriteria(*rubric, 40);
    if (kind == PageRubric::WrappingAndBreaking)
        addWrappingTexts(*rubric, QStringLiteral("Again: ")); // tall rows after the break too
    return rubric;
}

} // namespace

// QTest::addColumn and QFETCH need a declared metatype for each column type, so these let data
// rows carry a DirectDocument and a PageRubric.
Q_DECLARE_METATYPE(vy::test::DirectDocument)
Q_DECLARE_METATYPE(PageRubric)

class DirectPrintTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test slot, so every test, the error-484 one included, sees the same
    // empty printer list; the socket path lies under the directory named by VY_BUILD_DIR.
    void initTestCase()
    {
        // No print server at all: the system has no printer installed.
        qputenv("CUPS_SERVER", QByteArray(VY_BUILD_DIR "/no-print-server/cups.sock"));
    }

    // The free functions PrintRubric and PrintCompanionSheet, called with no printer installed,
    // one with true and one with false as second argument, both raise error 484; afterwards no
    // override cursor is left set and the messenger has recorded no message.
    void withoutAPrinterTheMembersRaiseError484()
    {
        DirectPrintFixture fx;
        TestMessenger messenger;
        QCOMPARE(errorOf([&] { PrintRubric(*fx.rubric, true); }), 484);
        QCOMPARE(errorOf([&] { PrintCompanionSheet(*fx.rubric, false); }), 484);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(messenger.messages().size(), 0);
    }

    // Keys compare without regard to case and positions count from 1. Trace: Add a as "FirstLine"
    // gives [a]; Add b gives [a, b]; AddBefore c at "firstline" finds a and gives [c, a, b].
    void printListKeepsOrderAndKeysIgnoringCase()
    {
        PrintList<clsPrintLine> list;
        auto a = line(0, 0, 1, 0), b = line(0, 1, 1, 1), c = line(0, 2, 1, 2);
        list.Add(a, QStringLiteral("FirstLine"));
        list.Add(b);
        list.AddBefore(c, QStringLiteral("firstline"));
        QCOMPARE(list.Count(), 3);
        QCOMPARE(list.Item(1), c);
        QCOMPARE(list.Item(2), a);
        QCOMPARE(list.Item(3), b);
        // A duplicate key in any case raises 457 and leaves the list at three items; an unknown
        // key for AddBefore raises 5, and Item(4) past the end of three raises 9.
        QCOMPARE(errorOf([&] { list.Add(line(0, 0, 0, 0), QStringLiteral("FIRSTLINE")); }), 457);
        QCOMPARE(list.Count(), 3);
        QCOMPARE(errorOf([&] { list.AddBefore(line(0, 0, 0, 0), QStringLiteral("nowhere")); }), 5);
        QCOMPARE(errorOf([&] { list.Item(4); }), 9);
        // Items are shared: a change after appending shows in the list.
        a->setPage(3);
        QCOMPARE(list.Item(2)->Page(), int16_t(3));
    }

    // Each row gives a text and a column width built from fitsExactly: with runs ending in a space
    // the width is the sum of word-plus-space widths. "one two three" in a column exactly as wide
    // as "one " plus "two " needs 2 lines, and one twip less pushes "two " to its own line, giving
    // 3.
    void measureFollowsTheWrapRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fitsExactly"); // the column is exactly this wide ("" = very wide)
        QTest::addColumn<int>("shrink");           // twips taken off that width
        QTest::addColumn<int>("lines");
        // Even an empty text counts as one line.
        QTest::newRow("empty text is one line") << QString() << QString() << 0 << 1;
        QTest::newRow("two words, wide column") << QStringLiteral("one two") << QString() << 0 << 1;
        QTest::newRow("CR LF breaks") << QStringLiteral("one\r\ntwo") << QString() << 0 << 2;
        QTest::newRow("LF alone breaks") << QStringLiteral("one\ntwo") << QString() << 0 << 2;
        // The trailing break opens a last line with nothing on it, and the measure counts that
        // line too, giving 2.
        QTest::newRow("CR LF at the end") << QStringLiteral("one\r\n") << QString() << 0 << 2;
        QTest::newRow("runs exactly fill the column") << QStringLiteral("one two three")
                                                      << QStringLiteral("one two ") << 0 << 2;
        QTest::newRow("one twip short") << QStringLiteral("one two three") << QStringLiteral("one two ") << 1 << 3;
        QTest::newRow("punctuation joins a word") << QStringLiteral("alpha,beta-gamma.delta")
                                                  << QStringLiteral("alpha,") << 0 << 2;
        // In both rows the text has no space and is wider than the column, yet the expected count
        // is 2, not one line for each column-width of characters.
        QTest::newRow("word wider than the column") << QStringLiteral("Extraordinarily")
                                                    << QStringLiteral("Extra") << 0 << 2;
    }
    // Sets the device to Times New Roman 12, the font item() gives, before taking the height of
    // "X" as the line height and the run widths.
    void measureFollowsTheWrapRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, fitsExactly);
        QFETCH(int, shrink);
        QFETCH(int, lines);
        RecordingDevice device;
        device.setFont(QStringLiteral("Times New Roman"));
        device.setFontSize(12);
        device.setFontBold(false);
        const double lineHeight = device.TextHeight(QStringLiteral("X"));
        // The width of runs laid side by side, as the walk adds them.
        double width = 0;
        for (const QString& run : fitsExactly.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            width += device.TextWidth(run + QLatin1Char(' '));
        // When fitsExactly has no trailing space the column is the plain width of the whole
        // string, replacing the run sum; a wide row leaves width at 0.
        if (!fitsExactly.endsWith(QLatin1Char(' ')) && !fitsExactly.isEmpty())
            width = device.TextWidth(fitsExactly);
        const int32_t left = 1000;
        // Rounding the edge up keeps the fitted runs inside the column; ceil(v) - 1 is below v for
        // any v, so a shrink of 1 always leaves the column too narrow for them. Without
        // fitsExactly the right edge of 100000 leaves room for every text here.
        const int32_t right = fitsExactly.isEmpty() ? 100000 : int32_t(std::ceil(left + width)) - shrink;
        auto t = item(text, 2000, left, right);
        // The measure returns the bottom of the wrapped text, so two lines at top 2000 give 2000 +
        // 2 × lineHeight, rounded to the nearest twip.
        QCOMPARE(MeasureWrappedText(device, *t), int32_t(std::nearbyint(2000 + lines * lineHeight)));
        // Printed, the lines step down by the line height and each begins at Left.
        PrintWrappedText(*t, device);
        const QList<DrawnOp> drawn = device.of(DrawnOp::Text);
        // The empty text measures one line but draws nothing.
        if (text.isEmpty()) {
            QVERIFY(drawn.isEmpty());
            return;
        }
        // lowest collects the y of the lowest drawn line, and every drawn line must sit at or
        // below the item's top of 2000.
        double lowest = 0;
        for (const DrawnOp& op : drawn) {
            lowest = std::max(lowest, op.y1);
            QVERIFY(op.y1 >= 2000);
        }
        // Only the first line's left edge is compared, and the last line is checked for the
        // default black colour.
        QVERIFY(drawn.first().x1 == left);
        QCOMPARE(drawn.last().color, QColor(Qt::black));
        // The last drawn line is the last line the measure counts, unless the text ends in a break.
        if (!text.endsWith(QLatin1Char('\n')))
            QVERIFY(std::abs(lowest - (2000 + (lines - 1) * lineHeight)) < 0.01);
    }

    // A word before a hard break is drawn without a trailing space while the last word is drawn
    // with one, so the exact strings "first" and "second " are compared.
    void hardBreakStartsTheNextLineAtLeft()
    {
        RecordingDevice device;
        auto t = item(QStringLiteral("first\r\nsecond"), 500, 720, 5000);
        PrintWrappedText(*t, device);
        const QList<DrawnOp> drawn = device.of(DrawnOp::Text);
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn[0].text, QStringLiteral("first"));
        QCOMPARE(drawn[1].text, QStringLiteral("second "));
        QCOMPARE(drawn[0].x1, 720.0);
        QCOMPARE(drawn[1].x1, 720.0);
        QVERIFY(drawn[1].y1 > drawn[0].y1);
    }

    // Each item is drawn at once: the zero-length and the horizontal item come out as black lines,
    // and the item whose x and y both differ comes out as a box outlined and filled in grey 224,
    // 224, 224. DrawMode reads 13 once the calls are done.
    void lineItemsAreBlackLinesOrGreyBoxes()
    {
        RecordingDevice device;
        PrintLines(device, *line(100, 100, 100, 100)); // zero length: still a line
        PrintLines(device, *line(100, 200, 900, 200));
        PrintLines(device, *line(100, 300, 900, 700));
        QCOMPARE(device.ops.size(), 3);
        QCOMPARE(device.ops[0].kind, DrawnOp::Line);
        QCOMPARE(device.ops[0].color, QColor(Qt::black));
        QCOMPARE(device.ops[1].kind, DrawnOp::Line);
        QCOMPARE(device.ops[2].kind, DrawnOp::Box);
        QCOMPARE(device.ops[2].fill, QColor(224, 224, 224));
        QCOMPARE(device.ops[2].color, QColor(224, 224, 224));
        QCOMPARE(device.DrawMode(), 13);
    }

    // The trigger depends on the second text alone: a Top above 11000 or the text "Comments:"
    // makes the page's lines be drawn straight after that text; otherwise they follow every text
    // of the page. The 11000 and 11001 rows pin the boundary to one twip.
    void pageOutputDrawsThePagesLinesWhereTheWalkSays_data()
    {
        QTest::addColumn<QString>("secondText");
        QTest::addColumn<int>("secondTop");
        QTest::addColumn<bool>("linesAfterSecond"); // else after all texts
        QTest::newRow("no trigger: lines last") << QStringLiteral("plain") << 5000 << false;
        QTest::newRow("Top 11000 does not bring them") << QStringLiteral("plain") << 11000 << false;
        QTest::newRow("Top 11001 does") << QStringLiteral("plain") << 11001 << true;
        QTest::newRow("Comments: does") << QStringLiteral("Comments:") << 5000 << true;
    }
    // Three texts on page 0 and one line; the last PrintPages argument, 0, is the highest page,
    // and with a single page no warning is shown. "third" at Top 1500 is still drawn after a
    // second text at 11001, so list order, not Top, sets the drawing order.
    void pageOutputDrawsThePagesLinesWhereTheWalkSays()
    {
        QFETCH(QString, secondText);
        QFETCH(int, secondTop);
        QFETCH(bool, linesAfterSecond);
        DirectPrintFixture fx;
        RecordingDevice device;
        TestMessenger messenger;
        DirectPrint print(*fx.rubric, device);
        PrintList<clsPrintText> textList;
        PrintList<clsPrintLine> lineList;
        textList.Add(item(QStringLiteral("first"), 1000, 720, 9000));
        textList.Add(item(secondText, secondTop, 720, 9000));
        textList.Add(item(QStringLiteral("third"), 1500, 720, 9000));
        lineList.Add(line(720, 900, 9000, 900));
        print.PrintPages(false, textList, lineList, 0);
        QCOMPARE(messenger.messages().size(), 0); // one page: no warning
        int lineIndex = -1;
        // lineIndex keeps the position of the last Line op; with one line item it is the only one.
        for (int i = 0; i < device.ops.size(); ++i)
            if (device.ops[i].kind == DrawnOp::Line)
                lineIndex = i;
        // A single-word text is drawn with a trailing space, so the search adds one.
        const int second = device.indexOfText(secondText + QLatin1Char(' '));
        const int third = device.indexOfText(QStringLiteral("third "));
        QVERIFY(second >= 0 && third > second);
        if (linesAfterSecond)
            QVERIFY(lineIndex > second && lineIndex < third);
        else
            QVERIFY(lineIndex > third);
        // Even a one-page output ends with EndDoc.
        QCOMPARE(device.ops.last().kind, DrawnOp::EndDoc);
    }

    // One text and one line on each of pages 0 and 1; the last PrintPages argument, 1, is the
    // highest page, and with it PrintPages asks through an OK/Cancel box with no icon before
    // anything reaches the printer.
    void multiplePagesAskFirstAndDrawEachPagesLinesBeforeItsTexts()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        TestMessenger messenger;
        DirectPrint print(*fx.rubric, device);
        PrintList<clsPrintText> textList;
        PrintList<clsPrintLine> lineList;
        textList.Add(item(QStringLiteral("page0"), 1000, 720, 9000, 0));
        textList.Add(item(QStringLiteral("page1"), 1000, 720, 9000, 1));
        lineList.Add(line(720, 900, 9000, 900, 0));
        lineList.Add(line(720, 800, 9000, 800, 1));

        messenger.answerNext(MsgAnswer::Cancel);
        print.PrintPages(false, textList, lineList, 1);
        QCOMPARE(messenger.messages().size(), 1);
        QCOMPARE(messenger.messages().first().text, DirectPrint::MultiPageWarning());
        QCOMPARE(messenger.messages().first().buttons, MsgButtons::OKCancel);
        QCOMPARE(messenger.messages().first().icon, MsgIcon::None);
        QCOMPARE(messenger.messages().first().title, QStringLiteral("Vellumry"));
        QVERIFY(device.ops.isEmpty()); // Cancel: the printer is untouched

        // After OK the walk is page 0's text, then its line, a new page, page 1's line, then page
        // 1's text, and EndDoc.
        messenger.answerNext(MsgAnswer::OK);
        print.PrintPages(false, textList, lineList, 1);
        QStringList walk;
        // Each op becomes a token: the text trimmed of its trailing space, "line" with its y,
        // "newpage", and "end" for any other kind, which here is the EndDoc.
        for (const DrawnOp& op : device.ops)
            walk.append(op.kind == DrawnOp::Text      ? op.text.trimmed()
                        : op.kind == DrawnOp::Line    ? QStringLiteral("line%1").arg(op.y1)
                        : op.kind == DrawnOp::NewPage ? QStringLiteral("newpage")
                                                      : QStringLiteral("end"));
        // Page 0 has no trigger text, so its line follows its text, while page 1's line is drawn
        // before its text.
        QCOMPARE(walk, (QStringList{QStringLiteral("page0"), QStringLiteral("line900"), QStringLiteral("newpage"),
                                    QStringLiteral("line800"), QStringLiteral("page1"), QStringLiteral("end")}));
    }

    // In preview the 40 added criteria fill several pages and the lists are built, yet nothing
    // reaches the printer and no multi-page warning is shown. PrintPages with two empty lists and
    // highest page 0 still ends the document, leaving a single EndDoc op.
    void previewAndEmptyListsPrintNothing()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        TestMessenger messenger;
        DirectPrint print(*fx.rubric, device);
        fx.addManyCriteria(40); // several pages
        print.PrintRubric(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::Rubric, device);
        QVERIFY(print.mcolPrintText.Count() > 0);
        QVERIFY(device.ops.isEmpty());
        QCOMPARE(messenger.messages().size(), 0);

        print.PrintPages(false, {}, {}, 0);
        QCOMPARE(device.ops.size(), 1);
        QCOMPARE(device.ops.first().kind, DrawnOp::EndDoc);
    }

    void anchorsOfTheThreeDocuments()
    {
        // Letter portrait: left 720, right 12240 - 1580.
        const int32_t left = 720, right = 10660; // 9940 wide: col 1988, q 497
        // B_Line is left plus one column, 720 + 1988 = 2708, and D_Line left plus three, 720 +
        // 5964 = 6684; A1 is 50 inside left, E2 50 inside right, and A2 50 before B_Line.
        const clsAnchors r = DirectPrint::RubricAnchors(left, right);
        QCOMPARE(r.B_Line(), 2708);
        QCOMPARE(r.D_Line(), 6684);
        QCOMPARE(r.A1(), 770);
        QCOMPARE(r.E2(), 10610);
        QCOMPARE(r.A2(), 2658);
        // On the leveled sheet B_Line is four quarter-columns from right, 10660 - 1988 = 8672, and
        // C_Line three, 9169; A2 sits 50 before B_Line and B2 on C_Line.
        const clsAnchors l = DirectPrint::LeveledSheetAnchors(left, right);
        QCOMPARE(l.B_Line(), right - 4 * 497);
        QCOMPARE(l.C_Line(), right - 3 * 497);
        QCOMPARE(l.A2(), l.B_Line() - 50);
        QCOMPARE(l.B2(), l.C_Line());
        // Rearranged, B_Line is the midpoint of right and right - 8 × 497; 10660 - 3976 = 6684,
        // the rubric's D_Line.
        QCOMPARE(2 * l.B_Line() - right, right - 8 * 497);
        // On the checklist sheet B_Line is at 10660 - 994 = 9666, C_Line and E_Line both at 10163
        // and D_Line at right; the last check restates B_Line = right - 2 × 497 in another form.
        const clsAnchors c = DirectPrint::ChecklistSheetAnchors(left, right);
        QCOMPARE(c.B_Line(), right - 2 * 497);
        QCOMPARE(c.C_Line(), right - 497);
        QCOMPARE(c.D_Line(), right);
        QCOMPARE(c.E_Line(), right - 497);
        QCOMPARE(4 * c.B_Line() - 3 * right, right - 8 * 497);
    }

    // Options orientation 1 turns the device to its orientation 2, 15840 by 12240; the margins are
    // top 1080, left 720, right the page width less 1580 and bottom the page height less 1440, so
    // landscape gives right 14260 and bottom 10800. Setting options to 0 and calling again on the
    // same DirectPrint turns the device back to 1 and right back to 10660.
    void landscapeWidensTheColumnsWithThePage()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        fx.rubric->PrintOptions()->setOrientation(1);
        DirectPrint print(*fx.rubric, device);
        int32_t top, bottom, left, right;
        print.SetUpPrinter(true, top, bottom, left, right);
        QCOMPARE(device.Orientation(), 2);
        QCOMPARE(top, 1080);
        QCOMPARE(left, 720);
        QCOMPARE(right, 15840 - 1580);
        QCOMPARE(bottom, 12240 - 1440);
        fx.rubric->PrintOptions()->setOrientation(0);
        print.SetUpPrinter(true, top, bottom, left, right);
        QCOMPARE(device.Orientation(), 1);
        QCOMPARE(right, 12240 - 1580);
    }

    // Layout 2 prints levels 1 to 4 from column B to column E and layout 3 the reverse; the level
    // text and the percent range in column B belong to whichever level comes first.
    void levelOrderFollowsLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("firstLevelColumnB");
        QTest::newRow("layout 2: 1 to 4") << 2 << QStringList{QStringLiteral("Level 1"), QStringLiteral("Level 4")}
                                          << QStringLiteral("explains few forces");
        QTest::newRow("layout 3: 4 to 1") << 3 << QStringList{QStringLiteral("Level 4"), QStringLiteral("Level 1")}
                                          << QStringLiteral("explains all forces");
    }
    // The anchors are built from 720 and 10660, the left and right SetUpPrinter gives for a
    // portrait Letter page.
    void levelOrderFollowsLayout()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, headings);
        QFETCH(QString, firstLevelColumnB);
        DirectPrintFixture fx;
        RecordingDevice device;
        fx.rubric->PrintOptions()->setLayout(layout);
        DirectPrint print(*fx.rubric, device);
        print.PrintRubric(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::Rubric, device);
        const clsAnchors a = DirectPrint::RubricAnchors(720, 10660);
        QCOMPARE(find(print.mcolPrintText, headings[0])->Left(), a.B1());
        QCOMPARE(find(print.mcolPrintText, headings[1])->Left(), a.E1());
        QCOMPARE(find(print.mcolPrintText, firstLevelColumnB)->Left(), a.B1());
        QCOMPARE(find(print.mcolPrintText, layout == 2 ? QStringLiteral("(50% - 59%)")
                                                       : QStringLiteral("(80% - 100%)"))->Left(), a.B1());
    }

    // YES and NO print in 8-point bold; each Left is the column midpoint less half the word's
    // width, rounded, so YES between 9666 and 10163 is centred on 9914.5. The checklist sheet
    // carries no percent ranges.
    void markingSheetHeadings()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        DirectPrint print(*fx.rubric, device);
        print.PrintCheckMarkSheet(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::ChecklistSheet, device);
        const clsAnchors c = DirectPrint::ChecklistSheetAnchors(720, 10660);
        // Centred between the lines of their column by their own width, in the bold F they print in.
        for (const auto& [word, lo, hi] :
             {std::tuple{QStringLiteral("YES"), c.B_Line(), c.C_Line()},
              std::tuple{QStringLiteral("NO"), c.C_Line(), c.D_Line()}}) {
            const auto t = find(print.mcolPrintText, word);
            QVERIFY(t);
            QCOMPARE(int(t->Size()), 8);
            QVERIFY(t->Bold());
            // TextWidth measures in the device's current font, so the device is set to 8-point
            // bold Times New Roman before each word is measured.
            device.setFont(QStringLiteral("Times New Roman"));
            device.setFontSize(8);
            device.setFontBold(true);
            QCOMPARE(t->Left(), int32_t(std::nearbyint((lo + hi) / 2.0 - device.TextWidth(word) / 2.0)));
        }
        QVERIFY(!texts(print.mcolPrintText).contains(QStringLiteral("(50% - 59%)")));

        print.PrintLeveledMarkSheet(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::LeveledSheet, device);
        const clsAnchors l = DirectPrint::LeveledSheetAnchors(720, 10660);
        // The level numbers sit at the plain midpoint of their column, rounded, for "1" from B1 to
        // B2; unlike YES and NO, no half width is taken off. The leveled sheet prints no level
        // texts.
        QCOMPARE(find(print.mcolPrintText, QStringLiteral("1"))->Left(), int32_t(std::nearbyint((l.B1() + l.B2()) / 2.0)));
        QCOMPARE(find(print.mcolPrintText, QStringLiteral("4"))->Left(), int32_t(std::nearbyint((l.E1() + l.E2()) / 2.0)));
        QVERIFY(!find(print.mcolPrintText, QStringLiteral("explains few forces"))); // no level texts
    }

    // Slack 0 puts the bottom margin exactly on the row's measured bottom, which still fits; -1
    // puts it one twip above, which sends the row to the next page.
    void gridBreaksAPageOnlyWhenARowPassesTheBottom_data()
    {
        QTest::addColumn<int>("slack"); // bottom margin minus the row's measured bottom
        QTest::addColumn<bool>("moves");
        QTest::newRow("exactly at the bottom stays") << 0 << false;
        QTest::newRow("one twip lower moves") << -1 << true;
    }
    // A first pass with bottom 1000000 keeps everything on page 0; the grid starts at 3000, and
    // 1080 is where a moved row starts on the next page, as the checks show. The row's bottom is
    // the largest measured bottom among items sharing the criterion's Top, so its tallest cell
    // sets it.
    void gridBreaksAPageOnlyWhenARowPassesTheBottom()
    {
        QFETCH(int, slack);
        QFETCH(bool, moves);
        DirectPrintFixture fx;
        RecordingDevice device;
        DirectPrint print(*fx.rubric, device);
        const QString last = QStringLiteral("Connects the design to local bridges");
        // Lay out once without a page break to learn where the last row ends.
        clsAnchors anchors = DirectPrint::RubricAnchors(720, 10660);
        int16_t page = 0;
        print.AddCriteriaGrid(device, DirectPrint::RubricGrid, 3000, anchors, 1080, 1000000, page);
        const auto row = find(print.mcolPrintText, last);
        int32_t rowBottom = 0;
        int32_t rowTop = row->Top();
        for (const auto& t : print.mcolPrintText)
            if (t->Top() == rowTop)
                rowBottom = std::max(rowBottom, MeasureWrappedText(device, *t));

        // The lists, anchors and page are reset so the second pass starts from the same state as
        // the first.
        print.mcolPrintText = {};
        print.mcolPrintLines = {};
        anchors = DirectPrint::RubricAnchors(720, 10660);
        page = 0;
        const int32_t bottom = rowBottom + slack;
        // y is the bottom of the grid; a moved row keeps its height, so a row from 9000 to 9600
        // would end at 1080 + 600 = 1680 on page 1. Its level texts, such as "few connections",
        // move with it.
        const int32_t y = print.AddCriteriaGrid(device, DirectPrint::RubricGrid, 3000, anchors, 1080, bottom, page);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::Rubric, device);
        const auto moved = find(print.mcolPrintText, last);
        QCOMPARE(page, int16_t(moves ? 1 : 0));
        QCOMPARE(moved->Page(), int16_t(moves ? 1 : 0));
        QCOMPARE(moved->Top(), moves ? 1080 : rowTop);
        QCOMPARE(find(print.mcolPrintText, QStringLiteral("few connections"))->Page(), moved->Page());
        QCOMPARE(y, moves ? rowBottom - rowTop + 1080 : rowBottom);
        if (moves) {
            // The frame on page 0 closes at the moved row's old top; page 1's frame starts at the top margin.
            bool closed = false, reopened = false;
            // The closing rule spans A_Line to F_Line at the old top with weight 5; the reopened
            // frame's left side runs from the top margin down to the returned y.
            for (const auto& l : print.mcolPrintLines) {
                if (l->Page() == 0 && l->x1() == anchors.A_Line() && l->x2() == anchors.F_Line() && l->y1() == rowTop &&
                    l->y2() == rowTop && l->Weight() == 5)
                    closed = true;
                if (l->Page() == 1 && l->x1() == anchors.A_Line() && l->x2() == anchors.A_Line() && l->y1() == 1080 &&
                    l->y2() == y)
                    reopened = true;
            }
            QVERIFY(closed);
            QVERIFY(reopened);
            // After the break J_Line holds the new page's top margin.
            QCOMPARE(anchors.J_Line(), 1080);
        }
    }

    // The shading boxes have weight 1, and no box may follow the grid's top rule in list order.
    void titleRowShadingComesBeforeTheGridLines()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        DirectPrint print(*fx.rubric, device);
        print.PrintRubric(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::Rubric, device);
        // Four categories hold criteria: four boxes of weight 1, all before the top rule.
        int boxes = 0;
        bool seenRule = false;
        for (const auto& l : print.mcolPrintLines) {
            if (l->isBox()) {
                QVERIFY(!seenRule);
                QCOMPARE(l->Weight(), int16_t(1));
                ++boxes;
            } else if (l->x1() != l->x2() && l->y1() == l->y2() && !seenRule && l->x1() == 720 && l->x2() == 10660) {
                seenRule = true; // the grid's top rule "FirstLine" (the header rules are shorter)
            }
        }
        QCOMPARE(boxes, 4);
        QVERIFY(seenRule);
    }

    // The empty rubric's grid starts at 3000 with bottom 14400. Item 7 in the 1-based line list is
    // the first frame side, its left; it starts 200 below the grid's start and ends at the
    // returned y.
    void emptyRubricGetsHeaderRowAndFrameOnly()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        auto empty = std::make_shared<clsRubric>();
        DirectPrint print(*empty, device);
        clsAnchors anchors = DirectPrint::RubricAnchors(720, 10660);
        int16_t page = 0;
        const int32_t y = print.AddCriteriaGrid(device, DirectPrint::RubricGrid, 3000, anchors, 1080, 14400, page);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::Rubric, device);
        QCOMPARE(print.mcolPrintText.Count(), 10); // five headings, five sub-headings
        // Top rule, four header column lines, the header row's rule, the frame's four sides.
        QCOMPARE(print.mcolPrintLines.Count(), 10);
        const auto& frameLeft = print.mcolPrintLines.Item(7);
        QCOMPARE(frameLeft->y1(), 3200);
        QCOMPARE(frameLeft->y2(), y);
    }

    // In code form the expectation codes print as one comma-joined line, Z9.9 included, the course
    // prints as code and name, the path text appears, and no curriculum attribution is shown. The
    // header's "Name:" starts at D_Line, 6684.
    void headerAndExpectationForms()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        DirectPrint print(*fx.rubric, device);
        print.PrintRubric(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::Rubric, device);
        const QStringList codeForm = texts(print.mcolPrintText);
        QVERIFY(codeForm.contains(QStringLiteral("D1, D2.3, D2, Z9.9")));
        QVERIFY(codeForm.contains(QStringLiteral("SNC1D:Science and Technology")));
        QVERIFY(!codeForm.contains(DirectPrint::CurriculumAttribution()));
        QVERIFY(codeForm.contains(QStringLiteral("c:\\path not specified")));
        // The header split of the rubric is D_Line.
        QCOMPARE(find(print.mcolPrintText, QStringLiteral("Name:"))->Left(), 6684);

        // In full form each expectation reads "code : text": the two overall ones follow
        // "Overall:" and D2.3 follows "Specific:", while Z9.9, present in code form, is left out.
        // The attribution appears, on page 0.
        print.setExpectationsInFull(true);
        print.PrintRubric(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::Rubric, device);
        const QStringList full = texts(print.mcolPrintText);
        const int overall = int(full.indexOf(QStringLiteral("Overall:")));
        const int specific = int(full.indexOf(QStringLiteral("Specific:")));
        QVERIFY(overall >= 0 && specific > overall);
        QCOMPARE(full.mid(overall + 1, 2),
                 (QStringList{QStringLiteral("D1 : assess the impacts of structures on the community"),
                              QStringLiteral("D2 : design and build structures that meet a need")}));
        QCOMPARE(full.at(specific + 1), QStringLiteral("D2.3 : investigate how shape affects the load a structure carries"));
        QVERIFY(!full.contains(QStringLiteral("Z9.9 : an expectation from another curriculum")));
        QCOMPARE(find(print.mcolPrintText, DirectPrint::CurriculumAttribution())->Page(), int16_t(0));

        // Without expectations: no rule and no heading in code form; the attribution still comes in full form.
        auto none = std::make_shared<clsRubric>();
        // With no expectations the code form has no "Expectations:" heading, and in full form the
        // attribution directly follows the empty task description.
        DirectPrint bare(*none, device);
        bare.PrintRubric(true);
        VY_VERIFY_PRINTED_PAGES(bare, DirectDocument::Rubric, device);
        QVERIFY(!texts(bare.mcolPrintText).contains(QStringLiteral("Expectations:")));
        bare.setExpectationsInFull(true);
        bare.PrintRubric(true);
        VY_VERIFY_PRINTED_PAGES(bare, DirectDocument::Rubric, device);
        const auto description = before(bare.mcolPrintText, DirectPrint::CurriculumAttribution());
        QVERIFY(description && description->Text().isEmpty()); // the empty task description
        const auto attribution = find(bare.mcolPrintText, DirectPrint::CurriculumAttribution());
        // The attribution's Top is the description's measured bottom plus two gaps of 100, so a
        // description ending at 4000 puts it at 4200.
        QCOMPARE(attribution->Top(), MeasureWrappedText(device, *description) + 100 + 100);
    }

    // The arguments after the device are y, left, right, page and bottom. The comments heading
    // needs 700 twips: at 699 nothing is added and y comes back unchanged; at 700 "Comments:" is
    // added and y moves more than 25 down. The footer needs 400: at 399 nothing is added, at 400
    // the credit line goes on the given page, 300 above the bottom.
    void commentsAndFooterNeedRoom()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        DirectPrint print(*fx.rubric, device);
        QCOMPARE(print.AddCommentsHeading(device, 14400 - 699, 720, 10660, 0, 14400), 14400 - 699);
        QCOMPARE(print.mcolPrintText.Count(), 0);
        QVERIFY(print.AddCommentsHeading(device, 14400 - 700, 720, 10660, 0, 14400) > 14400 - 675);
        QCOMPARE(print.mcolPrintText.Item(1)->Text(), QStringLiteral("Comments:"));
        QCOMPARE(print.AddPageFooter(device, 14400 - 399, 720, 10660, 0, 14400), 14400 - 399);
        QCOMPARE(print.mcolPrintText.Count(), 1);
        print.AddPageFooter(device, 14400 - 400, 720, 10660, 2, 14400);
        QCOMPARE(print.mcolPrintText.Item(2)->Text(), DirectPrint::ProgramCreditLine());
        QCOMPARE(print.mcolPrintText.Item(2)->Top(), 14400 - 300);
        QCOMPARE(print.mcolPrintText.Item(2)->Page(), int16_t(2));
    }

    void markingSheetsCloseWithBoxesUnderTheGrid()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        DirectPrint print(*fx.rubric, device);
        print.PrintLeveledMarkSheet(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::LeveledSheet, device);
        const clsAnchors l = DirectPrint::LeveledSheetAnchors(720, 10660);
        // The lower box spans C_Line to E_Line, 800 below the four small ones.
        int lowerTop = -1, smallTop = -1;
        // smallTop and lowerTop keep the first matching horizontal line of each kind in list
        // order.
        for (const auto& line : print.mcolPrintLines) {
            if (line->y1() == line->y2() && line->x1() == l.C_Line() && line->x2() == l.E_Line())
                lowerTop = lowerTop < 0 ? line->y1() : lowerTop;
            if (line->y1() == line->y2() && line->x1() == l.E_Line() && line->x2() == l.F_Line())
                smallTop = smallTop < 0 ? line->y1() : smallTop;
        }
        QVERIFY(smallTop > 0);
        QCOMPARE(lowerTop, smallTop + 800);
        // The five boxes are frames: each side a line of weight 5. Nothing else lies right of B_Line below
        // the grid.
        int sides = 0;
        for (const auto& line : print.mcolPrintLines) {
            // Taking the smaller of y1 and y2 catches vertical sides whichever end they start
            // from; twenty weight-5 lines, four per box, are all that lie at or below smallTop
            // from B_Line rightwards.
            if (std::min(line->y1(), line->y2()) >= smallTop && line->x1() >= l.B_Line()) {
                QCOMPARE(line->Weight(), int16_t(5));
                ++sides;
            }
        }
        QCOMPARE(sides, 5 * 4);
        // "Comments:" starts 25 below the lower box's top edge.
        QCOMPARE(find(print.mcolPrintText, QStringLiteral("Comments:"))->Top(), lowerTop + 25);
    }

    // With 60 more criteria the companion sheet runs to several pages. bottom is the Letter height
    // less the 1440 bottom margin; the 8-point attribution sits 620 above it on page 0, and the
    // credit footer on a later page.
    void companionSheetAttributionAndFooter()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        fx.addManyCriteria(60);
        DirectPrint print(*fx.rubric, device);
        print.PrintCompanionSheet(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::CompanionSheet, device);
        const int32_t bottom = 15840 - 1440;
        const auto attribution = find(print.mcolPrintText, DirectPrint::CurriculumAttribution());
        QCOMPARE(attribution->Page(), int16_t(0));
        QCOMPARE(attribution->Top(), bottom - 620);
        QCOMPARE(int(attribution->Size()), 8);
        const auto footer = find(print.mcolPrintText, DirectPrint::ProgramCreditLine());
        QVERIFY(footer);
        QVERIFY(footer->Page() > 0); // the last page
        // A criterion that does not fit moves alone to the top of the next page.
        const auto moved = find(print.mcolPrintText,
                                QStringLiteral("Criterion 59 describes what the student shows in the work"));
        QVERIFY(moved->Page() >= 1);
        // someAtTop shows that at least one text starts at the top margin 1080 on page 1.
        bool someAtTop = false;
        for (const auto& t : print.mcolPrintText)
            someAtTop |= t->Page() == 1 && t->Top() == 1080;
        QVERIFY(someAtTop);
        // "Overall:" prints at 12 points here, unlike the 8-point attribution.
        QCOMPARE(find(print.mcolPrintText, QStringLiteral("Overall:"))->Size(), int16_t(12));

        // A large font size pushes the attribution's bottom below bottom - 400: no footer.
        fx.rubric->PrintOptions()->setFontSize(20);
        // Rerun on the same DirectPrint at font size 20, the list holds no credit line at all.
        print.PrintCompanionSheet(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::CompanionSheet, device);
        QVERIFY(!find(print.mcolPrintText, DirectPrint::ProgramCreditLine()));
    }

    // Without expectations there is no "Expectations:" heading, and "Criteria:" follows the empty
    // description after three gaps of 100, so a description ending at 4000 puts it at 4300.
    void companionSheetWithoutExpectations()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        auto none = std::make_shared<clsRubric>();
        DirectPrint print(*none, device);
        print.PrintCompanionSheet(true);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument::CompanionSheet, device);
        QVERIFY(!texts(print.mcolPrintText).contains(QStringLiteral("Expectations:")));
        const auto description = before(print.mcolPrintText, QStringLiteral("Criteria:"));
        QVERIFY(description && description->Text().isEmpty());
        const auto criteria = find(print.mcolPrintText, QStringLiteral("Criteria:"));
        QCOMPARE(criteria->Top(), MeasureWrappedText(device, *description) + 100 + 100 + 100);
    }

    // 4 documents, 2 orientations, 3 sizes and 4 rubrics give 96 rows; the in-full flag is true
    // only for the two wrapping kinds.
    void everyPrintedPageKeepsTheLayoutRules_data()
    {
        QTest::addColumn<DirectDocument>("document");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<PageRubric>("kind");
        QTest::addColumn<bool>("full");
        const std::array<std::pair<DirectDocument, const char*>, 4> documents{
            std::pair{DirectDocument::Rubric, "rubric"},
            std::pair{DirectDocument::LeveledSheet, "leveled sheet"},
            std::pair{DirectDocument::ChecklistSheet, "checklist sheet"},
            std::pair{DirectDocument::CompanionSheet, "companion sheet"}};
        const std::array<std::tuple<PageRubric, const char*, bool>, 4> rubrics{
            std::tuple{PageRubric::Sample, "sample", false},
            std::tuple{PageRubric::Wrapping, "wrapping, in full", true},
            std::tuple{PageRubric::Breaking, "breaking", false},
            std::tuple{PageRubric::WrappingAndBreaking, "wrapping and breaking, in full", true}};
        // The print sizes the Print tab allows, 8 to 12.
        for (const auto& [document, documentName] : documents)
            for (const int orientation : {0, 1})
                for (const int size : {8, 10, 12})
                    for (const auto& [kind, kindName, full] : rubrics)
                        QTest::addRow("%s, %s, %d pt, %s", documentName,
                                      orientation == 0 ? "portrait" : "landscape", size, kindName)
                            << document << orientation << size << kind << full;
    }
    // Orientation and font size go on the rubric's print options, then runDirect prints the chosen
    // document. The breaking kinds must reach a page past 0, and the recorded ops are passed to
    // the page check as well.
    void everyPrintedPageKeepsTheLayoutRules()
    {
        QFETCH(DirectDocument, document);
        QFETCH(int, orientation);
        QFETCH(int, fontSize);
        QFETCH(PageRubric, kind);
        QFETCH(bool, full);
        DirectPrintFixture fx;
        TestMessenger messenger; // OK to the multi-page warning
        const auto rubric = pageRubric(kind);
        rubric->PrintOptions()->setOrientation(orientation);
        rubric->PrintOptions()->setFontSize(int16_t(fontSize));
        RecordingDevice device;
        DirectPrint print(*rubric, device);
        print.setExpectationsInFull(full);
        runDirect(print, document);
        int lastPage = 0;
        // lastPage is the highest page of any text in the list.
        for (const auto& t : print.mcolPrintText)
            lastPage = std::max(lastPage, int(t->Page()));
        if (kind == PageRubric::Breaking || kind == PageRubric::WrappingAndBreaking)
            QVERIFY(lastPage > 0);
        VY_VERIFY_PRINTED_PAGES(print, document, device, &device.ops);
    }

    // The course-number lookup throws error 3021, so each of the four members, called with false,
    // fails with 3021; after each failure no override cursor is left, and no op reaches the
    // device.
    void hourglassIsRestoredAfterAnError()
    {
        DirectPrintFixture fx;
        RecordingDevice device;
        curriculumLookups().courseNumber = [](long) -> QString { throw VbError(3021); };
        DirectPrint print(*fx.rubric, device);
        for (auto member : {&DirectPrint::PrintRubric, &DirectPrint::PrintLeveledMarkSheet,
                            &DirectPrint::PrintCheckMarkSheet, &DirectPrint::PrintCompanionSheet}) {
            // Each member is called through its pointer on the same DirectPrint.
            QCOMPARE(errorOf([&] { (print.*member)(false); }), 3021);
            QVERIFY(!QGuiApplication::overrideCursor());
        }
        QVERIFY(device.ops.isEmpty());
    }
};

// Supplies main, which creates the application object the font metrics need and runs every private
// slot, each _data slot feeding the rows of its test.
QTEST_MAIN(DirectPrintTest)
#include "tst_directprint.moc"

/*
 * Lays out a rubric, a leveled marking sheet, a checklist marking sheet and a companion sheet as a
 * display list of text items and lines, each tagged with its page, then plays that list onto a
 * print device. Each document calls SetUpPrinter for the margins, picks its column anchors and
 * clears both lists. It then adds the header block, the expectations, the criteria grid or list,
 * the comments heading and the footer; each step takes the running y and returns the next.
 * MeasureWrappedText finds the y below an item by running the same wrap rules that
 * PrintWrappedText draws with, so layout and output agree. PrintPages draws nothing in preview;
 * otherwise it draws each page's text and lines in turn.
 */
#include "output/directprint/DirectPrint.h"

#include "document/Messenger.h"
#include "document/clsRubric.h"
#include "output/WaitCursor.h"
#include "output/directprint/PrinterDevice.h"
#include "output/reportdata/clsCrystal.h"

#include <QPrinter>
#include <algorithm>
#include <array>
#include <cmath>

namespace vy {

namespace {

// The two fonts of the layout: Times for the header, the grid and the full expectations; Arial for
// the title, the task and the expectation codes.
const QString kTimes = QStringLiteral("Times New Roman");
const QString kArial = QStringLiteral("Arial");
// Black for plain lines and for text; light grey for lines that report isBox.
constexpr quint32 kBlack = 0;
constexpr quint32 kLightGrey = 0xE0E0E0;

// Whole numbers from the layout's divisions: the nearest, halves to the even neighbour.
int32_t roundHalfEven(double value)
{
    // For example, 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
    return int32_t(std::nearbyint(value)); // the default rounding mode rounds halves to even
}

// The titles of the four categories in their fixed order (not the course's own headings).
const std::array<QString, 4>& categoryTitles()
{
    // Indexed by category number 0 to 3: title c belongs to the category at byIndex(c) in
    // AddCriteriaGrid and PrintCompanionSheet.
    static const std::array<QString, 4> titles{
        QStringLiteral("Knowledge/Understanding"), QStringLiteral("Thinking/Inquiry"),
        QStringLiteral("Communication"), QStringLiteral("Application")};
    return titles;
}

const std::array<QString, 4>& percentBands()
{
    // Sub-headings of the rubric's level columns: band n-1 belongs to level n, so the band follows
    // its level when the headings are reversed.
    static const std::array<QString, 4> bands{QStringLiteral("(50% - 59%)"), QStringLiteral("(60% - 69%)"),
                                              QStringLiteral("(70% - 79%)"), QStringLiteral("(80% - 100%)")};
    return bands;
}

// The code of an expectation line "code : text". A line without a code (no colon, or a colon first)
// stands for itself, so it is still listed; the curriculum knows no such code.
QString codeOf(const QString& expectation)
{
    // Example: in "A1.2 : text" the colon is at 5, so the line goes to ExpectationCode. For ":
    // text" (colon at 0) and "note" (-1), the trimmed line is returned.
    const qsizetype colon = expectation.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return expectation.trimmed();
    return ExpectationCode(expectation);
}

// The number of lines the wrap rules give a text item; draws it too when draw is set.
int wrapText(const clsPrintText& item, PrintDevice& device, bool draw)
{
    // The font is set even when only measuring, because TextWidth below measures in the device's
    // current font.
    device.setFont(item.Font());
    device.setFontBold(item.Bold());
    device.setFontSize(item.Size());
    if (draw) {
        // Only drawing sets the colour, transparency and start position; measuring leaves them as
        // they were.
        device.setForeColor(kBlack);
        device.setFontTransparent(true);
        device.setCurrentX(item.Left());
        device.setCurrentY(item.Top());
    }
    const double left = item.Left();
    const double right = item.Right();
    // The appended blank ends the last word as a run, and the CR LF stays after the last blank.
    // "ab\ncd" becomes the runs "ab\n" (hard) and "cd ", with "\r\n" left for the end.
    const QString remainder = item.Text() + QStringLiteral(" \r\n");
    qsizetype from = 0;
    double x = left;
    bool previousHard = false;
    // Counting starts at 1, so even an empty text measures as one line: " " is one run that fits.
    int lines = 1;
    // Runs end at the first blank, inclusive, or at a line feed that comes before it (a hard break).
    while (true) {
        const qsizetype blank = remainder.indexOf(QLatin1Char(' '), from);
        if (blank < 0)
            break;
        const qsizetype feed = remainder.indexOf(QLatin1Char('\n'), from);
        // A feed after the blank belongs to a later run; only a feed before the blank ends this
        // run, and the feed goes with it.
        const bool hard = feed >= 0 && feed < blank;
        const qsizetype end = hard ? feed + 1 : blank + 1;
        const QString run = remainder.mid(from, end - from);
        from = end;
        // After a hard break the run starts at the left edge again; the x = 0 set below is always
        // replaced here before it is used.
        if (previousHard)
            x = left;
        const double width = device.TextWidth(run);
        // A run that would pass the right edge starts a new line. A run wider than the whole
        // column also does this at the left edge, adding a line. Example: left 720, right 3000, x
        // 2800, width 300: 3100 > 3000, so lines grows by one and the run starts at 720.
        if (x + width > right) {
            ++lines;
            if (draw)
                device.Print(QStringLiteral("\r\n"));
            x = left;
        }
        if (draw) {
            device.setCurrentX(x);
            device.Print(run);
        }
        // A hard break adds a line of its own after its run, feed included, has been printed.
        if (hard) {
            ++lines;
            x = 0;
        } else {
            x += width;
        }
        previousHard = hard;
    }
    if (draw)
        device.Print(remainder.mid(from)); // the closing CR LF ends the last line
    return lines;
}

} // namespace

void PrintWrappedText(const clsPrintText& objText, PrintDevice& objDevice)
{
    // Empty text draws nothing, while MeasureWrappedText still gives it one line.
    if (objText.Text().isEmpty())
        return;
    wrapText(objText, objDevice, true);
}

int32_t MeasureWrappedText(PrintDevice& objDevice, const clsPrintText& objText)
{
    const int lines = wrapText(objText, objDevice, false);
    // Line height is the height of "X" in the font wrapText left set. Example: Top 1000, 3 lines,
    // height 276.5: 1000 + 829.5 = 1829.5, which rounds to the even 1830.
    return roundHalfEven(objText.Top() + lines * objDevice.TextHeight(QStringLiteral("X")));
}

void PrintLines(PrintDevice& objDevice, const clsPrintLine& objLine)
{
    objDevice.setDrawMode(13);
    // Plain lines are black. Box lines are light grey, with true passed as the last argument of
    // Line.
    if (!objLine.isBox()) {
        objDevice.setForeColor(kBlack);
        objDevice.setFillColor(kBlack);
        objDevice.Line(objLine.x1(), objLine.y1(), objLine.x2(), objLine.y2(), kBlack);
    } else {
        objDevice.setForeColor(kLightGrey);
        objDevice.setFillColor(kLightGrey);
        objDevice.Line(objLine.x1(), objLine.y1(), objLine.x2(), objLine.y2(), kLightGrey, true);
    }
}

// ---- display list ----------------------------------------------------------------------------------------

DirectPrint::DirectPrint(const clsRubric& rubric, PrintDevice& objPrinter) : m_rubric(rubric), m_printer(objPrinter)
{
}

// Printed at size 8 under the full expectations, and at the print font size near the bottom of the
// companion sheet's first page.
const QString& DirectPrint::CurriculumAttribution()
{
    static const QString text = QStringLiteral(
        "The expectations above are quoted from the provincial curriculum documents (1999, 2000, 2001, 2002).");
    return text;
}

// Printed by AddPageFooter, above the rubric's file path.
const QString& DirectPrint::ProgramCreditLine()
{
    static const QString text = QStringLiteral("Prepared with Vellumry, the rubric builder for teachers");
    return text;
}

// Asked before printing whenever the layout reached past page 0; its line breaks are part of the
// box's text.
const QString& DirectPrint::MultiPageWarning()
{
    static const QString text =
        QStringLiteral("Your rubric will print on multiple pages.  The Vellumry will not always print\r\n"
                       " multi-page rubrics correctly on all printers.  To cancel this print, and\r\n"
                       "reduce the font size select CANCEL, and to continue select OK");
    return text;
}

std::shared_ptr<clsPrintText> DirectPrint::text(const QString& s, int32_t top, int32_t left, int32_t right,
                                                const QString& font, int size, bool bold, int16_t page) const
{
    // Builds an item without adding it. Callers measure it first, then add it to mcolPrintText,
    // some under a key. The size is narrowed to int16_t.
    auto t = std::make_shared<clsPrintText>();
    t->setText(s);
    t->setTop(top);
    t->setLeft(left);
    t->setRight(right);
    t->setFont(font);
    t->setSize(int16_t(size));
    t->setBold(bold);
    t->setPage(page);
    return t;
}

void DirectPrint::addLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t weight, int16_t page,
                          const QString& key)
{
    // Lines are added in order, and PrintPages draws them in list order. The key lets AddBefore
    // place another line ahead of this one later.
    auto l = std::make_shared<clsPrintLine>();
    l->setx1(x1);
    l->sety1(y1);
    l->setx2(x2);
    l->sety2(y2);
    l->setWeight(weight);
    l->setPage(page);
    mcolPrintLines.Add(std::move(l), key);
}

int32_t DirectPrint::ruleBetween(int32_t y, int32_t left, int32_t right, int16_t page)
{
    // Example: y 5000 draws a rule at 5100 from left+500 to right-500 and returns 5200, leaving
    // 100 above and below.
    y += 100;
    addLine(left + 500, y, right - 500, y, 5, page);
    return y + 100;
}

PrintDevice& DirectPrint::SetUpPrinter(bool, int32_t& top, int32_t& bottom, int32_t& left, int32_t& right)
{
    // Option 0 goes to the device as 1 and any other value as 2. Height and Width are read only
    // after the orientation is set. The margins are fixed offsets in the device's units.
    m_printer.setOrientation(m_rubric.PrintOptions()->Orientation() == 0 ? 1 : 2);
    top = 1080;
    left = 720;
    bottom = m_printer.Height() - 1440;
    right = m_printer.Width() - 1580;
    return m_printer;
}

void DirectPrint::AddBorderBox(int32_t top, int32_t bottom, int32_t xLeft, int32_t xRight, int16_t page)
{
    addLine(xLeft, top, xLeft, bottom, 5, page);
    addLine(xRight, top, xRight, bottom, 5, page);
    addLine(xLeft, top, xRight, top, 5, page);
    addLine(xLeft, bottom, xRight, bottom, 5, page);
}

void DirectPrint::AddColumnLines(int32_t y2, int32_t y1, int32_t xB, int32_t xC, int32_t xD, int32_t xE,
                                 int16_t page)
{
    // B gets a weight-5 line that sets off the criteria column; C, D and E get weight 1. Note that
    // y2 comes before y1 in the parameters.
    addLine(xB, y1, xB, y2, 5, page);
    addLine(xC, y1, xC, y2, 1, page);
    addLine(xD, y1, xD, y2, 1, page);
    addLine(xE, y1, xE, y2, 1, page);
}

void DirectPrint::PrintPages(bool bPreview, const PrintList<clsPrintText>& textList,
                             const PrintList<clsPrintLine>& lineList, int16_t lastPage)
{
    // Preview returns before the box and before any drawing, so nothing reaches the device and
    // EndDoc is not called.
    if (bPreview)
        return;
    // lastPage is zero-based, so any value above 0 means more than one page. Cancel ends here with
    // nothing printed.
    if (lastPage > 0 && MsgBox(MultiPageWarning(), MsgButtons::OKCancel, MsgIcon::None) == MsgAnswer::Cancel)
        return;
    // Each page's lines are drawn once, at the first of: an item from another page, the
    // "Comments:" heading, an item below 11000, or the page's end. Both documents add page 0's
    // school name first, so every page after the first draws its lines before its text.
    for (int16_t i = 0; i <= lastPage; ++i) {
        bool linesDrawn = false;
        const auto drawLines = [&] {
            for (const auto& line : lineList)
                if (line->Page() == i)
                    PrintLines(m_printer, *line);
            linesDrawn = true;
        };
        for (const auto& item : textList) {
            if (item->Page() == i) {
                PrintWrappedText(*item, m_printer);
                if (!linesDrawn && (item->Text() == QLatin1String("Comments:") || item->Top() > 11000))
                    drawLines();
            } else if (!linesDrawn) {
                drawLines();
            }
        }
        // NewPage only between pages; after the last page, lines not yet drawn are drawn, then
        // EndDoc closes the document once.
        if (i < lastPage)
            m_printer.NewPage();
        else if (!linesDrawn)
            drawLines();
    }
    m_printer.EndDoc();
}

// ---- anchors --------------------------------------------------------------------------------------------

clsAnchors DirectPrint::RubricAnchors(int32_t left, int32_t right)
{
    // Five equal columns: A for criteria, B to E for levels. Example: left 720, right 10720: col
    // 2000, lines at 720, 2720, 4720, 6720, 8720 and 10720. Text in A runs from 770 to 2670, 50
    // inside each line.
    const double col = (right - left) / 5.0;
    const auto at = [&](int n) { return roundHalfEven(left + n * col); };
    clsAnchors a;
    a.setA_Line(left);
    a.setB_Line(at(1));
    a.setC_Line(at(2));
    a.setD_Line(at(3));
    a.setE_Line(at(4));
    a.setF_Line(right);
    a.setA1(a.A_Line() + 50);
    a.setB1(a.B_Line() + 50);
    a.setC1(a.C_Line() + 50);
    a.setD1(a.D_Line() + 50);
    a.setE1(a.E_Line() + 50);
    a.setA2(at(1) - 50);
    a.setB2(at(2) - 50);
    a.setC2(at(3) - 50);
    a.setD2(at(4) - 50);
    a.setE2(at(5) - 50);
    return a;
}

namespace {

// The marking sheets: column A wide, the marking columns at the right, n quarters of a fifth each (B_Line
// at right - n q), C..E lines at the given multiples of q left of the right margin.
clsAnchors sheetAnchors(int32_t left, int32_t right, int bQuarters, int cQ, int dQ, int eQ)
{
    // q is a quarter of a fifth of the width. Example: left 720, right 10720 gives q 500. The
    // leveled sheet then puts B, C, D, E at 8720, 9220, 9720, 10220. The checklist puts them at
    // 9720, 10220, 10720, 10220.
    const double q = ((right - left) / 5.0) / 4.0;
    const auto fromRight = [&](int n) { return roundHalfEven(right - n * q); };
    clsAnchors a;
    a.setA_Line(left);
    a.setA1(left + 50);
    a.setB_Line(fromRight(bQuarters));
    // Only column A's text keeps 50 off its lines; the marking columns' text bounds sit on the
    // lines.
    a.setA2(a.B_Line() - 50);
    a.setB1(a.B_Line() + 50);
    a.setC_Line(fromRight(cQ));
    a.setB2(a.C_Line());
    a.setC1(a.C_Line());
    a.setD_Line(fromRight(dQ));
    a.setC2(a.D_Line());
    a.setD1(a.D_Line());
    a.setE_Line(fromRight(eQ));
    a.setD2(a.E_Line());
    a.setE1(a.E_Line());
    a.setF_Line(right);
    a.setE2(right);
    return a;
}

} // namespace

clsAnchors DirectPrint::LeveledSheetAnchors(int32_t left, int32_t right)
{
    // Four marking columns, each one q wide, from B to the right margin.
    return sheetAnchors(left, right, 4, 3, 2, 1);
}

clsAnchors DirectPrint::ChecklistSheetAnchors(int32_t left, int32_t right)
{
    // The YES and NO columns lie between B, C and D, with D on the right margin; E_Line falls at
    // the same place as C_Line.
    return sheetAnchors(left, right, 2, 1, 0, 1);
}

// ---- sections -------------------------------------------------------------------------------------------

int32_t DirectPrint::AddHeaderBlock(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right,
                                    int32_t split, int16_t page)
{
    // Two columns side by side: the school and its address from left to split, and the name,
    // teacher, course, class and date from split to right.
    const clsInfo& info = *m_rubric.Info();
    const int32_t y0 = y;

    auto school = text(info.School(), y0, left, split, kTimes, 14, true, page);
    const int32_t b = MeasureWrappedText(objDevice, *school);
    mcolPrintText.Add(school, QStringLiteral("SchoolName"));
    auto address = text(info.SchoolAddress(), b, left, split, kTimes, 12, false, page);
    const int32_t c = MeasureWrappedText(objDevice, *address);
    mcolPrintText.Add(address, QStringLiteral("SchoolAddress"));

    y = y0;
    auto name = text(QStringLiteral("Name:"), y, split, right, kTimes, 12, true, page);
    y = MeasureWrappedText(objDevice, *name);
    mcolPrintText.Add(name, QStringLiteral("Name:"));
    // The name's rule sits 75 above the y below the Name line. It starts past the width of "Name:
    // " in Times 12 bold, which measuring Name left on the device.
    const int32_t nameLine = y - 75;
    addLine(split + roundHalfEven(objDevice.TextWidth(QStringLiteral("Name:  "))), nameLine, right, nameLine, 5,
            page);

    // A heading and its value on one line; the value starts after the heading's width in the font the
    // device holds at that moment.
    const auto headed = [&](const QString& heading, const QString& headingKey, const QString& value,
                            const QString& valueKey) {
        mcolPrintText.Add(text(heading, y, split, right, kTimes, 12, true, page), headingKey);
        auto v = text(value, y, split + roundHalfEven(objDevice.TextWidth(heading)), right, kTimes, 12, false,
                      page);
        y = MeasureWrappedText(objDevice, *v);
        mcolPrintText.Add(v, valueKey);
    };
    headed(QStringLiteral("Teacher: "), QStringLiteral("TeacherHeading"), info.Teacher(), QStringLiteral("Teacher"));
    const CurriculumLookups& lookups = curriculumLookups();
    // The course number and description are joined by a colon with no blank; both are looked up by
    // course id.
    const QString course = lookups.courseNumber(info.CourseID()) + QStringLiteral(":") +
                           lookups.courseDescription(info.CourseID());
    headed(QStringLiteral("Course: "), QStringLiteral("CourseHeading"), course, QStringLiteral("course"));
    // The class description goes under the course value, indented by the width of "Course: " in
    // the plain 12-point font the last measure left, so it lines up with the value.
    auto classDesc = text(info.ClassDescription(), y,
                          split + roundHalfEven(objDevice.TextWidth(QStringLiteral("Course: "))), right, kTimes,
                          12, false, page);
    y = MeasureWrappedText(objDevice, *classDesc);
    mcolPrintText.Add(classDesc, QStringLiteral("ClassDesc"));
    headed(QStringLiteral("Date: "), QStringLiteral("DateHeading"), info.AssignmentDate(), QStringLiteral("Date"));

    // The lower column sets where the rule goes. Example: address ends at 2100, Date at 1900: the
    // rule is drawn at 2200, and y becomes 2300.
    if (c > y)
        y = c;

    // Switching to Arial keeps the plain 12-point size from the Date value, so the title is
    // centred by its Arial 12 plain width, not by the 14 bold it prints in.
    objDevice.setFont(kArial);
    y = ruleBetween(y, left, right, page);

    const QString& title = info.Title();
    // Centred on half the width counted from 0, not from left. Example: left 720, right 10720,
    // width 3000: 5000 - 1500 = 3500.
    auto titleItem = text(title, y, roundHalfEven((right - left) / 2.0 - objDevice.TextWidth(title) / 2.0), right,
                          kArial, 14, true, page);
    mcolPrintText.Add(titleItem, QStringLiteral("Title"));
    // Advances by the title's height plus 100, without wrapping the title.
    y = roundHalfEven(y + objDevice.TextHeight(title) + 100);

    auto task = text(info.Assignment(), y, left, right, kArial, 12, false, page);
    y = MeasureWrappedText(objDevice, *task) + 100;
    mcolPrintText.Add(task, QStringLiteral("Description"));
    return y;
}

int32_t DirectPrint::AddExpectationCodes(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right,
                                         int16_t page)
{
    const clsExpectations& expectations = *m_rubric.Expectations();
    // With no expectations there is no rule and no heading, and y comes back unchanged.
    if (expectations.Count() == 0)
        return y;
    y = ruleBetween(y, left, right, page);
    QStringList codes;
    codes.reserve(expectations.Count());
    // One code per expectation in list order, duplicates kept, joined by a comma and a blank.
    for (const auto& e : expectations)
        codes.append(codeOf(e->Expectation()));
    mcolPrintText.Add(text(QStringLiteral("Expectations:"), y, left, right, kArial, 10, true, page),
                      QStringLiteral("ExpectHeading"));
    // The heading prints at 10 bold, but the gap is measured at 12 in the device's current font,
    // Arial from the task text. The list starts 100 past that width, on the heading's own line.
    objDevice.setFontSize(12);
    auto list = text(codes.join(QStringLiteral(", ")), y,
                     roundHalfEven(left + objDevice.TextWidth(QStringLiteral("Expectations: ")) + 100), right,
                     kArial, 12, false, page);
    y = MeasureWrappedText(objDevice, *list);
    mcolPrintText.Add(list, QStringLiteral("Expectations"));
    return y;
}

int32_t DirectPrint::addExpectationsInFull(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right,
                                           int16_t page, int groupTitleSize)
{
    const clsExpectations& expectations = *m_rubric.Expectations();
    // Same empty rule as the codes: no rule, no heading, y unchanged.
    if (expectations.Count() == 0)
        return y;
    y = ruleBetween(y, left, right, page);
    auto heading = text(QStringLiteral("Expectations:"), y, left, right, kTimes, 14, true, page);
    y = MeasureWrappedText(objDevice, *heading) + 100;
    mcolPrintText.Add(heading, QStringLiteral("ExpectHeading"));
    // The overall expectations, then the specific ones, each group under its title; an expectation whose
    // code the curriculum calls neither is left out.
    const auto group = [&](const QString& kind, const QString& title) {
        bool first = true;
        for (const auto& e : expectations) {
            // Each group walks the whole list, so every expectation is looked up once per group
            // and keeps its list order within its group.
            if (curriculumLookups().overallOrSpecific(codeOf(e->Expectation())) != kind)
                continue;
            if (first) {
                // Group titles are indented 360 and expectations 720; a group with no match prints
                // no title.
                auto t = text(title, y, left + 360, right, kTimes, groupTitleSize, true, page);
                y = MeasureWrappedText(objDevice, *t);
                mcolPrintText.Add(t);
                first = false;
            }
            auto t = text(e->Expectation(), y, left + 720, right, kTimes, 12, false, page);
            y = MeasureWrappedText(objDevice, *t);
            mcolPrintText.Add(t);
        }
    };
    group(QStringLiteral("O"), QStringLiteral("Overall:"));
    group(QStringLiteral("S"), QStringLiteral("Specific:"));
    return y;
}

int32_t DirectPrint::AddFullExpectations(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right,
                                         int16_t page)
{
    y = addExpectationsInFull(objDevice, y, left, right, page, 14);
    y += 100;
    // The attribution always goes on page 0, whatever page is passed in.
    auto attribution = text(CurriculumAttribution(), y, left, right, kTimes, 8, false, 0);
    y = MeasureWrappedText(objDevice, *attribution) + 100;
    mcolPrintText.Add(attribution);
    return y;
}

int32_t DirectPrint::AddCommentsHeading(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right,
                                        int16_t page, int32_t bottom)
{
    // The heading is added only when y is at most bottom - 700. Example: bottom 14400: y 13800 is
    // past 13700, so it is skipped. Its text is the one PrintPages watches to draw a page's lines.
    if (y > bottom - 700)
        return y;
    y += 25;
    auto t = text(QStringLiteral("Comments:"), y, left, right, kTimes, 12, true, page);
    y = MeasureWrappedText(objDevice, *t);
    mcolPrintText.Add(t);
    return y;
}

int32_t DirectPrint::AddPageFooter(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right, int16_t page,
                                   int32_t bottom)
{
    // Skipped when y is past bottom - 400. Otherwise the credit goes at bottom - 300, whatever y
    // is, with the file path, or a fixed text when there is none, under it.
    if (y > bottom - 400)
        return y;
    auto credit = text(ProgramCreditLine(), bottom - 300, left, right, kTimes, 8, false, page);
    y = MeasureWrappedText(objDevice, *credit);
    mcolPrintText.Add(credit);
    const QString& path = m_rubric.FilePath();
    auto file = text(path.isEmpty() ? QStringLiteral("c:\\path not specified") : path, y, left, right, kTimes, 8,
                     false, page);
    y = MeasureWrappedText(objDevice, *file);
    mcolPrintText.Add(file);
    return y;
}

// ---- criteria grid --------------------------------------------------------------------------------------

int32_t DirectPrint::AddCriteriaGrid(PrintDevice& objDevice, int16_t kind, int32_t y, clsAnchors& anchors,
                                     int32_t top, int32_t bottom, int16_t& page)
{
    // F is the print font size. Rubric text uses F-2 to F+2; the sheets use F+4 for headings,
    // titles and criteria.
    const int F = m_rubric.PrintOptions()->FontSize();
    const int layout = m_rubric.PrintOptions()->Layout();
    // Layouts 1 and 3 reverse the level headings; every layout but 0 and 2 reverses the level
    // texts in the rows. Example: layout 3 reverses both, layout 4 only the rows.
    const bool headingsReversed = layout == 3 || layout == 1;
    const bool rowsReversed = layout != 0 && layout != 2;
    const bool rubric = kind == RubricGrid;
    const std::array<int32_t, 5> lefts{anchors.A1(), anchors.B1(), anchors.C1(), anchors.D1(), anchors.E1()};
    const std::array<int32_t, 5> rights{anchors.A2(), anchors.B2(), anchors.C2(), anchors.D2(), anchors.E2()};

    // 1. The top rule; the frame on this page starts there.
    y += 200;
    addLine(anchors.A_Line(), y, anchors.F_Line(), y, 5, page, QStringLiteral("FirstLine"));
    // J_Line holds where the frame's part on the current page starts; it moves to top when a row
    // goes to a new page.
    anchors.setJ_Line(y);

    // 2. Column headings and sub-headings.
    std::shared_ptr<clsPrintText> heading, subHeading;
    // heading and subHeading keep column 4's items after the loop; step 3 measures them to find
    // the header row's height.
    for (int i = 0; i <= 4; ++i) {
        heading = text(QString(), y, lefts[size_t(i)], rights[size_t(i)], kTimes, rubric ? F + 2 : F + 4, true, page);
        subHeading = text(QString(), y, lefts[size_t(i)], rights[size_t(i)], kTimes, rubric ? F - 2 : 10, false, page);
        const double middle = lefts[size_t(i)] + (rights[size_t(i)] - lefts[size_t(i)]) / 2.0;
        if (i == 0) {
            heading->setText(QStringLiteral("Criteria"));
            subHeading->setText(QStringLiteral(" "));
        } else if (rubric) {
            // Example: with the headings reversed, column 1 shows Level 4 with the band (80% -
            // 100%).
            const int n = headingsReversed ? 5 - i : i;
            heading->setText(QStringLiteral("Level %1").arg(n));
            subHeading->setText(percentBands()[size_t(n - 1)]);
        } else if (kind == LeveledGrid) {
            heading->setText(QString::number(i));
            heading->setLeft(roundHalfEven(middle));
            // The one-word headings of the sheets are never wrapped: the word fits its column, its closing
            // blank may not, and wrapping would drop the word into the row below.
            heading->setRight(anchors.F_Line());
        } else if (i <= 2) {
            const QString word = i == 1 ? QStringLiteral("YES") : QStringLiteral("NO");
            heading->setText(word);
            heading->setSize(int16_t(F));
            heading->setRight(anchors.F_Line());
            // Centred between its column's lines by its own width: at the larger sizes "YES" all but fills
            // its column.
            const double lineMiddle = i == 1 ? (anchors.B_Line() + anchors.C_Line()) / 2.0
                                             : (anchors.C_Line() + anchors.D_Line()) / 2.0;
            objDevice.setFont(kTimes);
            objDevice.setFontSize(F);
            objDevice.setFontBold(true);
            heading->setLeft(roundHalfEven(lineMiddle - objDevice.TextWidth(word) / 2.0));
        }
        // Each sub-heading starts at its own heading's measured bottom.
        subHeading->setTop(MeasureWrappedText(objDevice, *heading));
        mcolPrintText.Add(heading, QStringLiteral("CategoryHdg%1").arg(i));
        // Only the rubric adds sub-headings; the sheets build them and leave them out of the list.
        if (rubric)
            mcolPrintText.Add(subHeading, QStringLiteral("subCategoryHdg%1").arg(i));
    }

    // 3. The header row's frame.
    int32_t y1 = y;
    // The row's bottom is column 4's sub-heading bottom. On sheets its empty text still measures
    // as one line at size 10.
    y = MeasureWrappedText(objDevice, *heading);
    y = MeasureWrappedText(objDevice, *subHeading);
    addLine(anchors.B_Line(), y1, anchors.B_Line(), y, 5, page);
    addLine(anchors.C_Line(), y1, anchors.C_Line(), y, 1, page);
    addLine(anchors.D_Line(), y1, anchors.D_Line(), y, 1, page);
    addLine(anchors.E_Line(), y1, anchors.E_Line(), y, 1, page);
    addLine(anchors.A_Line(), y, anchors.F_Line(), y, 5, page);

    // 4. The categories that hold criteria, each with its title row and one row per criterion.
    const clsCategories& categories = *m_rubric.Categories();
    for (int c = 0; c < clsCategories::kCount; ++c) {
        const clsCategory& list = *categories.byIndex(c);
        // A category with no criteria prints no title row.
        if (list.Count() == 0)
            continue;
        const int32_t start = y;
        // The category title spans A1 to E2, across every column; its key counts categories from
        // 1.
        auto title = text(categoryTitles()[size_t(c)], y, anchors.A1(), anchors.E2(), kTimes, rubric ? F : F + 4,
                          true, page);
        y = MeasureWrappedText(objDevice, *title);
        mcolPrintText.Add(title, QStringLiteral("CriteriaHdg%1").arg(c + 1));
        addLine(anchors.A_Line(), start, anchors.F_Line(), start, 5, page);
        addLine(anchors.A_Line(), y, anchors.F_Line(), y, 5, page);
        // The title row's shading goes before the grid's first line, so every line is drawn over it.
        auto shade = std::make_shared<clsPrintLine>();
        shade->setx1(anchors.B_Line());
        shade->sety1(start);
        shade->setx2(anchors.F_Line());
        shade->sety2(y);
        shade->setWeight(1);
        shade->setPage(page);
        mcolPrintLines.AddBefore(shade, QStringLiteral("FirstLine"));

        for (const auto& criterion : list) {
            y1 = y;
            std::array<std::shared_ptr<clsPrintText>, 5> row;
            // Criterion text goes in column A. On the rubric the four level texts follow, and l
            // keeps the lowest bottom of the five.
            row[0] = text(criterion->Description(), y, anchors.A1(), anchors.A2(), kTimes, rubric ? F : F + 4, false,
                          page);
            int32_t l = MeasureWrappedText(objDevice, *row[0]);
            mcolPrintText.Add(row[0]);
            if (rubric) {
                for (int col = 1; col <= 4; ++col) {
                    const int level = rowsReversed ? 5 - col : col;
                    // Column col shows level col, or level 5-col when the rows are reversed:
                    // column 1 then shows level 4.
                    row[size_t(col)] = text(criterion->Levels()->Item(level)->Description(), y, lefts[size_t(col)],
                                            rights[size_t(col)], kTimes, F, false, page);
                    l = std::max(l, MeasureWrappedText(objDevice, *row[size_t(col)]));
                    mcolPrintText.Add(row[size_t(col)]);
                }
            }
            if (l > bottom) {
                // The row does not fit: close the frame at its top and move it whole to a new page.
                AddBorderBox(anchors.J_Line(), y, anchors.A_Line(), anchors.F_Line(), page);
                ++page;
                // The items are already in mcolPrintText; only their page and top change, through
                // the shared pointers.
                for (const auto& item : row) {
                    if (item) {
                        item->setPage(page);
                        item->setTop(top);
                    }
                }
                // The row keeps its height. Example: y 13900, l 14800, top 1080: the row now ends
                // at 1980.
                y = l - y + top;
                anchors.setJ_Line(top);
                y1 = top;
            } else {
                y = l;
            }
            // Each row ends with a thin line under it and the column lines from its top to its
            // bottom.
            addLine(anchors.A_Line(), y, anchors.F_Line(), y, 1, page);
            AddColumnLines(y, y1, anchors.B_Line(), anchors.C_Line(), anchors.D_Line(), anchors.E_Line(), page);
        }
    }

    // 5. The frame around the grid's part on its last page.
    AddBorderBox(anchors.J_Line(), y, anchors.A_Line(), anchors.F_Line(), page);
    return y;
}

// ---- the documents --------------------------------------------------------------------------------------

void DirectPrint::printDocument(GridKind kind, bool bPreview)
{
    // The hourglass goes back on every way out, an error included.
    WaitCursor hourglass;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    PrintDevice& objDevice = SetUpPrinter(bPreview, top, bottom, left, right);
    // All three split points lie 2/5 of the width left of right. Example: left 720, right 10720:
    // rubric D 6720, leveled 2*8720 - 10720 = 6720, checklist 4*9720 - 3*10720 = 6720.
    clsAnchors anchors = kind == RubricGrid    ? RubricAnchors(left, right)
                         : kind == LeveledGrid ? LeveledSheetAnchors(left, right)
                                               : ChecklistSheetAnchors(left, right);
    const int32_t split = kind == RubricGrid    ? anchors.D_Line()
                          : kind == LeveledGrid ? 2 * anchors.B_Line() - right
                                                : 4 * anchors.B_Line() - 3 * right;
    // Both lists are cleared, so one DirectPrint can lay out again. The page starts at 0 and y at
    // top.
    mcolPrintLines = {};
    mcolPrintText = {};
    int16_t page = 0;
    int32_t y = top;
    y = AddHeaderBlock(objDevice, y, left, right, split, page);
    // The expectations are printed in full or as codes, by the flag set before printing.
    y = m_expectationsInFull ? AddFullExpectations(objDevice, y, left, right, page)
                             : AddExpectationCodes(objDevice, y, left, right, page);
    y = AddCriteriaGrid(objDevice, kind, y, anchors, top, bottom, page);
    if (kind != RubricGrid) {
        int32_t y0 = y;
        if (kind == LeveledGrid) {
            // Leveled sheets get four boxes 500 high under B to F, then, after a 300 gap, one box
            // over C to E. Example: y 9000: boxes at 9000-9500 and 9800-10300, and y goes on from
            // 9800.
            AddBorderBox(y0, y0 + 500, anchors.B_Line(), anchors.C_Line(), page);
            AddBorderBox(y0, y0 + 500, anchors.C_Line(), anchors.D_Line(), page);
            AddBorderBox(y0, y0 + 500, anchors.D_Line(), anchors.E_Line(), page);
            AddBorderBox(y0, y0 + 500, anchors.E_Line(), anchors.F_Line(), page);
            y0 += 800;
            AddBorderBox(y0, y0 + 500, anchors.C_Line(), anchors.E_Line(), page);
        } else {
            // Checklist sheets get YES and NO boxes, then one box spanning both, with the same
            // spacing.
            AddBorderBox(y0, y0 + 500, anchors.B_Line(), anchors.C_Line(), page);
            AddBorderBox(y0, y0 + 500, anchors.C_Line(), anchors.D_Line(), page);
            y0 += 800;
            AddBorderBox(y0, y0 + 500, anchors.B_Line(), anchors.D_Line(), page);
        }
        y = y0;
    }
    y = AddCommentsHeading(objDevice, y, left, right, page, bottom);
    y = AddPageFooter(objDevice, y, left, right, page, bottom);
    // page is the last page the layout reached, and PrintPages prints pages 0 to it.
    PrintPages(bPreview, mcolPrintText, mcolPrintLines, page);
}

void DirectPrint::PrintRubric(bool bPreview)
{
    printDocument(RubricGrid, bPreview);
}

void DirectPrint::PrintLeveledMarkSheet(bool bPreview)
{
    printDocument(LeveledGrid, bPreview);
}

void DirectPrint::PrintCheckMarkSheet(bool bPreview)
{
    printDocument(ChecklistGrid, bPreview);
}

void DirectPrint::PrintCompanionSheet(bool bPreview)
{
    WaitCursor hourglass;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    PrintDevice& objDevice = SetUpPrinter(bPreview, top, bottom, left, right);
    // The checklist's anchors serve here only to find the header's split.
    const clsAnchors anchors = ChecklistSheetAnchors(left, right);
    const int32_t split = 4 * anchors.B_Line() - 3 * right;
    mcolPrintLines = {};
    mcolPrintText = {};
    int16_t page = 0;

    int32_t y = AddHeaderBlock(objDevice, top, left, right, split, page);
    // The companion sheet prints the expectations in full whatever the flag, with 12-point group
    // titles.
    y = addExpectationsInFull(objDevice, y, left, right, page, 12);
    y = ruleBetween(y, left, right, page);
    auto criteriaHeading = text(QStringLiteral("Criteria:"), y, left, right, kTimes, 14, true, page);
    y = MeasureWrappedText(objDevice, *criteriaHeading) + 100;
    mcolPrintText.Add(criteriaHeading, QStringLiteral("CriteriaHeading"));

    // A title or criterion that ends below the attribution's line moves alone to the top of a new page: the
    // attribution (first page) and the footer (last page) print below that line.
    const int32_t attributionTop = bottom - 620;
    const auto place = [&](const std::shared_ptr<clsPrintText>& item) {
        y = MeasureWrappedText(objDevice, *item);
        // Each item is checked alone: a category title can close a page while its first criterion
        // starts the next.
        if (y > attributionTop) {
            ++page;
            item->setPage(page);
            item->setTop(top);
            // The item is measured again at its new top, so y follows it onto the new page.
            y = MeasureWrappedText(objDevice, *item);
        }
        mcolPrintText.Add(item);
    };
    const clsCategories& categories = *m_rubric.Categories();
    for (int c = 0; c < clsCategories::kCount; ++c) {
        const clsCategory& list = *categories.byIndex(c);
        if (list.Count() == 0)
            continue;
        place(text(categoryTitles()[size_t(c)], y, left + 360, right, kTimes, 12, true, page));
        for (const auto& criterion : list)
            place(text(criterion->Description(), y, left + 720, right, kTimes, 12, false, page));
    }

    // The attribution stays on the first page, whatever the page count.
    auto attribution = text(CurriculumAttribution(), attributionTop, left, right, kTimes,
                            m_rubric.PrintOptions()->FontSize(), false, 0);
    y = MeasureWrappedText(objDevice, *attribution);
    mcolPrintText.Add(attribution);
    // The footer goes on the last page, but the y it checks is the attribution's bottom on page 0.
    y = AddPageFooter(objDevice, y, left, right, page, bottom);
    PrintPages(bPreview, mcolPrintText, mcolPrintLines, page);
}

// ---- on the default printer -----------------------------------------------------------------------------

namespace {

template <typename Member> void onDefaultPrinter(const clsRubric& rubric, bool expectationsInFull, Member member)
{
    // The printer, device and DirectPrint live only for this call. The printer is declared first,
    // so it outlives the device that wraps it.
    const std::unique_ptr<QPrinter> printer = PrinterDevice::defaultPrinter();
    PrinterDevice device(*printer);
    DirectPrint print(rubric, device);
    print.setExpectationsInFull(expectationsInFull);
    // member gets the DirectPrint by reference and calls the one document it prints.
    member(print);
}

} // namespace

// Each of these prints on the default printer with a fresh DirectPrint for that one call.
void PrintRubric(const clsRubric& rubric, bool bPreview, bool expectationsInFull)
{
    onDefaultPrinter(rubric, expectationsInFull, [&](DirectPrint& p) { p.PrintRubric(bPreview); });
}

void PrintLeveledMarkSheet(const clsRubric& rubric, bool bPreview, bool expectationsInFull)
{
    onDefaultPrinter(rubric, expectationsInFull, [&](DirectPrint& p) { p.PrintLeveledMarkSheet(bPreview); });
}

void PrintCheckMarkSheet(const clsRubric& rubric, bool bPreview, bool expectationsInFull)
{
    onDefaultPrinter(rubric, expectationsInFull, [&](DirectPrint& p) { p.PrintCheckMarkSheet(bPreview); });
}

void PrintCompanionSheet(const clsRubric& rubric, bool bPreview)
{
    // The companion sheet prints the expectations in full by itself, so the flag is passed as
    // false.
    onDefaultPrinter(rubric, false, [&](DirectPrint& p) { p.PrintCompanionSheet(bPreview); });
}

} // namespace vy

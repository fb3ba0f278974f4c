// Where the documents of the direct path print each text and line, and in which font, checked on a
// recording printer against positions worked out by hand from the layout rules: the Letter page and its
// margins, the column anchors and the line heights of the fonts. Each expected number is written as the
// sum that gives it, so a wrong rule in the layout shows as a wrong number here.
#include "DirectPrintFixture.h"
#include "PrintedPageInvariants.h"
#include "RecordingDevice.h"
#include "output/directprint/DirectPrint.h"
#include "support/TestMessenger.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace vy;
using namespace vy::test;

namespace {

// One thing the printer was asked to draw: a run of text (where it starts, in which font) or a line.
struct Printed {
    QString text;       // the run as drawn, with its closing blank; empty for a line
    int occurrence = 0; // which of the runs with this text, counted from 0
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString font;
    double size = 0;
    bool bold = false;
    int page = 0;
    bool box = false; // a shaded box with the corners (x1, y1) and (x2, y2)
};

Printed run(const QString& text, double x, double y, const QString& font, double size, bool bold,
            int page = 0, int occurrence = 0)
{
    Printed p;
    p.text = text;
    p.occurrence = occurrence;
    p.x1 = x;
    p.y1 = y;
    p.font = font;
    p.size = size;
    p.bold = bold;
    p.page = page;
    return p;
}

Printed line(double x1, double y1, double x2, double y2, int page = 0)
{
    Printed p;
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    p.page = page;
    return p;
}

Printed box(double x1, double y1, double x2, double y2, int page = 0)
{
    Printed p = line(x1, y1, x2, y2, page);
    p.box = true;
    return p;
}

const QString kTimes = QStringLiteral("Times New Roman");
const QString kArial = QStringLiteral("Arial");
constexpr int kF = 9; // the rubric's print font size: F, F + 2, F + 4, F − 2 and 10 all differ
const QString kTitle = QStringLiteral("Bridge Building Challenge");
const QString kTask = QStringLiteral("Design, build and test a bridge of paper and tape.");

// How the rubric holds its expectations: none, listed by their codes, or in full ("Print expectations in
// full"; the companion sheet always lists them in full).
enum Expectations { NoExpectations, ExpectationCodes, ExpectationsInFull };

// A whole number of twips: the nearest, halves to even.
double whole(double twips)
{
    return std::nearbyint(twips);
}

// Line heights and widths of the fonts, measured on a printer of the same kind.
class Fonts {
public:
    double height(const QString& font, double size, bool bold)
    {
        use(font, size, bold);
        return m_device.TextHeight(QStringLiteral("X"));
    }
    double width(const QString& font, double size, bool bold, const QString& text)
    {
        use(font, size, bold);
        return m_device.TextWidth(text);
    }

private:
    void use(const QString& font, double size, bool bold)
    {
        m_device.setFont(font);
        m_device.setFontSize(size);
        m_device.setFontBold(bold);
    }
    RecordingDevice m_device;
};

// A text of plain words, ending with last, whose runs (each word with its closing blank, measured alone as
// the wrap rule measures them) add up to exactly width. Text widths are whole numbers of 1/64 twip, so a
// walk over the sums the words can reach finds such a text; empty when the widths are not of that kind or
// no words reach the width.
QString textFilling(Fonts& f, const QString& font, double size, bool bold, int width, const QString& last)
{
    const QStringList words{QStringLiteral("Design"), QStringLiteral("build"), QStringLiteral("test"),
                            QStringLiteral("bridge"), QStringLiteral("paper"), QStringLiteral("load"),
                            QStringLiteral("and"),    QStringLiteral("of"),    QStringLiteral("a")};
    const auto units = [&](const QString& word) -> qint64 {
        const double w = f.width(font, size, bold, word + QLatin1Char(' ')) * 64;
        return w == std::floor(w) ? qint64(w) : -1;
    };
    std::vector<qint64> unit;
    for (const QString& word : words)
        unit.push_back(units(word));
    const qint64 target = qint64(width) * 64 - units(last);
    if (units(last) < 0 || std::find(unit.begin(), unit.end(), -1) != unit.end() || target < 0)
        return {};
    // via[s]: the word that first reached the sum s, -1 while s is out of reach.
    std::vector<int> via(std::size_t(target + 1), -1);
    via[0] = int(words.size());
    for (qint64 s = 0; s < target; ++s) {
        if (via[std::size_t(s)] < 0)
            continue;
        for (std::size_t i = 0; i < unit.size(); ++i)
            if (s + unit[i] <= target && via[std::size_t(s + unit[i])] < 0)
                via[std::size_t(s + unit[i])] = int(i);
    }
    if (via[std::size_t(target)] < 0)
        return {};
    QStringList text;
    for (qint64 s = target; s > 0; s -= unit[std::size_t(via[std::size_t(s)])])
        text.append(words[via[std::size_t(s)]]);
    text.append(last);
    return text.join(QLatin1Char(' '));
}

// The rubric the cases print. Every text fits on one line of its column, so line counts follow from the
// line breaks alone. tallLeft: a school name of two lines and an address of three, which end below the
// five lines of the right part; else one and two lines, which end above it. task: the assignment text.
std::shared_ptr<clsRubric> layoutRubric(int layout, bool tallLeft, int knowledgeCriteria, bool expectations,
                                        const QString& task)
{
    auto r = std::make_shared<clsRubric>();
    clsInfo& info = *r->Info();
    info.setSchool(tallLeft ? QStringLiteral("Maple Ridge\r\nPublic School")
                            : QStringLiteral("Maple Ridge School"));
    info.setSchoolAddress(tallLeft ? QStringLiteral("Unit 4\r\n1200 Cedar Line\r\nMaple Ridge, ON  K0A 1B0")
                                   : QStringLiteral("Unit 4\r\nMaple Ridge, ON  K0A 1B0"));
    info.setTeacher(QStringLiteral("Ms. R. Okafor"));
    info.setCourseID(7001);
    info.setClassDescription(QStringLiteral("Room 12"));
    info.setAssignmentDate(QStringLiteral("Mon. Mar 3, 2003"));
    info.setTitle(kTitle);
    info.setAssignment(task);
    r->PrintOptions()->setFontSize(kF);
    r->PrintOptions()->setLayout(layout);
    if (expectations) {
        for (const QString& e : {QStringLiteral("D1 : assess the impacts of structures on the community"),
                                 QStringLiteral("D2.3 : investigate how shape affects the load")})
            r->Expectations()->Add(e, e);
    }
    clsCategories& cats = *r->Categories();
    if (knowledgeCriteria == 1) {
        addCriterion(*cats.KnowledgeCriteria(), QStringLiteral("Explains forces"),
                     {QStringLiteral("novice"), QStringLiteral("developing"), QStringLiteral("capable"),
                      QStringLiteral("expert")});
    } else {
        for (int i = 0; i < knowledgeCriteria; ++i)
            addCriterion(*cats.KnowledgeCriteria(), QStringLiteral("Names part %1 of a bridge").arg(i),
                         {QStringLiteral("few"), QStringLiteral("some"), QStringLiteral("most"),
                          QStringLiteral("all")});
    }
    addCriterion(
        *cats.ThinkingCriteria(), QStringLiteral("Plans a fair test"),
        {QStringLiteral("weak"), QStringLiteral("fair"), QStringLiteral("good"), QStringLiteral("strong")});
    return r;
}

// The page of each drawn operation: the new pages before it.
int pageOf(const QList<DrawnOp>& ops, qsizetype index)
{
    int page = 0;
    for (qsizetype i = 0; i < index; ++i)
        page += ops[i].kind == DrawnOp::NewPage ? 1 : 0;
    return page;
}

QString describe(const DrawnOp& op, int page)
{
    return QStringLiteral("(%1, %2)-(%3, %4) page %5").arg(op.x1).arg(op.y1).arg(op.x2).arg(op.y2).arg(page);
}

// Fails unless the printer was asked to draw what expected describes, where it says.
void verifyPrinted(const QList<DrawnOp>& ops, const Printed& expected)
{
    if (expected.text.isEmpty()) {
        const DrawnOp::Kind kind = expected.box ? DrawnOp::Box : DrawnOp::Line;
        QStringList near;
        for (qsizetype i = 0; i < ops.size(); ++i) {
            const DrawnOp& op = ops[i];
            if (op.kind != kind)
                continue;
            if (op.x1 == expected.x1 && op.y1 == expected.y1 && op.x2 == expected.x2 &&
                op.y2 == expected.y2 && pageOf(ops, i) == expected.page)
                return;
            if (std::abs(op.y1 - expected.y1) < 400 || std::abs(op.x1 - expected.x1) < 1)
                near.append(describe(op, pageOf(ops, i)));
        }
        QFAIL(qPrintable(
            QStringLiteral("no %1 %2; those near it: %3")
                .arg(expected.box ? QStringLiteral("box") : QStringLiteral("line"),
                     describe(DrawnOp::make(kind, expected.x1, expected.y1, expected.x2, expected.y2),
                              expected.page),
                     near.join(QStringLiteral(", ")))));
    }

    qsizetype found = -1;
    int seen = 0;
    for (qsizetype i = 0; i < ops.size() && found < 0; ++i)
        if (ops[i].kind == DrawnOp::Text && ops[i].text == expected.text && seen++ == expected.occurrence)
            found = i;
    QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" was not printed").arg(expected.text)));
    const DrawnOp& op = ops[found];
    QCOMPARE(op.x1, expected.x1);
    QCOMPARE(op.y1, expected.y1);
    QCOMPARE(op.font, expected.font);
    QCOMPARE(op.size, expected.size);
    QCOMPARE(op.bold, expected.bold);
    QCOMPARE(pageOf(ops, found), expected.page);
}

} // namespace

Q_DECLARE_METATYPE(Printed)

class DirectPrintLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void printsEachPartWhereTheRulesPutIt_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("tallLeft");
        QTest::addColumn<int>("knowledgeCriteria");
        QTest::addColumn<int>("expectations");
        QTest::addColumn<QString>("task");
        QTest::addColumn<Printed>("expected");

        const int rubric = int(DirectDocument::Rubric), leveled = int(DirectDocument::LeveledSheet),
                  checklist = int(DirectDocument::ChecklistSheet),
                  companion = int(DirectDocument::CompanionSheet);
        const int none = NoExpectations, codes = ExpectationCodes, inFull = ExpectationsInFull;

        // Letter portrait, 12240 × 15840: top 1080, left 720, right 12240 − 1580 = 10660,
        // bottom 15840 − 1440 = 14400. Columns: col = (10660 − 720) / 5 = 1988, q = 1988 / 4 = 497.
        // The header split is 6684 on every document: D_Line = 720 + 3 × 1988 = 10660 − 8 × 497.
        const double top = 1080, left = 720, right = 10660, bottom = 14400, split = 6684;
        Fonts f;
        const double t12 = f.height(kTimes, 12, false), t12b = f.height(kTimes, 12, true);
        const double t14b = f.height(kTimes, 14, true), a12 = f.height(kArial, 12, false);

        // ---- header block ----
        // The right part: "Name:", then teacher, course, class and date values, one line each.
        const double nameBottom = whole(top + t12b);
        const double teacherBottom = whole(nameBottom + t12);
        const double courseBottom = whole(teacherBottom + t12);
        const double classBottom = whole(courseBottom + t12);
        const double dateBottom = whole(classBottom + t12);
        // The left part: school (Times 14 bold), then the address (Times 12).
        const double shortLeftBottom = whole(whole(top + t14b) + 2 * t12);
        const double tallSchoolBottom = whole(top + 2 * t14b);
        const double tallLeftBottom = whole(tallSchoolBottom + 3 * t12);
        QVERIFY2(shortLeftBottom < dateBottom && tallLeftBottom > dateBottom,
                 "the two header cases need these fonts");
        // The value of a heading starts after the heading's width in the font measured last: "Teacher: "
        // in Times 12 bold ("Name:"), "Course: " and "Date: " in Times 12 (the values before them).
        const double teacherLeft = split + whole(f.width(kTimes, 12, true, QStringLiteral("Teacher: ")));
        const double courseLeft = split + whole(f.width(kTimes, 12, false, QStringLiteral("Course: ")));
        const double dateLeft = split + whole(f.width(kTimes, 12, false, QStringLiteral("Date: ")));
        // The title: (10660 − 720) / 2 − half its width in Arial 12, the date value's size and weight.
        const double titleLeft = whole((right - left) / 2 - f.width(kArial, 12, false, kTitle) / 2);
        // Below the lower part: rule at + 100, title at + 200, task 100 below a line of Arial 12.
        const double titleTop = dateBottom + 200;
        const double taskTop = whole(titleTop + a12 + 100);
        const double headerEnd = whole(taskTop + a12) + 100;

        QTest::newRow("school at the top margin")
            << rubric << 2 << true << 1 << none << kTask
            << run(QStringLiteral("Maple "), left, top, kTimes, 14, true);
        QTest::newRow("address below a two-line school")
            << rubric << 2 << true << 1 << none << kTask
            << run(QStringLiteral("Unit "), left, tallSchoolBottom, kTimes, 12, false);
        QTest::newRow("name heading at the split")
            << rubric << 2 << true << 1 << none << kTask
            << run(QStringLiteral("Name: "), split, top, kTimes, 12, true);
        QTest::newRow("name line 75 above the name's bottom")
            << rubric << 2 << true << 1 << none << kTask
            << line(split + whole(f.width(kTimes, 12, true, QStringLiteral("Name:  "))), nameBottom - 75,
                    right, nameBottom - 75);
        QTest::newRow("teacher heading")
            << rubric << 2 << true << 1 << none << kTask
            << run(QStringLiteral("Teacher: "), split, nameBottom, kTimes, 12, true);
        QTest::newRow("teacher value after the bold heading")
            << rubric << 2 << true << 1 << none << kTask
            << run(QStringLiteral("Ms. "), teacherLeft, nameBottom, kTimes, 12, false);
        QTest::newRow("course value")
            << rubric << 2 << true << 1 << none << kTask
            << run(QStringLiteral("SNC1D:Science "), courseLeft, teacherBottom, kTimes, 12, false);
        QTest::newRow("class under the course value")
            << rubric << 2 << true << 1 << none << kTask
            << run(QStringLiteral("Room "), courseLeft, courseBottom, kTimes, 12, false);
        QTest::newRow("date value") << rubric << 2 << true << 1 << none << kTask
                                    << run(QStringLiteral("Mon. "), dateLeft, classBottom, kTimes, 12, false);
        QTest::newRow("tall left part: rule below the address")
            << rubric << 2 << true << 1 << none << kTask
            << line(left + 500, tallLeftBottom + 100, right - 500, tallLeftBottom + 100);
        QTest::newRow("tall left part: title below the address")
            << rubric << 2 << true << 1 << none << kTask
            << run(QStringLiteral("Bridge "), titleLeft, tallLeftBottom + 200, kArial, 14, true);
        QTest::newRow("short left part: rule below the date")
            << rubric << 2 << false << 1 << none << kTask
            << line(left + 500, dateBottom + 100, right - 500, dateBottom + 100);
        QTest::newRow("short left part: title below the date")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("Bridge "), titleLeft, titleTop, kArial, 14, true);
        QTest::newRow("task in Arial 12 under the title")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("Design, "), left, taskTop, kArial, 12, false);

        // ---- expectations: 100 below the header block a rule, 100 below the rule the expectations ----
        const double expectationsTop = headerEnd + 200;
        // By codes: the heading Arial 10 bold; the codes Arial 12 beside it, 100 after the heading's width in
        // the font the device holds (the task's Arial 12, set to size 12); the grid 200 below the codes.
        const double codesLeft =
            whole(left + f.width(kArial, 12, false, QStringLiteral("Expectations: ")) + 100);
        QTest::newRow("codes: heading Arial 10 bold")
            << rubric << 2 << false << 1 << codes << kTask
            << run(QStringLiteral("Expectations: "), left, expectationsTop, kArial, 10, true);
        QTest::newRow("codes: the codes Arial 12 after the heading")
            << rubric << 2 << false << 1 << codes << kTask
            << run(QStringLiteral("D1, "), codesLeft, expectationsTop, kArial, 12, false);
        QTest::newRow("codes: grid 200 below the codes")
            << rubric << 2 << false << 1 << codes << kTask
            << run(QStringLiteral("Criteria "), left + 50, whole(expectationsTop + a12) + 200, kTimes, kF + 2,
                   true);
        // In full: heading Times 14 bold, then 100 lower the group titles 14 bold at left + 360 and the
        // texts 12 at left + 720; 100 below them the attribution, Times 8; the grid 100 + 200 below that.
        const double fullOverallTop = whole(expectationsTop + t14b) + 100;
        const double fullD1Top = whole(fullOverallTop + t14b);
        const double fullSpecificTop = whole(fullD1Top + t12);
        const double fullD23Top = whole(fullSpecificTop + t14b);
        const double attributionTop = whole(fullD23Top + t12) + 100;
        const double fullGridTop = whole(attributionTop + f.height(kTimes, 8, false)) + 100 + 200;
        const QString attribution = DirectPrint::CurriculumAttribution();
        QVERIFY2(f.width(kTimes, kF, false, attribution) < right - left - 500,
                 "the attribution needs one line");
        const QString attributionRun = attribution.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
        QTest::newRow("in full: heading Times 14 bold")
            << rubric << 2 << false << 1 << inFull << kTask
            << run(QStringLiteral("Expectations: "), left, expectationsTop, kTimes, 14, true);
        QTest::newRow("in full: overall title 14 bold at left + 360")
            << rubric << 2 << false << 1 << inFull << kTask
            << run(QStringLiteral("Overall: "), left + 360, fullOverallTop, kTimes, 14, true);
        QTest::newRow("in full: overall expectation at left + 720")
            << rubric << 2 << false << 1 << inFull << kTask
            << run(QStringLiteral("D1 "), left + 720, fullD1Top, kTimes, 12, false);
        QTest::newRow("in full: specific title 14 bold at left + 360")
            << rubric << 2 << false << 1 << inFull << kTask
            << run(QStringLiteral("Specific: "), left + 360, fullSpecificTop, kTimes, 14, true);
        QTest::newRow("in full: specific expectation at left + 720")
            << rubric << 2 << false << 1 << inFull << kTask
            << run(QStringLiteral("D2.3 "), left + 720, fullD23Top, kTimes, 12, false);
        QTest::newRow("in full: attribution Times 8, 100 below")
            << rubric << 2 << false << 1 << inFull << kTask
            << run(attributionRun, left, attributionTop, kTimes, 8, false);
        QTest::newRow("in full: grid 100 + 200 below the attribution")
            << rubric << 2 << false << 1 << inFull << kTask
            << run(QStringLiteral("Criteria "), left + 50, fullGridTop, kTimes, kF + 2, true);

        // ---- criteria grid (no expectations: the grid's top rule is 200 below the header) ----
        const double gridTop = headerEnd + 200;
        // Rubric: headings F + 2 bold, sub-headings F − 2, titles F bold, descriptions and levels F.
        const double rubricSubTop = whole(gridTop + f.height(kTimes, kF + 2, true));
        const double rubricHeaderBottom = whole(rubricSubTop + f.height(kTimes, kF - 2, false));
        const double rubricRowTop = whole(rubricHeaderBottom + f.height(kTimes, kF, true));
        // Rubric anchors: B1 = 720 + 1988 + 50, E1 = 720 + 4 × 1988 + 50.
        const double rubricB1 = 2758, rubricE1 = 8722;
        QTest::newRow("rubric: column heading F + 2 bold")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("Criteria "), left + 50, gridTop, kTimes, kF + 2, true);
        QTest::newRow("rubric: level heading F + 2 bold")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("Level "), rubricB1, gridTop, kTimes, kF + 2, true);
        QTest::newRow("rubric: sub-heading F - 2")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("(50% "), rubricB1, rubricSubTop, kTimes, kF - 2, false);
        QTest::newRow("rubric: category title F bold")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("Knowledge/Understanding "), left + 50, rubricHeaderBottom, kTimes, kF,
                   true);
        QTest::newRow("rubric: criterion F")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("Explains "), left + 50, rubricRowTop, kTimes, kF, false);
        QTest::newRow("rubric: level text F")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("novice "), rubricB1, rubricRowTop, kTimes, kF, false);
        // The title row's grey shading spans columns B to E: B_Line 720 + 1988 = 2708 to F_Line.
        QTest::newRow("rubric: title row shaded from B_Line to F_Line")
            << rubric << 2 << false << 1 << none << kTask
            << box(2708, rubricHeaderBottom, right, rubricRowTop);

        // A run wraps only when it would pass Right: a task whose runs fill the line exactly stays one line.
        const QString lastWord = QStringLiteral("tape.");
        const QString filling = textFilling(f, kArial, 12, false, int(right - left), lastWord);
        QVERIFY2(!filling.isEmpty(), "no words fill the task's line exactly");
        const QString lastRun = lastWord + QLatin1Char(' ');
        QTest::newRow("task filling its line: last run ends at the right margin")
            << rubric << 2 << false << 1 << none << filling
            << run(lastRun, right - f.width(kArial, 12, false, lastRun), taskTop, kArial, 12, false);
        QTest::newRow("task filling its line: the grid one line below it")
            << rubric << 2 << false << 1 << none << filling
            << run(QStringLiteral("Criteria "), left + 50, gridTop, kTimes, kF + 2, true);

        // Layout 1 reverses both the headings and the rows: level 4 in column B, level 1 in column E.
        QTest::newRow("layout 1: band of level 4 in column B")
            << rubric << 1 << false << 1 << none << kTask
            << run(QStringLiteral("(80% "), rubricB1, rubricSubTop, kTimes, kF - 2, false);
        QTest::newRow("layout 1: band of level 1 in column E")
            << rubric << 1 << false << 1 << none << kTask
            << run(QStringLiteral("(50% "), rubricE1, rubricSubTop, kTimes, kF - 2, false);
        QTest::newRow("layout 1: level 4 text in column B")
            << rubric << 1 << false << 1 << none << kTask
            << run(QStringLiteral("expert "), rubricB1, rubricRowTop, kTimes, kF, false);
        QTest::newRow("layout 1: level 1 text in column E")
            << rubric << 1 << false << 1 << none << kTask
            << run(QStringLiteral("novice "), rubricE1, rubricRowTop, kTimes, kF, false);
        QTest::newRow("layout 0: level 1 text in column B")
            << rubric << 0 << false << 1 << none << kTask
            << run(QStringLiteral("novice "), rubricB1, rubricRowTop, kTimes, kF, false);
        QTest::newRow("layout 0: band of level 4 in column E")
            << rubric << 0 << false << 1 << none << kTask
            << run(QStringLiteral("(80% "), rubricE1, rubricSubTop, kTimes, kF - 2, false);

        // Marking sheets: headings F + 4 bold ("YES" and "NO" F bold), unprinted sub-headings of 10 that
        // still take their line, titles F + 4 bold, descriptions F + 4.
        const double sheetHeaderBottom =
            whole(whole(gridTop + f.height(kTimes, kF + 4, true)) + f.height(kTimes, 10, false));
        const double sheetKnowledgeRowTop = whole(sheetHeaderBottom + f.height(kTimes, kF + 4, true));
        const double sheetThinkingTitleTop = whole(sheetKnowledgeRowTop + f.height(kTimes, kF + 4, false));
        const double sheetThinkingRowTop = whole(sheetThinkingTitleTop + f.height(kTimes, kF + 4, true));
        const double gridBottom = whole(sheetThinkingRowTop + f.height(kTimes, kF + 4, false));
        for (const int sheet : {leveled, checklist}) {
            const QByteArray name = sheet == leveled ? "leveled: " : "checklist: ";
            QTest::newRow(name + "column heading F + 4 bold")
                << sheet << 2 << false << 1 << none << kTask
                << run(QStringLiteral("Criteria "), left + 50, gridTop, kTimes, kF + 4, true);
            QTest::newRow(name + "category title F + 4 bold")
                << sheet << 2 << false << 1 << none << kTask
                << run(QStringLiteral("Knowledge/Understanding "), left + 50, sheetHeaderBottom, kTimes,
                       kF + 4, true);
            QTest::newRow(name + "criterion F + 4")
                << sheet << 2 << false << 1 << none << kTask
                << run(QStringLiteral("Explains "), left + 50, sheetKnowledgeRowTop, kTimes, kF + 4, false);
            QTest::newRow(name + "second category's criterion F + 4")
                << sheet << 2 << false << 1 << none << kTask
                << run(QStringLiteral("Plans "), left + 50, sheetThinkingRowTop, kTimes, kF + 4, false);
            // The title row's shading spans the marking columns: B_Line (10660 − 4 × 497 = 8672 on the
            // leveled sheet, 10660 − 2 × 497 = 9666 on the checklist) to F_Line.
            QTest::newRow(name + "title row shaded from B_Line to F_Line")
                << sheet << 2 << false << 1 << none << kTask
                << box(sheet == leveled ? 8672 : 9666, sheetHeaderBottom, right, sheetKnowledgeRowTop);
            // "Comments:" 25 below the top of the lower closing box, 800 under the grid.
            QTest::newRow(name + "comments heading")
                << sheet << 2 << false << 1 << none << kTask
                << run(QStringLiteral("Comments: "), left, gridBottom + 800 + 25, kTimes, 12, true);
        }
        // Leveled: the digits start at the middles of B to E, rounded halves to even:
        // B 8722 + (9169 − 8722) / 2 = 8945.5, E 10163 + (10660 − 10163) / 2 = 10411.5.
        QTest::newRow("leveled: digit 1 at the middle of B")
            << leveled << 2 << false << 1 << none << kTask
            << run(QStringLiteral("1 "), 8946, gridTop, kTimes, kF + 4, true);
        QTest::newRow("leveled: digit 4 at the middle of E")
            << leveled << 2 << false << 1 << none << kTask
            << run(QStringLiteral("4 "), 10412, gridTop, kTimes, kF + 4, true);
        // Checklist: each word centred between its column's lines by its own width in F bold: "YES" on
        // (9666 + 10163) / 2 = 9914.5, "NO" on (10163 + 10660) / 2 = 10411.5.
        QTest::newRow("checklist: YES, F bold")
            << checklist << 2 << false << 1 << none << kTask
            << run(QStringLiteral("YES "),
                   whole(9914.5 - f.width(kTimes, kF, true, QStringLiteral("YES")) / 2), gridTop, kTimes, kF,
                   true);
        QTest::newRow("checklist: NO, F bold")
            << checklist << 2 << false << 1 << none << kTask
            << run(QStringLiteral("NO "),
                   whole(10411.5 - f.width(kTimes, kF, true, QStringLiteral("NO")) / 2), gridTop, kTimes, kF,
                   true);

        // ---- closing boxes, 500 high; the lower one 800 below the grid ----
        // Leveled lines: B 10660 − 4 × 497 = 8672, C 9169, D 9666, E 10163.
        QTest::newRow("leveled: first small box, top")
            << leveled << 2 << false << 1 << none << kTask << line(8672, gridBottom, 9169, gridBottom);
        QTest::newRow("leveled: second small box C to D, bottom")
            << leveled << 2 << false << 1 << none << kTask
            << line(9169, gridBottom + 500, 9666, gridBottom + 500);
        QTest::newRow("leveled: third small box D to E, top")
            << leveled << 2 << false << 1 << none << kTask << line(9666, gridBottom, 10163, gridBottom);
        QTest::newRow("leveled: fourth small box, bottom")
            << leveled << 2 << false << 1 << none << kTask
            << line(10163, gridBottom + 500, right, gridBottom + 500);
        QTest::newRow("leveled: lower box C to E, top")
            << leveled << 2 << false << 1 << none << kTask
            << line(9169, gridBottom + 800, 10163, gridBottom + 800);
        QTest::newRow("leveled: lower box, right side")
            << leveled << 2 << false << 1 << none << kTask
            << line(10163, gridBottom + 800, 10163, gridBottom + 1300);
        // Checklist lines: B 10660 − 2 × 497 = 9666, C 10163, D 10660.
        QTest::newRow("checklist: YES box, left side") << checklist << 2 << false << 1 << none << kTask
                                                       << line(9666, gridBottom, 9666, gridBottom + 500);
        QTest::newRow("checklist: NO box, top")
            << checklist << 2 << false << 1 << none << kTask << line(10163, gridBottom, right, gridBottom);
        QTest::newRow("checklist: lower box B to D, bottom")
            << checklist << 2 << false << 1 << none << kTask
            << line(9666, gridBottom + 1300, right, gridBottom + 1300);

        // ---- page footer: Times 8, the credit line at bottom − 300, the file path on the line below ----
        const double t8 = f.height(kTimes, 8, false);
        const QString creditRun =
            DirectPrint::ProgramCreditLine().section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
        QTest::newRow("footer: credit line 300 above the bottom margin")
            << rubric << 2 << false << 1 << none << kTask
            << run(creditRun, left, bottom - 300, kTimes, 8, false);
        QTest::newRow("footer: file path under the credit line")
            << rubric << 2 << false << 1 << none << kTask
            << run(QStringLiteral("c:\\path "), left, whole(bottom - 300 + t8), kTimes, 8, false);

        // ---- companion sheet ----
        // Expectations in full: heading 200 below the header; group titles at left + 360, texts at + 720.
        const double expectHeadingTop = headerEnd + 200;
        const double overallTop = whole(expectHeadingTop + t14b) + 100;
        const double d1Top = whole(overallTop + t12b);
        const double specificTop = whole(d1Top + t12);
        const double d23Top = whole(specificTop + t12b);
        const double criteriaHeadingTop = whole(d23Top + t12) + 200;
        const double knowledgeTitleTop = whole(criteriaHeadingTop + t14b) + 100;
        // Knowledge gets as many one-line criteria as end above the attribution's line, bottom − 620; the
        // Thinking title after them would end below it and goes to the top of the next page.
        const double attributionLine = bottom - 620;
        int fitting = 0;
        double y = whole(knowledgeTitleTop + t12b);
        double lastKnowledgeTop = y;
        while (whole(y + t12) <= attributionLine) {
            lastKnowledgeTop = y;
            y = whole(y + t12);
            ++fitting;
        }
        QVERIFY2(whole(y + t12b) > attributionLine, "the Thinking title must not fit on the first page");
        const int n = fitting;
        QTest::newRow("companion: expectations heading 14 bold")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Expectations: "), left, expectHeadingTop, kTimes, 14, true);
        QTest::newRow("companion: overall title at left + 360")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Overall: "), left + 360, overallTop, kTimes, 12, true);
        QTest::newRow("companion: overall expectation at left + 720")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("D1 "), left + 720, d1Top, kTimes, 12, false);
        QTest::newRow("companion: specific title at left + 360")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Specific: "), left + 360, specificTop, kTimes, 12, true);
        QTest::newRow("companion: specific expectation at left + 720")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("D2.3 "), left + 720, d23Top, kTimes, 12, false);
        QTest::newRow("companion: rule 100 above the criteria heading")
            << companion << 2 << false << n << inFull << kTask
            << line(left + 500, criteriaHeadingTop - 100, right - 500, criteriaHeadingTop - 100);
        QTest::newRow("companion: criteria heading 14 bold")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Criteria: "), left, criteriaHeadingTop, kTimes, 14, true);
        QTest::newRow("companion: category title at left + 360")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Knowledge/Understanding "), left + 360, knowledgeTitleTop, kTimes, 12,
                   true);
        QTest::newRow("companion: first criterion at left + 720")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Names "), left + 720, whole(knowledgeTitleTop + t12b), kTimes, 12, false);
        QTest::newRow("companion: last criterion that fits stays")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Names "), left + 720, lastKnowledgeTop, kTimes, 12, false, 0, n - 1);
        QTest::newRow("companion: next title moves to the top margin")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Thinking/Inquiry "), left + 360, top, kTimes, 12, true, 1);
        QTest::newRow("companion: its criterion follows on the new page")
            << companion << 2 << false << n << inFull << kTask
            << run(QStringLiteral("Plans "), left + 720, whole(top + t12b), kTimes, 12, false, 1);
        // The attribution goes on the first page 620 above the bottom margin, in the print size F; it ends
        // above bottom − 400, so the footer follows, on the last page.
        QVERIFY2(whole(bottom - 620 + f.height(kTimes, kF, false)) <= bottom - 400,
                 "the sheet needs its footer");
        QTest::newRow("companion: attribution at bottom - 620 on the first page, size F")
            << companion << 2 << false << n << inFull << kTask
            << run(attributionRun, left, attributionLine, kTimes, kF, false, 0);
        QTest::newRow("companion: footer on the last page")
            << companion << 2 << false << n << inFull << kTask
            << run(creditRun, left, bottom - 300, kTimes, 8, false, 1);
    }

    void printsEachPartWhereTheRulesPutIt()
    {
        QFETCH(int, document);
        QFETCH(int, layout);
        QFETCH(bool, tallLeft);
        QFETCH(int, knowledgeCriteria);
        QFETCH(int, expectations);
        QFETCH(QString, task);
        QFETCH(Printed, expected);

        DirectPrintFixture fx;
        // A course line short enough for one line of the right part.
        curriculumLookups().courseDescription = [](long) { return QStringLiteral("Science"); };
        const auto rubric =
            layoutRubric(layout, tallLeft, knowledgeCriteria, expectations != NoExpectations, task);
        TestMessenger messenger; // a multi-page document is printed (OK)
        RecordingDevice device;
        DirectPrint print(*rubric, device);
        print.setExpectationsInFull(expectations == ExpectationsInFull);
        runDirect(print, DirectDocument(document));
        QVERIFY(!device.ops.isEmpty());
        QCOMPARE(device.ops.last().kind, DrawnOp::EndDoc);
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument(document), device, &device.ops);

        verifyPrinted(device.ops, expected);
    }
    // The header block's left part (school and address) runs from the left margin to the split, its right
    // part (name, teacher, course, class, date) from the split to the right margin.
    void headerSplitsIntoLeftAndRightParts_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("school");
        QTest::addColumn<Printed>("expected");

        const double top = 1080, left = 720;
        Fonts f;
        const double t12 = f.height(kTimes, 12, false), t12b = f.height(kTimes, 12, true);
        const double t14b = f.height(kTimes, 14, true);
        const double nameBottom = whole(top + t12b);
        const double teacherBottom = whole(nameBottom + t12);
        const double courseBottom = whole(teacherBottom + t12);
        const double classBottom = whole(courseBottom + t12);
        const QString wrapped = QStringLiteral("Collegiate");

        // Portrait: right 12240 − 1580 = 10660, q = (10660 − 720) / 5 / 4 = 497. Landscape: right
        // 15840 − 1580 = 14260, q = (14260 − 720) / 5 / 4 = 677. The split is right − 8q on each sheet:
        // leveled 2 × B_Line − right with B_Line = right − 4q; checklist and companion 4 × B_Line − 3 × right
        // with B_Line = right − 2q.
        struct Page {
            int orientation;
            const char* name;
            double right, split;
        };
        for (const Page& page :
             {Page{0, "portrait", 10660, 10660 - 8 * 497}, Page{1, "landscape", 14260, 14260 - 8 * 677}}) {
            // A school name whose words, each with its closing blank, fill left to the split exactly; the
            // word after them wraps. The last word is one whose width lets the others reach the split.
            QString filling, lastWord;
            for (const QString& last :
                 {QStringLiteral("School"), QStringLiteral("Academy"), QStringLiteral("Institute"),
                  QStringLiteral("College"), QStringLiteral("Centre"), QStringLiteral("Hall")}) {
                filling = textFilling(f, kTimes, 14, true, int(page.split - left), last);
                lastWord = last;
                if (!filling.isEmpty())
                    break;
            }
            QVERIFY2(!filling.isEmpty(), "no words fill the left part exactly");
            const QString school = filling + QLatin1Char(' ') + wrapped;
            const QString lastRun = lastWord + QLatin1Char(' ');
            for (const auto& [document, name] :
                 {std::pair{int(DirectDocument::LeveledSheet), "leveled"},
                  std::pair{int(DirectDocument::ChecklistSheet), "checklist"},
                  std::pair{int(DirectDocument::CompanionSheet), "companion"}}) {
                const QByteArray row = QByteArray(name) + ", " + page.name + ": ";
                QTest::newRow(row + "school runs to the split")
                    << document << page.orientation << school
                    << run(lastRun, page.split - f.width(kTimes, 14, true, lastRun), top, kTimes, 14, true);
                QTest::newRow(row + "school wraps to the left margin")
                    << document << page.orientation << school
                    << run(wrapped + QLatin1Char(' '), left, top + t14b, kTimes, 14, true);
                QTest::newRow(row + "address below the school")
                    << document << page.orientation << school
                    << run(QStringLiteral("Unit "), left, whole(top + 2 * t14b), kTimes, 12, false);
                QTest::newRow(row + "name heading at the split")
                    << document << page.orientation << school
                    << run(QStringLiteral("Name: "), page.split, top, kTimes, 12, true);
                QTest::newRow(row + "name line from the split to the right margin")
                    << document << page.orientation << school
                    << line(page.split + whole(f.width(kTimes, 12, true, QStringLiteral("Name:  "))),
                            nameBottom - 75, page.right, nameBottom - 75);
                QTest::newRow(row + "teacher value after its heading")
                    << document << page.orientation << school
                    << run(QStringLiteral("Ms. "),
                           page.split + whole(f.width(kTimes, 12, true, QStringLiteral("Teacher: "))),
                           nameBottom, kTimes, 12, false);
                QTest::newRow(row + "date value after its heading")
                    << document << page.orientation << school
                    << run(QStringLiteral("Mon. "),
                           page.split + whole(f.width(kTimes, 12, false, QStringLiteral("Date: "))),
                           classBottom, kTimes, 12, false);
            }
        }
    }

    void headerSplitsIntoLeftAndRightParts()
    {
        QFETCH(int, document);
        QFETCH(int, orientation);
        QFETCH(QString, school);
        QFETCH(Printed, expected);

        DirectPrintFixture fx;
        curriculumLookups().courseDescription = [](long) { return QStringLiteral("Science"); };
        const auto rubric = layoutRubric(2, false, 1, false, kTask);
        rubric->Info()->setSchool(school);
        rubric->PrintOptions()->setOrientation(orientation);
        TestMessenger messenger;
        RecordingDevice device;
        DirectPrint print(*rubric, device);
        runDirect(print, DirectDocument(document));
        VY_VERIFY_PRINTED_PAGES(print, DirectDocument(document), device, &device.ops);
        verifyPrinted(device.ops, expected);
    }
};

QTEST_MAIN(DirectPrintLayoutTest)
#include "tst_directprint_layout.moc"

/*
 * Builds the rubric, two marking sheets and the companion sheet through a scripted word-processor
 * object model (WordApplication, WordDocument, WordRange, WordTable). Each public export creates
 * the application, then calls `startDocument` for the page setup and heading table, writes the
 * sheet's own body, and ends with `saveAndFinish`. Every step goes through `step`, which traps
 * VbError, reports it and clears the rubric's `blnConvertRubric` flag. `saveAndFinish` reads that
 * flag to decide whether to save again without the converter's format. Text is added by moving a
 * range: `collapse` makes it an insertion point at its end, and `write` inserts and formats there.
 */
#include "output/worddoc/RubricWordExport.h"

#include "data/CourseQueries.h"
#include "data/ErrorLog.h"
#include "data/ExpectationQueries.h"
#include "document/Messenger.h"
#include "document/SupportContact.h"
#include "output/reportdata/clsCrystal.h"

namespace vy::word {

namespace {
// Ends each piece of text, so each piece becomes its own paragraph in the document.
const QString kCrLf = QStringLiteral("\r\n");

// Layouts 0 and 2 put levels 1 to 4 from left to right. Any other layout reverses them.
bool levels1to4(const clsRubric& rubric)
{
    const qint32 layout = rubric.PrintOptions()->Layout();
    return layout == 0 || layout == 2;
}

// Indexes 0 to 3 follow the order of `wordCategoryNames`. Any index outside 0 to 2 gives the
// application criteria.
std::shared_ptr<clsCategory> categoryList(const clsRubric& rubric, int index)
{
    const auto& cats = *rubric.Categories();
    switch (index) {
    case 0: return cats.KnowledgeCriteria();
    case 1: return cats.ThinkingCriteria();
    case 2: return cats.CommunicationCriteria();
    default: return cats.ApplicationCriteria();
    }
}

// Writes text at the range, then formats it.
void write(WordRange& range, const QString& text, bool bold, double size)
{
    range.setText(text);
    range.setBold(bold);
    range.setFontSize(size);
}

// Appends a piece at the end of the cell or text the range ends in: start := end - 1, then the text.
void append(WordRange& range, const QString& text, bool bold, double size)
{
    range.setStart(range.End() - 1);
    write(range, text, bold, size);
}

// After this, the next `setText` inserts after what the range covered instead of replacing it.
void collapse(WordRange& range) { range.setStart(range.End()); }
} // namespace

clsRubric& currentRubric()
{
    if (!gRubric)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *gRubric;
}

QStringList wordCategoryNames()
{
    return {QStringLiteral("Knowledge/Understanding"), QStringLiteral("Thinking/Inquiry"),
            QStringLiteral("Communication"), QStringLiteral("Application")};
}

QString wordLevelHeading(int level)
{
    static const char* bands[] = {"50% - 59%", "60% - 69%", "70% - 79%", "80% - 100%"};
    // Only the band is clamped. Level 7 reads "Level 7" with the band "80% - 100%", and level 0
    // gives the band "50% - 59%".
    return QStringLiteral("Level %1").arg(level) + kCrLf + QLatin1String(bands[std::clamp(level, 1, 4) - 1]);
}

RubricWordExport::RubricWordExport(clsRubric& rubric, WordExportSettings settings)
    : m_rubric(rubric), m_settings(std::move(settings))
{
}

RubricWordExport::~RubricWordExport() = default;

// Calls made before the application exists throw error 91. Inside `step` this is reported like any
// other error.
WordApplication& RubricWordExport::app() const
{
    if (!m_app)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_app;
}

// Only VbError is trapped, so other exceptions reach the caller. Even an error that is not
// reported (a missing member, or 5132 on the companion sheet) clears `blnConvertRubric`. The
// export then goes on with the caller's next step.
template <class Step>
void RubricWordExport::step(bool companion, Step&& body)
{
    try {
        body();
    } catch (const VbError& e) {
        const int n = e.number();
        if (n != WordErr::NoSuchMember && !(companion && n == 5132)) {
            const SupportContact& program = supportContact();
            const QString& phone =
                m_settings.supportPhone.isEmpty() ? program.phone : m_settings.supportPhone;
            const QString& mail = m_settings.supportMail.isEmpty() ? program.mail : m_settings.supportMail;
            MsgBox(QStringLiteral("Unkown Error Number %1 has Occurred.  If the error persists\r\n"
                                  "contact support at %2 or email at %3")
                       .arg(QString::number(n), phone, mail),
                   MsgButtons::OK, MsgIcon::Information, QStringLiteral("Unkown Error"));
            if (companion)
                MsgBox(e.description() + QStringLiteral("  :  ") + QString::number(n) + QStringLiteral("  :  ") +
                       QStringLiteral("clsRubric"));
        }
        m_rubric.setblnConvertRubric(false);
    }
}

// Each of these steps is trapped on its own, so a failure in one still lets the later ones run.
// The orientation is read from gRubric, not from `m_rubric`.
void RubricWordExport::startDocument(WordRange& range, bool companion)
{
    step(companion, [&] { app().AddDocument(); });
    step(companion,
         [&] { activeDocument().setOrientation(currentRubric().PrintOptions()->Orientation() ? 1 : 0); });
    step(companion, [&] {
        WordRange all = activeDocument().Content();
        all.setFontSize(12);
        all.setFontName(QStringLiteral("Times New Roman"));
    });
    step(companion, [&] {
        activeDocument().AddParagraph();
        range = activeDocument().Paragraph(1);
    });
    step(companion, [&] { range = WriteWordHeaderTable(range); });
}

// The flag is set to true before the save, so only an error in the save step (or a ServerGone
// found while searching converters) counts as a failed converter save. Errors from earlier steps
// do not count.
void RubricWordExport::saveAndFinish(bool bShowWord, const QString& strFileName, bool companion)
{
    m_rubric.setblnConvertRubric(true);
    bool refusedByFileSystem = false;
    step(companion, [&] {
        // When no converter qualifies, index 0 is passed on as it is. The fallback runs only if
        // this leads to an error that `step` traps.
        const int index = GetCorrectFileConverter();
        const int format = app().FileConverter(index).saveFormat;
        try {
            activeDocument().SaveAs(strFileName, format);
        } catch (const WordSaveError& e) {
            // The error is recorded and rethrown, so the step reports it in the usual way while
            // the check below skips the fallback.
            refusedByFileSystem = e.systemError() != 0;
            throw;
        }
    });
    // The fallback is for a converter missing or unable to save. A write the disk refused has been
    // reported; the other format must not take the name of the file that was there.
    if (!m_rubric.blnConvertRubric() && !refusedByFileSystem)
        step(companion, [&] { activeDocument().SaveAs(strFileName); });
    // `true` shows the application to the user. Otherwise it is quit here.
    if (bShowWord) {
        step(companion, [&] { app().setVisible(true); });
        step(companion, [&] { app().setWindowState(0); });
    } else
        step(companion, [&] { app().Quit(); });
}

void RubricWordExport::exportTables(bool bShowWord, const QString& strFileName, qint32 sheetKind,
                                    const QString& /*logName*/)
{
    // Unlike the companion sheet, here a failure to create the application is trapped and
    // reported, and the export goes on.
    step(false, [&] { m_app = m_settings.newApplication ? m_settings.newApplication()
                                                        : std::make_unique<WordApplication>(); });
    WordRange range;
    startDocument(range, false);
    step(false, [&] {
        range = m_settings.expectInFull ? WriteWordFullExpectations(range) : WriteWordExpectationCodes(range);
    });
    step(false, [&] { WriteWordCriteriaTable(range, sheetKind); });
    saveAndFinish(bShowWord, strFileName, false);
}

void RubricWordExport::ExportRubric(bool bShowWord, const QString& strFileName)
{
    exportTables(bShowWord, strFileName, RubricSheet, QStringLiteral("ExportRubric"));
}

void RubricWordExport::ExportLeveledMarkSheet(bool bShowWord, const QString& strFileName)
{
    exportTables(bShowWord, strFileName, LeveledSheet, QStringLiteral("ExportLeveledMarkSheet"));
}

void RubricWordExport::ExportCheckMarkSheet(bool bShowWord, const QString& strFileName)
{
    exportTables(bShowWord, strFileName, ChecklistSheet, QStringLiteral("ExportCheckMarkSheet"));
}

void RubricWordExport::ExportCompanionSheet(bool bShowWord, const QString& strFileName)
{
    // Starting the application is not trapped: a failure goes to the caller.
    m_app = m_settings.newApplication ? m_settings.newApplication() : std::make_unique<WordApplication>();
    WordRange range;
    startDocument(range, true);
    step(true, [&] {
        collapse(range);
        write(range, kCrLf, false, 12);
        collapse(range);
        write(range, QStringLiteral("Expectations") + kCrLf, true, 14);
    });
    step(true, [&] { expectationGroups(range); });
    step(true, [&] {
        collapse(range);
        write(range, QStringLiteral("Criteria") + kCrLf, true, 14);
    });
    // Each category with criteria gets a bold tabbed heading with a one-tab hanging indent, then
    // one line per criterion with a two-tab hanging indent. The indent is set after `write`, so it
    // applies to the line just written.
    step(true, [&] {
        const QStringList names = wordCategoryNames();
        for (int c = 0; c < 4; ++c) {
            const auto list = categoryList(m_rubric, c);
            if (list->Count() == 0)
                continue;
            collapse(range);
            write(range, QStringLiteral("\t") + names[c] + kCrLf, true, 12);
            range.setHangingIndentTabs(1);
            for (const auto& criterion : *list) {
                collapse(range);
                write(range, QStringLiteral("\t") + criterion->Description() + kCrLf, false, 12);
                range.setHangingIndentTabs(2);
            }
        }
    });
    saveAndFinish(bShowWord, strFileName, true);
}

// ServerGone ends the search at once, returns 0 and clears the flag. Any other error is logged,
// and that converter (or the whole list, if counting failed and `count` stays 0) is skipped.
qint16 RubricWordExport::GetCorrectFileConverter()
{
    int count = 0;
    try {
        count = app().FileConverterCount();
    } catch (const VbError& e) {
        if (e.number() == WordErr::ServerGone) {
            m_rubric.setblnConvertRubric(false);
            return 0;
        }
        LogError(QStringLiteral("GetCorrectFileConverter"), e);
    }
    for (int i = 1; i <= count; ++i) {
        try {
            const WordFileConverter& c = app().FileConverter(i);
            if (c.formatName == QLatin1String("Word 6.0/95") && c.canSave)
                return static_cast<qint16>(i);
        } catch (const VbError& e) {
            if (e.number() == WordErr::ServerGone) {
                m_rubric.setblnConvertRubric(false);
                return 0;
            }
            LogError(QStringLiteral("GetCorrectFileConverter"), e);
        }
    }
    return 0;
}

// A 1×2 table: the left cell holds the school name (bold 14) and the address, and the right cell
// holds the name blank, teacher, course and date. Each label is bold and each value plain,
// appended at the end of the cell.
WordRange RubricWordExport::WriteWordHeaderTable(WordRange range)
{
    const clsInfo& info = *m_rubric.Info();
    WordDocument& doc = range.document().Application().ActiveDocument();
    WordTable table = doc.AddTable(range, 1, 2);
    range = table.CellRange(1, 1);
    write(range, info.School() + kCrLf, true, 14);
    append(range, info.SchoolAddress() + kCrLf, false, 12);
    range = table.CellRange(1, 2);
    write(range, QStringLiteral("Name: _________________") + kCrLf, true, 12);
    append(range, QStringLiteral("Teacher: "), true, 12);
    append(range, info.Teacher() + kCrLf, false, 12);
    append(range, QStringLiteral("Course: "), true, 12);
    const long course = info.CourseID();
    // This does what `append` does, but adds a one-tab hanging indent so a long
    // "number:description, class" line wraps under its text.
    range.setStart(range.End() - 1);
    range.setText(GetCourseNumber(course) + QStringLiteral(":") + GetCourseDescription(course) +
                  QStringLiteral(", ") + info.ClassDescription() + kCrLf);
    range.setBold(false);
    range.setHangingIndentTabs(1);
    range.setFontSize(12);
    append(range, QStringLiteral("Date: "), true, 12);
    append(range, info.AssignmentDate() + kCrLf, false, 12);
    // The returned range is the insertion point after the title and task lines, not inside the
    // table.
    writeTitleBlock(table, range, info);
    return range;
}

WordRange RubricWordExport::WriteWordExpectationCodes(WordRange range)
{
    collapse(range);
    write(range, kCrLf + QStringLiteral("Expectations:"), true, 12);
    collapse(range);
    QString codes;
    for (const auto& e : *m_rubric.Expectations())
        codes += ExpectationCode(e->Expectation()) + QStringLiteral(", ");
    // Drops the trailing ", ". For example, "A1, B2, " becomes "A1, B2". With no expectations only
    // the heading is written.
    codes.chop(2);
    if (!codes.isEmpty())
        write(range, QStringLiteral("   ") + codes, false, 12);
    return range;
}

// Two passes, overall ("O") then specific ("S"). A group's heading is written only before its
// first expectation, and expectations of any other kind are left out. The specific heading starts
// with a blank line.
void RubricWordExport::expectationGroups(WordRange& range)
{
    for (const QString& kind : {QStringLiteral("O"), QStringLiteral("S")}) {
        bool first = true;
        for (const auto& e : *m_rubric.Expectations()) {
            if (GetOverallOrSpecific(ExpectationCode(e->Expectation())) != kind)
                continue;
            if (first) {
                collapse(range);
                write(range,
                      kind == QLatin1String("O") ? QStringLiteral("\tOverall") + kCrLf
                                                 : kCrLf + QStringLiteral("\tSpecific") + kCrLf,
                      true, 12);
                first = false;
            }
            collapse(range);
            range.setText(QStringLiteral("\t") + e->Expectation() + kCrLf);
            range.setFontSize(12);
            range.setBold(false);
            range.setHangingIndentTabs(2);
        }
    }
}

WordRange RubricWordExport::WriteWordFullExpectations(WordRange range)
{
    collapse(range);
    write(range, kCrLf, false, 12);
    collapse(range);
    range.setText(QStringLiteral("Expectations") + kCrLf);
    range.setFontSize(14);
    range.setBold(true);
    expectationGroups(range);
    return range;
}

WordRange RubricWordExport::WriteWordCriteriaTable(WordRange range, qint32 sheetKind)
{
    // Each category with criteria needs one heading row plus one row per criterion, and one more
    // row is added for the head. For example, counts 3, 0, 2 and 1 give 4 + 3 + 2 = 9 rows, so the
    // table has 10 rows.
    int n = 0;
    for (int c = 0; c < 4; ++c)
        if (const int count = categoryList(m_rubric, c)->Count())
            n += count + 1;
    WordDocument& doc = range.document().Application().ActiveDocument();
    doc.AddParagraph();
    collapse(range);
    range.setText(kCrLf);
    collapse(range);
    const int columns = sheetKind == ChecklistSheet ? 3 : 5;
    WordTable table = doc.AddTable(range, n + 1, columns);
    // Widths are scaled from the first column's initial width. The narrow columns get a quarter of
    // it and the text column is widened. The rubric sheet keeps the default widths.
    const double w = table.ColumnWidth(1);
    if (sheetKind == ChecklistSheet) {
        table.setColumnWidth(2, w / 4);
        table.setColumnWidth(3, w / 4);
        table.setColumnWidth(1, w * 2.5);
    } else if (sheetKind == LeveledSheet) {
        for (int j = 2; j <= 5; ++j)
            table.setColumnWidth(j, w / 4);
        table.setColumnWidth(1, w * 4);
    }
    // The whole table is set to 8 points first, and `finishCriteriaHead` later raises the head row
    // to 10.
    table.Range().setFontSize(8);
    table.CellRange(1, 1).setText(QStringLiteral("Categories"));
    const bool upward = levels1to4(m_rubric);
    for (int i = 1; i <= 4; ++i) {
        const int level = upward ? i : 5 - i;
        if (sheetKind == RubricSheet)
            table.CellRange(1, i + 1).setText(wordLevelHeading(level));
        else if (sheetKind == LeveledSheet)
            table.CellRange(1, i + 1).setText(QString::number(level));
    }
    if (sheetKind == ChecklistSheet) {
        table.CellRange(1, 2).setText(QStringLiteral("YES"));
        table.CellRange(1, 3).setText(QStringLiteral("NO"));
    }
    finishCriteriaHead(table);
    writeCategoryRows(table, m_rubric, sheetKind == RubricSheet, upward);
    return range;
}

void writeTitleBlock(WordTable& heading, WordRange& range, const clsInfo& info)
{
    heading.setInsideLineStyle(WordBorder::StyleNone);
    heading.setOutsideLineStyle(WordBorder::StyleNone);
    heading.setBorderStyle(WordBorder::Bottom, WordBorder::StyleSingle);
    // Starts the range one position past the table's end, so the title goes below the table.
    range.setStart(heading.Range().End() + 1);
    write(range, info.Title() + kCrLf, true, 14);
    // Alignment 1 centres the text.
    range.setAlignment(1);
    collapse(range);
    write(range, info.Assignment() + kCrLf, false, 12);
    range.setAlignment(1);
    collapse(range);
}

void finishCriteriaHead(WordTable& table)
{
    WordRange head = table.RowRange(1);
    head.setBold(true);
    head.setFontSize(10);
    table.setOutsideLineWidth(12);
    table.setColumnBorderWidth(1, WordBorder::Right, 12);
}

void writeCategoryRows(WordTable& table, const clsRubric& rubric, bool withLevels, bool upward)
{
    const int columns = table.columnCount();
    const QStringList names = wordCategoryNames();
    // Row 1 is the head. After a category's criteria, the extra `++r` moves to the next category's
    // heading row, which matches the row count made in `WriteWordCriteriaTable`.
    int r = 2;
    for (int c = 0; c < 4; ++c) {
        const auto list = categoryList(rubric, c);
        if (list->Count() == 0)
            continue;
        table.CellRange(r, 1).setText(names[c]);
        table.CellRange(r, 1).setBold(true);
        table.CellRange(r, 1).setShadingTexture(kShadingTexture15);
        table.setRowBorderWidth(r, WordBorder::Top, 12);
        table.setRowBorderWidth(r, WordBorder::Bottom, 12);
        // The heading row is merged only after its borders are set, so the heavy rules cover the
        // full width.
        table.Merge(r, 1, columns);
        for (const auto& criterion : *list) {
            ++r;
            table.CellRange(r, 1).setText(criterion->Description());
            if (withLevels)
                for (int i = 1; i <= 4; ++i)
                    table.CellRange(r, i + 1).setText(criterion->Levels()->Item(upward ? i : 5 - i)->Description());
        }
        ++r;
    }
}

} // namespace vy::word

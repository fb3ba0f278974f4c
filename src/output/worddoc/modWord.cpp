/*
 * Keeps the program's one word application in gWordApp and builds documents with it.
 * CreateWordApplication fills gWordApp from the factory, wordApplication hands it out or throws
 * error 91, and QuitWordApplication quits it and empties it. MakeWordDocumentFromLists lays out a
 * title block and a five-column criteria table from plain lists, then saves and closes the
 * document. MakeWordDocumentFromRubric lays out a header table, the expectation codes and a
 * criteria table from the current rubric, and leaves the document shown.
 */
#include "output/worddoc/modWord.h"

#include "data/CourseQueries.h"
#include "output/reportdata/clsCrystal.h"
#include "output/worddoc/WordPrinting.h"

namespace vy::word {

std::unique_ptr<WordApplication> gWordApp;

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Function-local, so a factory set before first use does not depend on static initialisation
// order; it stays empty until setWordApplicationFactory sets one.
WordApplicationFactory& factory()
{
    static WordApplicationFactory f;
    return f;
}

// The text is set first, so the bold and size settings apply to the range as it holds the new
// text.
void write(WordRange& range, const QString& text, bool bold, double size)
{
    range.setText(text);
    range.setBold(bold);
    range.setFontSize(size);
}
} // namespace

WordApplication& wordApplication()
{
    if (!gWordApp)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *gWordApp;
}

void setWordApplicationFactory(WordApplicationFactory f) { factory() = std::move(f); }

void CreateWordApplication()
{
    // An empty factory falls back to a plain WordApplication; any previous application is replaced
    // and destroyed without a call to its Quit.
    gWordApp = factory() ? factory()() : std::make_unique<WordApplication>();
}

void QuitWordApplication()
{
    try {
        if (gWordApp)
            gWordApp->Quit();
    } catch (const VbError&) {
        // Already quit: nothing to do.
    }
    // The reset comes after the try, so gWordApp is emptied even when Quit throws a VbError; other
    // exception types are not caught and skip the reset.
    gWordApp.reset();
}

void PrintWordDocument(const QString& strFile)
{
    WordApplication& app = wordApplication();
    app.OpenDocument(strFile);
    // The catch closes the opened document before rethrowing, so a failed print leaves no document
    // open in the shared application.
    try {
        app.ActiveDocument().PrintOut();
    } catch (...) {
        app.CloseAllDocuments();
        throw;
    }
    app.CloseAllDocuments();
}

void MakeWordDocumentFromLists(const WordListsSource& s)
{
    WordApplication& app = wordApplication();
    app.AddDocument();
    WordDocument& d = app.ActiveDocument();
    d.Content().setFontSize(12);
    d.AddParagraph();
    WordRange r = d.Paragraph(1);
    // Collapsing the range to its end makes the next write insert after paragraph 1 instead of
    // replacing its text.
    r.setStart(r.End());
    r.setAlignment(1);
    write(r, s.title + kCrLf + kCrLf, true, 16);
    r.setStart(r.End());
    for (const QString& line : {s.description, s.date, s.teacher, s.course}) {
        r.setAlignment(0);
        write(r, line + kCrLf, false, 14);
        r.setStart(r.End());
    }
    d.AddParagraph();
    r = d.Content();
    r.setStart(r.End());
    // The table has 1 header row, 4 category heading rows and one row per criterion: with 3, 2, 0
    // and 1 items that is 3+2+0+1+5 = 11 rows.
    const int k = static_cast<int>(s.knowledge.size()), th = static_cast<int>(s.thinking.size()),
              c = static_cast<int>(s.communication.size()), a = static_cast<int>(s.application.size());
    WordTable t = d.AddTable(r, k + th + c + a + 5, 5);
    const QStringList head{QStringLiteral("Categories"), QStringLiteral("Level 1"), QStringLiteral("Level 2"),
                           QStringLiteral("Level 3"), QStringLiteral("Level 4")};
    for (int j = 0; j < 5; ++j)
        t.CellRange(1, j + 1).setText(head[j]);
    t.RowRange(1).setBold(true);
    t.Merge(2, 1, 5);
    t.CellRange(2, 1).setText(QStringLiteral("Knowledge/Understanding"));
    t.CellRange(2, 1).setBold(true);

    // Fills one row per item from firstRow: the text goes in column 1 and its four level texts in
    // columns 2-5. Without criteriaLevels, or when it returns false, the levels stay empty.
    const auto fill = [&](const QStringList& items, int firstRow) {
        for (int i = 0; i < items.size(); ++i) {
            const int row = firstRow + i;
            t.CellRange(row, 1).setText(items[i]);
            QString l1, l2, l3, l4;
            if (s.criteriaLevels)
                s.criteriaLevels(items[i], l1, l2, l3, l4);
            const QString levels[] = {l1, l2, l3, l4};
            for (int j = 0; j < 4; ++j)
                t.CellRange(row, j + 2).setText(levels[j]);
        }
    };
    const auto heading = [&](int row, const QString& name) {
        t.Merge(row, 1, 5);
        t.CellRange(row, 1).setText(name);
        t.CellRange(row, 1).setBold(true);
    };
    // Knowledge items start at row 3, below its heading in row 2, and each later heading sits
    // right after the previous category's items. With k=3, th=2 and c=0, the Thinking,
    // Communication and Application headings fall on rows 6, 9 and 10.
    fill(s.knowledge, 3);
    fill(s.thinking, k + 4);
    heading(k + 3, QStringLiteral("Thinking"));
    fill(s.communication, k + th + 5);
    heading(k + th + 4, QStringLiteral("Communication"));
    fill(s.application, k + th + c + 6);
    heading(k + th + c + 5, QStringLiteral("Application"));
    // The document is saved and closed before the function returns, so it is no longer the active
    // document afterwards.
    d.SaveAs(s.fileName);
    d.Close();
}

void MakeWordDocumentFromRubric()
{
    WordApplication& app = wordApplication();
    app.setVisible(true);
    app.AddDocument();
    WordDocument& d = app.ActiveDocument();
    const clsRubric& rubric = currentRubric();
    const clsInfo& info = *rubric.Info();
    d.setOrientation(rubric.PrintOptions()->Orientation() ? 1 : 0);
    WordRange all = d.Content();
    all.setFontSize(12);
    all.setFontName(QStringLiteral("Times New Roman"));
    d.AddParagraph();
    WordRange r = d.Paragraph(1);
    WordTable h = d.AddTable(r, 1, 2);
    r = h.CellRange(1, 1);
    write(r, info.School() + kCrLf, true, 14);
    // Starting one character before End writes the address inside the same cell; append() repeats
    // this for each later piece.
    r.setStart(r.End() - 1);
    write(r, info.SchoolAddress() + kCrLf, false, 12);
    r = h.CellRange(1, 2);
    write(r, QStringLiteral("Name: ") + kCrLf, true, 12);
    // The line the student writes the name on.
    d.AddLine(h.CellWidth(1, 1) + r.End() - 8, 9, h.CellWidth(1, 1) + h.CellWidth(1, 2), 9, r);
    const auto append = [&](const QString& text, bool bold) {
        r.setStart(r.End() - 1);
        write(r, text, bold, 12);
    };
    append(QStringLiteral("Teacher: "), true);
    append(info.Teacher() + kCrLf, false);
    append(QStringLiteral("Course: "), true);
    const long course = info.CourseID();
    append(GetCourseNumber(course) + QStringLiteral(":") + GetCourseDescription(course) + QStringLiteral(", ") +
               info.ClassDescription() + kCrLf,
           false);
    r.setHangingIndentTabs(1);
    append(QStringLiteral("Date: "), true);
    append(info.AssignmentDate() + kCrLf, false);
    writeTitleBlock(h, r, info);
    // A line under the header table spanning both cell widths, shifted 5 to the left.
    d.AddLine(-5, 0, h.CellWidth(1, 1) + h.CellWidth(1, 2) - 5, 0, r);
    r.setStart(r.End());
    write(r, kCrLf + QStringLiteral("Expectations:"), true, 12);
    r.setStart(r.End());
    QStringList codes;
    for (const auto& e : *rubric.Expectations())
        codes << ExpectationCode(e->Expectation());
    // With no expectations, the heading is written with nothing after it.
    if (!codes.isEmpty())
        write(r, QStringLiteral("   ") + codes.join(QStringLiteral(", ")), false, 12);

    const auto& cats = *rubric.Categories();
    const std::shared_ptr<clsCategory> lists[] = {cats.KnowledgeCriteria(), cats.ThinkingCriteria(),
                                                  cats.CommunicationCriteria(), cats.ApplicationCriteria()};
    // Each non-empty category takes its criteria rows plus one heading row, and an empty one takes
    // none: counts 3, 0, 2 and 1 give 4+0+3+2 = 9, plus the header row added in AddTable.
    int n = 0;
    for (const auto& list : lists)
        if (list->Count())
            n += list->Count() + 1;
    d.AddParagraph();
    r = d.Content();
    r.setStart(r.End());
    write(r, kCrLf, false, 12);
    r.setStart(r.End());
    WordTable t = d.AddTable(r, n + 1, 5);
    // The whole table is set in 8-point type, against the 12-point body.
    t.Range().setFontSize(8);
    const QStringList head{QStringLiteral("Categories"), QStringLiteral("Level 1"), QStringLiteral("Level 2"),
                           QStringLiteral("Level 3"), QStringLiteral("Level 4")};
    for (int j = 0; j < 5; ++j)
        t.CellRange(1, j + 1).setText(head[j]);
    finishCriteriaHead(t);
    writeCategoryRows(t, rubric, true, true); // levels 1 to 4 whatever the layout
    // The document stays open and unsaved; the visible application shows it.
    app.showDocument(d);
}

} // namespace vy::word

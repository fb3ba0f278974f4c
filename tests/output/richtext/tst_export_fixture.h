// Rubric content for the export tests in plain form, and the text a reader must find in the exported
// document: paragraphs and table cells one per line, in reading order (the page footer is not body text).
#pragma once

#include "tst_export_readers.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vy::test {

struct ExportCriterion {
    QString category;
    QString text;
    QString levels[4]; // level 1 to 4
};

struct ExportFixture {
    QString school, address, teacher, date, courseInfo, title, task, path;
    QStringList expectations;     // "code : text" lines in the rubric's order
    QHash<QString, QString> kind; // code -> "O" overall or "S" specific; a code not here is neither
    QList<ExportCriterion> criteria;

    static QString codeOf(const QString& line) { return line.left(line.indexOf(':') - 1); }
    QStringList ofKind(const QString& k) const
    {
        QStringList out;
        for (const QString& e : expectations)
            if (kind.value(codeOf(e)) == k)
                out << e;
        return out;
    }
    QStringList overall() const { return ofKind("O"); }
    QStringList specific() const { return ofKind("S"); }
    QString codes() const
    {
        QStringList out;
        for (const QString& e : expectations)
            out << codeOf(e);
        return out.join(", ");
    }
    // The distinct category headings in order of first use.
    QStringList categories() const
    {
        QStringList out;
        for (const ExportCriterion& c : criteria)
            if (!out.contains(c.category))
                out << c.category;
        return out;
    }
};

// The document's text as LibreOffice's and pandoc's readings must give it.
inline QStringList expectedExportLines(const ExportFixture& f, bool expectInFull, bool levels1to4)
{
    QStringList lines;
    auto add = [&lines](const QString& text) { lines += normalizedLines(text); };
    add(f.school);
    add(f.address);
    add(f.title);
    add("Teacher: " + f.teacher + " Date: " + f.date);
    add("Course: " + f.courseInfo);
    add("Task: " + f.task);
    if (expectInFull) {
        add("Overall Expectations");
        for (const QString& e : f.overall())
            add(e);
        add("Specific Expectations");
        for (const QString& e : f.specific())
            add(e);
    } else {
        add("Expectations: " + f.codes());
    }
    add("Criteria");
    for (int i = 0; i < 4; ++i)
        add(QString("Level %1").arg(levels1to4 ? i + 1 : 4 - i));
    QString lastCategory;
    for (const ExportCriterion& c : f.criteria) {
        if (c.category != lastCategory) {
            lastCategory = c.category;
            add(c.category);
        }
        add(c.text);
        for (int i = 0; i < 4; ++i)
            add(c.levels[levels1to4 ? i : 3 - i]);
    }
    return lines;
}

// Checks on the PDF of an export of ordinaryFixture() (or a longer one made the same way): the head row is
// on the first page ("Criteria" and the four levels in the chosen order, left to right), every cell's
// first word is found, and each stands in the column of its own heading on whatever page it falls.
// Returns what is wrong, or "".
//
// The head row carries \trhdr so that word processors repeat it on each page; LibreOffice 7.4 does not
// read that keyword from RTF, so its repetition is not checked on LibreOffice's pages.
inline QString checkColumns(const QString& pdfPath, const ExportFixture& f, bool levels1to4)
{
    const QList<PdfWord> words = pdfWords(pdfPath);
    if (words.isEmpty())
        return "no words in " + pdfPath;
    static const QRegularExpression cellToken("^[KTCA]\\d+(C00|L([1-4]))$");
    QStringList headings;
    QList<double> centres;
    for (int i = 0; i < words.size() && words[i].page == 1; ++i) {
        if (words[i].text == "Criteria") {
            headings << "C";
            centres << (words[i].xMin + words[i].xMax) / 2;
        } else if (words[i].text == "Level" && i + 1 < words.size() &&
                   QRegularExpression("^[1-4]$").match(words[i + 1].text).hasMatch()) {
            headings << words[i + 1].text;
            centres << (words[i].xMin + words[i + 1].xMax) / 2;
        }
    }
    const QStringList expectedHeadings =
        levels1to4 ? QStringList{"C", "1", "2", "3", "4"} : QStringList{"C", "4", "3", "2", "1"};
    if (headings != expectedHeadings)
        return "head row " + headings.join(' ');
    for (int i = 1; i < centres.size(); ++i)
        if (centres[i] <= centres[i - 1])
            return "head row not left to right";
    auto columnOf = [&](double x) {
        int column = 0;
        for (int i = 1; i < centres.size(); ++i)
            if (x >= (centres[i - 1] + centres[i]) / 2)
                column = i;
        return headings[column];
    };
    int found = 0;
    for (const PdfWord& w : words) {
        const auto m = cellToken.match(w.text);
        if (!m.hasMatch())
            continue;
        ++found;
        const QString expected = m.captured(1) == "C00" ? "C" : m.captured(2);
        if (columnOf(w.xMin) != expected)
            return QString("page %1: %2 in column %3").arg(w.page).arg(w.text, columnOf(w.xMin));
    }
    if (found != f.criteria.size() * 5)
        return QString("%1 cell tokens found, %2 expected").arg(found).arg(f.criteria.size() * 5);
    return {};
}

// A rubric a teacher might write: every cell starts with a token of its own ("K1L3": category K,
// criterion 1, level 3), so its column can be found on the printed page.
inline ExportFixture ordinaryFixture(int perCategory = 2)
{
    ExportFixture f;
    f.school = "Maple Ridge Secondary School";
    f.address = "12 Elm Street\r\nRiverton, ON  K1A 0B1";
    f.teacher = "Ms. J. Tremblay";
    f.date = "Mon. Jan 6, 2003";
    f.courseInfo = "SNC1D:Science, Academic, Period 2";
    f.title = "Science Fair Project";
    f.task = "Plan and carry out an investigation, then present the results on a display board.";
    f.path = "/home/teacher/rubrics/Science Fair.rub";
    f.expectations = {"A1 : demonstrate scientific investigation skills",
                      "A1.1 : formulate scientific questions", "B2 : investigate cell division",
                      "A1.2 : select instruments and materials"};
    f.kind = {{"A1", "O"}, {"B2", "O"}, {"A1.1", "S"}, {"A1.2", "S"}};
    const QStringList categories{"Knowledge and Understanding", "Thinking and Investigation", "Communication",
                                 "Application"};
    const QString letters = "KTCA";
    const QStringList quality{"limited", "some", "considerable", "thorough"};
    for (int c = 0; c < 4; ++c) {
        for (int n = 1; n <= (c == 2 ? qMax(1, perCategory - 1) : perCategory); ++n) {
            ExportCriterion crit;
            crit.category = categories[c];
            crit.text =
                QString("%1%2C00 uses scientific terms in context, criterion %2").arg(letters[c]).arg(n);
            for (int l = 0; l < 4; ++l)
                crit.levels[l] = QString("%1%2L%3 shows %4 understanding of the terms and concepts")
                                     .arg(letters[c])
                                     .arg(n)
                                     .arg(l + 1)
                                     .arg(quality[l]);
            f.criteria << crit;
        }
    }
    return f;
}

// Text that breaks naive RTF: braces, backslashes, control words typed as text, placeholder names,
// letters outside ASCII, a 2,000-character level text, a two-line address.
inline ExportFixture hostileFixture()
{
    ExportFixture f;
    f.school = QString::fromUtf8("École Sainte-Thérèse {annexe} \\ Académie");
    f.address = QString::fromUtf8("12 \\par rue {Saint}-Jean\r\nQuébec, QC  G1R 4S9");
    f.teacher = QString::fromUtf8("[SCHOOLNAME] Mme Côté }");
    f.date = QString::fromUtf8("lun. janv. 6, 2003 [DATE]");
    f.courseInfo = "SNC1D:Science \\b0 {\\i not italic}";
    f.title = "Q1/Q2: Review? }{ [RUBRICTITLE] \\";
    f.task = QString::fromUtf8(
        "Type \\par and \\line as text;\ttab; € ñ ß Ω “quoted”\r\nsecond line [TEACHERNAME]");
    f.path = "C:\\Rubrics\\{new}\\Revue été.rub";
    f.expectations = {"A1.1 : \\par } [OVERALLEXPECTATIONS]", "A1 : {braces} and \\backslashes\\",
                      QString::fromUtf8("A2 : naïve façade [SPECIFICEXPECTATIONS]"),
                      "Z9 : not in this curriculum [EXPECTATIONCODES] {x}"};
    f.kind = {{"A1", "O"}, {"A2", "O"}, {"A1.1", "S"}};
    QString longText;
    for (int i = 1; longText.size() < 2000; ++i)
        longText += QString("w%1 ").arg(i, 4, 10, QChar('0'));
    longText = longText.trimmed();
    ExportCriterion a;
    a.category = "Knowledge {K/U} \\";
    a.text = "\\par } [LEVEL1TEXT] {\\b";
    a.levels[0] = "[LEVEL2TEXT] level one";
    a.levels[1] = longText;
    a.levels[2] = QString::fromUtf8("line one\r\nline two\nline three — “ok”");
    a.levels[3] = "}}}{{{ \\\\ \\'3f \\u233?";
    ExportCriterion b = a;
    b.text = "[CRITERIATYPE] second";
    b.levels[0] = "";
    ExportCriterion c;
    c.category = "[CRITERIATYPE]";
    c.text = QString::fromUtf8("Ωmega ★ star");
    for (int l = 0; l < 4; ++l)
        c.levels[l] = QString("\\cell\\row level %1").arg(l + 1);
    f.criteria << a << b << c;
    return f;
}

} // namespace vy::test

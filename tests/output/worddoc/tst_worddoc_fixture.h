// The documents of the word-processor exports in plain form: the lines a reader must find in a saved
// document (paragraphs and table cells one per line, in reading order), built from an export fixture.
#pragma once

#include "output/richtext/tst_export_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vy::test {

enum class WordDoc { Rubric, Leveled, Checklist, Companion, FromRubric };

inline const char* wordDocName(WordDoc d)
{
    switch (d) {
    case WordDoc::Rubric: return "rubric";
    case WordDoc::Leveled: return "leveled";
    case WordDoc::Checklist: return "checklist";
    case WordDoc::Companion: return "companion";
    default: return "fromrubric";
    }
}

// The course line of a course id the curriculum does not hold.
inline QString unknownCourseLine(const QString& classDescription)
{
    return "-1100:-1100, " + classDescription;
}

inline QStringList expectedWordLines(const ExportFixture& f, const QString& classDescription, WordDoc doc,
                                     bool expectInFull, bool levels1to4)
{
    QStringList lines;
    auto add = [&lines](const QString& text) { lines += normalizedLines(text); };
    add(f.school);
    add(f.address);
    add(doc == WordDoc::FromRubric ? "Name:" : "Name: _________________");
    add("Teacher: " + f.teacher);
    add("Course: " + unknownCourseLine(classDescription));
    add("Date: " + f.date);
    add(f.title);
    add(f.task);
    const bool full = doc == WordDoc::Companion || (expectInFull && doc != WordDoc::FromRubric);
    if (full) {
        add("Expectations");
        if (!f.overall().isEmpty())
            add("Overall");
        for (const QString& e : f.overall())
            add(e);
        if (!f.specific().isEmpty())
            add("Specific");
        for (const QString& e : f.specific())
            add(e);
    } else {
        add("Expectations:" + (f.expectations.isEmpty() ? QString() : "   " + f.codes()));
    }
    const QStringList names{"Knowledge/Understanding", "Thinking/Inquiry", "Communication", "Application"};
    const QStringList categories = f.categories();
    if (doc == WordDoc::Companion) {
        add("Criteria");
        for (int c = 0; c < categories.size(); ++c) {
            add(names[c]);
            for (const ExportCriterion& k : f.criteria)
                if (k.category == categories[c])
                    add(k.text);
        }
        return lines;
    }
    add("Categories");
    static const char* bands[] = {"50% - 59%", "60% - 69%", "70% - 79%", "80% - 100%"};
    const bool upward = levels1to4 || doc == WordDoc::FromRubric;
    for (int i = 1; i <= 4; ++i) {
        const int level = upward ? i : 5 - i;
        if (doc == WordDoc::Rubric)
            add(QString("Level %1\n%2").arg(level).arg(bands[level - 1]));
        else if (doc == WordDoc::FromRubric)
            add(QString("Level %1").arg(level));
        else if (doc == WordDoc::Leveled)
            add(QString::number(level));
    }
    if (doc == WordDoc::Checklist)
        add("YES\nNO");
    for (int c = 0; c < categories.size(); ++c) {
        add(names[c]);
        for (const ExportCriterion& k : f.criteria) {
            if (k.category != categories[c])
                continue;
            add(k.text);
            if (doc == WordDoc::Rubric || doc == WordDoc::FromRubric)
                for (int i = 0; i < 4; ++i)
                    add(k.levels[upward ? i : 3 - i]);
        }
    }
    return lines;
}

// The text pandoc reads from a saved document ("rtf" or "docx"), as the export tests walk it.
inline QString pandocDocumentText(const QString& path, const QString& from, QString* error = nullptr)
{
    const QByteArray json = runProgram("pandoc", {"-f", from, "-t", "json", path}, 120000, error);
    QString out;
    detail::walkPandoc(QJsonDocument::fromJson(json).object().value("blocks"), out);
    return out;
}

namespace detail {
inline void collectRows(const QJsonArray& rows, QList<QList<int>>& out)
{
    // Row: [attr, [cell]]; cell: [attr, alignment, rowspan, colspan, blocks].
    for (const QJsonValue& row : rows) {
        QList<int> spans;
        for (const QJsonValue& cell : row.toArray().at(1).toArray())
            spans << cell.toArray().at(3).toInt();
        out << spans;
    }
}
} // namespace detail

// The tables pandoc finds in a document: for each table, its rows, each as the column spans of its cells.
inline QList<QList<QList<int>>> pandocTableShapes(const QString& path, const QString& from)
{
    const QByteArray json = runProgram("pandoc", {"-f", from, "-t", "json", path});
    QList<QList<QList<int>>> tables;
    for (const QJsonValue& block : QJsonDocument::fromJson(json).object().value("blocks").toArray()) {
        const QJsonObject o = block.toObject();
        if (o.value("t").toString() != "Table")
            continue;
        // Table: [attr, caption, colspecs, head, [body], foot]; head/foot: [attr, rows];
        // body: [attr, rowHeadColumns, headRows, rows].
        const QJsonArray c = o.value("c").toArray();
        QList<QList<int>> rows;
        detail::collectRows(c.at(3).toArray().at(1).toArray(), rows);
        for (const QJsonValue& body : c.at(4).toArray()) {
            detail::collectRows(body.toArray().at(2).toArray(), rows);
            detail::collectRows(body.toArray().at(3).toArray(), rows);
        }
        detail::collectRows(c.at(5).toArray().at(1).toArray(), rows);
        tables << rows;
    }
    return tables;
}

// The criteria table's expected shape: the head row of `columns` cells, then for each category of the
// fixture one merged heading row and a row per criterion.
inline QList<QList<int>> expectedCriteriaShape(const ExportFixture& f, int columns)
{
    QList<QList<int>> rows{QList<int>(columns, 1)};
    for (const QString& category : f.categories()) {
        rows << QList<int>{columns};
        for (const ExportCriterion& k : f.criteria)
            if (k.category == category)
                rows << QList<int>(columns, 1);
    }
    return rows;
}

} // namespace vy::test

// The rubric and its three teacher sheets built as word-processor documents: the rubric (heading table,
// expectations, criteria table with the four level texts), the Leveled Marking Sheet (empty columns "1"
// to "4"), the Checklist Marking Sheet (empty columns "YES" and "NO") and the Teacher's Companion
// Information Sheet (heading table, the expectations in full, the criteria by category).
//
// Each export starts a word processor of its own, builds the document, saves it as the file name given
// (in RTF through the "Word 6.0/95" converter when the application has one that can save, else in the
// application's own .docx format) and then shows it or quits. Every step traps its error: an error
// other than a missing collection member is shown in an "Unkown Error" box, the save in the converter's
// format counts as failed, and the export goes on with its next step. A converter save that the file
// system refused is not followed by the .docx save: the file that was there stays as it was.
#pragma once

#include "document/clsRubric.h"
#include "output/worddoc/WordDocument.h"

#include <QString>
#include <functional>
#include <memory>

namespace vy::word {

using WordApplicationFactory = std::function<std::unique_ptr<WordApplication>()>;

struct WordExportSettings {
    bool expectInFull = false; // the main window's "Print expectations in full"
    QString supportPhone;      // shown in the error box; empty: the program's own (SupportContact)
    QString supportMail;
    WordApplicationFactory newApplication; // empty: the standard application
};

// The sheet kinds of the criteria table.
enum SheetKind : qint32 { RubricSheet = 0, LeveledSheet = 1, ChecklistSheet = 2 };

class RubricWordExport {
public:
    // `rubric` is the rubric written; the page orientation always comes from gRubric.
    RubricWordExport(clsRubric& rubric, WordExportSettings settings);
    ~RubricWordExport();

    void ExportRubric(bool bShowWord, const QString& strFileName);
    void ExportLeveledMarkSheet(bool bShowWord, const QString& strFileName);
    void ExportCheckMarkSheet(bool bShowWord, const QString& strFileName);
    void ExportCompanionSheet(bool bShowWord, const QString& strFileName);

    // 1-based index of the application's first converter named exactly "Word 6.0/95" that can save;
    // 0 when there is none.
    qint16 GetCorrectFileConverter();

    // The application of the last export, while it runs or stays shown; null after it quit.
    WordApplication* application() const { return m_app && !m_app->hasQuit() ? m_app.get() : nullptr; }

    WordRange WriteWordHeaderTable(WordRange range);
    WordRange WriteWordExpectationCodes(WordRange range);
    WordRange WriteWordFullExpectations(WordRange range);
    WordRange WriteWordCriteriaTable(WordRange range, qint32 sheetKind);

private:
    void exportTables(bool bShowWord, const QString& strFileName, qint32 sheetKind, const QString& logName);
    void startDocument(WordRange& range, bool companion);
    void saveAndFinish(bool bShowWord, const QString& strFileName, bool companion);
    template <class Step> void step(bool companion, Step&& body);
    WordApplication& app() const;
    WordDocument& activeDocument() const { return app().ActiveDocument(); }
    void expectationGroups(WordRange& range);

    clsRubric& m_rubric;
    WordExportSettings m_settings;
    std::unique_ptr<WordApplication> m_app;
};

// Below the heading table (whose only line becomes the rule under it): the title, bold 14, and the task
// description, 12, each centred on a line of its own; the range ends as an insertion point after them.
void writeTitleBlock(WordTable& heading, WordRange& range, const clsInfo& info);

// The criteria table's head row look: bold, 10 points, heavy outside lines, a heavy rule right of
// column 1.
void finishCriteriaHead(WordTable& table);
// The criteria table's rows below its head: for each category that has criteria, a shaded heading row
// with heavy rules, merged across the table, then a row per criterion, with its level texts (levels 1
// to 4 from the left when `upward`, else 4 to 1) when `withLevels`.
void writeCategoryRows(WordTable& table, const clsRubric& rubric, bool withLevels, bool upward);

// gRubric, or error 91 when there is no current rubric.
clsRubric& currentRubric();

// The fixed category names of these documents, in the rubric's category order.
QStringList wordCategoryNames();
// A level heading of the rubric's criteria table: "Level 4", CR LF, "80% - 100%".
QString wordLevelHeading(int level);

} // namespace vy::word

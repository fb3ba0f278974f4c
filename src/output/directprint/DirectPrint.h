// Direct printing of the rubric, the two marking sheets and the Teacher's Companion Information Sheet:
// each document is laid out into a display list (texts and lines, each on its page, in twips) and then
// sent to the printer page by page. No command of the main window uses this path; the Print tab prints
// through the report files.
//
// These are the rubric's print members. They live here, not in clsRubric, so that the document library
// stays free of fonts and printers: DirectPrint holds the rubric (read only), the printer and the two
// display lists, under the members' own names; the free functions below print the current rubric on the
// system's default printer.
#pragma once

#include "output/directprint/PrintDevice.h"
#include "output/directprint/PrintItems.h"
#include "output/directprint/PrintList.h"

#include <cstdint>
#include <memory>

namespace vy {

class clsRubric;

// Lays a text item out by the wrap rules and prints it (nothing for an empty text).
void PrintWrappedText(const clsPrintText& objText, PrintDevice& objDevice);
// Lays a text item out by the same rules without drawing; the y just below its last line.
int32_t MeasureWrappedText(PrintDevice& objDevice, const clsPrintText& objText);
// Draws one line item: a black line, or a light-grey filled box.
void PrintLines(PrintDevice& objDevice, const clsPrintLine& objLine);

class DirectPrint {
public:
    // The grid kinds.
    enum GridKind : int16_t { RubricGrid = 0, LeveledGrid = 1, ChecklistGrid = 2 };

    // objPrinter is the printer (and layout device); both must outlive this object.
    DirectPrint(const clsRubric& rubric, PrintDevice& objPrinter);

    // "Print expectations in full" of the Print tab, which the rubric and the marking sheets follow.
    void setExpectationsInFull(bool full) { m_expectationsInFull = full; }

    void PrintRubric(bool bPreview);
    void PrintLeveledMarkSheet(bool bPreview);
    void PrintCheckMarkSheet(bool bPreview);
    void PrintCompanionSheet(bool bPreview);

    // The display lists of the document laid out last.
    PrintList<clsPrintLine> mcolPrintLines;
    PrintList<clsPrintText> mcolPrintText;

    // The steps the print members are made of, callable on their own.
    PrintDevice& SetUpPrinter(bool bPreview, int32_t& top, int32_t& bottom, int32_t& left, int32_t& right);
    void AddBorderBox(int32_t top, int32_t bottom, int32_t xLeft, int32_t xRight, int16_t page);
    void AddColumnLines(int32_t y2, int32_t y1, int32_t xB, int32_t xC, int32_t xD, int32_t xE, int16_t page);
    void PrintPages(bool bPreview, const PrintList<clsPrintText>& textList,
                    const PrintList<clsPrintLine>& lineList, int16_t lastPage);

    int32_t AddHeaderBlock(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right, int32_t split,
                           int16_t page);
    int32_t AddExpectationCodes(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right, int16_t page);
    int32_t AddFullExpectations(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right, int16_t page);
    int32_t AddCommentsHeading(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right, int16_t page,
                               int32_t bottom);
    int32_t AddPageFooter(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right, int16_t page,
                          int32_t bottom);
    int32_t AddCriteriaGrid(PrintDevice& objDevice, int16_t kind, int32_t y, clsAnchors& anchors, int32_t top,
                            int32_t bottom, int16_t& page);

    // The column anchors of each document, from the margin positions.
    static clsAnchors RubricAnchors(int32_t left, int32_t right);
    static clsAnchors LeveledSheetAnchors(int32_t left, int32_t right);
    static clsAnchors ChecklistSheetAnchors(int32_t left, int32_t right);

    // The fixed texts of the documents.
    static const QString& CurriculumAttribution();
    static const QString& ProgramCreditLine();
    static const QString& MultiPageWarning();

private:
    void printDocument(GridKind kind, bool bPreview);
    std::shared_ptr<clsPrintText> text(const QString& s, int32_t top, int32_t left, int32_t right,
                                       const QString& font, int size, bool bold, int16_t page) const;
    int32_t addExpectationsInFull(PrintDevice& objDevice, int32_t y, int32_t left, int32_t right, int16_t page,
                                  int groupTitleSize);
    // 100 below y a rule from left + 500 to right - 500; returns 100 below the rule.
    int32_t ruleBetween(int32_t y, int32_t left, int32_t right, int16_t page);
    void addLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t weight, int16_t page,
                 const QString& key = {});

    const clsRubric& m_rubric;
    PrintDevice& m_printer;
    bool m_expectationsInFull = false;
};

// The current rubric's print members on the system's default printer. Error 484 when no printer is
// installed; errors of the printer and of the curriculum look-ups go to the caller.
void PrintRubric(const clsRubric& rubric, bool bPreview, bool expectationsInFull = false);
void PrintLeveledMarkSheet(const clsRubric& rubric, bool bPreview, bool expectationsInFull = false);
void PrintCheckMarkSheet(const clsRubric& rubric, bool bPreview, bool expectationsInFull = false);
void PrintCompanionSheet(const clsRubric& rubric, bool bPreview);

} // namespace vy

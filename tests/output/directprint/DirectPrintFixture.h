// The sample rubric of the print tests with the curriculum look-ups the direct path makes (course number
// and description, overall or specific), answered from a small table while the fixture lives.
#pragma once

#include "output/reportdata/clsCrystal.h"
#include "output/reports/PrintFixture.h"

namespace vy::test {

// Adds n criteria with level texts to the Thinking list, so the documents run over pages.
inline void addManyCriteria(clsRubric& rubric, int n)
{
    for (int i = 0; i < n; ++i) {
        const QString text = QStringLiteral("Criterion %1 describes what the student shows in the work").arg(i);
        addCriterion(*rubric.Categories()->ThinkingCriteria(), text,
                     {QStringLiteral("limited %1 with a few words more to wrap").arg(i),
                      QStringLiteral("some %1").arg(i), QStringLiteral("considerable %1").arg(i),
                      QStringLiteral("thorough %1").arg(i)});
    }
}

class DirectPrintFixture {
public:
    DirectPrintFixture() : rubric(sampleRubric())
    {
        m_saved = curriculumLookups();
        curriculumLookups() = CurriculumLookups{
            [this](const QString& code) { return kinds.value(code); },
            [](long id) { return id == 7001 ? QStringLiteral("Science and Technology") : QStringLiteral("-1100"); },
            [](long id) { return id == 7001 ? QStringLiteral("SNC1D") : QStringLiteral("-1100"); },
        };
    }
    ~DirectPrintFixture() { curriculumLookups() = m_saved; }
    DirectPrintFixture(const DirectPrintFixture&) = delete;
    DirectPrintFixture& operator=(const DirectPrintFixture&) = delete;

    void addManyCriteria(int n) { vy::test::addManyCriteria(*rubric, n); }

    std::shared_ptr<clsRubric> rubric;
    QHash<QString, QString> kinds{{QStringLiteral("D1"), QStringLiteral("O")},
                                  {QStringLiteral("D2"), QStringLiteral("O")},
                                  {QStringLiteral("D2.3"), QStringLiteral("S")}};

private:
    CurriculumLookups m_saved;
};

} // namespace vy::test

#include "output/directprint/DirectPrint.h"
#include "output/directprint/PrinterDevice.h"

#include <QPrinter>
#include <functional>

namespace vy::test {

enum class DirectDocument { Rubric, LeveledSheet, ChecklistSheet, CompanionSheet };

inline void runDirect(DirectPrint& print, DirectDocument document, bool bPreview = false)
{
    switch (document) {
    case DirectDocument::Rubric: print.PrintRubric(bPreview); break;
    case DirectDocument::LeveledSheet: print.PrintLeveledMarkSheet(bPreview); break;
    case DirectDocument::ChecklistSheet: print.PrintCheckMarkSheet(bPreview); break;
    case DirectDocument::CompanionSheet: print.PrintCompanionSheet(bPreview); break;
    }
}

// Prints a document through the direct path onto a QPrinter writing a Letter PDF file; returns the highest
// page number of its display list. inspect, when given, sees the printed document and its printer.
inline int printDirectToPdf(const clsRubric& rubric, DirectDocument document, const QString& pdf,
                            bool full = false, PrintList<clsPrintText>* laidOut = nullptr,
                            const std::function<void(const DirectPrint&, const PrintDevice&)>& inspect = {})
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    PrinterDevice device(printer);
    DirectPrint print(rubric, device);
    print.setExpectationsInFull(full);
    runDirect(print, document);
    int last = 0;
    for (const auto& t : print.mcolPrintText)
        last = std::max(last, int(t->Page()));
    if (laidOut)
        *laidOut = print.mcolPrintText;
    if (inspect)
        inspect(print, device);
    return last;
}

} // namespace vy::test

// The direct print members on the system's default printer, a real CUPS queue (the private "vellumry-pdf"
// queue of the "cups" fixture): each document arrives as a PDF job with the pages, paper and orientation
// of the same document printed straight to a PDF file, and its pages look the same. Preview and Cancel in
// the multi-page warning send no job.
#include "DirectPrintFixture.h"
#include "PrintedPageInvariants.h"
#include "support/CupsPdfQueue.h"
#include "support/TestMessenger.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vy;
using namespace vy::test;

// Registers DirectDocument as a metatype so that QTest::addColumn and QFETCH can carry it as a
// test-data column.
Q_DECLARE_METATYPE(vy::test::DirectDocument)

namespace {

// Routes each DirectDocument value to its own print entry point and forwards bPreview unchanged. A
// value outside the four cases prints nothing.
void printOnDefaultPrinter(const clsRubric& rubric, DirectDocument document, bool bPreview)
{
    switch (document) {
    case DirectDocument::Rubric: PrintRubric(rubric, bPreview); break;
    case DirectDocument::LeveledSheet: PrintLeveledMarkSheet(rubric, bPreview); break;
    case DirectDocument::ChecklistSheet: PrintCheckMarkSheet(rubric, bPreview); break;
    case DirectDocument::CompanionSheet: PrintCompanionSheet(rubric, bPreview); break;
    }
}

} // namespace

class DirectPrintCupsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A non-empty reason fails the whole test case rather than skipping it, so the later slots
        // run only when the queue is usable.
        const QString reason = CupsPdfQueue::unavailableReason();
        if (!reason.isEmpty())
            QFAIL(qPrintable(reason));
    }

    void everyDocumentPrintsThroughTheQueue_data()
    {
        QTest::addColumn<DirectDocument>("document");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("extraCriteria");
        // Orientation 1 means landscape. The 30 extra criteria push the rubric past one page,
        // which raises the multi-page warning that the messenger answers with OK.
        QTest::newRow("rubric, two pages") << DirectDocument::Rubric << 0 << 30;
        QTest::newRow("leveled sheet, landscape") << DirectDocument::LeveledSheet << 1 << 0;
        QTest::newRow("checklist sheet") << DirectDocument::ChecklistSheet << 0 << 0;
        QTest::newRow("companion sheet") << DirectDocument::CompanionSheet << 0 << 0;
    }
    void everyDocumentPrintsThroughTheQueue()
    {
        QFETCH(DirectDocument, document);
        QFETCH(int, orientation);
        QFETCH(int, extraCriteria);
        DirectPrintFixture fx;
        TestMessenger messenger; // OK to the multi-page warning
        fx.rubric->PrintOptions()->setOrientation(orientation);
        fx.addManyCriteria(extraCriteria);

        // The queue object is in place before the print call. waitForPdf then returns the path of
        // the PDF the job wrote, or an empty string when none arrived.
        CupsPdfQueue queue;
        printOnDefaultPrinter(*fx.rubric, document, false);
        const QString queued = queue.waitForPdf();
        QVERIFY2(!queued.isEmpty(), "the queue wrote no PDF");

        QTemporaryDir dir;
        const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
        QStringList pageFaults;
        // Prints the same document straight to a file and returns the zero-based index of its last
        // page, so the queued PDF must hold lastPage + 1 pages. The callback collects the
        // page-invariant faults while the print object and device are still alive.
        const int lastPage = printDirectToPdf(*fx.rubric, document, direct, false, nullptr,
                                              [&](const DirectPrint& print, const PrintDevice& device) {
                                                  pageFaults = printedPageFaults(print, document, device);
                                              });
        QVERIFY2(pageFaults.isEmpty(), qPrintable(pageFaults.join(QLatin1Char('\n'))));

        const auto fromQueue = CupsPdfQueue::pdfPageInfo(queued);
        QCOMPARE(fromQueue.pages, lastPage + 1);
        // Landscape arrives as turned content on the portrait Letter sheet (see pageDifference()).
        QVERIFY(!fromQueue.landscape());
        // 612 × 792 points is the Letter sheet. Each side may differ from it by less than one
        // point.
        const QSizeF letter(612, 792);
        QVERIFY(std::abs(fromQueue.pointSize.width() - letter.width()) < 1);
        QVERIFY(std::abs(fromQueue.pointSize.height() - letter.height()) < 1);
        // Pages are numbered from 1 here. Each direct page must put ink on more than 0.1% of its
        // pixels and be wider than tall only in landscape. It must also differ from the queued
        // page in under 1% of its pixels.
        for (int page = 1; page <= lastPage + 1; ++page) {
            QVERIFY(CupsPdfQueue::inkShare(CupsPdfQueue::renderGrey(direct, page)) > 0.001);
            QCOMPARE(CupsPdfQueue::renderGrey(direct, page).width() > CupsPdfQueue::renderGrey(direct, page).height(),
                     bool(orientation == 1));
            const double differing = CupsPdfQueue::pageDifference(queued, direct, page);
            QVERIFY2(differing < 0.01, qPrintable(QStringLiteral("page %1: %2 of the pixels differ")
                                                      .arg(page).arg(differing)));
        }
    }

    // A preview of a long rubric raises no warning, since zero messages are recorded. A real print
    // raises exactly one, and answering it with Cancel must leave the queue without a PDF for the
    // whole 3000 wait.
    void previewAndCancelSendNoJob()
    {
        DirectPrintFixture fx;
        TestMessenger messenger;
        fx.addManyCriteria(30);
        CupsPdfQueue queue;
        PrintRubric(*fx.rubric, true);
        QCOMPARE(messenger.messages().size(), 0);
        messenger.answerNext(MsgAnswer::Cancel);
        PrintRubric(*fx.rubric, false);
        QCOMPARE(messenger.messages().size(), 1);
        QVERIFY(queue.waitForPdf(3000).isEmpty());
    }
};

QTEST_MAIN(DirectPrintCupsTest)
#include "tst_directprint_cups.moc"

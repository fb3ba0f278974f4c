// The "Print" tab's Print button with its printer dialog, printing through a real CUPS queue (the private
// "vellumry-pdf" queue of the "cups" fixture): the job arrives as a PDF with the pages, the paper and the
// orientation of the same document printed straight to a PDF file, and its pages look the same.
#include "output/reports/PrintFixture.h"
#include "support/CupsPdfQueue.h"
#include "support/TestDialogs.h"
#include "support/TestMessenger.h"
#include "ui/mainwindow/TabPrintPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace vy;
using namespace vy::test;

class PrintTabCupsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString reason = CupsPdfQueue::unavailableReason();
        if (!reason.isEmpty())
            QFAIL(qPrintable(reason));
    }

    void printButtonPrintsThroughTheDefaultQueue_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("rubric, portrait") << QStringLiteral("cmdPrintStudent") << false;
        QTest::newRow("checklist sheet, landscape") << QStringLiteral("cmdPrintCheckSheet") << true;
    }
    void printButtonPrintsThroughTheDefaultQueue()
    {
        QFETCH(QString, button);
        QFETCH(bool, landscape);
        PrintFixture fx;
        TestDialogs dialogs;
        TestMessenger messenger;
        frmMain main;
        main.print()->optOrientation[landscape ? 1 : 0]->click();
        auto* print = main.print()->findChild<QToolButton*>(button);
        QVERIFY(print);

        CupsPdfQueue queue;
        dialogs.answerPrintOnDefaultPrinterNext();
        print->click();
        QCOMPARE(dialogs.printDialogsShown, 1);
        const QString queued = queue.waitForPdf();
        QVERIFY2(!queued.isEmpty(), "the queue wrote no PDF");

        // The same document straight to a PDF file, for comparison.
        const QString direct = fx.path(QStringLiteral("direct.pdf"));
        dialogs.answerPrintNext(direct);
        print->click();
        QVERIFY(QFile::exists(direct));

        const auto fromQueue = CupsPdfQueue::pdfPageInfo(queued);
        const auto fromFile = CupsPdfQueue::pdfPageInfo(direct);
        QVERIFY(fromFile.pages >= 1);
        QCOMPARE(fromQueue.pages, fromFile.pages);
        // Landscape arrives as turned content on the portrait Letter sheet (see pageDifference()).
        QVERIFY(!fromQueue.landscape());
        // Letter, the queue's default media, within a point.
        const QSizeF letter(612, 792);
        QVERIFY2(std::abs(fromQueue.pointSize.width() - letter.width()) < 1 &&
                     std::abs(fromQueue.pointSize.height() - letter.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(fromQueue.pointSize.width())
                                .arg(fromQueue.pointSize.height())));
        for (int page = 1; page <= fromFile.pages; ++page) {
            QVERIFY(CupsPdfQueue::inkShare(CupsPdfQueue::renderGrey(direct, page)) > 0.001);
            QCOMPARE(CupsPdfQueue::renderGrey(direct, page).width() > CupsPdfQueue::renderGrey(direct, page).height(),
                     bool(landscape));
            const double differing = CupsPdfQueue::pageDifference(queued, direct, page);
            QVERIFY2(differing < 0.01, qPrintable(QStringLiteral("page %1: %2 of the pixels differ")
                                                      .arg(page).arg(differing)));
        }
        QCOMPARE(messenger.messages().size(), 0);
        QVERIFY(fx.errorLogLines().isEmpty());
    }
};

QTEST_MAIN(PrintTabCupsTest)
#include "tst_print_tab_cups.moc"

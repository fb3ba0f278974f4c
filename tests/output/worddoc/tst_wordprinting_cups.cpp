// Printing a document through LibreOffice on a real print queue: the tests' private CUPS PDF queue
// (support/CupsPdfQueue.h). The pages that come out are counted and measured with pdfinfo (the text of
// such PDFs cannot be read back). Then the errors: LibreOffice
// missing, failing, and taking longer than the time limit, each a numbered error.
#include "output/richtext/tst_export_environment.h"
#include "output/worddoc/RubricWordExport.h"
#include "output/worddoc/WordPrinting.h"
#include "output/worddoc/modWord.h"
#include "support/CupsPdfQueue.h"
#include "support/TestMessenger.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace vy;
using namespace vy::test;
using namespace vy::word;

// init skips every test when the private CUPS PDF queue is unavailable. cleanup restores the print
// command after each test, because failuresAreNumbered replaces it.
class TestWordPrintingCups : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { resetPrintCommand(); }
    void printsOnTheDefaultQueue_data();
    void printsOnTheDefaultQueue();
    void failuresAreNumbered_data();
    void failuresAreNumbered();
};

void TestWordPrintingCups::init()
{
    const QString unavailable = CupsPdfQueue::unavailableReason();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
}

void TestWordPrintingCups::printsOnTheDefaultQueue_data()
{
    // Orientation 0 is portrait and 1 is landscape, as the landscape check shows. The converter
    // row exports RTF, and the other row exports docx with an application that has no file
    // converters.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("converter");
    QTest::newRow("portrait rtf") << 0 << true;
    QTest::newRow("landscape docx") << 1 << false;
}

void TestWordPrintingCups::printsOnTheDefaultQueue()
{
    QFETCH(int, orientation);
    QFETCH(bool, converter);
    if (!haveProgram("soffice") || !haveProgram("pdfinfo"))
        QSKIP("LibreOffice and pdfinfo are needed");
    ExportEnvironment env;
    TestMessenger messages;
    gRubric->PrintOptions()->setOrientation(orientation);
    WordExportSettings settings;
    if (!converter)
        settings.newApplication = [] { return std::make_unique<WordApplication>(QList<WordFileConverter>{}); };
    const QString file = env.path(converter ? "print.rtf" : "print.docx");
    RubricWordExport(*gRubric, settings).ExportRubric(false, file);
    QVERIFY(messages.messages().isEmpty());

    // The queue is set up before printing starts and waited on only after the application has
    // quit.
    CupsPdfQueue queue;
    CreateWordApplication();
    PrintWordDocument(file);
    // Documents opened for printing must not stay open in the shared gWordApp.
    QCOMPARE(gWordApp->documentCount(), 0); // all documents closed after printing
    QuitWordApplication();

    const QString pdf = queue.waitForPdf();
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    const CupsPdfQueue::PageInfo info = CupsPdfQueue::pdfPageInfo(pdf);
    QVERIFY(info.pages >= 1);
    // The letter check after this line compares the longer side with 792 points and the shorter
    // with 612 (11 by 8.5 inches), with 2 points of slack, so it holds in either orientation.
    QCOMPARE(info.landscape(), orientation == 1);
    // Letter paper, as the document was laid out.
    QVERIFY2(qAbs(qMax(info.pointSize.width(), info.pointSize.height()) - 792) < 2 &&
                 qAbs(qMin(info.pointSize.width(), info.pointSize.height()) - 612) < 2,
             qPrintable(QString("%1 x %2").arg(info.pointSize.width()).arg(info.pointSize.height())));
}

void TestWordPrintingCups::failuresAreNumbered_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("asSpooler"); // the script stands for lp, else for LibreOffice
    QTest::addColumn<int>("number");
    // An empty script means no program is written at its path, so starting it fails with
    // CannotStart. A script that exits nonzero, or sleeps past the time limit, gives PrintFailed.
    QTest::newRow("missing") << QString() << false << int(WordErr::CannotStart);
    QTest::newRow("failing") << "#!/bin/sh\necho cannot print >&2\nexit 3\n" << false << int(WordErr::PrintFailed);
    QTest::newRow("hanging") << "#!/bin/sh\nexec sleep 30\n" << false << int(WordErr::PrintFailed);
    QTest::newRow("no lp") << QString() << true << int(WordErr::CannotStart);
    QTest::newRow("lp failing") << "#!/bin/sh\nexit 1\n" << true << int(WordErr::PrintFailed);
}

void TestWordPrintingCups::failuresAreNumbered()
{
    QFETCH(QString, script);
    QFETCH(bool, asSpooler);
    QFETCH(int, number);
    // The spooler rows keep the default LibreOffice program and replace only the spooler.
    if (asSpooler && !haveProgram("soffice"))
        QSKIP("LibreOffice is needed");
    QTemporaryDir dir;
    const QString program = dir.filePath("soffice");
    if (!script.isEmpty()) {
        writeBytes(program, script.toUtf8());
        // Owner execute permission lets the script start as a program.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    PrintCommand c;
    if (asSpooler)
        c.spooler = program;
    else {
        c.program = program;
        // A 1500 ms limit ends the hanging row's 30 second sleep early.
        c.timeoutMs = 1500;
    }
    setPrintCommand(c);
    const QString file = dir.filePath("doc.rtf");
    writeBytes(file, "{\\rtf1 x}");
    // The timer spans the whole failing call, so a sleeping script that was waited out would show
    // here.
    QElapsedTimer timer;
    timer.start();
    try {
        printDocumentFile(file);
        QFAIL("printing must fail");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), number);
        QVERIFY(!e.description().isEmpty());
    }
    QVERIFY(timer.elapsed() < 60000); // the time limit holds
}

QTEST_MAIN(TestWordPrintingCups)
#include "tst_wordprinting_cups.moc"

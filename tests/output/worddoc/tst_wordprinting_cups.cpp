// Printing a document through LibreOffice on a real print queue: the test print server's PDF queue
// (CUPS_SERVER, default queue, PDFs in VY_CUPS_PDF_DIR). The pages that come out are counted and
// measured with pdfinfo (the text of such PDFs cannot be read back). Then the errors: LibreOffice
// missing, failing, and taking longer than the time limit, each a numbered error.
#include "output/richtext/tst_export_environment.h"
#include "output/worddoc/RubricWordExport.h"
#include "output/worddoc/WordPrinting.h"
#include "output/worddoc/modWord.h"
#include "support/TestMessenger.h"

#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QtTest>

using namespace vy;
using namespace vy::test;
using namespace vy::word;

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
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("VY_CUPS_PDF_DIR"))
        QSKIP("runs on the test print queue (CUPS_SERVER, VY_CUPS_PDF_DIR)");
    QVERIFY(!QPrinterInfo::defaultPrinterName().isEmpty());
}

void TestWordPrintingCups::printsOnTheDefaultQueue_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("converter");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("portrait rtf") << 0 << true << "612 x 792";
    QTest::newRow("landscape docx") << 1 << false << "792 x 612";
}

void TestWordPrintingCups::printsOnTheDefaultQueue()
{
    QFETCH(int, orientation);
    QFETCH(bool, converter);
    QFETCH(QString, pageSize);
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

    const QDir out(qEnvironmentVariable("VY_CUPS_PDF_DIR"));
    const QStringList before = out.entryList({"*.pdf"}, QDir::Files);
    CreateWordApplication();
    PrintWordDocument(file);
    QCOMPARE(gWordApp->documentCount(), 0); // all documents closed after printing
    QuitWordApplication();

    QString pdf;
    QElapsedTimer waited;
    waited.start();
    while (pdf.isEmpty() && waited.elapsed() < 60000) {
        for (const QString& name : out.entryList({"*.pdf"}, QDir::Files))
            if (!before.contains(name))
                pdf = out.filePath(name);
        if (pdf.isEmpty())
            QTest::qWait(250);
    }
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    QTest::qWait(500); // the queue may still be closing the file
    const QString info = QString::fromUtf8(runProgram("pdfinfo", {pdf}));
    QVERIFY2(info.contains(pageSize), qPrintable(info));
    const QRegularExpression pages("Pages:\\s+(\\d+)");
    QVERIFY(pages.match(info).captured(1).toInt() >= 1);
}

void TestWordPrintingCups::failuresAreNumbered_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("number");
    QTest::newRow("missing") << QString() << int(WordErr::CannotStart);
    QTest::newRow("failing") << "#!/bin/sh\necho cannot print >&2\nexit 3\n" << int(WordErr::PrintFailed);
    QTest::newRow("hanging") << "#!/bin/sh\nexec sleep 30\n" << int(WordErr::PrintFailed);
}

void TestWordPrintingCups::failuresAreNumbered()
{
    QFETCH(QString, script);
    QFETCH(int, number);
    QTemporaryDir dir;
    const QString program = dir.filePath("soffice");
    if (!script.isEmpty()) {
        writeBytes(program, script.toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    setPrintCommand({program, 1500});
    const QString file = dir.filePath("doc.rtf");
    writeBytes(file, "{\\rtf1 x}");
    QElapsedTimer timer;
    timer.start();
    try {
        printDocumentFile(file);
        QFAIL("printing must fail");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), number);
        QVERIFY(!e.description().isEmpty());
    }
    QVERIFY(timer.elapsed() < 10000); // the time limit holds
}

QTEST_MAIN(TestWordPrintingCups)
#include "tst_wordprinting_cups.moc"

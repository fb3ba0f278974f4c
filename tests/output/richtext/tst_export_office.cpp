// Exports read back by real readers. A fixture rubric is exported in every combination (expectations in
// full or as codes, levels 1-4 or 4-1, with and without expectations), plus a hostile rubric and a long
// one; LibreOffice converts every file to text and PDF (one call per format) and pandoc reads each file.
// Both must find every title, heading, criterion and level text, in order; on the PDF pages each cell
// stands in its own column and the footer shows the rubric's path.
#include "tst_export_environment.h"

#include "output/richtext/clsExport.h"
#include "support/TestMessenger.h"

#include <QtTest>

using namespace vy;
using namespace vy::test;

class TestExportOffice : public QObject {
    Q_OBJECT
private slots:
    void readersGetEveryText();
};

void TestExportOffice::readersGetEveryText()
{
    if (!haveProgram("soffice") || !haveProgram("pandoc") || !haveProgram("pdftotext"))
        QSKIP("LibreOffice, pandoc and pdftotext are needed");

    struct Case {
        QString file;
        ExportFixture fixture;
        bool full;
        bool levels1to4;
        bool checkColumns;
    };
    ExportFixture noExpectations = ordinaryFixture();
    noExpectations.expectations.clear();
    QList<Case> cases;
    for (const bool full : {true, false})
        for (const bool order : {true, false}) {
            const QString suffix = QString(full ? "full" : "codes") + (order ? "14" : "41");
            cases.append({"ordinary-" + suffix + ".doc", ordinaryFixture(), full, order, true});
            cases.append({"none-" + suffix + ".doc", noExpectations, full, order, true});
            cases.append(
                {"hostile-" + suffix + (full ? ".doc" : ".wpd"), hostileFixture(), full, order, false});
        }
    cases.append({"long-full41.doc", ordinaryFixture(12), true, false, true});

    ExportEnvironment env({ordinaryFixture(), hostileFixture()});
    TestMessenger messages;
    QStringList files;
    for (Case& c : cases) {
        gRubric = ExportEnvironment::rubricFrom(c.fixture, c.levels1to4 ? 2 : 3);
        const QString file = env.path(c.file);
        QVERIFY2(clsExport(c.full).fncMakeTheExport(file), qPrintable(c.file));
        // The course line is the report fill's to make; the export must carry it as it stands.
        Recordset header = env.crystal()->openSnapshot("SELECT CourseInfo FROM HeaderInfo");
        c.fixture.courseInfo = header.text(0);
        files << file;
    }
    QVERIFY(messages.messages().isEmpty());

    LibreOffice office;
    QString error;
    const QStringList texts = office.convert(files, "txt", env.path("txt"), &error);
    QVERIFY2(!texts.isEmpty(), qPrintable(error));
    const QStringList pdfs = office.convert(files, "pdf", env.path("pdf"), &error);
    QVERIFY2(!pdfs.isEmpty(), qPrintable(error));

    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QStringList expected = expectedExportLines(c.fixture, c.full, c.levels1to4);
        QCOMPARE(normalizedLines(readUtf8(texts[i])), expected);
        QCOMPARE(normalizedLines(pandocText(files[i], &error)), expected);
        QVERIFY2(pdfText(pdfs[i]).simplified().contains(QString(c.fixture.path).simplified()),
                 qPrintable(c.file));
        if (c.checkColumns) {
            const QString wrong = checkColumns(pdfs[i], c.fixture, c.levels1to4);
            QVERIFY2(wrong.isEmpty(), qPrintable(c.file + ": " + wrong));
        }
    }
}

QTEST_MAIN(TestExportOffice)
#include "tst_export_office.moc"

// The rubric's word-processor documents saved and read back by real readers. Every document (the rubric,
// the two marking sheets, the companion sheet, the document from the rubric) in levels 1-4 and 4-1,
// portrait and landscape, expectations in full and as codes, with and without expectations, and a
// hostile rubric, saved through the converter (RTF) and through the fallback (.docx) of an application
// without it. LibreOffice reads each file to text and to PDF (page size and orientation), pandoc reads
// each to its JSON tree: the texts in order and the tables' shapes (merged heading rows) must be as built.
#include "tst_worddoc_fixture.h"

#include "document/SupportContact.h"
#include "output/richtext/tst_export_environment.h"
#include "output/worddoc/RubricWordExport.h"
#include "output/worddoc/modWord.h"
#include "support/DesktopRecorder.h"
#include "support/FullDisk.h"
#include "support/TestMessenger.h"
#include "support/VbErrorCapture.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QtTest>

using namespace vy;
using namespace vy::test;
using namespace vy::word;

namespace {
// Braces and a backslash are special in RTF, and the ampersand and angle brackets in XML. The
// readers must still give this class text back unchanged.
const QString kClass = "Period 2 {B} \\ & <b>";
// %1 is the error number, %2 the phone and %3 the email. Each expected message is built by filling
// these in with arg.
const QString kSupportText = "Unkown Error Number %1 has Occurred.  If the error persists\r\n"
                             "contact support at %2 or email at %3";

std::unique_ptr<WordApplication> applicationWithoutConverter()
{
    return std::make_unique<WordApplication>(QList<WordFileConverter>{});
}

} // namespace

class TestRubricWordExport : public QObject {
    Q_OBJECT
private slots:
    void readersGetEveryText();
    void converterRuleAndFallback();
    void showWordOpensTheSavedFile();
    void failedSaveKeepsEarlierFile();
    void refusedSaveKeepsTheFile_data();
    void refusedSaveKeepsTheFile();
    void supportContactOfTheProgram();
    void noCurrentRubric_data();
    void noCurrentRubric();
    void documentsFromListsAndRubric();
    void levelOrderAndWidths_data();
    void levelOrderAndWidths();
};

void TestRubricWordExport::readersGetEveryText()
{
    // These checks run external readers, so the test skips when any of the three programs is
    // missing.
    if (!haveProgram("soffice") || !haveProgram("pandoc") || !haveProgram("pdfinfo"))
        QSKIP("LibreOffice, pandoc and poppler-utils are needed");

    struct Case {
        QString file;
        WordDoc doc;
        ExportFixture fixture;
        // levels1to4 selects layout 2 (levels 1 to 4) or 3 (4 to 1). converter selects the default
        // application or applicationWithoutConverter.
        bool full, levels1to4, landscape, converter;
    };
    ExportFixture noExpectations = ordinaryFixture();
    noExpectations.expectations.clear();
    QList<Case> cases;
    const WordDoc docs[] = {WordDoc::Rubric, WordDoc::Leveled, WordDoc::Checklist, WordDoc::Companion};
    for (WordDoc d : docs)
        for (bool full : {true, false})
            for (bool upward : {true, false})
                for (bool converter : {true, false}) {
                    // Landscape whenever upward and full differ, so each document is seen in both
                    // orientations: full+14 portrait, full+41 landscape, codes+14 landscape,
                    // codes+41 portrait. That gives 4 documents × 2 × 2 × 2 = 32 cases.
                    const bool landscape = upward != full;
                    const QString name = QString("%1-%2-%3-%4").arg(wordDocName(d), full ? "full" : "codes",
                                                                     upward ? "14" : "41",
                                                                     landscape ? "land" : "port");
                    cases.append({name + (converter ? ".rtf" : ".docx"), d, ordinaryFixture(), full, upward,
                                  landscape, converter});
                }
    // Five extra cases per save path, ten in all, bring the list to 42 files.
    for (bool converter : {true, false}) {
        const QString ext = converter ? ".rtf" : ".docx";
        cases.append({"none-rubric-full" + ext, WordDoc::Rubric, noExpectations, true, true, false, converter});
        cases.append({"none-companion" + ext, WordDoc::Companion, noExpectations, false, false, true, converter});
        cases.append({"hostile-rubric" + ext, WordDoc::Rubric, hostileFixture(), true, false, false, converter});
        cases.append({"hostile-check" + ext, WordDoc::Checklist, hostileFixture(), false, true, true, converter});
        cases.append({"hostile-companion" + ext, WordDoc::Companion, hostileFixture(), true, true, false, converter});
    }

    ExportEnvironment env({ordinaryFixture(), hostileFixture()});
    TestMessenger messages;
    QStringList files;
    for (const Case& c : cases) {
        // The second argument is the layout: 2 lists levels 1 to 4, 3 lists them 4 to 1.
        gRubric = ExportEnvironment::rubricFrom(c.fixture, c.levels1to4 ? 2 : 3);
        gRubric->Info()->setClassDescription(kClass);
        gRubric->PrintOptions()->setOrientation(c.landscape ? 1 : 0);
        // The fields are full expectations, phone, email and the application factory. Leaving the
        // factory empty uses the default application, which has the converter.
        WordExportSettings settings{c.full, "555-0100", "help@example.org", {}};
        if (!c.converter)
            settings.newApplication = applicationWithoutConverter;
        RubricWordExport exporter(*gRubric, settings);
        const QString file = env.path(c.file);
        switch (c.doc) {
        case WordDoc::Rubric: exporter.ExportRubric(false, file); break;
        case WordDoc::Leveled: exporter.ExportLeveledMarkSheet(false, file); break;
        case WordDoc::Checklist: exporter.ExportCheckMarkSheet(false, file); break;
        default: exporter.ExportCompanionSheet(false, file); break;
        }
        // Any message during an export fails that case, and every recorded text is shown.
        QVERIFY2(messages.messages().isEmpty(), qPrintable(c.file + ": " + messages.texts().join(" | ")));
        QVERIFY2(QFileInfo::exists(file), qPrintable(c.file));
        // The rubric's flag records whether the save went through the converter.
        QCOMPARE(gRubric->blnConvertRubric(), c.converter);
        // An export with show false quits its application once the file is saved.
        QVERIFY(!exporter.application()); // quit after the save
        files << file;
    }

    LibreOffice office;
    QString error;
    // All files go to LibreOffice in one batch. The results are used by index, so texts[i],
    // pdfs[i] and resaved[i] must line up with cases[i].
    const QStringList texts = office.convert(files, "txt", env.path("txt"), &error);
    QVERIFY2(!texts.isEmpty(), qPrintable(error));
    const QStringList pdfs = office.convert(files, "pdf", env.path("pdf"), &error);
    QVERIFY2(!pdfs.isEmpty(), qPrintable(error));
    // LibreOffice's own .docx of each file shows the table shape as LibreOffice read it (pandoc's RTF
    // reader knows no merged cells).
    const QStringList resaved = office.convert(files, "docx", env.path("resaved"), &error);
    QVERIFY2(!resaved.isEmpty(), qPrintable(error));

    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QString from = c.converter ? "rtf" : "docx";
        // The file is what its name says: RTF from the converter, a zip archive from the fallback.
        QCOMPARE(readBytes(files[i]).startsWith(c.converter ? "{\\rtf1" : "PK"), true);
        const QStringList expected = expectedWordLines(c.fixture, kClass, c.doc, c.full, c.levels1to4);
        QCOMPARE(normalizedLines(readUtf8(texts[i])), expected);
        // pandoc must read the same lines from the original file as LibreOffice does.
        QCOMPARE(normalizedLines(pandocDocumentText(files[i], from, &error)), expected);
        const QString info = QString::fromUtf8(runProgram("pdfinfo", {pdfs[i]}));
        // The page size in points is US Letter, 612 × 792, with width and height swapped for
        // landscape.
        QVERIFY2(info.contains(c.landscape ? "792 x 612 pts" : "612 x 792 pts"), qPrintable(c.file + "\n" + info));
        // LibreOffice's .docx re-save is always read. A fallback file is already .docx, so pandoc
        // reads it directly as well.
        QStringList readings{resaved[i]};
        if (!c.converter)
            readings << files[i];
        for (const QString& reading : readings) {
            const auto tables = pandocTableShapes(reading, "docx");
            // The companion sheet has only the heading block. The other documents add the criteria
            // table.
            QCOMPARE(tables.size(), c.doc == WordDoc::Companion ? 1 : 2);
            // The heading block must be a single row of two unmerged cells.
            QCOMPARE(tables[0], (QList<QList<int>>{{1, 1}})); // the heading block
            if (c.doc != WordDoc::Companion)
                QCOMPARE(tables[1], expectedCriteriaShape(c.fixture, c.doc == WordDoc::Checklist ? 3 : 5));
        }
    }
}

void TestRubricWordExport::converterRuleAndFallback()
{
    ExportEnvironment env;
    TestMessenger messages;
    DesktopRecorder desktop;
    struct Case {
        QList<WordFileConverter> converters;
        int index;
        bool rtf;
    };
    // These cases follow the same search rule as clsConverter: the first entry named exactly "Word
    // 6.0/95" that can save, counted from 1. Any other case falls back to .docx.
    const QList<Case> cases{
        {WordApplication::standardConverters(), 1, true},
        {{}, 0, false},
        {{{"Word 6.0/95", false, WordFormat::RichText}}, 0, false},         // cannot save
        {{{"word 6.0/95", true, WordFormat::RichText}}, 0, false},         // the name counts exactly
        {{{"Text Only", true, 99}, {"Word 6.0/95", false, 6}, {"Word 6.0/95", true, 6}}, 3, true},
    };
    // A counter gives each case its own file, so no case reads an earlier case's output.
    int n = 0;
    for (const Case& c : cases) {
        WordExportSettings settings;
        // The lambda captures the case by reference. It is only called while this exporter runs,
        // inside the loop iteration where c is alive.
        settings.newApplication = [&] { return std::make_unique<WordApplication>(c.converters); };
        RubricWordExport exporter(*gRubric, settings);
        const QString file = env.path(QString("conv%1.doc").arg(n++));
        // The target always ends in .doc, so only the content shows which format was written.
        exporter.ExportRubric(true, file); // stays open: the converter list can be asked
        QVERIFY(exporter.application());
        QCOMPARE(int(exporter.GetCorrectFileConverter()), c.index);
        QCOMPARE(readBytes(file).startsWith(c.rtf ? "{\\rtf1" : "PK"), true);
        QCOMPARE(gRubric->blnConvertRubric(), c.rtf);
        // Quitting through the exporter's own application sets up the check that follows.
        exporter.application()->Quit();
        // A quit application: the search gives 0 and clears the flag, without a message or a log line.
        gRubric->setblnConvertRubric(true);
        // The flag is set to true first, so its return to false shows the search itself cleared
        // it.
        QCOMPARE(int(exporter.GetCorrectFileConverter()), 0);
        QCOMPARE(gRubric->blnConvertRubric(), false);
    }
    // The converter missing is no error to report: error 5941 is passed over silently.
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.texts().join(" | ")));
}

void TestRubricWordExport::showWordOpensTheSavedFile()
{
    ExportEnvironment env;
    TestMessenger messages;
    DesktopRecorder desktop;
    // Empty settings use the default application and no support contact.
    RubricWordExport exporter(*gRubric, {});
    const QString file = env.path("shown.doc");
    exporter.ExportCompanionSheet(true, file);
    // With show true, the saved file (not a copy) is handed to the desktop, and the application is
    // left visible with window state 0.
    QCOMPARE(desktop.opened, QStringList{QFileInfo(file).absoluteFilePath()});
    QVERIFY(exporter.application() && exporter.application()->Visible());
    QCOMPARE(exporter.application()->WindowState(), 0);

    // The document from the rubric is never saved: a temporary copy is shown.
    setWordApplicationFactory({});
    CreateWordApplication();
    MakeWordDocumentFromRubric();
    QCOMPARE(desktop.opened.size(), 2);
    QVERIFY(desktop.opened[1].endsWith(".docx"));
    QVERIFY(readBytes(desktop.opened[1]).startsWith("PK"));
    // An empty FullName shows the document itself was never saved.
    QCOMPARE(gWordApp->ActiveDocument().FullName(), QString());
    // The test deletes the copy itself, because the copy was only handed to the desktop.
    QFile::remove(desktop.opened[1]);
    QuitWordApplication();
    QuitWordApplication(); // a second quit, and one with nothing started, are silent
    QVERIFY(!gWordApp);
    QVERIFY(messages.messages().isEmpty());
}

void TestRubricWordExport::failedSaveKeepsEarlierFile()
{
    ExportEnvironment env;
    TestMessenger messages;
    const QString file = env.path("kept.doc");
    writeBytes(file, "the earlier document");
    // A folder in the target's place cannot be replaced: the save is reported once, with no second try
    // in the other format.
    const QString blocked = env.path("blocked.doc");
    // A non-empty folder sits at the target path, so the save has nothing it can replace.
    QVERIFY(QDir().mkpath(blocked + "/inside"));
    RubricWordExport exporter(*gRubric, {false, "555-0100", "help@example.org", {}});
    exporter.ExportRubric(false, blocked);
    // Exactly one message: a failed converter save is not retried as .docx.
    QCOMPARE(messages.messages().size(), 1);
    for (const RecordedMessage& m : messages.messages()) {
        QCOMPARE(m.title, QString("Unkown Error"));
        // Error 75 is what this failed save reports, with the phone and email from the settings.
        QCOMPARE(m.text, QString("Unkown Error Number 75 has Occurred.  If the error persists\r\n"
                                 "contact support at 555-0100 or email at help@example.org"));
    }
    // The flag is false after the failed save.
    QVERIFY(!gRubric->blnConvertRubric());
    QVERIFY(QFileInfo(blocked).isDir());
    // The earlier file of a failed save is untouched, and no temporary file is left beside it.
    messages.clear();
    WordApplication app;
    app.AddDocument();
    WordRange r = app.ActiveDocument().Content();
    r.setText("new text");
    try {
        // A direct SaveAs throws VbError SaveFailed instead of reporting a message.
        app.ActiveDocument().SaveAs(env.path("missing-folder/kept.doc"), WordFormat::RichText);
        QFAIL("a save into a missing folder must fail");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), WordErr::SaveFailed);
    }
    QCOMPARE(readBytes(file), QByteArray("the earlier document"));
    // The check looks in the folder of kept.doc for hidden entries whose names start with its
    // name.
    QCOMPARE(QDir(env.path("")).entryList({".kept.doc*"}, QDir::Hidden | QDir::Files), QStringList());
}

void TestRubricWordExport::refusedSaveKeepsTheFile_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no space") << "no space";
    QTest::newRow("file too large") << "file too large";
    QTest::newRow("read-only file") << "read-only file";
    QTest::newRow("missing folder") << "missing folder";
}

// A rubric whose RTF is several times larger than its .docx: long, repetitive level texts.
static std::shared_ptr<clsRubric> wordyRubric()
{
    // Thirty extra criteria are added, each level text being the 48-character phrase repeated 8
    // times (384 characters) plus its level digit. Zip compression shrinks the repeats in the
    // .docx but not in the RTF.
    ExportFixture f = ordinaryFixture();
    const QString level = QString("the student explains the idea clearly and fully ").repeated(8);
    for (int i = 0; i < 30; ++i)
        f.criteria << ExportCriterion{f.criteria[0].category, QString("criterion %1").arg(i),
                                      {level + "1", level + "2", level + "3", level + "4"}};
    return ExportEnvironment::rubricFrom(f);
}

void TestRubricWordExport::refusedSaveKeepsTheFile()
{
    QFETCH(QString, refusal);
    ExportEnvironment env;
    gRubric = wordyRubric();
    TestMessenger messages;
    const WordExportSettings settings{false, "555-0100", "help@example.org", {}};
    WordExportSettings withoutConverter = settings;
    withoutConverter.newApplication = applicationWithoutConverter;

    // The sizes the refusals are made for: an RTF past 16 KiB, a .docx within 6 KiB.
    RubricWordExport(*gRubric, settings).ExportRubric(false, env.path("measure.rtf"));
    RubricWordExport(*gRubric, withoutConverter).ExportRubric(false, env.path("measure.docx"));
    QVERIFY(QFileInfo(env.path("measure.rtf")).size() > 16 * 1024);
    QVERIFY(QFileInfo(env.path("measure.docx")).size() < 6 * 1024);

    std::unique_ptr<SmallTmpfs> disk;
    QString file = env.path("sheet.rtf");
    if (refusal == "no space") {
        // A tiny filesystem is needed to run out of space. Mounting it needs root, so the row is
        // skipped without it.
        disk = std::make_unique<SmallTmpfs>(256);
        if (!disk->available())
            QSKIP("a small tmpfs needs root");
        file = disk->path("sheet.rtf");
    } else if (refusal == "missing folder") {
        file = env.path("missing/sheet.rtf");
    }
    // Every refusal except the missing folder first saves a good RTF, whose bytes must survive the
    // refused save.
    if (refusal != "missing folder")
        RubricWordExport(*gRubric, settings).ExportRubric(false, file);
    const QByteArray before = readBytes(file);
    QCOMPARE(before.startsWith("{\\rtf1"), refusal != "missing folder");
    messages.clear();

    std::unique_ptr<FileSizeLimit> limit;
    if (refusal == "no space") {
        // Full, then 8 KiB free: room for the .docx, not for the RTF.
        disk->fill();
        QFile filler(disk->path("filler"));
        QVERIFY(filler.resize(filler.size() - 8 * 1024));
    } else if (refusal == "file too large") {
        // An 8 KiB file-size limit also lies between the two measured sizes.
        limit = std::make_unique<FileSizeLimit>(8 * 1024);
    } else if (refusal == "read-only file") {
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    RubricWordExport(*gRubric, settings).ExportRubric(false, file);
    // Lifting the limit before the checks keeps them from being refused themselves.
    limit.reset();

    // Each refusal gives one message with error 75 and the settings' contacts, and nothing else.
    QCOMPARE(messages.texts(), QStringList{kSupportText.arg("75", "555-0100", "help@example.org")});
    QCOMPARE(messages.messages().first().title, QString("Unkown Error"));
    QVERIFY(!gRubric->blnConvertRubric());
    // The earlier bytes are unchanged, or there is still no file for the missing folder.
    QCOMPARE(readBytes(file), before);
    QCOMPARE(QFileInfo::exists(file), refusal != "missing folder");
    // No hidden temporary entry named after the target is left in its folder.
    QCOMPARE(QDir(QFileInfo(file).path()).entryList({".sheet.rtf*"}, QDir::Hidden | QDir::Files),
             QStringList());
}

void TestRubricWordExport::supportContactOfTheProgram()
{
    ExportEnvironment env;
    TestMessenger messages;
    // The program-wide contact is set, and the scope guard resets it even when a check ends the
    // test early.
    setSupportContact({"1-800-555-0199", "desk@example.net"});
    const auto restore = qScopeGuard([] { setSupportContact({}); });
    const QString blocked = env.path("blocked.doc");
    QVERIFY(QDir().mkpath(blocked + "/inside"));
    // With empty settings, the failure message takes its phone and email from the program-wide
    // contact.
    RubricWordExport(*gRubric, {}).ExportRubric(false, blocked);
    QVERIFY(!messages.messages().isEmpty());
    for (const QString& text : messages.texts())
        QCOMPARE(text, kSupportText.arg("75", "1-800-555-0199", "desk@example.net"));
}

void TestRubricWordExport::noCurrentRubric_data()
{
    QTest::addColumn<QString>("member");
    for (const char* member : {"ExportRubric", "ExportLeveledMarkSheet", "ExportCheckMarkSheet",
                               "ExportCompanionSheet", "MakeWordDocumentFromRubric"})
        QTest::newRow(member) << QString(member);
}

void TestRubricWordExport::noCurrentRubric()
{
    QFETCH(QString, member);
    ExportEnvironment env;
    TestMessenger messages;
    DesktopRecorder desktop;
    // The shared rubric is kept and then reset. The guard puts it back even if a check returns
    // early, so later tests still have a current rubric.
    const std::shared_ptr<clsRubric> rubric = gRubric;
    gRubric.reset();
    const auto restore = qScopeGuard([&] { gRubric = rubric; });

    if (member == "MakeWordDocumentFromRubric") {
        setWordApplicationFactory({});
        CreateWordApplication();
        // Without a current rubric, MakeWordDocumentFromRubric raises error 91 instead of trapping
        // it: no message is shown and nothing is opened.
        QCOMPARE(errorOf([] { MakeWordDocumentFromRubric(); }), 91);
        QuitWordApplication();
        QVERIFY(messages.messages().isEmpty());
        QVERIFY(desktop.opened.isEmpty());
        return;
    }
    // The exports trap it: the page orientation, read from the current rubric, is reported and the
    // document of the rubric given is still saved.
    RubricWordExport exporter(*rubric, {false, "555-0100", "help@example.org", {}});
    const QString file = env.path("no-current.rtf");
    if (member == "ExportRubric")
        exporter.ExportRubric(false, file);
    else if (member == "ExportLeveledMarkSheet")
        exporter.ExportLeveledMarkSheet(false, file);
    else if (member == "ExportCheckMarkSheet")
        exporter.ExportCheckMarkSheet(false, file);
    else
        exporter.ExportCompanionSheet(false, file);
    QVERIFY(!messages.messages().isEmpty());
    QCOMPARE(messages.messages().first().text, kSupportText.arg("91", "555-0100", "help@example.org"));
    // The companion sheet reports the error twice, and the other exports once each.
    QCOMPARE(messages.messages().size(), member == "ExportCompanionSheet" ? 2 : 1);
    // Despite the trapped error, the document is saved through the converter as RTF.
    QVERIFY(readBytes(file).startsWith("{\\rtf1"));
}

void TestRubricWordExport::documentsFromListsAndRubric()
{
    if (!haveProgram("soffice") || !haveProgram("pandoc"))
        QSKIP("LibreOffice and pandoc are needed");
    ExportEnvironment env({hostileFixture()});
    TestMessenger messages;
    DesktopRecorder desktop;
    // An empty factory makes the shared application the default one, with the converter.
    setWordApplicationFactory({});
    CreateWordApplication();

    // From the window's lists: the levels come from the curriculum, here a look-up that knows one text.
    WordListsSource lists;
    lists.title = "Lists {title} & <b>";
    lists.description = "Task \\ description";
    lists.date = "Mon. Jan 6, 2003";
    lists.teacher = QString::fromUtf8("Mme Côté");
    lists.course = "SNC1D : Science";
    lists.knowledge = {"K one", "K two"};
    lists.communication = {"C one"};
    // The file name has no .docx extension, yet pandoc reads it as docx below. The format written
    // does not follow the name.
    lists.fileName = env.path("20030106.957");
    // The look-up fills the four levels only for "K one". Any other criterion returns false and
    // gets empty level cells.
    lists.criteriaLevels = [](const QString& text, QString& l1, QString& l2, QString& l3, QString& l4) {
        if (text != "K one")
            return false;
        l1 = "k1 first";
        l2 = "k1 second";
        l3 = "k1 third";
        l4 = "k1 fourth";
        return true;
    };
    MakeWordDocumentFromLists(lists);
    WordListsSource empty = lists;
    empty.knowledge.clear();
    empty.communication.clear();
    empty.fileName = env.path("empty-lists");
    MakeWordDocumentFromLists(empty);
    // Each document built from lists is closed once saved, so none stays open in the application.
    QCOMPARE(gWordApp->documentCount(), 0); // each closed after its save

    // From the rubric, levels 4 to 1 chosen: still listed 1 to 4.
    gRubric = ExportEnvironment::rubricFrom(hostileFixture(), 3);
    gRubric->Info()->setClassDescription(kClass);
    MakeWordDocumentFromRubric();
    QCOMPARE(desktop.opened.size(), 1);
    const QString fromRubric = env.path("fromrubric.docx");
    QVERIFY(QFile::copy(desktop.opened[0], fromRubric));
    QFile::remove(desktop.opened[0]);
    QCOMPARE(gWordApp->ActiveDocument().lines().size(), size_t(2)); // the name line and the rule
    QuitWordApplication();
    QVERIFY(messages.messages().isEmpty());

    // The title, description, date, teacher and course lines are normalized the same way as the
    // readers' output before comparing.
    QStringList expectedLists = normalizedLines(lists.title + "\n" + lists.description + "\n" + lists.date + "\n" +
                                                lists.teacher + "\n" + lists.course);
    expectedLists += QStringList{"Categories", "Level 1", "Level 2", "Level 3", "Level 4",
                                 "Knowledge/Understanding", "K one", "k1 first", "k1 second", "k1 third",
                                 "k1 fourth", "K two", "Thinking", "Communication", "C one", "Application"};
    const QStringList expectedRubric =
        expectedWordLines(hostileFixture(), kClass, WordDoc::FromRubric, false, false);
    const QStringList files{lists.fileName, fromRubric};
    const QList<QStringList> expected{expectedLists, expectedRubric};
    LibreOffice office;
    QString error;
    const QStringList texts = office.convert(files, "txt", env.path("txt"), &error);
    QVERIFY2(!texts.isEmpty(), qPrintable(error));
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(normalizedLines(readUtf8(texts[i])), expected[i]);
        QCOMPARE(normalizedLines(pandocDocumentText(files[i], "docx", &error)), expected[i]);
    }
    const auto listTables = pandocTableShapes(lists.fileName, "docx");
    QCOMPARE(listTables.size(), 1);
    // The first row is the five-cell head. Each category heading is one cell merged across all
    // five columns. Each criterion row has five cells, even "K two", which has no levels.
    QCOMPARE(listTables[0], (QList<QList<int>>{{1, 1, 1, 1, 1}, {5}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {5},
                                               {5}, {1, 1, 1, 1, 1}, {5}}));
    // All four lists empty: the head row and the four heading rows.
    const auto emptyTables = pandocTableShapes(empty.fileName, "docx");
    QCOMPARE(emptyTables.size(), 1);
    // With every list empty, only the head row and the four merged category headings remain.
    QCOMPARE(emptyTables[0], (QList<QList<int>>{{1, 1, 1, 1, 1}, {5}, {5}, {5}, {5}}));
    const auto rubricTables = pandocTableShapes(fromRubric, "docx");
    QCOMPARE(rubricTables.size(), 2);
    QCOMPARE(rubricTables[1], expectedCriteriaShape(hostileFixture(), 5));
}

void TestRubricWordExport::levelOrderAndWidths_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QList<int>>("ratios"); // column widths as multiples of the narrowest
    // kind 0 is the rubric, 1 the leveled sheet and 2 the checklist. Layout 2 or 0 gives levels 1
    // to 4, and 3 gives 4 to 1. In a rubric head cell, \r separates the level name from its
    // percentage range.
    QTest::newRow("rubric 1-4") << 0 << 2 << 0 << QStringList{"Categories", "Level 1\r50% - 59%", "Level 2\r60% - 69%", "Level 3\r70% - 79%", "Level 4\r80% - 100%"} << QList<int>{1, 1, 1, 1, 1};
    QTest::newRow("rubric layout 0") << 0 << 0 << 1 << QStringList{"Categories", "Level 1\r50% - 59%", "Level 2\r60% - 69%", "Level 3\r70% - 79%", "Level 4\r80% - 100%"} << QList<int>{1, 1, 1, 1, 1};
    QTest::newRow("rubric 4-1") << 0 << 3 << 0 << QStringList{"Categories", "Level 4\r80% - 100%", "Level 3\r70% - 79%", "Level 2\r60% - 69%", "Level 1\r50% - 59%"} << QList<int>{1, 1, 1, 1, 1};
    // The leveled sheet's criterion column is 16 times as wide as a level column. The checklist's
    // is 10 times as wide.
    QTest::newRow("leveled 4-1") << 1 << 3 << 1 << QStringList{"Categories", "4", "3", "2", "1"} << QList<int>{16, 1, 1, 1, 1};
    QTest::newRow("leveled 1-4") << 1 << 2 << 0 << QStringList{"Categories", "1", "2", "3", "4"} << QList<int>{16, 1, 1, 1, 1};
    QTest::newRow("checklist") << 2 << 3 << 0 << QStringList{"Categories", "YES", "NO"} << QList<int>{10, 1, 1};
}

void TestRubricWordExport::levelOrderAndWidths()
{
    QFETCH(int, kind);
    QFETCH(int, layout);
    QFETCH(int, orientation);
    QFETCH(QStringList, head);
    QFETCH(QList<int>, ratios);
    ExportEnvironment env;
    gRubric->PrintOptions()->setLayout(layout);
    gRubric->PrintOptions()->setOrientation(orientation);
    WordApplication app;
    RubricWordExport exporter(*gRubric, {});
    WordDocument& doc = app.AddDocument();
    // The document gets the same orientation as the rubric, so the table must fill that page's
    // text width.
    doc.setOrientation(orientation);
    doc.AddParagraph();
    // The table is written after paragraph 1 of an otherwise empty document, so it is table 1.
    exporter.WriteWordCriteriaTable(doc.Paragraph(1), kind);
    WordTable table = doc.Table(1);
    for (int c = 1; c <= head.size(); ++c) {
        QString text = table.CellRange(1, c).Text();
        text.chop(1); // the cell mark
        QCOMPARE(text, head[c - 1]);
    }
    double total = 0;
    for (int c = 1; c <= table.columnCount(); ++c) {
        total += table.ColumnWidth(c);
        // Each column is compared with its ratio times the last column's width, within 0.1.
        QVERIFY(qAbs(table.ColumnWidth(c) - ratios[c - 1] * table.ColumnWidth(table.columnCount())) < 0.1);
    }
    // The table keeps the width of the page's text.
    QVERIFY(qAbs(total - doc.textWidthTwips() / 20.0) < 1);
    // A criterion's level cells follow the level order.
    if (kind == 0) {
        const auto first = gRubric->Categories()->KnowledgeCriteria()->Item(1);
        QString cell = table.CellRange(3, 2).Text();
        cell.chop(1);
        // Row 3, column 2 is compared with the first knowledge criterion's level 4 under layout 3,
        // and with its level 1 otherwise.
        QCOMPARE(cell, first->Levels()->Item(layout == 3 ? 4 : 1)->Description());
    }
}

QTEST_MAIN(TestRubricWordExport)
#include "tst_rubricwordexport.moc"

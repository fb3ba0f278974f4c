// Rubric and template files: the byte layout, reading and writing, and every way either can fail.
#include "RubricSamples.h"
#include "support/FullDisk.h"
#include "support/FileBytes.h"
#include "support/TestMessenger.h"

#include "document/VbError.h"
#include "document/clsRubric.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vy;
using vy::test::escJoined;
using vy::test::TestMessenger;
using vy::test::writeBytes;

namespace {

// Load errors show this text followed by the error number, a full stop and CRLF;
// readerStopsAndFails matches on that prefix.
const QString kLoadErrorStart = QStringLiteral("Unkown Error has occured.  Error Number ");
// The three save messages are compared whole, and saveFailures_data pairs each one with a title
// and an icon.
const QString kReadOnlyText =
    QStringLiteral("This file is a Read-Only file, or you do not have access to the "
                   "directory you are trying to save in.  Save aborted.");
const QString kUnableText = QStringLiteral("There has been an error writing this file to disk.\r\n"
                                           "Please make sure that the disk is not write protected or full.");
const QString kUnknownSaveText = QStringLiteral("Unkown Error has occured during Save.  Save aborted.");

// A file that cannot be opened reads as '<missing>', so an absent file never equals an empty or an
// expected byte image.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// The fields of a valid file, typed in by hand in Windows-1252 (index = field number - 1).
QList<QByteArray> handWrittenFields() {
    // Numbers carry blanks, and field 14 a trailing CRLF, to show that the reader trims them; the
    // counts 2, 1, 1, 1, 0 give how many items follow for the expectations and the four
    // categories, each criterion taking six fields: id, text, four levels.
    return {
        "Science Lab", // 1 title
        "Measure \x93"
        "density\x94",       // 2 task description, curly quotes
        "",                  // 3 description
        "Fri. Oct 3, 2025",  // 4 date
        "  Mr. Brown  ",     // 5 teacher, trimmed when read
        "Hillcrest P.S.",    // 6 school
        "1 Main St\r\nTown", // 7 two-line address
        " 17 ",              // 8 course id
        "Grade 7 \x96 B",    // 9 class description, en dash
        "Verdana",           // 10 font
        " 10 ",              // 11 font size
        " 1 ",               // 12 orientation
        " 3 ",               // 13 layout
        " 0 \r\n",           // 14 show expectations
        " 2 ",               // 15 expectation count
        "S1 : \xe9tude",     // 16
        "S2 : caf\xe9 \x80", // 17 é and the euro sign
        " 1 ",               // 18 Knowledge count
        " 77 ",
        "Measures mass",
        "L1",
        "L2",
        "L3",
        "L4",
        " 1 ", // 25 Thinking count
        " 5 ",
        "Predicts",
        "p1",
        "p2",
        "p3",
        "p4",
        " 1 ", // 32 Communication count
        "-3 ",
        "Hypothesis",
        "same",
        "same",
        "same",
        "same",
        " 0 ", // 39 Application count
    };
}
// These are indexes into handWrittenFields(), one less than the field numbers: 7 is field 8
// (course id), 10 the font size, 11 the orientation and 13 show expectations.
constexpr int kCourseField = 7, kFontSizeField = 10, kOrientationField = 11, kShowField = 13;
// 14 is the expectation count, 16 the second expectation, 18 the first Knowledge criterion's id,
// and 24 (below) the Thinking count, field 25.
constexpr int kExpectationCountField = 14, kSecondExpectationField = 16, kFirstKnowledgeIdField = 18;
constexpr int kThinkingCountField = 24;

// The list is taken by value and the changed copy returned, so the caller's list stays as it was
// for the next row.
QList<QByteArray> withField(QList<QByteArray> fields, int index, const QByteArray& value) {
    fields[index] = value;
    return fields;
}

// Records every course id the loader asks headings for; the headings returned are 'K' plus the id,
// then T, C and A, so a test can see that the lookup's result reached the rubric.
struct LookupRecorder {
    QList<qint32> calls;
    CourseHeadersLookup lookup() {
        // The lambda captures this, so the recorder must outlive every load that uses it.
        return [this](qint32 courseID) {
            calls << courseID;
            return QStringList{"K" + QString::number(courseID), "T", "C", "A"};
        };
    }
};

// Level descriptions in order, so a criterion's four levels can be compared as one list.
QStringList levelTexts(const clsCriteria& criterion) {
    QStringList texts;
    for (const auto& level : *criterion.Levels())
        texts << level->Description();
    return texts;
}

// Compares every field that the file holds.
void compareRubrics(const clsRubric& actual, const clsRubric& expected) {
    const clsInfo& a = *actual.Info();
    const clsInfo& e = *expected.Info();
    QCOMPARE(a.Title(), e.Title());
    QCOMPARE(a.Assignment(), e.Assignment());
    QCOMPARE(a.Description(), e.Description());
    QCOMPARE(a.AssignmentDate(), e.AssignmentDate());
    QCOMPARE(a.Teacher(), e.Teacher());
    QCOMPARE(a.School(), e.School());
    QCOMPARE(a.SchoolAddress(), e.SchoolAddress());
    QCOMPARE(a.CourseID(), e.CourseID());
    QCOMPARE(a.ClassDescription(), e.ClassDescription());
    const clsPrintOptions& ap = *actual.PrintOptions();
    const clsPrintOptions& ep = *expected.PrintOptions();
    QCOMPARE(ap.Font(), ep.Font());
    QCOMPARE(ap.FontSize(), ep.FontSize());
    QCOMPARE(ap.Orientation(), ep.Orientation());
    QCOMPARE(ap.Layout(), ep.Layout());
    QCOMPARE(ap.ShowExpectations(), ep.ShowExpectations());
    QCOMPARE(actual.Expectations()->Count(), expected.Expectations()->Count());
    for (int i = 1; i <= expected.Expectations()->Count(); ++i)
        QCOMPARE(actual.Expectations()->Item(i)->Expectation(),
                 expected.Expectations()->Item(i)->Expectation());
    // Expectations and criteria are 1-based; criteria are compared by position in each of the
    // kCount categories, with id, text and every level text.
    for (int c = 0; c < clsCategories::kCount; ++c) {
        const clsCategory& ac = *actual.Categories()->byIndex(c);
        const clsCategory& ec = *expected.Categories()->byIndex(c);
        QCOMPARE(ac.Count(), ec.Count());
        for (int i = 1; i <= ec.Count(); ++i) {
            QCOMPARE(ac.Item(i)->ID(), ec.Item(i)->ID());
            QCOMPARE(ac.Item(i)->Description(), ec.Item(i)->Description());
            QCOMPARE(levelTexts(*ac.Item(i)), levelTexts(*ec.Item(i)));
        }
    }
}

} // namespace

class tst_RubricFile : public QObject {
    Q_OBJECT

private:
    // Shared by every test of the object, so file names in it must not clash between tests.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    std::shared_ptr<clsRubric> loadBytes(const QByteArray& bytes, const CourseHeadersLookup& lookup,
                                         bool* ok) {
        // The static counter gives every load its own file name, so no call reads a file left by
        // another.
        static int counter = 0;
        const QString file = path(QStringLiteral("in%1.rub").arg(++counter));
        writeBytes(file, bytes);
        auto rubric = std::make_shared<clsRubric>();
        rubric->setFilePath(file);
        *ok = rubric->Load(lookup);
        return rubric;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void fullRubricReadsBackFieldForField() {
        TestMessenger messages;
        const auto written = vy::test::fullRubric();
        written->setFilePath(path("full.rub"));
        // The written rubric holds only non-default values and characters outside ASCII, so a
        // field that is lost or encoded wrongly shows up in compareRubrics.
        QVERIFY(written->Save());

        LookupRecorder headers;
        clsRubric read;
        read.setFilePath(written->FilePath());
        QVERIFY(read.Load(headers.lookup()));
        QVERIFY(messages.messages().isEmpty());
        compareRubrics(read, *written);
        // The headings come from the course, not from the file.
        QCOMPARE(headers.calls, QList<qint32>({4711}));
        QCOMPARE(read.Info()->CategoryHeaders(), QStringList({"K4711", "T", "C", "A"}));
        // Writing what was read gives the same bytes again.
        read.setFilePath(path("again.rub"));
        QVERIFY(read.Save());
        QCOMPARE(readAll(path("again.rub")), readAll(path("full.rub")));
    }

    void newRubricByteImage() {
        clsRubric rubric;
        rubric.setFilePath(path("new.rub"));
        QVERIFY(rubric.Save());
        // A new rubric's date is whatever AssignmentDate() holds, so it is taken from the object
        // rather than fixed in the expected bytes.
        const QByteArray date = rubric.Info()->AssignmentDate().toLatin1();
        QByteArray expected;
        expected += "\x1b";
        expected += "\x1b"
                    "\x1b"
                    "\x1b";        // title, task, description: empty
        expected += date + "\x1b"; // today's date
        expected += "\x1b"
                    "\x1b"
                    "\x1b";    // teacher, school, address: empty
        // A course id of -1 is written '-1 ': the minus takes the place of the leading blank.
        expected += "-1 \x1b"; // course id
        expected += "\x1b";    // class description
        expected += "Times New Roman\x1b";
        expected += " 8 \x1b"
                    " 0 \x1b"
                    " 2 \x1b";
        expected += "-1 \r\n\x1b"; // show expectations, then the only line break
        // Five zero counts: the expectation count, then Knowledge, Thinking, Communication and
        // Application.
        expected += " 0 \x1b"
                    " 0 \x1b"
                    " 0 \x1b"
                    " 0 \x1b"
                    " 0 \x1b";
        QCOMPARE(readAll(rubric.FilePath()), expected);
    }

    // A number field is a sign position (a blank for zero and up, '-' otherwise), the digits, then
    // one blank; the int32 limits show that no digit is cut off.
    void numbersAreWrittenWithASignPositionAndATrailingBlank_data() {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("positive") << 1234 << QByteArray(" 1234 ");
        QTest::newRow("zero") << 0 << QByteArray(" 0 ");
        QTest::newRow("minus one") << -1 << QByteArray("-1 ");
        QTest::newRow("largest") << 2147483647 << QByteArray(" 2147483647 ");
        QTest::newRow("smallest") << (-2147483647 - 1) << QByteArray("-2147483648 ");
    }
    void numbersAreWrittenWithASignPositionAndATrailingBlank() {
        QFETCH(qint32, value);
        QFETCH(QByteArray, field);
        clsRubric rubric;
        rubric.Info()->setCourseID(value);
        // The criterion uses the same value, so both the course id in field 8 and the criterion id
        // in field 18 are checked; four levels are added because a criterion with three levels
        // fails to save.
        rubric.Categories()->ThinkingCriteria()->Add(value, "c", "c");
        for (int i = 0; i < 4; ++i)
            rubric.Categories()->ThinkingCriteria()->Item(1)->Levels()->Add("x");
        rubric.setFilePath(path("number.rub"));
        QVERIFY(rubric.Save());
        const QList<QByteArray> fields = readAll(rubric.FilePath()).split('\x1b');
        // fields[0] is the nothing before the first ESC; fields[n] is field n.
        QCOMPARE(fields.at(8), field);
        QCOMPARE(fields.at(17), QByteArray(" 1 ")); // Thinking count
        QCOMPARE(fields.at(18), field);             // the criterion's id
    }

    void textsAreWrittenInWindows1252() {
        clsRubric rubric;
        rubric.Info()->setTitle(QStringLiteral("€ “q” — é ÿ ™"));
        rubric.Info()->setSchool(QStringLiteral("日本 school 😀 Ω"));
        rubric.Info()->setTeacher(QStringLiteral("Ann\x1b Lee"));
        rubric.setFilePath(path("chars.rub"));
        QVERIFY(rubric.Save());
        const QList<QByteArray> fields = readAll(rubric.FilePath()).split('\x1b');
        // Each character maps to its single Windows-1252 byte: € 0x80, the curly quotes 0x93 and
        // 0x94, the em dash 0x97, é 0xE9, ÿ 0xFF, ™ 0x99.
        QCOMPARE(fields.at(1), QByteArray("\x80 \x93q\x94 \x97 \xe9 \xff \x99"));
        QCOMPARE(fields.at(6), QByteArray("?? school ? ?")); // one "?" per character the page lacks
        QCOMPARE(fields.at(5), QByteArray("Ann Lee"));       // an ESC inside a text is left out
        // The empty piece before the first ESC, 19 fields and the empty piece after the last ESC,
        // so the teacher's ESC added no field.
        QCOMPARE(fields.size(), 1 + 19 + 1);
    }

    void handWrittenFileIsRead() {
        TestMessenger messages;
        LookupRecorder headers;
        bool ok = false;
        const auto rubric = loadBytes(escJoined(handWrittenFields()), headers.lookup(), &ok);
        QVERIFY(ok);
        QVERIFY(messages.messages().isEmpty());
        const clsInfo& info = *rubric->Info();
        QCOMPARE(info.Title(), QStringLiteral("Science Lab"));
        QCOMPARE(info.Assignment(), QStringLiteral("Measure “density”"));
        QCOMPARE(info.Description(), QString());
        QCOMPARE(info.AssignmentDate(), QStringLiteral("Fri. Oct 3, 2025"));
        QCOMPARE(info.Teacher(), QStringLiteral("Mr. Brown"));
        QCOMPARE(info.School(), QStringLiteral("Hillcrest P.S."));
        QCOMPARE(info.SchoolAddress(), QStringLiteral("1 Main St\r\nTown"));
        QCOMPARE(info.CourseID(), 17);
        // The lookup runs once, with the course id just read, and its first heading becomes the
        // rubric's first category header.
        QCOMPARE(headers.calls, QList<qint32>({17}));
        QCOMPARE(info.CategoryHeaders().value(0), QStringLiteral("K17"));
        QCOMPARE(info.ClassDescription(), QStringLiteral("Grade 7 – B"));
        const clsPrintOptions& options = *rubric->PrintOptions();
        QCOMPARE(options.Font(), QStringLiteral("Verdana"));
        QCOMPARE(options.FontSize(), qint16(10));
        QCOMPARE(options.Orientation(), 1);
        QCOMPARE(options.Layout(), 3);
        QCOMPARE(options.ShowExpectations(), qint16(0));
        QCOMPARE(rubric->Expectations()->Count(), 2);
        QCOMPARE(rubric->Expectations()->Item(1)->Expectation(), QStringLiteral("S1 : étude"));
        // Expectations are found by text regardless of case, the non-ASCII É included; the € came
        // from byte 0x80.
        QCOMPARE(rubric->Expectations()->Item("s2 : CAFÉ €")->Expectation(), QStringLiteral("S2 : café €"));
        const clsCategories& categories = *rubric->Categories();
        QCOMPARE(categories.KnowledgeCriteria()->Item(1)->ID(), 77);
        QCOMPARE(categories.KnowledgeCriteria()->Item("measures MASS")->Description(),
                 QStringLiteral("Measures mass"));
        QCOMPARE(levelTexts(*categories.KnowledgeCriteria()->Item(1)), QStringList({"L1", "L2", "L3", "L4"}));
        QCOMPARE(categories.ThinkingCriteria()->Item(1)->ID(), 5);
        QCOMPARE(levelTexts(*categories.ThinkingCriteria()->Item(1)), QStringList({"p1", "p2", "p3", "p4"}));
        // A negative id such as -3 reads back as written.
        QCOMPARE(categories.CommunicationCriteria()->Item(1)->ID(), -3);
        QCOMPARE(levelTexts(*categories.CommunicationCriteria()->Item(1)), QStringList(4, "same"));
        QCOMPARE(categories.ApplicationCriteria()->Count(), 0);
    }

    // The parts of a loaded rubric stay whole after the rubric is gone: a criterion, a level list moved
    // to a criterion of another rubric, an expectation. The rubric is large enough that its parts lie
    // in several blocks of memory.
    void loadedPartsOutliveTheirRubric() {
        // The first 14 fields run through show expectations; the expectation count and the longer
        // lists are then appended.
        QList<QByteArray> fields = handWrittenFields().mid(0, kExpectationCountField);
        constexpr int kExpectations = 300, kCriteria = 1500;
        fields << QByteArray::number(kExpectations);
        for (int i = 0; i < kExpectations; ++i)
            fields << "E" + QByteArray::number(i) + " : \xe9tude du milieu";
        for (int c = 0; c < clsCategories::kCount; ++c) {
            // Only Knowledge gets criteria; the other three categories get a count of 0.
            const int count = c == 0 ? kCriteria : 0;
            fields << QByteArray::number(count);
            for (int i = 0; i < count; ++i) {
                fields << QByteArray::number(i) << "Criterion " + QByteArray::number(i);
                for (int level = 1; level <= 4; ++level)
                    fields << "level " + QByteArray::number(level) + " of " + QByteArray::number(i);
            }
        }
        bool ok = false;
        // No heading lookup is given, and the load still succeeds.
        auto rubric = loadBytes(escJoined(fields), {}, &ok);
        QVERIFY(ok);
        // Items are found by text regardless of case, here in the middle of the 1500 criteria.
        const std::shared_ptr<clsCriteria> kept = rubric->Categories()->KnowledgeCriteria()->Item("CRITERION 700");
        const std::shared_ptr<clsExpectation> expectation = rubric->Expectations()->Item("e299 : ÉTUDE DU MILIEU");
        clsRubric other;
        const auto receiver = other.Categories()->ThinkingCriteria()->Add(1, "Receiver", "Receiver");
        // Item(1500) is the last criterion, id 1499, and its level list moves to a criterion of
        // another rubric.
        receiver->setLevels(rubric->Categories()->KnowledgeCriteria()->Item(kCriteria)->Levels());
        // After this reset only the shared pointers taken above keep these parts alive.
        rubric.reset();

        QCOMPARE(kept->ID(), 700);
        QCOMPARE(kept->Description(), QStringLiteral("Criterion 700"));
        QCOMPARE(levelTexts(*kept), QStringList({"level 1 of 700", "level 2 of 700", "level 3 of 700",
                                                 "level 4 of 700"}));
        QCOMPARE(expectation->Expectation(), QStringLiteral("E299 : étude du milieu"));
        QCOMPARE(levelTexts(*receiver), QStringList({"level 1 of 1499", "level 2 of 1499", "level 3 of 1499",
                                                     "level 4 of 1499"}));
        // Level indexes are 1-based, so changing level 2 shows at index 1 of the text list, and
        // the kept parts can still be changed.
        kept->Levels()->Item(2)->setDescription(QStringLiteral("changed"));
        QCOMPARE(levelTexts(*kept).value(1), QStringLiteral("changed"));
    }

    void literalFileIsRead() {
        // A whole small file as one run of bytes (string pieces are split where a hex escape would
        // swallow the next letter).
        const QByteArray bytes =
            "\x1bQuiz\x1b\x1b\x1bMon. Jan 6, 2003\x1b"
            "A. Teacher\x1bSchool\x1b\x1b 3 \x1b\x1bTimes New Roman\x1b 9 \x1b 0 \x1b 2 \x1b-1 \r\n"
            "\x1b 1 \x1b"
            "E1 : one\x1b 1 \x1b 12 \x1b"
            "Crit\x1bw\x1bx\x1by\x1bz\x1b 0 \x1b 0 \x1b 0 \x1b";
        TestMessenger messages;
        bool ok = false;
        const auto rubric = loadBytes(bytes, {}, &ok);
        QVERIFY(ok);
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(rubric->Info()->Title(), QStringLiteral("Quiz"));
        QCOMPARE(rubric->Info()->AssignmentDate(), QStringLiteral("Mon. Jan 6, 2003"));
        QCOMPARE(rubric->Info()->Teacher(), QStringLiteral("A. Teacher"));
        QCOMPARE(rubric->Info()->CourseID(), 3);
        QCOMPARE(rubric->PrintOptions()->FontSize(), qint16(9));
        QCOMPARE(rubric->PrintOptions()->ShowExpectations(), qint16(-1));
        QCOMPARE(rubric->Expectations()->Item(1)->Expectation(), QStringLiteral("E1 : one"));
        const auto criterion = rubric->Categories()->KnowledgeCriteria()->Item("CRIT");
        QCOMPARE(criterion->ID(), 12);
        QCOMPARE(levelTexts(*criterion), QStringList({"w", "x", "y", "z"}));
        // Written again, the same bytes come out.
        rubric->setFilePath(path("literal-again.rub"));
        QVERIFY(rubric->Save());
        // The byte image comes back exactly, including the ' 3 ' spacing and the CRLF after show
        // expectations.
        QCOMPARE(readAll(rubric->FilePath()), bytes);
    }

    // Show expectations reads True and False in any case or a number, any non-zero number giving
    // -1; orientation takes a signed number with blanks, a tab or a CRLF around it.
    void numberFieldsAcceptWhatTheReaderAllows_data() {
        QTest::addColumn<QByteArray>("show");
        QTest::addColumn<QByteArray>("orientation");
        QTest::addColumn<qint16>("showRead");
        QTest::addColumn<qint32>("orientationRead");
        QTest::newRow("as written") << QByteArray("-1 \r\n") << QByteArray(" 1 ") << qint16(-1) << 1;
        QTest::newRow("no blanks") << QByteArray("0") << QByteArray("1") << qint16(0) << 1;
        QTest::newRow("words") << QByteArray("True\r\n") << QByteArray("\t+0\r\n") << qint16(-1) << 0;
        QTest::newRow("lower-case word") << QByteArray(" false ") << QByteArray("-7") << qint16(0) << -7;
        QTest::newRow("any other number is true")
            << QByteArray(" 5 ") << QByteArray("32767") << qint16(-1) << 32767;
    }
    void numberFieldsAcceptWhatTheReaderAllows() {
        QFETCH(QByteArray, show);
        QFETCH(QByteArray, orientation);
        QFETCH(qint16, showRead);
        QFETCH(qint32, orientationRead);
        TestMessenger messages;
        auto fields = withField(handWrittenFields(), kShowField, show);
        fields[kOrientationField] = orientation;
        bool ok = false;
        const auto rubric = loadBytes(escJoined(fields), {}, &ok);
        QVERIFY(ok);
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(rubric->PrintOptions()->ShowExpectations(), showRead);
        QCOMPARE(rubric->PrintOptions()->Orientation(), orientationRead);
        QCOMPARE(rubric->Categories()->CommunicationCriteria()->Count(), 1); // read on to the end
    }

    // Each row gives the bytes, whether Load succeeds, the error number shown (0 for none) and the
    // state reached; course id, font size and item counts show how far the reader got.
    void readerStopsAndFails_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("error"); // 0: no message
        QTest::addColumn<qint32>("courseID");
        QTest::addColumn<qint16>("fontSize");
        QTest::addColumn<int>("expectations");
        QTest::addColumn<int>("knowledge");
        QTest::addColumn<int>("thinking");

        const auto fields = handWrittenFields();
        // An empty or non-numeric course id ends reading without a message and with success: the
        // course id stays -1 and the font size its default 8.
        QTest::newRow("course id empty")
            << escJoined(withField(fields, kCourseField, "")) << true << 0 << -1 << qint16(8) << 0 << 0 << 0;
        QTest::newRow("course id no number") << escJoined(withField(fields, kCourseField, " 17a ")) << true
                                             << 0 << -1 << qint16(8) << 0 << 0 << 0;
        // An empty file and a single ESC read the same as an empty course id.
        QTest::newRow("empty file") << QByteArray() << true << 0 << -1 << qint16(8) << 0 << 0 << 0;
        QTest::newRow("one ESC") << QByteArray("\x1b") << true << 0 << -1 << qint16(8) << 0 << 0 << 0;
        // A bad font size is different: only that field keeps its default 8, and everything after
        // it is read.
        QTest::newRow("font size no number") << escJoined(withField(fields, kFontSizeField, "big")) << true
                                             << 0 << 17 << qint16(8) << 2 << 1 << 1;
        // The file ends after the Thinking count of 1, so the next number reads from nothing: the
        // Thinking list stays empty and the load fails with 13, whether or not the last ESC is
        // there.
        QTest::newRow("cut after Thinking count") << escJoined(fields.mid(0, kThinkingCountField + 1))
                                                  << false << 13 << 17 << qint16(10) << 2 << 1 << 0;
        QByteArray cutNoFinalEsc = escJoined(fields.mid(0, kThinkingCountField + 1));
        cutNoFinalEsc.chop(1);
        QTest::newRow("cut after Thinking count, no final ESC")
            << cutNoFinalEsc << false << 13 << 17 << qint16(10) << 2 << 1 << 0;
        // A non-numeric orientation fails with 13; the font size before it is kept, and the
        // expectations after it are not read.
        QTest::newRow("orientation no number") << escJoined(withField(fields, kOrientationField, "wide"))
                                               << false << 13 << 17 << qint16(10) << 0 << 0 << 0;
        // '7 7' is not one number, so the first Knowledge criterion is refused, while the
        // expectations already read stay.
        QTest::newRow("criterion id no number") << escJoined(withField(fields, kFirstKnowledgeIdField, "7 7"))
                                                << false << 13 << 17 << qint16(10) << 2 << 0 << 0;
        // The second expectation differs from the first only in case, É against é, and is refused
        // with 457, so one is kept.
        QTest::newRow("duplicate expectation")
            << escJoined(withField(fields, kSecondExpectationField, "s1 : \xc9TUDE")) << false << 457 << 17
            << qint16(10) << 1 << 0 << 0;
        // The Knowledge count becomes 2, and a second criterion is inserted after the first one's
        // six fields; its text equals the first but for case.
        auto twoSameCriteria = withField(fields, kFirstKnowledgeIdField - 1, " 2 ");
        const QList<QByteArray> second{" 78 ", "MEASURES MASS", "m1", "m2", "m3", "m4"};
        for (int i = 0; i < second.size(); ++i)
            twoSameCriteria.insert(kFirstKnowledgeIdField + 6 + i, second[i]);
        QTest::newRow("duplicate criterion in one category")
            << escJoined(twoSameCriteria) << false << 457 << 17 << qint16(10) << 2 << 1 << 0;
        // 32768 is past 32767 and gives error 6 before any expectation is read.
        QTest::newRow("count over 32767") << escJoined(withField(fields, kExpectationCountField, " 32768 "))
                                          << false << 6 << 17 << qint16(10) << 0 << 0 << 0;
        // A course id beyond the int32 range also gives 6: the id stays -1 and no heading lookup
        // runs.
        QTest::newRow("course id beyond 32 bits")
            << escJoined(withField(fields, kCourseField, " 2147483648 ")) << false << 6 << -1 << qint16(8)
            << 0 << 0 << 0;
        // A count of -2 reads no expectation, and the four zero category counts then end the file
        // normally.
        QTest::newRow("negative count reads no item")
            << escJoined(withField(fields, kExpectationCountField, "-2 ").mid(0, kExpectationCountField + 1) +
                         QList<QByteArray>{" 0 ", " 0 ", " 0 ", " 0 "})
            << true << 0 << 17 << qint16(10) << 0 << 0 << 0;
        // Anything after the last field is ignored, ESCs included.
        QTest::newRow("bytes after the last field")
            << escJoined(fields) + "trailing \x1b junk" << true << 0 << 17 << qint16(10) << 2 << 1 << 1;
    }
    void readerStopsAndFails() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(int, error);
        QFETCH(qint32, courseID);
        QFETCH(qint16, fontSize);
        QFETCH(int, expectations);
        QFETCH(int, knowledge);
        QFETCH(int, thinking);

        TestMessenger messages;
        LookupRecorder headers;
        // Starts at the opposite of the expected result, so the comparison can pass only if Load's
        // result was stored.
        bool loaded = !ok;
        const auto rubric = loadBytes(bytes, headers.lookup(), &loaded);
        QCOMPARE(loaded, ok);
        if (error == 0) {
            QCOMPARE(messages.messages().size(), 0);
        } else {
            QCOMPARE(messages.messages().size(), 1);
            QVERIFY2(messages.lastText().startsWith(kLoadErrorStart + QString::number(error) + ".\r\n"),
                     qPrintable(messages.lastText()));
        }
        QCOMPARE(rubric->Info()->CourseID(), courseID);
        QCOMPARE(rubric->PrintOptions()->FontSize(), fontSize);
        QCOMPARE(rubric->Expectations()->Count(), expectations);
        QCOMPARE(rubric->Categories()->KnowledgeCriteria()->Count(), knowledge);
        QCOMPARE(rubric->Categories()->ThinkingCriteria()->Count(), thinking);
        // The heading lookup runs exactly when a course id was read.
        QCOMPARE(headers.calls.isEmpty(), courseID == -1);
        if (!bytes.isEmpty() && bytes != "\x1b")
            QCOMPARE(rubric->Info()->Teacher(), QStringLiteral("Mr. Brown")); // fields 1 to 7 are kept
        if (courseID == -1) { // the rest keeps the defaults of a new rubric
            QCOMPARE(rubric->Info()->ClassDescription(), QString());
            QCOMPARE(rubric->PrintOptions()->Font(), QStringLiteral("Times New Roman"));
            QCOMPARE(rubric->PrintOptions()->Layout(), 2);
        }
    }

    // For error 13 the message has a title, an exclamation icon and one OK button, and two
    // CRLF-separated lines: the first names the number, the second mentions telephone and mail and
    // ends in a full stop.
    void loadErrorMessage() {
        TestMessenger messages;
        bool ok = true;
        loadBytes(escJoined(withField(handWrittenFields(), kOrientationField, "x")), {}, &ok);
        QVERIFY(!ok);
        QCOMPARE(messages.messages().size(), 1);
        const auto& message = messages.messages().first();
        QCOMPARE(message.title, QStringLiteral("Unkown Error"));
        QCOMPARE(message.icon, MsgIcon::Exclamation);
        QCOMPARE(message.buttons, MsgButtons::OK);
        const QStringList lines = message.text.split("\r\n");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Unkown Error has occured.  Error Number 13."));
        QVERIFY(lines[1].contains("telephone") && lines[1].contains("mail") && lines[1].endsWith('.'));
    }

    // A VbError thrown by the heading lookup is reported with its own number, 3024, and ends the
    // load.
    void headingLookupErrorIsShownAndStopsTheLoad() {
        TestMessenger messages;
        bool ok = true;
        const auto rubric = loadBytes(
            escJoined(handWrittenFields()), [](qint32) -> QStringList { throw VbError(3024, "not found"); },
            &ok);
        QVERIFY(!ok);
        QVERIFY(messages.lastText().startsWith(kLoadErrorStart + "3024."));
        // The course id stays as read, but the class description, the field after it, is never
        // reached.
        QCOMPARE(rubric->Info()->CourseID(), 17);
        QCOMPARE(rubric->Info()->ClassDescription(), QString());
    }

    // A path with no file loads successfully as a new rubric, and Load does not create the file.
    void missingFileReadsAsEmptyAndIsNotCreated() {
        TestMessenger messages;
        clsRubric rubric;
        rubric.setFilePath(path("missing.rub"));
        QVERIFY(rubric.Load());
        QVERIFY(messages.messages().isEmpty());
        QVERIFY(!QFile::exists(rubric.FilePath()));
        QCOMPARE(rubric.Info()->CourseID(), -1);
        QCOMPARE(rubric.Info()->Title(), QString());
    }

    void unreadablePathShowsTheLoadError() {
        TestMessenger messages;
        clsRubric rubric;
        // Opening a folder as the file fails and shows error 75.
        rubric.setFilePath(m_dir.path()); // a folder, not a file
        QVERIFY(!rubric.Load());
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY(messages.lastText().startsWith(kLoadErrorStart + "75."));
    }

    // After saving over a 100000-byte file, only the new, shorter image is left and none of the
    // old content remains past its end.
    void saveReplacesALongerOldFileWhole() {
        const QString file = path("replace.rub");
        writeBytes(file, QByteArray(100000, 'x'));
        clsRubric rubric;
        rubric.setFilePath(file);
        QVERIFY(rubric.Save());
        const QByteArray bytes = readAll(file);
        QVERIFY(bytes.startsWith("\x1b\x1b\x1b\x1b"));
        QVERIFY(bytes.endsWith(" 0 \x1b"));
        QVERIFY(!bytes.contains('x'));
    }

    // Each setup makes Save fail in its own way; the text, title and icon show which of the three
    // messages it falls under.
    void saveFailures_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        const int exclamation = int(MsgIcon::Exclamation), information = int(MsgIcon::Information);
        QTest::newRow("read-only file") << "read-only" << kReadOnlyText << "Save Aborted" << exclamation;
        QTest::newRow("target is a folder") << "folder" << kReadOnlyText << "Save Aborted" << exclamation;
        QTest::newRow("folder missing") << "no-folder" << kUnknownSaveText << "Save Aborted" << information;
        QTest::newRow("folder is a file")
            << "file-folder" << kUnknownSaveText << "Save Aborted" << information;
        QTest::newRow("no file name") << "empty" << kUnableText << "Unable to Save" << exclamation;
        QTest::newRow("name too long") << "long-name" << kUnableText << "Unable to Save" << exclamation;
        QTest::newRow("criterion with three levels")
            << "three-levels" << kUnknownSaveText << "Save Aborted" << information;
    }
    void saveFailures() {
        QFETCH(QString, setup);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);

        QTemporaryDir dir;
        // Every row checks this file afterward, and it must keep these exact bytes whether or not
        // it is the target.
        const QByteArray oldBytes = "\x1bold rubric\x1b kept byte for byte \x1b";
        const QString existing = dir.filePath("old.rub");
        writeBytes(existing, oldBytes);

        const auto rubric = vy::test::fullRubric();
        QString target = existing;
        if (setup == "read-only") {
            // Readable by owner and group only, so the owner cannot write it.
            QVERIFY(QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        } else if (setup == "folder") {
            target = dir.filePath("a-folder");
            QVERIFY(QDir(dir.path()).mkdir("a-folder"));
        } else if (setup == "no-folder") {
            target = dir.filePath("nowhere/new.rub");
        } else if (setup == "file-folder") {
            // A path that uses an existing file as a folder.
            target = existing + "/new.rub";
        } else if (setup == "empty") {
            target.clear();
        } else if (setup == "long-name") {
            // A 300-character file name, which this row expects to be refused as too long.
            target = dir.filePath(QString(300, 'n') + ".rub");
        } else if (setup == "three-levels") {
            // The rubric is whole apart from one criterion with three levels, which Save refuses.
            auto criterion = rubric->Categories()->ApplicationCriteria()->Add(9, "short", "short");
            for (int i = 0; i < 3; ++i)
                criterion->Levels()->Add("level");
        }
        // Listing hidden entries too catches a temporary file left beside the target.
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        TestMessenger messages;
        rubric->setFilePath(target);
        QVERIFY(!rubric->Save());
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), text);
        QCOMPARE(messages.messages().first().title, title);
        QCOMPARE(int(messages.messages().first().icon), icon);
        QCOMPARE(readAll(existing), oldBytes);
        // Nothing new is left behind: no temporary file, no partial file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        // Write access is given back to the owner before the folder is cleaned up.
        QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A disk that fills during the save: the old file stays byte for byte, no temporary file is left,
    // the teacher is told and Save reports the failure. Rubrics and templates, small and large.
    void saveOntoFullDisk_data() {
        // Eight rows: two ways of running out of space, with and without 2000 extra criteria, for
        // a rubric name and a template name.
        QTest::addColumn<QString>("disk");
        QTest::addColumn<int>("criteria");
        QTest::addColumn<QString>("name");
        for (const char* disk : {"file size limit", "64 KiB tmpfs"})
            for (int criteria : {0, 2000})
                for (const char* name : {"old.rub", "old.rtm"})
                    QTest::addRow("%s, %d extra criteria, %s", disk, criteria, name)
                        << QString(disk) << criteria << QString(name);
    }
    void saveOntoFullDisk() {
        QFETCH(QString, disk);
        QFETCH(int, criteria);
        QFETCH(QString, name);
        // The small tmpfs is set up for each row, but its folder is used only by the tmpfs rows.
        vy::test::SmallTmpfs tmpfs(64);
        QTemporaryDir plain;
        if (disk.contains("tmpfs") && !tmpfs.available())
            QSKIP("a tmpfs can be mounted only by root where mount is allowed");
        const QString folder = disk.contains("tmpfs") ? tmpfs.path() : plain.path();
        const QByteArray oldBytes = "\x1bold rubric\x1b kept byte for byte \x1b";
        const QString file = folder + "/" + name;
        writeBytes(file, oldBytes);

        const auto rubric = vy::test::fullRubric();
        // With 2000 extra criteria the image is far over the limit; with none it is still longer
        // than the old file plus 8 bytes.
        for (int i = 0; i < criteria; ++i) {
            const QString text = QStringLiteral("Criterion %1 of a long rubric").arg(i);
            auto criterion = rubric->Categories()->KnowledgeCriteria()->Add(100000 + i, text, text);
            for (int level = 1; level <= 4; ++level)
                criterion->Levels()->Add(QStringLiteral("Level %1 of criterion %2").arg(level).arg(i));
        }
        rubric->setFilePath(file);
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        TestMessenger messages;
        bool saved = true;
        if (disk.contains("tmpfs")) {
            // The tmpfs is filled just before Save.
            tmpfs.fill();
            saved = rubric->Save();
        } else {
            // The limit allows files only 8 bytes longer than the old one and lasts until the end
            // of this block, so it covers just the Save.
            const vy::test::FileSizeLimit limit(oldBytes.size() + 8);
            saved = rubric->Save();
        }
        QVERIFY(!saved);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), kUnknownSaveText);
        QCOMPARE(messages.messages().first().title, QString("Save Aborted"));
        QCOMPARE(readAll(file), oldBytes);
        QStringList after = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The filler entry is left out of the comparison, so any other new entry makes it fail.
        after.removeAll("filler");
        QCOMPARE(after, before);
    }

    // Cutting the list at index 22 keeps field 22, level 2 of the first Knowledge criterion, so
    // levels 3 and 4 read as empty text.
    void fileCutInsideACriterionGivesEmptyLevelsThenError13() {
        TestMessenger messages;
        bool ok = true;
        // The file ends after the second level of the first Knowledge criterion.
        const auto rubric =
            loadBytes(escJoined(handWrittenFields().mid(0, kFirstKnowledgeIdField + 4)), {}, &ok);
        QVERIFY(!ok); // the Thinking count reads as empty
        QVERIFY(messages.lastText().startsWith(kLoadErrorStart + "13."));
        // The criterion with two empty levels stays in the list even though the load fails.
        QCOMPARE(levelTexts(*rubric->Categories()->KnowledgeCriteria()->Item(1)),
                 QStringList({"L1", "L2", "", ""}));
    }
};

QTEST_GUILESS_MAIN(tst_RubricFile)
#include "tst_RubricFile.moc"

// Filling the report database from the current rubric: the rows, their order, the expectations in both
// forms, the course line per build, and a fill that fails leaving the tables as they were.
#include "output/reports/PrintFixture.h"

#include <QtTest>

using namespace vy;
using namespace vy::test;

namespace {
// The name every fill is run under. It appears as a field in the error log lines, in the form
// "|name|number|" checked below.
const QString kLog = QStringLiteral("modCrystalPrinting_PopulateCrystalDatabase");
}

// Each test builds its own PrintFixture, which copies the shipped report database with empty
// tables into a new folder, so no fill carries over from one test to the next.
class ReportDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void fillsOneHeaderRowAndTheCriteriaInCategoryOrder()
    {
        PrintFixture fx;
        // This path is what the header's Path column receives.
        gRubric->setFilePath(QStringLiteral("/home/teacher/rubrics/bridge.rub"));
        // false asks for the expectations as codes; the full form fills Overall and Specific
        // instead. RunFillSequence returns true when the fill succeeds.
        QVERIFY(RunFillSequence(false, kLog));

        const auto header = fx.rows(QStringLiteral("HeaderInfo"));
        QCOMPARE(header.size(), 1);
        const QVariantMap& h = header.first();
        QCOMPARE(h["HighSchool"].toString(), QStringLiteral("Maple Ridge Public School"));
        QCOMPARE(h["Address"].toString(), QStringLiteral("1200 Cedar Line\r\nMaple Ridge, ON  K0A 1B0"));
        QCOMPARE(h["Teacher"].toString(), QStringLiteral("Ms. R. Okafor"));
        QCOMPARE(h["Date"].toString(), QStringLiteral("Mon. Mar 3, 2003"));
        // For a high-school build the course line is the course code, a colon, the course name,
        // then ", " and the class description.
        QCOMPARE(h["CourseInfo"].toString(), QStringLiteral("SNC1D:Science and Technology, Room 12"));
        QCOMPARE(h["RubricName"].toString(), QStringLiteral("Bridge Building Challenge"));
        QCOMPARE(h["RubricDescription"].toString(),
                 QStringLiteral("Design, build and test a bridge of paper and tape."));
        QCOMPARE(h["Path"].toString(), QStringLiteral("/home/teacher/rubrics/bridge.rub"));
        // The codes keep the order of the rubric's expectation list, D2.3 before D2, and include
        // Z9.9 even though the curriculum does not know it. They are joined with ", ".
        QCOMPARE(h["Codes"].toString(), QStringLiteral("D1, D2.3, D2, Z9.9"));
        // In the codes form, Overall and Specific are left null rather than empty.
        QVERIFY(h["Overall"].isNull());
        QVERIFY(h["Specific"].isNull());
        // The single header row has ID 1, and every criteria row below carries the same ID.
        QCOMPARE(h["ID"].toInt(), 1);

        const auto rows = fx.rows(QStringLiteral("CriteriaInfo"), QStringLiteral("Seq"));
        QCOMPARE(rows.size(), 5);
        const QStringList expected = {QStringLiteral("Explains how forces act on a structure"),
                                      QStringLiteral("Uses the vocabulary of structures"),
                                      QStringLiteral("Plans a fair test"),
                                      QStringLiteral("Presents the design in a diagram"),
                                      QStringLiteral("Connects the design to local bridges")};
        const QStringList categories = {
            QStringLiteral("Knowledge of Science Concepts"), QStringLiteral("Knowledge of Science Concepts"),
            QStringLiteral("Inquiry and Design Skills"), QStringLiteral("Communication of Results"),
            QStringLiteral("Relating Science to the World")};
        // Seq counts from 1 in the order Knowledge, Thinking, Communication, Application. Each
        // row's Category is the heading at that category's position in the header list.
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i]["Seq"].toInt(), i + 1);
            QCOMPARE(rows[i]["CriteriaText"].toString(), expected[i]);
            QCOMPARE(rows[i]["Category"].toString(), categories[i]);
            QCOMPARE(rows[i]["ID"].toInt(), 1);
        }
        // Level1 to Level4 hold the level texts in the order they were added.
        QCOMPARE(rows[2]["Level1"].toString(), QStringLiteral("plan lacks steps"));
        QCOMPARE(rows[2]["Level4"].toString(), QStringLiteral("plan is complete"));
        // errorLogLines() also returns an empty list when the log file does not exist, so this
        // passes whether the log is missing or has no lines.
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    // The kinds table marks D1 and D2 as "O" and D2.3 as "S", so D1 and D2 go to Overall and D2.3
    // to Specific. Each list keeps the rubric's order and joins its lines with CRLF, while Codes
    // stays null.
    void expectationsInFullAreSplitIntoOverallAndSpecific()
    {
        PrintFixture fx;
        QVERIFY(RunFillSequence(true, kLog));
        const QVariantMap h = fx.rows(QStringLiteral("HeaderInfo")).first();
        QVERIFY(h["Codes"].isNull());
        // The code unknown to the curriculum is in neither list.
        QCOMPARE(h["Overall"].toString(),
                 QStringLiteral("D1 : assess the impacts of structures on the community\r\n"
                                "D2 : design and build structures that meet a need"));
        QCOMPARE(h["Specific"].toString(),
                 QStringLiteral("D2.3 : investigate how shape affects the load a structure carries"));
    }

    void aRubricWithoutExpectationsGivesEmptyTexts_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("codes") << false;
        QTest::newRow("full") << true;
    }
    // With no expectations, the columns the chosen form fills get empty but non-null strings. The
    // other form's columns stay null, as in the tests above.
    void aRubricWithoutExpectationsGivesEmptyTexts()
    {
        QFETCH(bool, full);
        PrintFixture fx;
        gRubric->setExpectations(std::make_shared<clsExpectations>());
        QVERIFY(RunFillSequence(full, kLog));
        const QVariantMap h = fx.rows(QStringLiteral("HeaderInfo")).first();
        if (full) {
            // Both the value and isNull are checked because a null QVariant also converts to an
            // empty string.
            QCOMPARE(h["Overall"].toString(), QString(""));
            QVERIFY(!h["Overall"].isNull());
            QCOMPARE(h["Specific"].toString(), QString(""));
        } else {
            QVERIFY(!h["Codes"].isNull());
            QCOMPARE(h["Codes"].toString(), QString(""));
        }
    }

    void codesAreTheTextBeforeTheColonLessOneCharacter()
    {
        // Before the colon is "1.1 "; dropping its last character, the space, leaves "1.1".
        QCOMPARE(ExpectationCode(QStringLiteral("1.1 : first")), QStringLiteral("1.1"));
        QCOMPARE(ExpectationCode(QStringLiteral("A : second")), QStringLiteral("A"));
        // Before the colon is "B2", and the last character is dropped whatever it is, so the code
        // is "B".
        QCOMPARE(ExpectationCode(QStringLiteral("B2:x")), QStringLiteral("B"));
        // The first colon is the one used: before it is "A", and one character less leaves an
        // empty code.
        QCOMPARE(ExpectationCode(QStringLiteral("A:B : text with a colon in the code")), QStringLiteral(""));
        // With no colon, or with the colon at the very start, ExpectationCode throws VbError 5.
        for (const QString& bad :
             {QStringLiteral("no colon at all"), QStringLiteral(": starts with a colon")}) {
            try {
                ExpectationCode(bad);
                QFAIL("no error");
            } catch (const VbError& e) {
                QCOMPARE(e.number(), 5);
            }
        }
        // The same rule within a fill: "1.1" and "A", joined in list order.
        PrintFixture fx;
        auto list = std::make_shared<clsExpectations>();
        list->Add(QStringLiteral("1.1 : first"), QStringLiteral("1.1 : first"));
        list->Add(QStringLiteral("A : second"), QStringLiteral("A : second"));
        gRubric->setExpectations(list);
        QVERIFY(RunFillSequence(false, kLog));
        QCOMPARE(fx.rows(QStringLiteral("HeaderInfo")).first()["Codes"].toString(), QStringLiteral("1.1, A"));
    }

    void onlyTheFilledCategoriesGiveRows()
    {
        PrintFixture fx;
        auto& cats = *gRubric->Categories();
        // Three category lists are set to null; the fill skips them and still writes the Knowledge
        // criteria.
        cats.setThinkingCriteria(nullptr);
        cats.setCommunicationCriteria(nullptr);
        cats.setApplicationCriteria(nullptr);
        QVERIFY(RunFillSequence(false, kLog));
        const auto rows = fx.rows(QStringLiteral("CriteriaInfo"), QStringLiteral("Seq"));
        QCOMPARE(rows.size(), 2);
        for (const auto& r : rows)
            QCOMPARE(r["Category"].toString(), QStringLiteral("Knowledge of Science Concepts"));
    }

    void missingHeadingsLeaveTheCategoryEmpty()
    {
        PrintFixture fx;
        // Only one category heading is given.
        gRubric->Info()->setCategoryHeaders({QStringLiteral("Knowledge")}); // the others cannot be read
        QVERIFY(RunFillSequence(false, kLog));
        const auto rows = fx.rows(QStringLiteral("CriteriaInfo"), QStringLiteral("Seq"));
        QCOMPARE(rows.size(), 5);
        for (const auto& r : rows)
            QCOMPARE(r["Category"].toString(), QStringLiteral("Knowledge")); // the heading before is kept
    }

    // The second fill empties both tables before writing, so neither the first rubric's header nor
    // its criteria remain.
    void aSecondFillReplacesTheFirst()
    {
        PrintFixture fx;
        QVERIFY(RunFillSequence(false, kLog));
        auto second = std::make_shared<clsRubric>();
        second->Info()->setTitle(QStringLiteral("Second"));
        second->Info()->setCategoryHeaders(
            {QStringLiteral("K"), QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("A")});
        addCriterion(*second->Categories()->ApplicationCriteria(), QStringLiteral("Only one"),
                     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        // The fill reads the current rubric from gRubric, so replacing it is enough for the next
        // fill to use the new one.
        gRubric = second;
        QVERIFY(RunFillSequence(false, kLog));
        const auto header = fx.rows(QStringLiteral("HeaderInfo"));
        QCOMPARE(header.size(), 1);
        QCOMPARE(header.first()["RubricName"].toString(), QStringLiteral("Second"));
        // The new rubric has no file path set, so the Path column gets "Path Not Specified".
        QCOMPARE(header.first()["Path"].toString(), QStringLiteral("Path Not Specified"));
        const auto rows = fx.rows(QStringLiteral("CriteriaInfo"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()["CriteriaText"].toString(), QStringLiteral("Only one"));
        // The criterion is in the Application list, so it takes the fourth heading, "A".
        QCOMPARE(rows.first()["Category"].toString(), QStringLiteral("A"));
        // Seq starts again at 1 in the refilled table.
        QCOMPARE(rows.first()["Seq"].toInt(), 1);
    }

    void courseLinePerBuild_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("classDescription");
        QTest::addColumn<long>("courseID");
        QTest::addColumn<QString>("expected");
        // SchoolLevel travels through the data table as int and is turned back into the enum when
        // the fixture is built.
        const int elem = int(SchoolLevel::Elementary), high = int(SchoolLevel::HighSchool);
        QTest::newRow("elementary, class") << elem << QStringLiteral("Room 12") << 7001L
                                           << QStringLiteral("Science and Technology, Room 12");
        QTest::newRow("elementary, no class")
            << elem << QString() << 7001L << QStringLiteral("Science and Technology");
        QTest::newRow("high school, class") << high << QStringLiteral("Room 12") << 7001L
                                            << QStringLiteral("SNC1D:Science and Technology, Room 12");
        QTest::newRow("high school, no class")
            << high << QString() << 7001L << QStringLiteral("SNC1D:Science and Technology");
        // The fixture's look-ups answer "-1100" for any course other than 7001, for both code and
        // name, giving "-1100:-1100". Without a class description no ", ..." is appended.
        QTest::newRow("unknown course") << high << QString() << 99L << QStringLiteral("-1100:-1100");
    }
    void courseLinePerBuild()
    {
        QFETCH(int, level);
        QFETCH(QString, classDescription);
        QFETCH(long, courseID);
        QFETCH(QString, expected);
        // The level also decides which shipped report database the fixture copies.
        PrintFixture fx{SchoolLevel(level)};
        gRubric->Info()->setClassDescription(classDescription);
        gRubric->Info()->setCourseID(qint32(courseID));
        QVERIFY(RunFillSequence(false, kLog));
        QCOMPARE(fx.rows(QStringLiteral("HeaderInfo")).first()["CourseInfo"].toString(), expected);
    }

    // An expectation without a code makes the fill fail: everything is rolled back, so the reports would
    // not print the previous rubric as if it were this one, and each failing step is logged.
    void aFailedFillLeavesTheTablesAsTheyWere()
    {
        // The first fill puts the sample rubric into the tables as the baseline.
        PrintFixture fx;
        QVERIFY(RunFillSequence(false, kLog));
        // The same rubric with a new title and one extra expectation that has no colon, which
        // makes ExpectationCode throw.
        auto other = sampleRubric();
        other->Info()->setTitle(QStringLiteral("Changed"));
        other->Expectations()->Add(QStringLiteral("no code here"), QStringLiteral("no code here"));
        gRubric = other;
        QVERIFY(!RunFillSequence(false, kLog));
        const auto header = fx.rows(QStringLiteral("HeaderInfo"));
        QCOMPARE(header.size(), 1);
        // Still the first rubric's title and its five criteria rows: the failed fill changed
        // neither table.
        QCOMPARE(header.first()["RubricName"].toString(), QStringLiteral("Bridge Building Challenge"));
        QCOMPARE(fx.rows(QStringLiteral("CriteriaInfo")).size(), 5);
        const QStringList log = fx.errorLogLines();
        QCOMPARE(log.size(), 2); // the expectation row, then the header row that is not there
        // Each log line carries the fill's name followed by an error number; the first is 5, the
        // number ExpectationCode throws.
        QVERIFY(log[0].contains(QStringLiteral("|modCrystalPrinting_PopulateCrystalDatabase|5|")));
        QVERIFY(log[1].contains(QStringLiteral("|modCrystalPrinting_PopulateCrystalDatabase|3021|")));
    }

    void aMissingReportDatabaseFailsEveryStep()
    {
        PrintFixture fx;
        // fx.path() and ProgramFilePath() both point into the fixture's folder, so this removes
        // the database the fill would open.
        QVERIFY(QFile::remove(fx.path(QStringLiteral("crystal.mdb"))));
        QVERIFY(!RunFillSequence(false, kLog));
        const QStringList log = fx.errorLogLines();
        // There is at least one log line for each failing step, the first with error 3024.
        QVERIFY(log.size() >= 4);
        QVERIFY(log[0].contains(QStringLiteral("|3024|")));
        // A failed fill does not create the database when it is missing.
        QVERIFY(!QFile::exists(fx.path(QStringLiteral("crystal.mdb"))));
    }
};

QTEST_MAIN(ReportDatabaseTest)
#include "tst_report_database.moc"

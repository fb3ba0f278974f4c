// The rubric's object tree: defaults, the Teacher rule, the keyed lists and shared ownership.
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "support/VbErrorCapture.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace vy;
using vy::test::errorOf;

namespace {

// Gathers each item's Expectation text in list order, so a whole list can be checked with one
// QCOMPARE against a QStringList.
QStringList expectationTexts(const clsExpectations& list) {
    QStringList texts;
    for (const auto& item : list)
        texts << item->Expectation();
    return texts;
}

} // namespace

// Each private slot is a separate QtTest case; a slot ending in _data supplies the rows for the
// slot of the same name without the suffix, which then runs once per row.
class tst_RubricModel : public QObject {
    Q_OBJECT

private slots:
    // A default-built rubric already owns a non-null Info, PrintOptions, Expectations and each
    // category, because every accessor here is dereferenced without a check.
    void newRubricHasTheDefaults() {
        const clsRubric rubric;
        QCOMPARE(rubric.FilePath(), QString());
        QVERIFY(!rubric.blnConvertRubric());
        const clsInfo& info = *rubric.Info();
        QCOMPARE(info.Title(), QString());
        QCOMPARE(info.Assignment(), QString());
        QCOMPARE(info.Description(), QString());
        QCOMPARE(info.Teacher(), QString());
        QCOMPARE(info.School(), QString());
        QCOMPARE(info.SchoolAddress(), QString());
        QCOMPARE(info.CourseID(), -1);
        QCOMPARE(info.ClassDescription(), QString());
        QVERIFY(info.CategoryHeaders().isEmpty());
        const clsPrintOptions& options = *rubric.PrintOptions();
        QCOMPARE(options.Font(), QStringLiteral("Times New Roman"));
        QCOMPARE(options.FontSize(), qint16(8));
        QCOMPARE(options.Orientation(), 0);
        QCOMPARE(options.Layout(), 2);
        QCOMPARE(options.ShowExpectations(), qint16(-1));
        QCOMPARE(rubric.Expectations()->Count(), 0);
        // Walks the categories by index from 0 to kCount - 1, so the check covers however many
        // categories the model defines.
        for (int c = 0; c < clsCategories::kCount; ++c)
            QCOMPARE(rubric.Categories()->byIndex(c)->Count(), 0);
    }

    // The date is read before and after building clsInfo, and the texts for both days are
    // accepted, so a midnight crossing during construction does not fail the test.
    void defaultDateIsTodayWithShortNames() {
        const QDate before = QDate::currentDate();
        const clsInfo info;
        const QDate after = QDate::currentDate();
        QStringList accepted;
        // Builds the expected text for each day from the system locale's short names; in English,
        // a Monday, 6 January 2003 gives "Mon. Jan 6, 2003".
        for (const QDate& day : {before, after}) {
            const QLocale locale = QLocale::system();
            accepted << locale.dayName(day.dayOfWeek(), QLocale::ShortFormat) + ". " +
                            locale.monthName(day.month(), QLocale::ShortFormat) + ' ' +
                            QString::number(day.day()) + ", " + QString::number(day.year());
        }
        // QVERIFY2 prints the actual date text when it matches neither accepted form.
        QVERIFY2(accepted.contains(info.AssignmentDate()), qPrintable(info.AssignmentDate()));
        // Day without a leading zero, four-digit year.
        QVERIFY(QRegularExpression(QStringLiteral("^\\S+\\. \\S+ [1-9][0-9]?, [0-9]{4}$"))
                    .match(info.AssignmentDate())
                    .hasMatch());
    }

    // Compares against a fixed English format, so the test only runs where the system locale is
    // English or C and is skipped elsewhere.
    void defaultDateInEnglishLocale() {
        const auto language = QLocale::system().language();
        if (language != QLocale::English && language != QLocale::C)
            QSKIP("the machine's locale is not English");
        const QDate today = QDate::currentDate();
        const QString actual = clsInfo::defaultAssignmentDate();
        // Reading the date again after the call turns a day change between the two reads into a
        // skip rather than a false failure.
        if (today != QDate::currentDate())
            QSKIP("midnight passed during the test");
        // For example "Mon. Jan 6, 2003".
        QCOMPARE(actual, QLocale(QLocale::English).toString(today, QStringLiteral("ddd. MMM d, yyyy")));
    }

    // The rows show that only the space character is trimmed from the ends: tabs, carriage returns
    // and line feeds survive, inner runs of spaces are kept, and an all-space name becomes empty.
    void teacherIsTrimmedOfSpacesOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("spaces around") << "   Ann Lee  "
                                       << "Ann Lee";
        QTest::newRow("spaces inside stay") << "Ann  Marie   Lee"
                                            << "Ann  Marie   Lee";
        QTest::newRow("only spaces") << "     "
                                     << "";
        QTest::newRow("tab and line break stay") << "\tAnn Lee \r\n"
                                                 << "\tAnn Lee \r\n";
        QTest::newRow("empty") << ""
                               << "";
    }
    // A fresh clsInfo is built for every row, so rows cannot affect each other.
    void teacherIsTrimmedOfSpacesOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        clsInfo info;
        info.setTeacher(typed);
        QCOMPARE(info.Teacher(), stored);
    }

    // Positions start at 1: Item(1) is the first item added, and a key lookup that differs only in
    // letter case returns the same object as the position lookup.
    void itemsKeepOrderAndPositionsStartAtOne() {
        clsExpectations list;
        // The first argument is the stored text and the second is the key, as the removal test
        // below shows; here both get the same value.
        list.Add("A1 : first", "A1 : first");
        list.Add("A2 : second", "A2 : second");
        list.Add("A3 : third", "A3 : third");
        QCOMPARE(list.Count(), 3);
        QCOMPARE(list.Item(1)->Expectation(), QStringLiteral("A1 : first"));
        QCOMPARE(list.Item(3)->Expectation(), QStringLiteral("A3 : third"));
        QCOMPARE(list.Item("a2 : SECOND"), list.Item(2));
    }

    // The pairs differ only in case across ASCII, accented Latin, Greek and Cyrillic, a letter
    // stored as a surrogate pair, and the Kelvin sign against a plain k, so key matching must be
    // full Unicode case-insensitive and not ASCII-only.
    void duplicateKeyFailsWith457AndLeavesTheList_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("same text") << "B1 : write"
                                   << "B1 : write";
        QTest::newRow("ASCII case") << "B1 : Write"
                                    << "b1 : wRITE";
        QTest::newRow("accented letters") << "Élan and ÄRGER"
                                          << "élan and ärger";
        QTest::newRow("Greek and Cyrillic") << "ΩMEGA ЖУК"
                                            << "ωmega жук";
        QTest::newRow("beyond the basic plane")
            << QStringLiteral("\U00010400 Deseret") << QStringLiteral("\U00010428 deseret");
        QTest::newRow("Kelvin sign and K") << QStringLiteral("\u212A Kelvin") << QStringLiteral("k kelvin");
    }
    void duplicateKeyFailsWith457AndLeavesTheList() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        clsExpectations list;
        // A second item after the first lets the test show that the failed Add neither appends nor
        // reorders anything.
        list.Add(first, first);
        list.Add("other", "other");
        // errorOf runs the lambda and yields the code it failed with; a key that differs from an
        // existing one only in case must give 457.
        QCOMPARE(errorOf([&] { list.Add(second, second); }), 457);
        QCOMPARE(expectationTexts(list), QStringList({first, "other"}));
        QCOMPARE(list.Item(second), list.Item(1)); // the key finds the first item whatever the case
    }

    // clsLevels.Add takes no key, so identical texts are allowed, and each call creates a distinct
    // item object, as the pointer comparison shows.
    void itemsWithoutKeyMayRepeat() {
        clsLevels levels;
        for (int i = 0; i < 4; ++i)
            levels.Add("same text");
        QCOMPARE(levels.Count(), 4);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(levels.Item(i)->Description(), QStringLiteral("same text"));
        QVERIFY(levels.Item(1) != levels.Item(2));
    }

    // Valid positions run from 1 to Count, which is 3 here, so 0, -1 and 4 fail with 9; an unknown
    // or empty key fails with 5 instead.
    void badPositionsAndKeys_data() {
        QTest::addColumn<int>("position"); // 0 means: use the key instead
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("error");
        QTest::newRow("position 0") << 0 << QString() << 9;
        QTest::newRow("negative position") << -1 << QString() << 9;
        QTest::newRow("one past the end") << 4 << QString() << 9;
        QTest::newRow("unknown key") << 0 << "no such criterion" << 5;
        QTest::newRow("empty key") << 0 << "" << 5;
    }
    void badPositionsAndKeys() {
        QFETCH(int, position);
        QFETCH(QString, key);
        QFETCH(int, error);
        clsCategory category;
        category.Add(1, "Uses tools", "Uses tools");
        category.Add(2, "Explains", "Explains");
        category.Add(3, "Applies", "Applies");
        // A row takes the key path only when its position is 0 and its code is 5; the "position 0"
        // row expects 9, so it takes the position path.
        const bool byKey = position == 0 && error == 5;
        // Both lambdas choose the overload the same way, so Item and Remove are checked to fail
        // alike for each row.
        const auto item = [&] { byKey ? category.Item(key) : category.Item(position); };
        const auto remove = [&] { byKey ? category.Remove(key) : category.Remove(position); };
        QCOMPARE(errorOf(item), error);
        QCOMPARE(errorOf(remove), error);
        // Neither the failed lookup nor the failed removal may change the list.
        QCOMPARE(category.Count(), 3);
    }

    // After Remove(2), the third item moves up to position 2, and iteration yields the IDs 10 and
    // then 30.
    void removingTheMiddleItemClosesTheGap() {
        clsCategory category;
        category.Add(10, "first", "first");
        category.Add(20, "second", "second");
        category.Add(30, "third", "third");
        category.Remove(2);
        QCOMPARE(category.Count(), 2);
        QCOMPARE(category.Item(2)->ID(), 30);
        QList<qint32> ids;
        for (const auto& criterion : category)
            ids << criterion->ID();
        QCOMPARE(ids, QList<qint32>({10, 30}));
        // The removed key is free again, the remaining ones are not.
        category.Add(40, "SECOND", "SECOND");
        QCOMPARE(errorOf([&] { category.Add(50, "Third", "Third"); }), 457);
        // The lowercase key "second" now finds the newly added item with ID 40, not the removed
        // item with ID 20.
        QCOMPARE(category.Item("second")->ID(), 40);
    }

    // Hundreds of keys (the key index grows several times), with letters in both cases, accents and a
    // character beyond the basic plane; every tenth removed from the middle; the rest are still found
    // under any letter case and in the right place, the removed ones are gone and free again.
    void manyKeysSurviveGrowthAndRemoval() {
        // The keys mix lower and upper case and accented letters, and every third key also has an
        // emoji outside the basic plane, so case folding is exercised on all of these.
        const auto keyOf = [](int i) {
            return QStringLiteral("Crit\u00e8re %1 \u00c9TAPE%2").arg(i).arg(i % 3 == 0 ? QStringLiteral(" \U0001F600") : QString());
        };
        clsCategory category;
        constexpr int kCount = 300;
        for (int i = 0; i < kCount; ++i)
            category.Add(i, keyOf(i), keyOf(i));
        // Starts at the largest multiple of 10 below kCount, which is 290 for 300, and counts down
        // to 0, removing 30 items by their uppercased keys.
        for (int i = kCount - 1 - (kCount - 1) % 10; i >= 0; i -= 10)
            category.Remove(keyOf(i).toUpper());
        QCOMPARE(category.Count(), kCount - kCount / 10);
        // Tracks where each surviving item should sit: i = 1..9 land at positions 1..9 and i = 11
        // at position 10, because each removed multiple of 10 closes its gap.
        int position = 0;
        for (int i = 0; i < kCount; ++i) {
            if (i % 10 == 0) {
                QCOMPARE(errorOf([&] { category.Item(keyOf(i)); }), 5);
                continue;
            }
            ++position;
            QCOMPARE(category.Item(position)->ID(), i);
            QCOMPARE(category.Item(keyOf(i).toLower())->ID(), i);
            QCOMPARE(category.Item(keyOf(i).toUpper())->ID(), i);
            // Every surviving key still rejects its case-folded form with 457, so the "again" item
            // is never added.
            QCOMPARE(errorOf([&] { category.Add(-1, "again", keyOf(i).toCaseFolded()); }), 457);
        }
        // Re-adding key 10 in lower case succeeds, is found under the original mixed-case key, and
        // lands at the end of the list, at position Count.
        category.Add(1000, "back", keyOf(10).toLower());
        QCOMPARE(category.Item(keyOf(10))->ID(), 1000);
        QCOMPARE(category.Item(category.Count())->ID(), 1000);
    }

    // The removal key differs from the stored key both in the case of the umlaut and in the case
    // of the other letters.
    void removingByKeyIgnoresCase() {
        clsExpectations list;
        list.Add("x", "Überblick");
        list.Add("y", "Second");
        list.Remove("üBERBLICK");
        QCOMPARE(expectationTexts(list), QStringList({"y"}));
        QCOMPARE(errorOf([&] { list.Item("Überblick"); }), 5);
    }

    // Keys are unique within one category only: the same text may appear in Knowledge and in
    // Thinking, but a case variant within Thinking is rejected, and both counts stay at 1.
    void sameDescriptionInTwoCategoriesButNotInOne() {
        clsRubric rubric;
        auto& categories = *rubric.Categories();
        categories.KnowledgeCriteria()->Add(1, "Communicates clearly", "Communicates clearly");
        categories.ThinkingCriteria()->Add(2, "Communicates clearly", "Communicates clearly");
        QCOMPARE(errorOf([&] {
                     categories.ThinkingCriteria()->Add(3, "communicates CLEARLY", "communicates CLEARLY");
                 }),
                 457);
        QCOMPARE(categories.KnowledgeCriteria()->Count(), 1);
        QCOMPARE(categories.ThinkingCriteria()->Count(), 1);
    }

    void addSetsTheFieldsAndGivesAnEmptyLevelList() {
        clsCategory category;
        // Add returns the new criterion, the same object that Item(1) hands back, and it stores a
        // negative ID unchanged.
        const auto criterion = category.Add(-1234567, "Text", "Text");
        QCOMPARE(criterion->ID(), -1234567);
        QCOMPARE(criterion->Description(), QStringLiteral("Text"));
        QCOMPARE(criterion->Levels()->Count(), 0);
        QCOMPARE(category.Item(1), criterion);
    }

    // setLevels makes "to" share the list object that "from" held; giving "from" a new empty list
    // then leaves all four levels with "to" alone.
    void levelsMoveToAnotherCriterion() {
        clsCategory category;
        const auto from = category.Add(1, "from", "from");
        const auto to = category.Add(2, "to", "to");
        for (const char* text : {"L1", "L2", "L3", "L4"})
            from->Levels()->Add(text);
        to->setLevels(from->Levels());
        from->setLevels(std::make_shared<clsLevels>());
        QCOMPARE(to->Levels()->Count(), 4);
        QCOMPARE(to->Levels()->Item(4)->Description(), QStringLiteral("L4"));
        QCOMPARE(from->Levels()->Count(), 0);
    }

    // Replacing a child only swaps the rubric's pointer and leaves the old object untouched; a
    // caller's shared_ptr keeps the old list alive, together with its item.
    void childReplacedWholeWhileAnOldReferenceLivesOn() {
        clsRubric rubric;
        rubric.Expectations()->Add("kept", "kept");
        const std::shared_ptr<clsExpectations> held = rubric.Expectations();
        rubric.setExpectations(std::make_shared<clsExpectations>());
        QCOMPARE(rubric.Expectations()->Count(), 0);
        QCOMPARE(held->Count(), 1);

        rubric.Categories()->KnowledgeCriteria()->Add(1, "a", "a");
        rubric.Categories()->setKnowledgeCriteria(std::make_shared<clsCategory>());
        QCOMPARE(rubric.Categories()->KnowledgeCriteria()->Count(), 0);
    }

    // After a child is set to nullptr, the accessor returns a fresh default object: the title
    // "old" is gone, and CourseID is back to -1.
    void nullChildStandsForAFreshOne() {
        clsRubric rubric;
        rubric.Info()->setTitle("old");
        rubric.setInfo(nullptr);
        QVERIFY(rubric.Info());
        QCOMPARE(rubric.Info()->CourseID(), -1);
        QCOMPARE(rubric.Info()->Title(), QString());
        rubric.Categories()->setApplicationCriteria(nullptr);
        QCOMPARE(rubric.Categories()->ApplicationCriteria()->Count(), 0);
    }

    // With no headers set, index 0 already fails with 9; after four headers are set, the valid
    // indexes are 0 to 3 and index 4 fails. Editing either the list passed to the setter or the
    // list returned by the getter leaves the stored headers unchanged.
    void categoryHeadersAreCopies() {
        clsInfo info;
        QCOMPARE(errorOf([&] { info.categoryHeader(0); }), 9);
        QStringList headers{"Knowledge", "Thinking", "Communication", "Application"};
        info.setCategoryHeaders(headers);
        headers[0] = "changed";
        QCOMPARE(info.categoryHeader(0), QStringLiteral("Knowledge"));
        QStringList copy = info.CategoryHeaders();
        copy[3] = "changed";
        QCOMPARE(info.categoryHeader(3), QStringLiteral("Application"));
        QCOMPARE(errorOf([&] { info.categoryHeader(4); }), 9);
    }

    // gRubric is a global shared_ptr; reassigning it drops the old rubric's only owner, as the
    // expired weak_ptr confirms, while an Info part held separately survives. The global is reset
    // at the end so no rubric outlives this case.
    void replacingTheCurrentRubricReleasesTheOldTree() {
        gRubric = std::make_shared<clsRubric>();
        gRubric->Info()->setTitle("first");
        const std::weak_ptr<clsRubric> old = gRubric;
        const std::shared_ptr<clsInfo> keptPart = gRubric->Info();
        gRubric = std::make_shared<clsRubric>();
        QVERIFY(old.expired());
        QCOMPARE(keptPart->Title(), QStringLiteral("first")); // a part someone holds lives on
        QCOMPARE(gRubric->Info()->Title(), QString());
        gRubric.reset();
    }
};

// Runs all the slots without creating a GUI application; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_RubricModel)
#include "tst_RubricModel.moc"

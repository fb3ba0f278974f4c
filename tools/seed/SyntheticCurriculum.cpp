/*
 * Fills the tables of a criteria database with generated rows, writing straight through sqlite3
 * prepared statements on the Database's handle. Rows go in this order: courses with their
 * expectations and course links, task types, then criteria with their four level texts and their
 * links to course, category, expectations and tasks, and finally one version row. Words are drawn
 * from fixed lists by a mt19937 seeded from the size, and the draws happen in a fixed order, so
 * the same size and seed always produce the same rows. The caller owns the transaction;
 * vy-gen-large runs this inside buildDatabase's.
 */
#include "seed/SyntheticCurriculum.h"

#include "seed/SeedDatabase.h"

#include <QStringList>
#include <array>
#include <random>
#include <sqlite3.h>

namespace vy::seed {

namespace {

// One prepared INSERT, bound and run once per row: the fastest way to put a million rows in.
class Insert {
public:
    Insert(sqlite3* db, const char* sql) : m_db(db)
    {
        // A statement that fails to prepare throws with SQLite's message. m_statement then stays
        // null, and sqlite3_finalize on null does nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~Insert() { sqlite3_finalize(m_statement); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    Insert& bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Insert& bind(int index, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is destroyed
        // when this function returns.
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void run()
    {
        // Any result other than SQLITE_DONE, such as a constraint violation, throws.
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            fail();
        // Resetting and clearing after each row lets the same statement be bound and run again for
        // the next row.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    [[noreturn]] void fail() { throw SeedError(QString::fromUtf8(sqlite3_errmsg(m_db))); }
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

const std::array<const char*, 16> kVerbs{
    "Explains",   "Describes",  "Compares",  "Identifies", "Analyses", "Organizes", "Presents",   "Applies",
    "Interprets", "Classifies", "Evaluates", "Predicts",   "Models",   "Measures",  "Summarizes", "Connects",
};
const std::array<const char*, 32> kNouns{
    "water cycle",  "fractions", "habitats", "poems",      "maps",      "forces",     "timelines",
    "ratios",       "melodies",  "machines", "ecosystems", "arguments", "graphs",     "settlements",
    "patterns",     "volumes",   "rocks",    "budgets",    "sketches",  "narratives", "circuits",
    "trade routes", "angles",    "weather",  "cells",      "treaties",  "rhythms",    "surveys",
    "energy",       "symmetry",  "plants",   "dialogues",
};
const std::array<const char*, 4> kQualities{"limited", "some", "considerable", "a high degree of"};

QString courseNumber(int course)
{
    // The number is zero-padded to four digits: course 0 gives "SYN0001", and course 9999 gives
    // the wider "SYN10000".
    return QStringLiteral("SYN%1").arg(course + 1, 4, 10, QLatin1Char('0'));
}

// The expectations of one course come in strands: an overall expectation ("B1") and four specific ones
// ("B1.1" to "B1.4") per strand.
struct ExpectationCode {
    QString code;
    bool overall;
};

// Every five indices make one strand. Index 0 gives "A1" (overall), index 7 gives strand 1,
// position 2, "B1.2" (specific), and index 130 gives strand 26, which wraps to "A2".
ExpectationCode expectationCode(int indexInCourse)
{
    const int strand = indexInCourse / 5;
    const int position = indexInCourse % 5;
    const QString overallCode = QStringLiteral("%1%2").arg(QChar(u'A' + strand % 26)).arg(strand / 26 + 1);
    if (position == 0)
        return {overallCode, true};
    return {QStringLiteral("%1.%2").arg(overallCode).arg(position), false};
}

} // namespace

void fillSyntheticCurriculum(Database& db, const SyntheticSize& size)
{
    // At least five expectations makes strands at least 1. Together with at least one course and
    // one task, this keeps every % below from dividing by zero.
    if (size.courses < 1 || size.criteria < 1 || size.expectationsPerCourse < 5 || size.tasks < 1)
        throw SeedError(
            QStringLiteral("a synthetic curriculum needs a course, a criterion, five expectations "
                           "per course and a task type"));
    sqlite3* handle = db.handle();
    std::mt19937 random(size.randomSeed);

    Insert course(handle,
                  "INSERT INTO tblCourses (CourseID, [Course Number], [Description]) VALUES (?, ?, ?)");
    Insert expectation(handle,
                       "INSERT INTO tblExpectations (ID, Expectation, [Description], OverallOrSpecific) "
                       "VALUES (?, ?, ?, ?)");
    Insert courseExpectation(handle,
                             "INSERT INTO tblCourseExpectation (CourseID, ExpectationID) VALUES (?, ?)");
    for (int c = 0; c < size.courses; ++c) {
        const qint64 courseID = kFirstSyntheticCourseID + c;
        course.bind(1, courseID)
            .bind(2, courseNumber(c))
            .bind(3, QStringLiteral("Synthetic Course %1").arg(c + 1))
            .run();
        for (int e = 0; e < size.expectationsPerCourse; ++e) {
            // Expectation ids run on across courses as c * E + e + 1. With E = 40, course 2's
            // first expectation is id 81. The qint64 cast keeps the product from overflowing int.
            const qint64 id = qint64(c) * size.expectationsPerCourse + e + 1;
            const ExpectationCode code = expectationCode(e);
            const QString description =
                QStringLiteral("%1 the %2 of %3 in %4")
                    .arg(QString::fromLatin1(kVerbs[random() % kVerbs.size()]),
                         QString::fromLatin1(kNouns[random() % kNouns.size()]),
                         QString::fromLatin1(kNouns[random() % kNouns.size()]), courseNumber(c));
            expectation.bind(1, id)
                .bind(2, code.code)
                .bind(3, description)
                .bind(4, code.overall ? 1 : 0)
                .run();
            courseExpectation.bind(1, courseID).bind(2, id).run();
        }
    }

    Insert task(handle, "INSERT INTO tblTasks (TaskID, [Task Description]) VALUES (?, ?)");
    for (int t = 0; t < size.tasks; ++t)
        task.bind(1, t + 1)
            .bind(2, QStringLiteral("Task %1 on %2")
                         .arg(t + 1)
                         .arg(QString::fromLatin1(kNouns[t % kNouns.size()])))
            .run();

    Insert criterion(handle,
                     "INSERT INTO tblCriteria (ID, Criteria, [Level 1], [Level 2], [Level 3], [Level 4]) "
                     "VALUES (?, ?, ?, ?, ?, ?)");
    Insert courseCriteria(handle, "INSERT INTO tblCourseCriteria (CourseID, CriteriaID) VALUES (?, ?)");
    Insert criteriaCategory(handle, "INSERT INTO tblCriteriaCategory (CriteriaID, CategoryID) VALUES (?, ?)");
    Insert criteriaExpectation(
        handle, "INSERT INTO tblCriteriaExpectation (CriteriaID, ExpectationID) VALUES (?, ?)");
    Insert criteriaTask(handle, "INSERT INTO tblCriteriaTask (CriteriaID, TaskID) VALUES (?, ?)");
    const int strands = size.expectationsPerCourse / 5;
    for (int i = 0; i < size.criteria; ++i) {
        const qint64 id = i + 1;
        // Criteria are dealt to courses in turn. With 500 courses, criterion 1234 goes to course
        // 234 and is that course's criterion number 2.
        const int c = i % size.courses;
        const int inCourse = i / size.courses;
        const QString action = QStringLiteral("%1 the %2 of %3")
                                   .arg(QString::fromLatin1(kVerbs[random() % kVerbs.size()]),
                                        QString::fromLatin1(kNouns[random() % kNouns.size()]),
                                        QString::fromLatin1(kNouns[random() % kNouns.size()]));
        const QString text = QStringLiteral("%1 (item %2)").arg(action).arg(id);
        criterion.bind(1, id).bind(2, text);
        for (int level = 0; level < 4; ++level)
            criterion.bind(3 + level, QStringLiteral("%1 with %2 effectiveness (item %3)")
                                          .arg(action, QString::fromLatin1(kQualities[level]))
                                          .arg(id));
        criterion.run();

        const qint64 courseID = kFirstSyntheticCourseID + c;
        courseCriteria.bind(1, courseID).bind(2, id).run();
        // Every tenth criterion (i = 0, 10, 20, ...) is also linked to the next course, wrapping
        // round. With one course this is skipped, since it would repeat the same pair.
        if (size.courses > 1 && i % 10 == 0)
            courseCriteria.bind(1, kFirstSyntheticCourseID + (c + 1) % size.courses).bind(2, id).run();

        // Categories cycle 1 to 4 over a course's criteria.
        criteriaCategory.bind(1, id).bind(2, inCourse % 4 + 1).run();

        const int strand = inCourse % strands;
        const qint64 firstExpectation = qint64(c) * size.expectationsPerCourse + 1;
        // The first link goes to the strand's overall expectation, the second to one of its four
        // specific ones. With E = 40 (8 strands), course 0, inCourse 10: strand 2 gives overall id
        // 11 ("C1") and specific id 11 + 1 + 1 = 13 ("C1.2"). When E is not a multiple of 5, the
        // leftover expectations are never linked.
        criteriaExpectation.bind(1, id).bind(2, firstExpectation + strand * 5).run();
        criteriaExpectation.bind(1, id)
            .bind(2, firstExpectation + strand * 5 + 1 + (inCourse / strands) % 4)
            .run();

        const int firstTask = i % size.tasks;
        // With 40 tasks, criterion 1 gets task ids 2 and 11. When both formulas land on the same
        // task, as with a single task, only one link is made.
        const int secondTask = (i * 7 + 3) % size.tasks;
        criteriaTask.bind(1, id).bind(2, firstTask + 1).run();
        if (secondTask != firstTask)
            criteriaTask.bind(1, id).bind(2, secondTask + 1).run();
    }

    Insert version(handle, "INSERT INTO tblVersionInfo (Major, Minor, Revision) VALUES (?, ?, ?)");
    version.bind(1, 9).bind(2, 9).bind(3, 9).run();
}

} // namespace vy::seed

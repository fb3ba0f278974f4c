// A temporary program folder with fresh, empty databases of the shipped schema for the query tests.
// Each test adds exactly the rows it needs, so it states what it expects.
#pragma once

#include "data/DataModule.h"
#include "data/Database.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

namespace vy::test {

// Texts that must reach SQL as values only: each finds itself and nothing else.
inline QStringList hostileTexts()
{
    return {QStringLiteral("O'Brien"),      QStringLiteral("say \"hi\""), QStringLiteral("100%"),
            QStringLiteral("a_b"),          QStringLiteral("star*"),      QStringLiteral("what?"),
            QStringLiteral("x' OR '1'='1"), QStringLiteral("[x]#1")};
}

// The text with every character that SQL or a pattern could read specially replaced by "x": a row that
// a lookup must not find when it looks for the original.
inline QString decoyOf(const QString& text)
{
    QString decoy = text;
    for (QChar& c : decoy) {
        if (QStringLiteral("'\"%_*?[]#=").contains(c))
            c = QLatin1Char('x');
    }
    return decoy;
}

inline QString schemaScript(const QString& name)
{
    QFile file(QStringLiteral(VY_SOURCE_DIR "/resources/seed/schema/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing schema script %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

class QueryFixture {
public:
    static inline const QString kPassword = QStringLiteral("fixture-pw");

    explicit QueryFixture(SchoolLevel level = SchoolLevel::HighSchool)
    {
        CloseAllDatabases();
        DataModule& data = modData();
        data.programFolder = m_dir.path();
        data.profile = &profileFor(level);
        data.password = kPassword;
        data.gdbCriteria =
            createDatabase(data.profile->criteriaFiles.at(0), QStringLiteral("criteria"), kPassword);
        data.criteriaSlot = 0;
        data.gdbSystem = createDatabase(data.profile->systemFile, QStringLiteral("system"), kPassword);
        data.gdbProgram = createDatabase(data.profile->programFile, QStringLiteral("program"), kPassword);
        createDatabase(data.profile->headerFile, QStringLiteral("header"), QString())->close();
    }
    ~QueryFixture() { CloseAllDatabases(); }
    QueryFixture(const QueryFixture&) = delete;
    QueryFixture& operator=(const QueryFixture&) = delete;

    QString folder() const { return m_dir.path(); }
    QString path(const QString& fileName) const { return m_dir.filePath(fileName); }

    Database& criteria() { return *modData().gdbCriteria; }
    Database& system() { return *modData().gdbSystem; }
    Database& program() { return *modData().gdbProgram; }
    // The header database, opened for the caller (it keeps no handle of its own).
    DatabasePtr header() { return Database::open(path(modData().profile->headerFile), false); }

    // A criteria database of the schema at that file name, left open for the caller.
    DatabasePtr createCriteriaFile(const QString& fileName)
    {
        return createDatabase(fileName, QStringLiteral("criteria"), kPassword);
    }

    // Criteria database rows.
    void addCourse(long id, const QString& number, const QVariant& description = QVariant())
    {
        criteria().execute(QStringLiteral("INSERT INTO tblCourses (CourseID, [Course Number], Description) "
                                          "VALUES (?, ?, ?)"),
                           {qlonglong(id), number, description});
    }
    void addExpectation(long id, const QString& code, const QVariant& description, const QVariant& overall,
                        const QList<long>& courses = {})
    {
        criteria().execute(QStringLiteral("INSERT INTO tblExpectations (ID, Expectation, Description, "
                                          "OverallOrSpecific) VALUES (?, ?, ?, ?)"),
                           {qlonglong(id), code, description, overall});
        for (long course : courses)
            link("tblCourseExpectation", "CourseID", course, "ExpectationID", id);
    }
    void addCategory(long id, const QString& description)
    {
        criteria().execute(
            QStringLiteral("INSERT INTO tblCategories (CategoryID, Description) VALUES (?, ?)"),
            {qlonglong(id), description});
    }
    void addTask(long id, const QString& description)
    {
        criteria().execute(QStringLiteral("INSERT INTO tblTasks (TaskID, [Task Description]) VALUES (?, ?)"),
                           {qlonglong(id), description});
    }
    struct Criterion {
        long id;
        QString text;
        QList<long> courses = {};
        QList<long> expectations = {};
        QList<long> tasks = {};
        long category = 0; // 0: none
        QVariantList levels = {};
    };
    void addCriterion(const Criterion& c)
    {
        QVariantList levels = c.levels;
        while (levels.size() < 4)
            levels.append(QStringLiteral("%1 level %2").arg(c.text).arg(levels.size() + 1));
        criteria().execute(QStringLiteral("INSERT INTO tblCriteria (ID, Criteria, [Level 1], [Level 2], "
                                          "[Level 3], [Level 4]) VALUES (?, ?, ?, ?, ?, ?)"),
                           {qlonglong(c.id), c.text, levels[0], levels[1], levels[2], levels[3]});
        for (long course : c.courses)
            link("tblCourseCriteria", "CourseID", course, "CriteriaID", c.id);
        for (long expectation : c.expectations)
            link("tblCriteriaExpectation", "CriteriaID", c.id, "ExpectationID", expectation);
        for (long task : c.tasks)
            link("tblCriteriaTask", "CriteriaID", c.id, "TaskID", task);
        if (c.category != 0)
            link("tblCriteriaCategory", "CriteriaID", c.id, "CategoryID", c.category);
    }

private:
    DatabasePtr createDatabase(const QString& fileName, const QString& schema, const QString& password)
    {
        DatabasePtr db = Database::create(path(fileName), password);
        // Test files need no protection against power loss: skipping the flushes keeps the tests quick.
        db->executeScript(QStringLiteral("PRAGMA synchronous = OFF;"));
        db->executeScript(QStringLiteral("BEGIN;\n") + schemaScript(schema) + QStringLiteral("\nCOMMIT;"));
        return db;
    }
    void link(const char* table, const char* firstColumn, long first, const char* secondColumn, long second)
    {
        criteria().execute(
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                .arg(QLatin1String(table), QLatin1String(firstColumn), QLatin1String(secondColumn)),
            {qlonglong(first), qlonglong(second)});
    }

    QTemporaryDir m_dir;
};

} // namespace vy::test

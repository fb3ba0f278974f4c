// A 40-criterion rubric made from the criteria of a program folder's open criteria database, as the
// teacher would have picked them; shared by the benchmarks that print or export it.
#pragma once

#include "data/DataModule.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "document/clsRubric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vy::bench {

constexpr int kCriteria = 40;

// The program folder's files (not its sub-folders), so printing may rewrite the report database freely.
inline bool copyProgramFiles(const QString& from, const QString& to)
{
    const QDir source(from);
    for (const QFileInfo& file : source.entryInfoList(QDir::Files))
        if (!QFile::copy(file.filePath(), QDir(to).filePath(file.fileName())))
            return false;
    return true;
}

// The first 40 criteria of the open criteria database, each in its chart category with its four levels,
// and the first four expectations of the first course, as the teacher would have picked them.
inline std::shared_ptr<clsRubric> fortyCriterionRubric()
{
    Database& db = *modData().gdbCriteria;
    auto rubric = std::make_shared<clsRubric>();
    clsInfo& info = *rubric->Info();
    const qint32 course =
        qint32(db.scalar(QStringLiteral("SELECT MIN(CourseID) FROM tblCourses")).toLongLong());
    info.setCourseID(course);
    info.setTitle(QStringLiteral("Stories of our town"));
    info.setAssignment(QStringLiteral("Write and tell a story about the place you live."));
    info.setTeacher(QStringLiteral("Mr. Daniel Okafor"));
    info.setSchool(QStringLiteral("Cedar Hollow Public School"));
    info.setCategoryHeaders({QStringLiteral("Knowledge"), QStringLiteral("Thinking"),
                             QStringLiteral("Communication"), QStringLiteral("Application")});

    Recordset expectations = db.openSnapshot(
        QStringLiteral("SELECT e.Expectation || ' : ' || e.Description FROM tblExpectations e "
                       "JOIN tblCourseExpectation ce ON ce.ExpectationID = e.ID WHERE ce.CourseID = ? "
                       "ORDER BY e.ID LIMIT 4"),
        {course});
    for (; !expectations.isEOF(); expectations.moveNext())
        rubric->Expectations()->Add(expectations.text(0), expectations.text(0));

    Recordset criteria = db.openSnapshot(
        QStringLiteral("SELECT c.ID, c.Criteria, c.[Level 1], c.[Level 2], c.[Level 3], c.[Level 4], "
                       "cc.CategoryID FROM tblCriteria c JOIN tblCriteriaCategory cc ON cc.CriteriaID = c.ID "
                       "ORDER BY c.ID LIMIT ?"),
        {kCriteria});
    int count = 0;
    for (; !criteria.isEOF(); criteria.moveNext(), ++count) {
        clsCategory& category = *rubric->Categories()->byIndex(int(criteria.value(6).toLongLong()) - 1);
        auto criterion =
            category.Add(qint32(criteria.value(0).toLongLong()), criteria.text(1), criteria.text(1));
        for (int level = 2; level <= 5; ++level)
            criterion->Levels()->Add(criteria.text(level));
    }
    if (count != kCriteria) {
        std::fprintf(stderr, "The criteria database holds only %d criteria\n", count);
        std::exit(1);
    }
    return rubric;
}

// The files of the built Elementary program folder copied into `folder`, the data module on the copy and
// its grade-slot-0 criteria database open. False, after a line on stderr, when it could not be copied.
inline bool openElementaryCopy(const QTemporaryDir& folder)
{
    if (!folder.isValid() || !copyProgramFiles(QStringLiteral(VY_ELEMENTARY_DIR), folder.path())) {
        std::fprintf(stderr, "Cannot copy the Elementary program folder %s (build it first)\n",
                     VY_ELEMENTARY_DIR);
        return false;
    }
    InitializeDataModule(folder.path(), SchoolLevel::Elementary);
    OpenCriteriaDatabaseSlot0();
    return true;
}

} // namespace vy::bench

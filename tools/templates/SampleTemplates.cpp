/*
 * Builds one sample rubric per criteria database and saves it into a given folder, returning the
 * saved paths. For each database, writeTemplateOf opens it, picks the lowest-id course that has
 * any course-criteria link, and takes that course's first linked task. It fills a clsRubric's
 * info, overall expectations and up to kCriteriaPerCategory criteria per category, closes the
 * database, then saves under a name made from the course number and description.
 * writeSampleTemplates checks the folder first and tags other failures with the database path, so
 * the first failing database stops the run.
 */
#include "templates/SampleTemplates.h"

#include "data/Database.h"
#include "data/Recordset.h"
#include "document/clsRubric.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace vy::templates {

namespace {

struct Course {
    qint64 id = 0;
    QString number;
    QString description;
};

Course firstCourseWithCriteria(Database& db)
{
    Recordset rs = db.openSnapshot(QStringLiteral(
        "SELECT CourseID, [Course Number], [Description] FROM tblCourses "
        "WHERE CourseID IN (SELECT CourseID FROM tblCourseCriteria) ORDER BY CourseID"));
    // No row means no course links to any criteria. This throws rather than writing an empty
    // template, and writeSampleTemplates rethrows it unchanged.
    if (rs.isEOF())
        throw TemplateError("no course has criteria");
    // Fields are read by column position: 0 is CourseID, 1 is Course Number and 2 is Description.
    return {rs.value(0).toLongLong(), rs.text(1), rs.text(2)};
}

QString firstTaskOf(Database& db, qint64 courseID)
{
    Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT t.[Task Description] FROM tblTasks AS t "
                       "INNER JOIN tblCriteriaTask AS ct ON ct.TaskID = t.TaskID "
                       "INNER JOIN tblCourseCriteria AS cc ON cc.CriteriaID = ct.CriteriaID "
                       "WHERE cc.CourseID = ? ORDER BY t.TaskID"),
        {courseID});
    // Gives an empty string when no task is linked through the course's criteria; writeTemplateOf
    // then uses the course description as the title.
    return rs.isEOF() ? QString() : rs.text(0);
}

// The course's overall expectations, as the Expectations tab adds them ("code : wording").
void addOverallExpectations(Database& db, qint64 courseID, clsExpectations& expectations)
{
    Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT e.Expectation, e.[Description] FROM tblExpectations AS e "
                       "INNER JOIN tblCourseExpectation AS ce ON ce.ExpectationID = e.ID "
                       "WHERE ce.CourseID = ? AND e.OverallOrSpecific = 1 ORDER BY e.Expectation"),
        {courseID});
    for (; !rs.isEOF(); rs.moveNext()) {
        const QString line = rs.text(0) + QStringLiteral(" : ") + rs.text(1);
        // The same "code : wording" line is passed as both arguments of Add.
        expectations.Add(line, line);
    }
}

// The first criteria of the course in each chart category, with their ids and level texts, as the
// Criteria tab takes them from the pool.
void addCriteria(Database& db, qint64 courseID, clsCategories& categories)
{
    // Categories are indexed from 0 here but stored from 1 in tblCriteriaCategory, hence category
    // + 1; for example, index 0 queries CategoryID 1.
    for (int category = 0; category < clsCategories::kCount; ++category) {
        Recordset rs = db.openSnapshot(
            QStringLiteral("SELECT c.ID, c.Criteria, c.[Level 1], c.[Level 2], c.[Level 3], c.[Level 4] "
                           "FROM tblCriteria AS c "
                           "INNER JOIN tblCourseCriteria AS cc ON cc.CriteriaID = c.ID "
                           "INNER JOIN tblCriteriaCategory AS cat ON cat.CriteriaID = c.ID "
                           "WHERE cc.CourseID = ? AND cat.CategoryID = ? ORDER BY c.ID"),
            {courseID, category + 1});
        clsCategory& list = *categories.byIndex(category);
        // Stops at kCriteriaPerCategory or when the rows run out. A category with one linked
        // criterion gets one entry, and a category with none stays empty.
        for (int taken = 0; taken < kCriteriaPerCategory && !rs.isEOF(); ++taken, rs.moveNext()) {
            const QString text = rs.text(1);
            // The criteria id is narrowed to 32 bits, and the criteria text serves as both text
            // arguments of Add.
            const auto criterion = list.Add(qint32(rs.value(0).toLongLong()), text, text);
            // Query columns 2 to 5 are Level 1 to Level 4, added in that order.
            for (int level = 2; level <= 5; ++level)
                criterion->Levels()->Add(rs.text(level));
        }
    }
}

// The course number and description, less the characters a file name cannot hold.
QString fileNameFor(const Course& course)
{
    QString name = course.number + QLatin1Char(' ') + course.description;
    // Removes each backslash, slash, ?, :, <, >, *, | and double quote. For example, "ENG1D" with
    // "English: Academic" gives "ENG1D English Academic.rtm".
    for (const QChar c : QStringLiteral("\\/?:<>*|\""))
        name.remove(c);
    return name.trimmed() + QStringLiteral(".rtm");
}

QString writeTemplateOf(const QString& databasePath, const QString& password, const QString& folder)
{
    const auto db = Database::open(databasePath, false, true, password);
    const Course course = firstCourseWithCriteria(*db);
    const QString task = firstTaskOf(*db, course.id);

    clsRubric rubric;
    clsInfo& info = *rubric.Info();
    // When no task was found, the title falls back to the course description and the assignment is
    // left empty.
    info.setTitle(task.isEmpty() ? course.description : task);
    info.setAssignment(task);
    info.setDescription(QStringLiteral("A sample rubric for %1 %2, made from the curriculum. "
                                       "Change it to suit your class.")
                            .arg(course.number, course.description));
    // A template carries no date, teacher or school: the teacher's own fill in when it is opened.
    info.setAssignmentDate(QString());
    info.setCourseID(qint32(course.id));
    addOverallExpectations(*db, course.id, *rubric.Expectations());
    addCriteria(*db, course.id, *rubric.Categories());
    // All reads are done by this point, so the rubric is saved from memory after the database is
    // closed.
    db->close();

    const QString path = QDir(folder).filePath(fileNameFor(course));
    rubric.setFilePath(path);
    if (!rubric.Save())
        throw TemplateError(QStringLiteral("cannot write %1").arg(path).toStdString());
    return path;
}

} // namespace

QStringList writeSampleTemplates(const QStringList& criteriaDatabases, const QString& password,
                                 const QString& folder)
{
    // Checked once up front, so a missing folder fails before any database is opened.
    if (!QFileInfo(folder).isDir())
        throw TemplateError(QStringLiteral("no folder %1").arg(folder).toStdString());
    QStringList written;
    for (const QString& database : criteriaDatabases) {
        // A TemplateError passes through as it is. Any other std::exception becomes a
        // TemplateError prefixed with the database path, as "path: message". The first failure
        // ends the loop, and the paths already written are not returned.
        try {
            written.append(writeTemplateOf(database, password, folder));
        } catch (const TemplateError&) {
            throw;
        } catch (const std::exception& error) {
            throw TemplateError(QStringLiteral("%1: %2").arg(database, QString::fromUtf8(error.what())).toStdString());
        }
    }
    // The paths come in the same order as criteriaDatabases.
    return written;
}

} // namespace vy::templates

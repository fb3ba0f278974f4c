/*
 * Copies the current rubric (gRubric) into the report database. RunFillSequence drives the steps:
 * InitializeData opens the database named by the build profile, and a transaction is taken on it.
 * PopulateCriteriaInfo and PopulateExpectationInfo then each empty and refill their table.
 * PopulateHeaderInfo edits the HeaderInfo row that the expectation step added, so those two must
 * run in that order. The rubric and the database are reached through helpers that throw VbError 91
 * when either is missing.
 */
#include "output/reportdata/clsCrystal.h"

#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/VbError.h"
#include "document/clsRubric.h"

#include "data/CourseQueries.h"
#include "data/ExpectationQueries.h"

#include <optional>

namespace vy {

// Built once on first use and returned by reference, so a member replaced through it stays in
// force for every later fill.
CurriculumLookups& curriculumLookups()
{
    static CurriculumLookups lookups{
        [](const QString& code) { return GetOverallOrSpecific(code); },
        [](long id) { return GetCourseDescription(id); },
        [](long id) { return GetCourseNumber(id); },
    };
    return lookups;
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

clsRubric& rubric()
{
    // Every fill step that reads the rubric fails here with error 91 when none is loaded.
    if (!gRubric)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *gRubric;
}

// Runs one write of a criterion row whose failure leaves that field empty, as the row is still saved.
template <class F> void ignoringErrors(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

QString ExpectationCode(const QString& expectation)
{
    const qsizetype colon = expectation.indexOf(QLatin1Char(':'));
    // Covers both a line with no ":" (indexOf gives -1) and one that starts with ":" (0).
    if (colon < 1)
        throw VbError(
            ErrNo::InvalidProcedureCall,
            QStringLiteral("The expectation \"%1\" has no code before a \":\".").arg(expectation.left(60)));
    // For "A1.2 : text" the colon is at 5, and left(4) gives "A1.2", dropping the space before the
    // colon.
    return expectation.left(colon - 1);
}

QString CourseLine(long courseID, const QString& classDescription, SchoolLevel level,
                   const CurriculumLookups& lookups)
{
    QString line = lookups.courseDescription(courseID);
    // Example: with description "English", number "ENG1D" and class "Period 2", High School gives
    // "ENG1D:English, Period 2" and other levels give "English, Period 2".
    if (level == SchoolLevel::HighSchool)
        line = lookups.courseNumber(courseID) + QLatin1Char(':') + line;
    if (!classDescription.isEmpty())
        line += QStringLiteral(", ") + classDescription;
    return line;
}

void clsCrystal::InitializeData()
{
    const DataModule& data = modData();
    if (!data.profile)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // Opened shared, relative to the program folder; a database held before is replaced.
    m_db = Database::open(ProgramFilePath(data.profile->reportFile), /*exclusive=*/false);
}

void clsCrystal::closeData()
{
    if (m_db)
        m_db->close();
    m_db.reset();
}

Database& clsCrystal::database() const
{
    if (!m_db || !m_db->isOpen())
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_db;
}

void clsCrystal::PopulateCriteriaInfo()
{
    Database& db = database();
    db.execute(QStringLiteral("DELETE FROM CriteriaInfo"));
    Recordset rs = db.openTable(QStringLiteral("CriteriaInfo"));

    const clsRubric& r = rubric();
    const auto& categories = r.Categories();
    QString heading; // a heading that cannot be read keeps the one before
    int seq = 0;
    for (int category = 0; category < clsCategories::kCount; ++category) {
        // Read even for an empty category, so when a later read fails, the last heading read
        // successfully is used.
        ignoringErrors([&] { heading = r.Info()->categoryHeader(category); });
        const auto& list = categories->byIndex(category);
        if (list->Count() == 0)
            continue;
        for (const auto& criterion : *list) {
            rs.addNew();
            // Seq runs on across categories: two criteria in the first category and one in the
            // third give 1, 2, 3.
            rs.setValue(QStringLiteral("Seq"), ++seq);
            ignoringErrors([&] { rs.setValue(QStringLiteral("Category"), heading); });
            ignoringErrors([&] { rs.setValue(QStringLiteral("CriteriaText"), criterion->Description()); });
            for (int level = 1; level <= 4; ++level)
                ignoringErrors([&] {
                    rs.setValue(QStringLiteral("Level%1").arg(level),
                                criterion->Levels()->Item(level)->Description());
                });
            ignoringErrors([&] { rs.setValue(QStringLiteral("ID"), 1); });
            rs.update(); // a row that cannot be saved fails the fill
        }
    }
    rs.close();
}

void clsCrystal::PopulateExpectationInfo(bool blnExpectInFull)
{
    Database& db = database();
    db.execute(QStringLiteral("DELETE FROM HeaderInfo"));
    Recordset rs = db.openTable(QStringLiteral("HeaderInfo"));
    rs.addNew();
    // In full, the texts go to Specific and Overall and Codes stays unset; otherwise only Codes is
    // written.
    if (blnExpectInFull) {
        rs.setValue(QStringLiteral("Specific"), SpecificExpectations());
        rs.setValue(QStringLiteral("Overall"), OverallExpectations());
    } else {
        rs.setValue(QStringLiteral("Codes"), Expectations());
    }
    rs.setValue(QStringLiteral("ID"), 1);
    rs.update();
    rs.close();
}

void clsCrystal::PopulateHeaderInfo()
{
    Database& db = database();
    Recordset rs = db.openTable(QStringLiteral("HeaderInfo"));
    // The row edited is the one PopulateExpectationInfo added, and the expectation columns it
    // wrote are kept.
    rs.moveFirst();
    rs.edit();
    const clsRubric& r = rubric();
    const clsInfo& info = *r.Info();
    rs.setValue(QStringLiteral("HighSchool"), info.School());
    rs.setValue(QStringLiteral("Address"), info.SchoolAddress());
    rs.setValue(QStringLiteral("Teacher"), info.Teacher());
    rs.setValue(QStringLiteral("Date"), info.AssignmentDate());
    // Without a profile, the course line is built as for High School.
    const SchoolLevel level = modData().profile ? modData().profile->level : SchoolLevel::HighSchool;
    rs.setValue(QStringLiteral("CourseInfo"),
                CourseLine(info.CourseID(), info.ClassDescription(), level, curriculumLookups()));
    rs.setValue(QStringLiteral("RubricName"), info.Title());
    rs.setValue(QStringLiteral("RubricDescription"), info.Assignment());
    rs.setValue(QStringLiteral("Path"),
                r.FilePath().isEmpty() ? QStringLiteral("Path Not Specified") : r.FilePath());
    rs.setValue(QStringLiteral("ID"), 1);
    rs.update();
    rs.close();
}

QString clsCrystal::Expectations() const
{
    QStringList codes;
    // ExpectationCode throws on a line without a code, so one such expectation fails the whole
    // list.
    for (const auto& e : *rubric().Expectations())
        codes.append(ExpectationCode(e->Expectation()));
    return codes.join(QStringLiteral(", "));
}

QString clsCrystal::kindExpectations(const QString& kind) const
{
    QStringList texts;
    for (const auto& e : *rubric().Expectations())
        if (curriculumLookups().overallOrSpecific(ExpectationCode(e->Expectation())) == kind)
            texts.append(e->Expectation());
    return texts.join(kCrLf);
}

QString clsCrystal::OverallExpectations() const
{
    return kindExpectations(QStringLiteral("O"));
}

QString clsCrystal::SpecificExpectations() const
{
    return kindExpectations(QStringLiteral("S"));
}

bool RunFillSequence(bool expectationsInFull, const QString& logName)
{
    clsCrystal crystal;
    // Trap runs before "&& ok" is tested, so every step runs and logs its own failure even after
    // an earlier step failed.
    bool ok = Trap(logName, [&] { crystal.InitializeData(); });
    std::optional<Transaction> transaction;
    ok = Trap(logName, [&] { transaction.emplace(crystal.database()); }) && ok;
    ok = Trap(logName, [&] { crystal.PopulateCriteriaInfo(); }) && ok;
    ok = Trap(logName, [&] { crystal.PopulateExpectationInfo(expectationsInFull); }) && ok;
    ok = Trap(logName, [&] { crystal.PopulateHeaderInfo(); }) && ok;
    // Commit only when all steps succeeded; otherwise the transaction, which may never have been
    // made, is not touched.
    if (ok)
        ok = Trap(logName, [&] { transaction->commit(); });
    // Reset before closeData, so the transaction ends while its database is still open.
    transaction.reset(); // rolls back what was not committed
    Trap(logName, [&] { crystal.closeData(); });
    return ok;
}

} // namespace vy

// Copies the current rubric into the report database (crystal.mdb) before a report is printed or
// previewed and before the rich-text export: one HeaderInfo row with the heading data and the expectations,
// one CriteriaInfo row per criterion in category order, numbered in Seq so the rows keep their order.
#pragma once

#include "data/BuildProfile.h"
#include "data/Database.h"

#include <QString>
#include <functional>

namespace vy {

// The curriculum look-ups the fill needs from the open criteria database.
struct CurriculumLookups {
    std::function<QString(const QString& code)> overallOrSpecific; // "O", "S", or empty when not found
    std::function<QString(long courseID)> courseDescription;       // "-1100" when not found
    std::function<QString(long courseID)> courseNumber;            // "-1100" when not found
};

// The look-ups in force: the program's queries unless a test has put others in place.
CurriculumLookups& curriculumLookups();

class clsCrystal {
public:
    // Opens the report database of the program folder (shared, read-write).
    void InitializeData();
    void closeData();
    // Empties CriteriaInfo and writes one row per criterion.
    void PopulateCriteriaInfo();
    // Empties HeaderInfo and adds its one row with the expectations (in full, or as codes) and ID.
    void PopulateExpectationInfo(bool blnExpectInFull);
    // Completes the HeaderInfo row with the heading data; runs after PopulateExpectationInfo.
    void PopulateHeaderInfo();

    // The codes of the rubric's expectations joined by ", " ("" when there are none).
    QString Expectations() const;
    // The full texts of the overall (specific) expectations joined by CR LF ("" when there are none).
    QString OverallExpectations() const;
    QString SpecificExpectations() const;

    // The open report database (throws VbError 91 when closed), for the fill's transaction.
    Database& database() const;

private:
    QString kindExpectations(const QString& kind) const;
    DatabasePtr m_db;
};

// The code of an expectation line "code : text": what stands before its first ":", less the character
// just before it. Error 5 when the line has no ":" or begins with one.
QString ExpectationCode(const QString& expectation);

// The course line of the report heading for a build: the course description (High School: the course
// number and ":" before it), then ", " and the class description when there is one.
QString CourseLine(long courseID, const QString& classDescription, SchoolLevel level,
                   const CurriculumLookups& lookups);

// The fill sequence: opens the report database, fills both tables in one transaction and closes it. Each
// step that fails is logged under logName; when any fails the transaction is rolled back, so the tables
// keep what they held, and the result is false.
bool RunFillSequence(bool expectationsInFull, const QString& logName);

} // namespace vy

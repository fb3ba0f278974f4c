// What differs between the two programs: the school level and the names of the files they open.
// Each executable picks its profile once (app/BuildLevel.h); tests use both in one process.
#pragma once

#include <QString>
#include <QStringList>

namespace vy {

enum class SchoolLevel { Elementary, HighSchool };

struct BuildProfile {
    SchoolLevel level;
    QString levelName;          // "Elementary" or "High School"
    QString folderName;         // program folder name under the build tree: "elementary", "highschool"
    QStringList criteriaFiles;  // grade slots 0 to 4; slot 5 has no file
    QString systemFile;         // teachers and school
    QString programFile;        // grades, Quick Help, credits, first-run flag
    QString headerFile;         // category headings of courses (no password)
    QString reportFile;         // report database filled before printing and export
};

const BuildProfile& profileFor(SchoolLevel level);

} // namespace vy

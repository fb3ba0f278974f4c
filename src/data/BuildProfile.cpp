/*
 * Keeps one fixed profile per school level, built on first call, and hands back a reference that
 * stays valid for the rest of the run.
 */
#include "data/BuildProfile.h"

namespace vy {

const BuildProfile& profileFor(SchoolLevel level)
{
    // Both profiles share the system and report file names; they differ in level name, folder,
    // criteria files, program file and header file.
    static const BuildProfile elementary{
        SchoolLevel::Elementary,
        QStringLiteral("Elementary"),
        QStringLiteral("elementary"),
        {QStringLiteral("parasrdb4.uw"), QStringLiteral("parasrdb5.uw"), QStringLiteral("parasrdb6.uw"),
         QStringLiteral("parasrdb7.uw"), QStringLiteral("parasrdb8.uw")},
        QStringLiteral("olbadb.uw"),
        QStringLiteral("tuldbe.uw"),
        QStringLiteral("headerdb7.uw"),
        QStringLiteral("crystal.mdb"),
    };
    static const BuildProfile highSchool{
        SchoolLevel::HighSchool,
        QStringLiteral("High School"),
        QStringLiteral("highschool"),
        {QStringLiteral("parasrdb.uw"), QStringLiteral("parasrdb10.uw"), QStringLiteral("parasrdb11.uw"),
         QStringLiteral("parasrdb12.uw"), QStringLiteral("parasrdbl.uw")},
        QStringLiteral("olbadb.uw"),
        QStringLiteral("tuldb.uw"),
        QStringLiteral("headerdb.uw"),
        QStringLiteral("crystal.mdb"),
    };
    // Any level other than Elementary gets the high school profile.
    return level == SchoolLevel::Elementary ? elementary : highSchool;
}

} // namespace vy

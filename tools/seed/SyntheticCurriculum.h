// A large synthetic curriculum for benchmarks and scale tests: courses, expectations, task types and
// criteria with their four level texts and every kind of link, in the shape of the shipped data.
#pragma once

#include "data/Database.h"

namespace vy::seed {

struct SyntheticSize {
    int courses = 500;
    int criteria = 100000;
    int expectationsPerCourse = 40; // every fifth one an overall expectation, the others specific
    int tasks = 40;
    unsigned randomSeed = 1; // same seed, same file
};

// The first course id: far above the sample curriculum's, so the two never meet.
inline constexpr qint64 kFirstSyntheticCourseID = 1000000;

// Adds the rows to a criteria database that has its tables and the four chart categories already.
// Each criterion belongs to one course (a tenth of them to a second course too), one category, two
// expectations of its course (an overall one and a specific one) and two task types.
void fillSyntheticCurriculum(Database& db, const SyntheticSize& size);

} // namespace vy::seed

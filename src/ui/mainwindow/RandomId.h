// Ids of the criteria a teacher writes or changes: 399001 × a random fraction in [0, 1) + 1000, rounded
// to the nearest whole number (halves to even), so every id lies in 1000 … 400001, clear of the curriculum's
// own ids. The program's sequence is never seeded: every run draws the same ids in the same order.
#pragma once

#include <QtGlobal>

namespace vy {

// A small deterministic generator (splitmix64). Copies continue the same sequence independently, which
// lets a caller see the next values without drawing them.
class RandomSequence {
public:
    // A uniform fraction in [0, 1).
    double nextFraction();
    // The next criterion id drawn from the sequence.
    qint32 nextCriterionId();

    // The id rule applied to one fraction.
    static qint32 criterionIdFor(double fraction);

    bool operator==(const RandomSequence&) const = default;

private:
    quint64 m_state = 0x5DEECE66D2545F49ULL; // fixed start: the sequence is the same in every run
};

// The program's one sequence.
RandomSequence& programRandomSequence();

// A new id for a criterion the teacher wrote or changed, from the program's sequence.
qint32 NewCriterionID();

} // namespace vy

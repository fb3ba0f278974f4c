#include "ui/mainwindow/RandomId.h"

#include <cmath>

namespace vy {

double RandomSequence::nextFraction()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits give every double of the form k / 2^53, all below 1.
    return double(z >> 11) * 0x1.0p-53;
}

qint32 RandomSequence::nextCriterionId()
{
    return criterionIdFor(nextFraction());
}

qint32 RandomSequence::criterionIdFor(double fraction)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return qint32(std::nearbyint(399001.0 * fraction + 1000.0));
}

RandomSequence& programRandomSequence()
{
    static RandomSequence sequence;
    return sequence;
}

qint32 NewCriterionID()
{
    return programRandomSequence().nextCriterionId();
}

} // namespace vy

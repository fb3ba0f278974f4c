// The current rubric as the data procedures reach it: gRubric, or error 91 when no rubric was created.
#pragma once

#include "document/clsRubric.h"

namespace vy {

clsRubric& currentRubric();

} // namespace vy

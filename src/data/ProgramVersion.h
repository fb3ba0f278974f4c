// The program's own version, as the status log and the About box show it.
#pragma once

namespace vy {

inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 8;

} // namespace vy

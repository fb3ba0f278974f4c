// A program run with pauses at chosen system calls, where the system could preempt it: races between
// running programs that a test would meet once in thousands of runs are met in a few. The program is
// traced (ptrace) by the process that runs it, so it runs unchanged, with nothing preloaded.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace vy::test {

struct SyscallPauses {
    // A system call (SYS_ number) with its arguments.
    using Call = std::function<bool(long number, const std::array<std::uint64_t, 6>& arguments)>;
    Call before; // whether a thread is held before it makes the call
    Call after;  // whether a thread is held when the call has returned
    std::chrono::milliseconds pause{0};
};

// Runs `arguments` (the program's path first) in a child process traced by this one, which holds each of
// its threads for `pauses.pause` at the calls `pauses` chooses. The child has this process's standard
// streams. Returns its status as waitpid gives it, or -1 when it could not be run traced.
int runPausing(const std::vector<const char*>& arguments, const SyscallPauses& pauses);

} // namespace vy::test

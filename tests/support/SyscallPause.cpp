/*
 * Runs a program under ptrace and holds its threads at chosen system calls. The child asks to be
 * traced and execs; the parent sets the tracing options at the exec stop and then resumes every
 * thread one system call stop at a time. At each entry the caller's predicates decide whether to
 * sleep now and whether to sleep at the matching exit, a choice kept per thread. The tracer sleeps
 * while holding a thread, so any other thread that reaches a stop meanwhile waits too.
 */
#include "support/SyscallPause.h"

#include <cerrno>
#include <csignal>
#include <map>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vy::test {

int runPausing(const std::vector<const char*>& arguments, const SyscallPauses& pauses)
{
    if (arguments.empty())
        return -1;
    std::vector<char*> argv;
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Exit codes 126 and 127 tell a failed trace request from a failed exec in the status
        // returned.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data()); // stops at the exec, for the tracer to set its options
        ::_exit(127);
    }
    int status = 0;
    // TRACESYSGOOD marks system call stops as SIGTRAP|0x80, TRACECLONE traces new threads as well,
    // and EXITKILL kills the child if this process ends; any failure here kills and reaps the
    // child.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                 PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL) != 0 ||
        ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    int childStatus = -1;
    std::map<pid_t, bool> heldAfter; // per thread: whether the call it is in is paused after it returns
    for (;;) {
        // __WALL waits for every traced thread, cloned ones included, not only the child.
        const pid_t thread = ::waitpid(-1, &status, __WALL);
        if (thread < 0) {
            if (errno == EINTR)
                continue;
            break; // every thread has ended
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (thread == child)
                childStatus = status;
            continue;
        }
        if (!WIFSTOPPED(status))
            continue;
        const int stop = WSTOPSIG(status);
        int passedOn = 0;
        if (stop == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, thread, sizeof info, &info) > 0) {
                bool hold = false;
                if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                    std::array<std::uint64_t, 6> callArguments{};
                    for (std::size_t i = 0; i < callArguments.size(); ++i)
                        callArguments[i] = info.entry.args[i];
                    const long number = long(info.entry.nr);
                    hold = pauses.before && pauses.before(number, callArguments);
                    heldAfter[thread] = pauses.after && pauses.after(number, callArguments);
                } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
                    // The exit stop uses the choice made at the matching entry and resets it for
                    // the thread's next call.
                    hold = heldAfter[thread];
                    heldAfter[thread] = false;
                }
                if (hold)
                    std::this_thread::sleep_for(pauses.pause);
            }
        } else if ((status >> 16) == 0 && stop != SIGTRAP && !(stop == SIGSTOP && thread != child)) {
            // A signal sent to the program is passed on; the tracing's own stops (a new thread's first
            // SIGSTOP, the clone events, the exec's SIGTRAP) are not.
            passedOn = stop;
        }
        ::ptrace(PTRACE_SYSCALL, thread, nullptr, reinterpret_cast<void*>(long(passedOn)));
    }
    // The status of the child's main thread; -1 when its end was never seen.
    return childStatus;
}

} // namespace vy::test

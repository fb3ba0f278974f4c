// Opens in one folder held by fanotify permission events (root only), answered by a thread of the test's own
// process: the code under test runs in the test's thread and waits at each open of the folder or of a file
// in it until the watcher has looked at it, so a test can turn names in the folder at that very moment, as
// another user of the folder could.
#pragma once

#include <QByteArray>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <thread>

namespace vy::test {

// The path of the file open as `fd`, as the system names it now (" (deleted)" after it once it has none).
inline QByteArray openedPath(int fd)
{
    QByteArray path(PATH_MAX, '\0');
    const ssize_t size =
        ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), path.data(), size_t(path.size()));
    return size < 0 ? QByteArray() : path.left(size);
}

// True when a descriptor of this process other than `fd` has the file open that `fd` has open.
inline bool isOpenElsewhereHere(int fd)
{
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return false;
    DIR* listed = ::opendir("/proc/self/fd");
    if (!listed)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(listed)) {
        char* end = nullptr;
        const long other = std::strtol(entry->d_name, &end, 10);
        struct stat st {};
        if (end == entry->d_name || *end != '\0' || other == fd || other == ::dirfd(listed) ||
            ::fstat(int(other), &st) != 0)
            continue;
        if (st.st_dev == file.st_dev && st.st_ino == file.st_ino) {
            found = true;
            break;
        }
    }
    ::closedir(listed);
    return found;
}

// Reads the open permission events waiting on the fanotify descriptor `events` and lets each open through
// once whileHeld(fd) has looked at it, given a descriptor of the file being opened. False where an answer
// could not be given.
inline bool answerHeldOpens(int events, const std::function<void(int)>& whileHeld)
{
    alignas(fanotify_event_metadata) char buffer[4096];
    ssize_t left = ::read(events, buffer, sizeof buffer);
    bool answered = true;
    for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, left);
         event = FAN_EVENT_NEXT(event, left)) {
        if (event->fd < 0)
            continue;
        if (event->mask & FAN_OPEN_PERM)
            whileHeld(event->fd);
        const fanotify_response allow{event->fd, FAN_ALLOW};
        if (::write(events, &allow, sizeof allow) != ssize_t(sizeof allow))
            answered = false;
        ::close(event->fd);
    }
    return answered;
}

class OpensHeld {
public:
    // whileHeld(fd) runs for each open held, given a descriptor of the file being opened; it must open
    // nothing in the folder (renaming and making links there is fine).
    OpensHeld(const QByteArray& folder, std::function<void(int)> whileHeld)
        : m_whileHeld(std::move(whileHeld))
    {
        m_events = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        m_stop = ::eventfd(0, EFD_CLOEXEC);
        if (m_events < 0 || m_stop < 0 ||
            ::fanotify_mark(m_events, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                            folder.constData()) != 0)
            return;
        m_watcher = std::thread([this] { watch(); });
    }
    ~OpensHeld()
    {
        if (m_watcher.joinable()) {
            const quint64 one = 1;
            if (::write(m_stop, &one, sizeof one) == ssize_t(sizeof one))
                m_watcher.join();
            else
                m_watcher.detach();
        }
        if (m_events >= 0)
            ::close(m_events); // opens still waiting are let through
        if (m_stop >= 0)
            ::close(m_stop);
    }
    OpensHeld(const OpensHeld&) = delete;
    OpensHeld& operator=(const OpensHeld&) = delete;

    // False where the system gives no fanotify permission events (not root, or not built in).
    bool available() const { return m_watcher.joinable(); }

private:
    void watch()
    {
        for (;;) {
            pollfd polled[] = {{m_events, POLLIN, 0}, {m_stop, POLLIN, 0}};
            if (::poll(polled, 2, -1) < 0)
                continue;
            if (polled[1].revents)
                return;
            if (!(polled[0].revents & POLLIN))
                continue;
            answerHeldOpens(m_events, m_whileHeld);
        }
    }

    std::function<void(int)> m_whileHeld;
    int m_events = -1;
    int m_stop = -1;
    std::thread m_watcher;
};

} // namespace vy::test

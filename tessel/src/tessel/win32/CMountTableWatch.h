#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessel::win32 {

// Watches a mount table (a /proc mountinfo file) from the GLib main context of the
// thread that makes it: the kernel marks the file with POLLPRI when a mount comes or
// goes, and the watch then lists the drives again and hands each new mount point
// (added) and each vanished one (removed) to its function, on that thread.
class CMountTableWatch {
public:
    // Mount points end with "/". The function may destroy the watch.
    using ChangeFunction = std::function<void(const std::string& mountPoint, bool added)>;
    // The mount points of the table now; may throw, which skips the round.
    using ListFunction = std::function<std::vector<std::string>()>;

    CMountTableWatch(const std::string& path, ListFunction list, ChangeFunction change);
    // Any thread; waits for a round in progress on another thread.
    ~CMountTableWatch();
    CMountTableWatch(const CMountTableWatch&) = delete;
    CMountTableWatch& operator=(const CMountTableWatch&) = delete;

    // Any thread: has the watch's thread compare the table again, as when the kernel
    // marks it (a table that is no /proc file is never marked).
    void recheck();

private:
    struct SState;
    std::shared_ptr<SState> m_state;
};

} // namespace tessel::win32

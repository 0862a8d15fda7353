#include "tessel/gui/parallelRows.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace tessel::gui {

void parallelRows(int32_t count, const std::function<void(int32_t)>& body) {
    if (count <= 0)
        return;
    if (count == 1) {
        body(0);
        return;
    }
    std::atomic<int32_t> next{0};
    auto work = [&] {
        for (int32_t row = next.fetch_add(1); row < count; row = next.fetch_add(1))
            body(row);
    };
    const int32_t hardware = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    const int32_t workers = std::min(hardware, count - 1);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(workers));
    for (int32_t i = 0; i < workers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the caller's share grows; no row is lost
        }
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace tessel::gui

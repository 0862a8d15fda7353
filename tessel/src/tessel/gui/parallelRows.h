#pragma once

#include <cstdint>
#include <functional>

namespace tessel::gui {

// Runs body(row) for rows 0 .. count - 1 on worker threads and the calling thread and
// returns when all are done. One row runs on the caller alone. The body must not throw.
void parallelRows(int32_t count, const std::function<void(int32_t)>& body);

} // namespace tessel::gui

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessel::media::win32 {

// One monitor source of the sound server: it records what its sink plays.
struct PulseMonitor {
    std::string sourceName;
    std::string sinkDescription;
    bool isDefault = false; // the monitor of the server's default sink
    int channels = 2;
};

// The monitor sources of the sound server; none without a server. A test may put a
// table in place (null restores the server).
std::vector<PulseMonitor> listPulseMonitors();
void setPulseMonitorLister(std::function<std::vector<PulseMonitor>()> lister);

} // namespace tessel::media::win32

#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>

struct udev;
struct udev_monitor;

namespace tessel::imaging::win32 {

// Watches udev for USB devices marked ID_MTP_DEVICE=1 (libmtp's udev rules) coming and
// going, and tells the callback on its own thread with the device's WPD-shaped id.
// Without udev it watches nothing.
class CUdevDeviceMonitor {
public:
    using Callback = std::function<void(bool arrival, const std::u16string& deviceId)>;

    explicit CUdevDeviceMonitor(Callback callback);
    ~CUdevDeviceMonitor();
    CUdevDeviceMonitor(const CUdevDeviceMonitor&) = delete;
    CUdevDeviceMonitor& operator=(const CUdevDeviceMonitor&) = delete;

    bool isWatching() const { return m_thread.joinable(); }

private:
    void run();

    Callback m_callback;
    int m_wakeFd = -1;
    ::udev* m_udev = nullptr;
    ::udev_monitor* m_monitor = nullptr;
    // Ids of the devices announced by their sysfs path, for removals that carry less.
    std::map<std::string, std::u16string> m_known;
    std::thread m_thread;
};

} // namespace tessel::imaging::win32

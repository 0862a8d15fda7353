#include "tessel/imaging/win32/CUdevDeviceMonitor.h"

#include "tessel/imaging/win32/CWpdMtpBackend.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>

namespace tessel::imaging::win32 {

CUdevDeviceMonitor::CUdevDeviceMonitor(Callback callback) : m_callback(std::move(callback)) {
    m_udev = udev_new();
    if (!m_udev)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!m_monitor || m_wakeFd < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0)
        return;
    m_thread = std::thread(&CUdevDeviceMonitor::run, this);
}

CUdevDeviceMonitor::~CUdevDeviceMonitor() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        ssize_t written = ::write(m_wakeFd, &one, sizeof one);
        (void)written;
        m_thread.join();
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void CUdevDeviceMonitor::run() {
    pollfd fds[2] = {{udev_monitor_get_fd(m_monitor), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        udev_device* device = udev_monitor_receive_device(m_monitor);
        if (!device)
            continue;
        const char* action = udev_device_get_action(device);
        const char* syspath = udev_device_get_syspath(device);
        const char* mtp = udev_device_get_property_value(device, "ID_MTP_DEVICE");
        const std::string path = syspath ? syspath : "";
        try {
            if (action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "bind") == 0) && mtp &&
                std::strcmp(mtp, "1") == 0) {
                const std::u16string id = makeUdevDeviceId(device);
                if (!id.empty()) {
                    m_known[path] = id;
                    m_callback(true, id);
                }
            } else if (action && std::strcmp(action, "remove") == 0) {
                std::u16string id;
                auto known = m_known.find(path);
                if (known != m_known.end()) {
                    id = known->second;
                    m_known.erase(known);
                } else if (mtp && std::strcmp(mtp, "1") == 0) {
                    id = makeUdevDeviceId(device);
                }
                if (!id.empty())
                    m_callback(false, id);
            }
        } catch (...) {
            // Nothing leaves the monitor's thread.
        }
        udev_device_unref(device);
    }
}

} // namespace tessel::imaging::win32

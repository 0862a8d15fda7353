#pragma once

#include "tessel/CObject.h"
#include "tessel/ISystemInformation.h"
#include "tessel/win32/displayProvider.h"

#include <string>
#include <vector>

namespace tessel::win32 {

// Monitors come from the display provider, read once there are any; processes from /proc
// on every call.
// The service takes no lock: the first monitor query is expected on the main thread.
class CSystemInformation : public CObject, public virtual ISystemInformation {
public:
    // The installed display provider, asked at the first monitor query, and /proc.
    CSystemInformation();
    // No monitors; the screen counts as one of this resolution.
    explicit CSystemInformation(int32_t screenDpi);
    // The given provider (none: no monitors), and processes from another /proc folder.
    explicit CSystemInformation(const P<IDisplayProvider>& provider, std::string procRoot = "/proc");

    int32_t getMonitorCount() override;
    int32_t getPrimaryMonitor() override;
    int32_t getMonitorAt(int32_t x, int32_t y, bool fallBackToPrimary) override;
    void getMonitorRect(int32_t index, int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    void getWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    int32_t getMonitorColorDepth(int32_t index) override;
    int32_t getMonitorDpi(int32_t index) override;
    int32_t getPrimaryMonitorDpi() override;
    P<IList<IProcessInformationNode>> getProcessTree() override;
    P<IArray> getProcesses() override;
    P<IArray> getTopLevelProcesses() override;
    bool checkScreenResolutionAt(int32_t x, int32_t y, int32_t minWidth, int32_t minHeight, const String& appName,
                                 bool showMessage, void* parent) override;
    bool checkScreenResolution(int32_t minWidth, int32_t minHeight, const String& appName, bool showMessage,
                               void* parent) override;

private:
    struct SProcessEntry {
        uint32_t processId = 0;
        uint32_t parentProcessId = 0;
        String name;
    };

    P<IDisplayProvider> provider();
    void enumerateMonitors();
    const SMonitorRecord& monitor(int32_t index);
    bool checkMonitor(int32_t index, int32_t minWidth, int32_t minHeight, const String& appName, bool showMessage,
                      void* parent);
    std::vector<SProcessEntry> snapshot();

    bool m_monitorsKnown = false;
    std::vector<SMonitorRecord> m_monitors;
    int32_t m_primary = -1;
    bool m_useInstalledProvider = true;
    P<IDisplayProvider> m_provider;
    int32_t m_screenDpi = 96;
    std::string m_procRoot = "/proc";
};

} // namespace tessel::win32

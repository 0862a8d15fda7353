#pragma once

#include "tessel/CObject.h"
#include "tessel/win32/displayProvider.h"

namespace tessel::gui::win32 {

// Monitors from wxDisplay in its order, each with its own resolution (every monitor is
// treated as per-monitor aware); the message box is wxMessageBox. Without a running wx
// application there are no monitors and nothing is shown.
class CWxDisplayProvider : public CObject, public virtual tessel::win32::IDisplayProvider {
public:
    bool readMonitors(std::vector<tessel::win32::SMonitorRecord>& monitors) override;
    bool readWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    void showMessage(const String& text, const String& caption, void* parent) override;
};

} // namespace tessel::gui::win32

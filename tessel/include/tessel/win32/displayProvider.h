#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>
#include <vector>

namespace tessel::win32 {

struct SMonitorRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t dpi = 0;
};

// What the windowing system tells of its screens, for the system information service.
// The gui area's registerServices installs one over wx; without one there are no
// monitors and no message box.
class IDisplayProvider : public virtual IBase {
public:
    // The monitors in the system's order; false when they cannot be read.
    virtual bool readMonitors(std::vector<SMonitorRecord>& monitors) = 0;
    // The primary display's work area; false when there is none.
    virtual bool readWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    // An information box with one OK button over the parent (a wxWindow, or none);
    // returns when the user has closed it.
    virtual void showMessage(const String& text, const String& caption, void* parent) = 0;
};

void setDisplayProvider(const P<IDisplayProvider>& provider);
P<IDisplayProvider> getDisplayProvider();

} // namespace tessel::win32

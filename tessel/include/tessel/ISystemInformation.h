#pragma once

#include "tessel/IArray.h"
#include "tessel/IBase.h"
#include "tessel/IList.h"
#include "tessel/IProcessInformation.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// The machine's monitors and running processes. Monitors are read on the first monitor
// query that finds any and kept from then on, so later changes are not seen; monitor
// indexes run from 0 to getMonitorCount() - 1.
class ISystemInformation : public virtual IBase {
public:
    virtual int32_t getMonitorCount() = 0;
    // The first monitor that holds the point (0, 0), else 0.
    virtual int32_t getPrimaryMonitor() = 0;
    // The first monitor that holds the point; otherwise the primary one when asked to
    // fall back, else -1.
    virtual int32_t getMonitorAt(int32_t x, int32_t y, bool fallBackToPrimary) = 0;
    virtual void getMonitorRect(int32_t index, int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    // The primary display's area without panels and docks.
    virtual void getWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    virtual int32_t getMonitorColorDepth(int32_t index) = 0;
    virtual int32_t getMonitorDpi(int32_t index) = 0;
    // 96 when there is no monitor.
    virtual int32_t getPrimaryMonitorDpi() = 0;
    // The roots of the process tree, each holding its children, in ascending process id.
    virtual P<IList<IProcessInformationNode>> getProcessTree() = 0;
    // IProcessInformation objects.
    virtual P<IArray> getProcesses() = 0;
    // The processes whose parent is not running, and the process with id 0.
    virtual P<IArray> getTopLevelProcesses() = 0;
    // Whether the monitor at the point (or the primary one) has at least the given size,
    // given in pixels at 96 dpi; a minimum of 0 or less is not checked. When it is too
    // small and showMessage is set, the user is told in a message box over the parent (a
    // wxWindow, or none).
    virtual bool checkScreenResolutionAt(int32_t x, int32_t y, int32_t minWidth, int32_t minHeight,
                                         const String& appName, bool showMessage, void* parent) = 0;
    // As checkScreenResolutionAt for the first monitor read, which need not be the primary.
    virtual bool checkScreenResolution(int32_t minWidth, int32_t minHeight, const String& appName, bool showMessage,
                                       void* parent) = 0;
};

P<ISystemInformation>& getSystemInformation();

// A length in pixels at 96 dpi scaled to the screen's resolution, truncated toward zero
// (and kept within the 32-bit range).
int32_t scaleByDpi(int32_t length);

} // namespace tessel

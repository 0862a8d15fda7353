#pragma once

#include "tessel/IIcon.h"
#include "tessel/win32/iconHandles.h"

namespace tessel::win32 {

// An icon backed by a handle of the icon table.
class IWin32Icon : public virtual IIcon {
public:
    // An owning icon destroys its handle when it goes; false hands the handle on.
    virtual void setOwned(bool owned) = 0;
    virtual bool isOwned() = 0;
    virtual HICON getHandle() = 0;
};

} // namespace tessel::win32

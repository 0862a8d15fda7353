#pragma once

#include "tessel/IBase.h"

#include <cstdint>

class wxBrush;

namespace tessel::gui::win32 {

// A solid brush of the window system's brush cache.
class IWin32Brush : public virtual IBase {
public:
    // Owned by the brush object.
    virtual const wxBrush* getHBRUSH() = 0;
    // 0x00BBGGRR.
    virtual uint32_t getColor() = 0;
};

} // namespace tessel::gui::win32

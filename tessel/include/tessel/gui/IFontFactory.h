#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/gui/IFont.h"

#include <cstdint>

namespace tessel::gui {

// Makes the fonts the window model draws with.
class IFontFactory : public virtual IBase {
public:
    // A font of the face (or the system's stand-in for it) at the size, in the library's
    // neutral size unit, with the style bits and antialiasing of IFont. The last two values
    // are passed on and may be ignored.
    virtual P<IFont> createFont(const String& name, int32_t size, int32_t style, int32_t antialias,
                                int32_t reserved1, int32_t reserved2) = 0;
    // Whether a font family of the name is installed.
    virtual bool fontExists(const String& name) = 0;
};

} // namespace tessel::gui

namespace tessel {

P<gui::IFontFactory>& getFontFactory();

} // namespace tessel

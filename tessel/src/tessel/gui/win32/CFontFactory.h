#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IFontFactory.h"

namespace tessel::gui::win32 {

// Makes fonts from neutral descriptions: pango descriptions of an absolute pixel size, and
// fontconfig for what is installed.
class CFontFactory : public CObject, public virtual IFontFactory {
public:
    // Face names longer than 31 characters are cut, as LOGFONT holds no more.
    P<IFont> createFont(const String& name, int32_t size, int32_t style, int32_t antialias, int32_t reserved1,
                        int32_t reserved2) override;
    bool fontExists(const String& name) override;
};

} // namespace tessel::gui::win32

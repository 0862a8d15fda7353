#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel::gui {

// A font the drawing surfaces and controls draw text with. Style bits: 1 bold, 2 italic,
// 4 underline, 8 strike-out. Antialiasing: 1 on, 0 off, -1 the system's default.
class IFont : public virtual IBase {
public:
    virtual String getName() = 0;
    virtual int32_t getStyle() = 0;
    virtual int32_t getAntialias() = 0;
    // In the library's neutral size unit.
    virtual int32_t getSize() = 0;
    // Metrics in pixels.
    virtual int32_t getAscent() = 0;
    virtual int32_t getDescent() = 0;
    // The external leading.
    virtual int32_t getLeading() = 0;
    // The same face at another size or style; -1 keeps this font's value. The last two
    // values are passed on and may be ignored.
    virtual P<IFont> deriveFont(int32_t size, int32_t style, int32_t reserved1, int32_t reserved2) = 0;
};

} // namespace tessel::gui

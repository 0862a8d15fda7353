#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/gui/IFont.h"

#include <cstdint>

namespace tessel::gui {

// A walk over the runs of a text run list; it starts before the first run.
class ITextRunIterator : public virtual IBase {
public:
    // Moves to the next run; false when there is none.
    virtual bool next() = 0;
    // The current run's range in characters within the measured line.
    virtual int32_t getStart() = 0;
    virtual int32_t getLength() = 0;
    // None: the surface's current font.
    virtual P<IFont> getFont() = 0;
};

} // namespace tessel::gui

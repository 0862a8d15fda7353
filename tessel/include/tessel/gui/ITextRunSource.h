#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/gui/ITextRunList.h"

#include <cstdint>

namespace tessel::gui {

// Describes a text as runs in different fonts, for the text tools.
class ITextRunSource : public virtual IBase {
public:
    // The runs covering the characters from `start` up to (not including) `end` of the
    // whole text; their starts count from `start`, since they describe that line alone.
    virtual P<ITextRunList> getRuns(int32_t start, int32_t end) = 0;
};

} // namespace tessel::gui

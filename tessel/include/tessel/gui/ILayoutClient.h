#pragma once

#include "tessel/gui/ILayoutItem.h"

namespace tessel::gui {

// What a layout strategy sees of its group.
class ILayoutClient : public virtual IBase {
public:
    virtual int32_t getItemCount() = 0;
    // Index from 0, below the count.
    virtual P<ILayoutItem> getItem(int32_t index) = 0;
};

} // namespace tessel::gui

#pragma once

#include "tessel/gui/ILayoutClient.h"

namespace tessel::gui {

// The arithmetic of a layout, attached to a group. The system ships none; a strategy
// keeps this order of operations and the calls the group makes.
class ILayoutStrategy : public virtual IBase {
public:
    // The group, or null when detached.
    virtual void setClient(ILayoutClient* client) = 0;
    virtual void reset() = 0;
    virtual bool updateStep(bool flag) = 0;
    virtual void apply() = 0;
    // The group's layout origin.
    virtual void place(const CPoint& origin) = 0;
    // The group's new hint, as its content sees it.
    virtual void hintChanged(const SSizeHint& hint) = 0;
    virtual SSizeHint computeHint(int32_t mode) = 0;
    virtual bool needsLayout() = 0;
    virtual void constrain(SSizeHint& hint) = 0;
    // Origin and content size.
    virtual void layOut(const CRect& area) = 0;
};

} // namespace tessel::gui

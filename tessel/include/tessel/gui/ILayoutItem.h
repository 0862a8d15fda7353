#pragma once

#include "tessel/CRect.h"
#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/gui/CSize.h"

#include <cstdint>

namespace tessel::gui {

class ILayoutGroup;

// The size a layout item asks for, copied by value.
struct SSizeHint {
    int32_t width = 0;
    int32_t height = 0;
    bool fixedWidth = true;
    bool fixedHeight = true;
    bool operator==(const SSizeHint&) const = default;
};

// A node of the layout tree: a window or a group of items.
class ILayoutItem : public virtual IBase {
public:
    virtual void setName(const String& name) = 0;
    virtual String getName() = 0;
    // Relative to the parent's layout origin.
    virtual void setPosition(const CPoint& position) = 0;
    virtual CPoint getPosition() = 0;
    virtual void setSize(const CSize& size) = 0;
    virtual CSize getSize() = 0;
    virtual void setRect(const CRect& rect) = 0;
    virtual CRect getRect() = 0;
    virtual void invalidateLayout() = 0;
    // True when anything still changed.
    virtual bool updateLayout(bool flag) = 0;
    virtual void applyLayout() = 0;
    // Moves the item to the point at its hinted size.
    virtual void place(const CPoint& position) = 0;
    virtual void setSizeHint(const SSizeHint& hint) = 0;
    virtual SSizeHint getSizeHint() = 0;
    // The mode (0 to 2) is the callers' and the strategies' business.
    virtual SSizeHint computeSizeHint(int32_t mode) = 0;
    virtual bool needsLayout() = 0;
    virtual CSize constrainSize(const CSize& size) = 0;
    virtual void doLayout() = 0;
    virtual void raise(bool flag) = 0;
    // Kept for the parent's strategy.
    virtual void setLayoutData(IBase* data) = 0;
    virtual P<IBase> getLayoutData() = 0;
    virtual ILayoutGroup* getParentGroup() = 0;
    // Asks the parent group, if any, to remove this item.
    virtual void leaveParentGroup() = 0;
    // Kept without a reference.
    virtual void setParentGroup(ILayoutGroup* group) = 0;
    // Clears the parent group only when it is that group.
    virtual void clearParentGroup(ILayoutGroup* group) = 0;
};

} // namespace tessel::gui

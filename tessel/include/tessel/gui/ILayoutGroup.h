#pragma once

#include "tessel/gui/ILayoutItem.h"

namespace tessel::gui {

class ILayoutStrategy;

// A layout item holding an ordered list of items.
class ILayoutGroup : public virtual ILayoutItem {
public:
    // The old strategy is detached, the new one attached to this group.
    virtual void setLayoutStrategy(ILayoutStrategy* strategy) = 0;
    virtual P<ILayoutStrategy> getLayoutStrategy() = 0;
    // A new group inside this one, before `before` (appended when null).
    virtual P<ILayoutGroup> createGroup(ILayoutStrategy* strategy, IBase* layoutData, ILayoutItem* before) = 0;
    // Removes the group from this one and appends its items, in order, to the target
    // (this group when null); false when the group was not here.
    virtual bool ungroup(ILayoutGroup* group, ILayoutGroup* target) = 0;
    // Before `before`, or appended when it is null or not here.
    virtual void insertItem(ILayoutItem* item, ILayoutItem* before) = 0;
    virtual bool removeItem(ILayoutItem* item) = 0;
    virtual void removeAllItems() = 0;
    virtual int32_t getItemCount() = 0;
    virtual P<ILayoutItem> getItem(int32_t index) = 0;
    // The first item of that name; with the flag, then the first hit in subgroups.
    virtual P<ILayoutItem> findItem(const String& name, bool recursive) = 0;
};

} // namespace tessel::gui

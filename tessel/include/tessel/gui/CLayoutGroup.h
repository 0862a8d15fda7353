#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/ILayoutClient.h"
#include "tessel/gui/ILayoutGroup.h"
#include "tessel/gui/ILayoutStrategy.h"

#include <vector>

namespace tessel::gui {

// The base layout item and container of items. Without a strategy it keeps the
// rectangles its owner sets and passes each layout step on to its items.
class CLayoutGroup : public CObject, public virtual ILayoutGroup, public virtual ILayoutClient {
public:
    CLayoutGroup();
    CLayoutGroup(ILayoutGroup* parent, ILayoutStrategy* strategy, IBase* layoutData);
    ~CLayoutGroup() override;
    CLayoutGroup(const CLayoutGroup&) = delete;
    CLayoutGroup& operator=(const CLayoutGroup&) = delete;

    // Between the item's outer size and the size left to its content; identity here.
    virtual SSizeHint hintToContent(const SSizeHint& hint);
    virtual SSizeHint hintToOuter(const SSizeHint& hint);
    // Where the items are laid out, given the group's position: a plain group lays them
    // out in its parent's coordinates.
    virtual CPoint getLayoutOrigin(const CPoint& position);
    // Once only: lets the items go.
    virtual void disposeItems();

    void setName(const String& name) override;
    String getName() override;
    void setPosition(const CPoint& position) override;
    CPoint getPosition() override;
    void setSize(const CSize& size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;
    void invalidateLayout() override;
    bool updateLayout(bool flag) override;
    void applyLayout() override;
    void place(const CPoint& position) override;
    void setSizeHint(const SSizeHint& hint) override;
    SSizeHint getSizeHint() override;
    SSizeHint computeSizeHint(int32_t mode) override;
    bool needsLayout() override;
    CSize constrainSize(const CSize& size) override;
    void doLayout() override;
    void raise(bool flag) override;
    void setLayoutData(IBase* data) override;
    P<IBase> getLayoutData() override;
    ILayoutGroup* getParentGroup() override;
    void leaveParentGroup() override;
    void setParentGroup(ILayoutGroup* group) override;
    void clearParentGroup(ILayoutGroup* group) override;

    void setLayoutStrategy(ILayoutStrategy* strategy) override;
    P<ILayoutStrategy> getLayoutStrategy() override;
    P<ILayoutGroup> createGroup(ILayoutStrategy* strategy, IBase* layoutData, ILayoutItem* before) override;
    bool ungroup(ILayoutGroup* group, ILayoutGroup* target) override;
    void insertItem(ILayoutItem* item, ILayoutItem* before) override;
    bool removeItem(ILayoutItem* item) override;
    void removeAllItems() override;
    int32_t getItemCount() override;
    P<ILayoutItem> getItem(int32_t index) override;
    P<ILayoutItem> findItem(const String& name, bool recursive) override;

protected:
    bool isDisposed() const { return m_disposed; }

private:
    // The items now, held, for passes during which items may come or go.
    std::vector<P<ILayoutItem>> snapshot() const { return m_items; }

    String m_name;
    CPoint m_position;
    CSize m_size;
    SSizeHint m_hint;
    ILayoutGroup* m_parent = nullptr;
    P<ILayoutStrategy> m_strategy;
    P<IBase> m_layoutData;
    std::vector<P<ILayoutItem>> m_items;
    bool m_disposed = false;
};

} // namespace tessel::gui

#include "tessel/gui/CLayoutGroup.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

#include <algorithm>

namespace tessel::gui {

CLayoutGroup::CLayoutGroup() : m_name(u"") {
    m_items.reserve(10);
}

CLayoutGroup::CLayoutGroup(ILayoutGroup* parent, ILayoutStrategy* strategy, IBase* layoutData) : CLayoutGroup() {
    m_parent = parent;
    m_layoutData = layoutData;
    setLayoutStrategy(strategy);
}

CLayoutGroup::~CLayoutGroup() {
    if (!m_disposed)
        CLayoutGroup::disposeItems();
    m_items.clear();
    m_layoutData = nullptr;
    if (P<ILayoutStrategy> strategy = std::move(m_strategy))
        strategy->setClient(nullptr);
}

SSizeHint CLayoutGroup::hintToContent(const SSizeHint& hint) {
    return hint;
}

SSizeHint CLayoutGroup::hintToOuter(const SSizeHint& hint) {
    return hint;
}

CPoint CLayoutGroup::getLayoutOrigin(const CPoint& position) {
    return position;
}

void CLayoutGroup::disposeItems() {
    if (m_disposed)
        return;
    m_disposed = true;
    removeAllItems();
}

void CLayoutGroup::setName(const String& name) {
    m_name = name;
}

String CLayoutGroup::getName() {
    return m_name;
}

void CLayoutGroup::setPosition(const CPoint& position) {
    m_position = position;
}

CPoint CLayoutGroup::getPosition() {
    return m_position;
}

void CLayoutGroup::setSize(const CSize& size) {
    m_size = size;
}

CSize CLayoutGroup::getSize() {
    return m_size;
}

void CLayoutGroup::setRect(const CRect& rect) {
    m_position = {rect.left, rect.top};
    m_size = {rect.width, rect.height};
}

CRect CLayoutGroup::getRect() {
    return {m_position.x, m_position.y, m_size.width, m_size.height};
}

void CLayoutGroup::invalidateLayout() {
    if (m_strategy) {
        m_strategy->reset();
    } else {
        for (const P<ILayoutItem>& item : snapshot())
            item->invalidateLayout();
    }
    m_hint.fixedWidth = false;
    m_hint.fixedHeight = false;
}

bool CLayoutGroup::updateLayout(bool flag) {
    if (m_strategy)
        return m_strategy->updateStep(flag);
    bool changed = false;
    for (const P<ILayoutItem>& item : snapshot())
        changed = item->updateLayout(flag) || changed;
    return changed;
}

void CLayoutGroup::applyLayout() {
    if (m_strategy) {
        m_strategy->apply();
        return;
    }
    for (const P<ILayoutItem>& item : snapshot())
        item->applyLayout();
}

void CLayoutGroup::place(const CPoint& position) {
    m_position = position;
    m_size = {m_hint.width, m_hint.height};
    if (m_strategy) {
        m_strategy->place(getLayoutOrigin(position));
        return;
    }
    for (const P<ILayoutItem>& item : snapshot())
        item->place(item->getPosition());
}

void CLayoutGroup::setSizeHint(const SSizeHint& hint) {
    if (m_strategy)
        m_strategy->hintChanged(hintToContent(hint));
    m_hint = hint;
}

SSizeHint CLayoutGroup::getSizeHint() {
    return m_hint;
}

SSizeHint CLayoutGroup::computeSizeHint(int32_t mode) {
    SSizeHint hint;
    if (m_strategy)
        hint = m_strategy->computeHint(mode);
    return hintToOuter(hint);
}

bool CLayoutGroup::needsLayout() {
    return m_strategy && m_strategy->needsLayout();
}

CSize CLayoutGroup::constrainSize(const CSize& size) {
    SSizeHint hint = hintToContent(SSizeHint{size.width, size.height, true, true});
    if (m_strategy)
        m_strategy->constrain(hint);
    hint = hintToOuter(hint);
    return {hint.width, hint.height};
}

void CLayoutGroup::doLayout() {
    if (m_strategy) {
        const SSizeHint content = hintToContent(SSizeHint{m_size.width, m_size.height, true, true});
        const CPoint origin = getLayoutOrigin(m_position);
        m_strategy->layOut(CRect{origin.x, origin.y, content.width, content.height});
        return;
    }
    invalidateLayout();
    setSizeHint(SSizeHint{m_size.width, m_size.height, true, true});
    while (updateLayout(false)) {
    }
    place(m_position);
}

void CLayoutGroup::raise(bool flag) {
    for (const P<ILayoutItem>& item : snapshot())
        item->raise(flag);
}

void CLayoutGroup::setLayoutData(IBase* data) {
    m_layoutData = data;
}

P<IBase> CLayoutGroup::getLayoutData() {
    return m_layoutData;
}

ILayoutGroup* CLayoutGroup::getParentGroup() {
    return m_parent;
}

void CLayoutGroup::leaveParentGroup() {
    if (m_parent)
        m_parent->removeItem(this);
}

void CLayoutGroup::setParentGroup(ILayoutGroup* group) {
    m_parent = group;
}

void CLayoutGroup::clearParentGroup(ILayoutGroup* group) {
    if (m_parent == group)
        m_parent = nullptr;
}

void CLayoutGroup::setLayoutStrategy(ILayoutStrategy* strategy) {
    P<ILayoutStrategy> old = std::move(m_strategy);
    if (old)
        old->setClient(nullptr);
    m_strategy = strategy;
    if (m_strategy)
        m_strategy->setClient(this);
}

P<ILayoutStrategy> CLayoutGroup::getLayoutStrategy() {
    return m_strategy;
}

P<ILayoutGroup> CLayoutGroup::createGroup(ILayoutStrategy* strategy, IBase* layoutData, ILayoutItem* before) {
    P<ILayoutGroup> group = make<CLayoutGroup>(this, strategy, layoutData);
    insertItem(group.get(), before);
    return group;
}

bool CLayoutGroup::ungroup(ILayoutGroup* group, ILayoutGroup* target) {
    if (!removeItem(group))
        return false;
    ILayoutGroup* into = target ? target : this;
    const int32_t count = group->getItemCount();
    for (int32_t i = 0; i < count; ++i)
        into->insertItem(group->getItem(i).get(), nullptr);
    return true;
}

void CLayoutGroup::insertItem(ILayoutItem* item, ILayoutItem* before) {
    if (!item)
        throw CInvalidArgError(u"item", u"CLayoutGroup::insertItem");
    auto place = std::find_if(m_items.begin(), m_items.end(),
                              [before](const P<ILayoutItem>& held) { return before && held.get() == before; });
    if (m_items.size() == m_items.capacity())
        m_items.reserve(m_items.size() + 10);
    m_items.insert(place, P<ILayoutItem>(item));
    item->setParentGroup(this);
}

bool CLayoutGroup::removeItem(ILayoutItem* item) {
    if (!item)
        return false;
    P<ILayoutItem> held(item);
    item->clearParentGroup(this);
    auto found = std::find_if(m_items.begin(), m_items.end(),
                              [item](const P<ILayoutItem>& entry) { return entry.get() == item; });
    if (found == m_items.end())
        return false;
    m_items.erase(found);
    return true;
}

void CLayoutGroup::removeAllItems() {
    std::vector<P<ILayoutItem>> items = std::move(m_items);
    m_items.clear();
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        (*item)->clearParentGroup(this);
}

int32_t CLayoutGroup::getItemCount() {
    return int32_t(m_items.size());
}

P<ILayoutItem> CLayoutGroup::getItem(int32_t index) {
    if (index < 0 || size_t(index) >= m_items.size())
        throw CInvalidArgError(u"index", u"CLayoutGroup::getItem");
    return m_items[size_t(index)];
}

P<ILayoutItem> CLayoutGroup::findItem(const String& name, bool recursive) {
    const std::vector<P<ILayoutItem>> items = snapshot();
    for (const P<ILayoutItem>& item : items) {
        if (item->getName() == name)
            return item;
    }
    if (!recursive)
        return nullptr;
    for (const P<ILayoutItem>& item : items) {
        if (ILayoutGroup* group = queryCast<ILayoutGroup>(item.get())) {
            if (P<ILayoutItem> found = group->findItem(name, true))
                return found;
        }
    }
    return nullptr;
}

} // namespace tessel::gui

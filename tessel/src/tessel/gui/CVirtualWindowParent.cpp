#include "tessel/gui/CVirtualWindowParent.h"

#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/ITimerManager.h"
#include "tessel/cast.h"
#include "tessel/gui/CFileDropEvent.h"
#include "tessel/gui/CKeyEvent.h"
#include "tessel/gui/CMouseButtonEvent.h"
#include "tessel/gui/CMouseCrossEvent.h"
#include "tessel/gui/CMouseDragEvent.h"
#include "tessel/gui/CMouseMoveEvent.h"
#include "tessel/gui/IDraw.h"
#include "tessel/gui/IMouseCursor.h"
#include "tessel/gui/IWindow.h"
#include "tessel/gui/IWindowSystem.h"

#include <algorithm>

namespace tessel::gui {

struct CVirtualWindowParent::Child {
    P<IWindow> window;
    P<IVirtualWindowClient> client;
    int32_t flags = 0;

    CPoint toChild(const CPoint& point) const {
        const CPoint position = window->getPosition();
        return {point.x - position.x, point.y - position.y};
    }
};

namespace {

// Counter indexes, one per flag bit.
enum Kind { kMove, kButton, kCross, kDrag, kDrop, kFocus, kKinds };

constexpr int32_t bitOf(int kind) {
    return int32_t(1) << kind;
}

constexpr int32_t kHoverPeriod = 500;

} // namespace

CVirtualWindowParent::CVirtualWindowParent(IBase* parent) : m_parent(checkedCast<IWindow>(parent)) {
    m_children.reserve(10);
}

CVirtualWindowParent::~CVirtualWindowParent() {
    for (const auto& child : m_children)
        child->flags = 0;
    m_counters.fill(0);
    updateListening();
    m_children.clear();
    releaseHoverTimer();
}

void CVirtualWindowParent::resetState() {
    m_hovered = nullptr;
    m_focused = nullptr;
    m_capturing = nullptr;
    m_counters.fill(0);
    // The parent hears no longer what no counter asks for.
    updateListening();
    releaseHoverTimer();
}

IBase* CVirtualWindowParent::source() const {
    return m_parent;
}

CVirtualWindowParent::Child* CVirtualWindowParent::find(IVirtualWindowClient* client) const {
    for (const auto& child : m_children) {
        if (child->client.get() == client)
            return child.get();
    }
    return nullptr;
}

CVirtualWindowParent::Child* CVirtualWindowParent::hit(const CPoint& position) const {
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) {
        if ((*child)->window->isVisible() && (*child)->client->hitTest((*child)->toChild(position)))
            return child->get();
    }
    return nullptr;
}

void CVirtualWindowParent::addChild(IWindow* window, IVirtualWindowClient* client, int32_t flags) {
    if (!window || !client)
        return;
    std::unique_ptr<Child> record;
    if (Child* existing = find(client)) {
        if (existing->window.get() == window) {
            applyFlags(existing, flags);
            return;
        }
        applyFlags(existing, 0);
        auto entry = std::find_if(m_children.begin(), m_children.end(),
                                  [existing](const auto& child) { return child.get() == existing; });
        record = std::move(*entry);
        m_children.erase(entry);
        record->window = window;
    } else {
        record = std::make_unique<Child>();
        record->window = window;
        record->client = client;
    }
    // Placed after the record of the last window below it among the parent's children.
    size_t index = m_children.size();
    bool below = false;
    if (m_parent) {
        P<IConstEnum> stacked = m_parent->getStackedChildren();
        while (stacked->hasMoreElements()) {
            P<IBase> item = stacked->next();
            IWindow* sibling = queryCast<IWindow>(item.get());
            if (sibling == window)
                break;
            for (size_t i = 0; i < m_children.size(); ++i) {
                if (m_children[i]->window.get() == sibling) {
                    index = i + 1;
                    below = true;
                }
            }
        }
    }
    Child* child = record.get();
    m_children.insert(below ? m_children.begin() + std::ptrdiff_t(index) : m_children.end(), std::move(record));
    applyFlags(child, flags);
}

void CVirtualWindowParent::removeChild(IVirtualWindowClient* client) {
    Child* child = find(client);
    if (!child)
        return;
    applyFlags(child, 0);
    if (m_hovered == child)
        m_hovered = nullptr;
    if (m_focused == child)
        m_focused = nullptr;
    if (m_capturing == child)
        m_capturing = nullptr;
    std::erase_if(m_children, [child](const auto& entry) { return entry.get() == child; });
}

void CVirtualWindowParent::setChildFlags(IVirtualWindowClient* client, int32_t flags) {
    if (Child* child = find(client))
        applyFlags(child, flags);
}

void CVirtualWindowParent::applyFlags(Child* child, int32_t flags) {
    const int32_t old = child->flags;
    child->flags = flags;
    for (int kind = 0; kind < kKinds; ++kind) {
        const int32_t bit = bitOf(kind);
        if ((flags & bit) && !(old & bit))
            ++m_counters[size_t(kind)];
        else if (!(flags & bit) && (old & bit) && m_counters[size_t(kind)] > 0)
            --m_counters[size_t(kind)];
    }
    updateListening();
}

void CVirtualWindowParent::updateListening() {
    if (m_counters[kCross] == 0)
        releaseHoverTimer();
    if (!m_parent)
        return;
    int32_t wanted = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        if (m_counters[size_t(kind)] > 0)
            wanted |= bitOf(kind);
    }
    // Hover tracking needs the moves too.
    if (wanted & bitOf(kCross))
        wanted |= bitOf(kMove);
    const int32_t added = wanted & ~m_listening, removed = m_listening & ~wanted;
    m_listening = wanted;
    if (added & bitOf(kMove))
        m_parent->addMouseMoveListenerWeak(this);
    if (added & bitOf(kButton))
        m_parent->addMouseButtonListenerWeak(this);
    if (added & bitOf(kCross))
        m_parent->addMouseCrossListenerWeak(this);
    if (added & bitOf(kDrag))
        m_parent->addMouseDragListenerWeak(this);
    if (added & bitOf(kDrop)) {
        m_savedAcceptsFiles = m_parent->acceptsFiles();
        m_parent->addFileDropListenerWeak(this);
        m_parent->setAcceptsFiles(true);
    }
    if (added & bitOf(kFocus))
        m_parent->addWindowFocusListenerWeak(this);
    if (removed & bitOf(kMove))
        m_parent->removeMouseMoveListener(this);
    if (removed & bitOf(kButton))
        m_parent->removeMouseButtonListener(this);
    if (removed & bitOf(kCross))
        m_parent->removeMouseCrossListener(this);
    if (removed & bitOf(kDrag))
        m_parent->removeMouseDragListener(this);
    if (removed & bitOf(kDrop)) {
        m_parent->removeFileDropListener(this);
        m_parent->setAcceptsFiles(m_savedAcceptsFiles);
    }
    if (removed & bitOf(kFocus))
        m_parent->removeWindowFocusListener(this);
}

void CVirtualWindowParent::focusChild(IVirtualWindowClient* client) {
    Child* child = find(client);
    if (!child || child == m_focused)
        return;
    if (!m_focused && m_parent)
        m_parent->setFocus();
    Child* previous = m_focused;
    m_focused = child;
    if (previous && (previous->flags & eFocus))
        previous->client->setFocused(false);
    if (child->flags & eFocus)
        child->client->setFocused(true);
}

void CVirtualWindowParent::setChildMouseCursor(IVirtualWindowClient* client, IMouseCursor* cursor) {
    if (!find(client) || !m_parent)
        return;
    if (m_parent->getMouseCursor().get() != cursor)
        m_parent->setMouseCursor(cursor);
}

void CVirtualWindowParent::setChildToolTipText(IVirtualWindowClient* client, const String& text) {
    if (!find(client) || !m_parent)
        return;
    if (!(m_parent->getToolTipText() == text))
        m_parent->setToolTipText(text);
}

namespace {

// The child's rectangle, or a part of it given in its own coordinates, in the parent's.
CRect childArea(IWindow* window, const CRect* rect) {
    const CRect whole = window->getRect();
    if (!rect)
        return whole;
    return {rect->left + whole.left, rect->top + whole.top, rect->width, rect->height};
}

} // namespace

void CVirtualWindowParent::updateChild(IVirtualWindowClient* client, const CRect* rect) {
    Child* child = find(client);
    if (!child || !m_parent)
        return;
    const CRect area = childArea(child->window.get(), rect);
    m_parent->redrawRect(&area, false);
}

void CVirtualWindowParent::invalidateChild(IVirtualWindowClient* client, const CRect* rect) {
    Child* child = find(client);
    if (!child || !m_parent)
        return;
    const CRect area = childArea(child->window.get(), rect);
    m_parent->invalidateRect(&area, false);
}

void CVirtualWindowParent::repaintChild(IVirtualWindowClient* client) {
    if (find(client) && m_parent)
        m_parent->update();
}

void CVirtualWindowParent::bringChildToFront(IVirtualWindowClient* client) {
    Child* child = find(client);
    if (!child)
        return;
    auto entry =
        std::find_if(m_children.begin(), m_children.end(), [child](const auto& e) { return e.get() == child; });
    std::rotate(entry, entry + 1, m_children.end());
}

void CVirtualWindowParent::childMoved(IVirtualWindowClient* client, const CRect& oldRect, const CRect& newRect) {
    if (!find(client) || !m_parent)
        return;
    m_parent->invalidateRect(&oldRect, false);
    m_parent->invalidateRect(&newRect, false);
}

CSize CVirtualWindowParent::getTextExtent(const String& text, IFont* font, bool flag) {
    return m_parent ? m_parent->getTextExtent(text, font, flag) : CSize{};
}

bool CVirtualWindowParent::hasChildren() const {
    return !m_children.empty();
}

bool CVirtualWindowParent::routeKeyEvent(IKeyEvent* event) {
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) {
        if ((*child)->window->hasFocus()) {
            P<IVirtualWindowClient> client = (*child)->client;
            client->onKey(event);
            return true;
        }
    }
    return false;
}

void CVirtualWindowParent::paintChildren(IDraw* draw) {
    const CRect clip = draw->getClip();
    // Held: a client may remove children while it paints.
    std::vector<std::pair<P<IWindow>, P<IVirtualWindowClient>>> children;
    for (const auto& child : m_children)
        children.emplace_back(child->window, child->client);
    for (const auto& [window, client] : children) {
        if (!window->isVisible())
            continue;
        const CRect rect = window->getRect();
        if (!intersects(rect, clip))
            continue;
        P<IDrawState> state = draw->saveState();
        try {
            draw->pushClip(rect);
            draw->translateOrigin({rect.left, rect.top});
            client->paint(draw);
        } catch (...) {
            draw->restoreState(state.get());
            throw;
        }
        draw->restoreState(state.get());
    }
}

void CVirtualWindowParent::crossChild(Child* child, int32_t crossing) {
    if (!(child->flags & eCrossEvents))
        return;
    P<IVirtualWindowClient> client = child->client;
    client->onMouseCross(make<CMouseCrossEvent>(source(), crossing).get());
}

void CVirtualWindowParent::onMouseMove(IMouseMoveEvent* event) {
    const CPoint position = event->getPosition();
    Child* target = hit(position);
    if (!target) {
        if (Child* hovered = std::exchange(m_hovered, nullptr))
            crossChild(hovered, IMouseCrossEvent::eLeft);
        releaseHoverTimer();
        return;
    }
    // Clients may add or remove children while they hear of the move.
    P<IVirtualWindowClient> client = target->client;
    if (target != m_hovered) {
        Child* previous = m_hovered;
        m_hovered = target;
        if (previous)
            crossChild(previous, IMouseCrossEvent::eLeft);
        if (find(client.get()) == target)
            crossChild(target, IMouseCrossEvent::eEntered);
    }
    if (find(client.get()) != target)
        return;
    const int32_t flags = target->flags;
    if (flags & eMoveEvents)
        client->onMouseMove(make<CMouseMoveEvent>(source(), target->toChild(position)).get());
    if (flags & eCrossEvents)
        startHoverTimer();
}

void CVirtualWindowParent::onMouseButton(IMouseButtonEvent* event) {
    Child* target = hit(event->getPosition());
    if (!target || !(target->flags & eButtonEvents))
        return;
    P<IVirtualWindowClient> client = target->client;
    client->onMouseButton(
        make<CMouseButtonEvent>(source(), event->getAction(), event->getButton(), target->toChild(event->getPosition()))
            .get());
}

void CVirtualWindowParent::onMouseCross(IMouseCrossEvent* event) {
    if (event->getCrossing() != IMouseCrossEvent::eLeft)
        return;
    releaseHoverTimer();
    // Forgotten, so that coming back onto the same child enters it again.
    if (Child* hovered = std::exchange(m_hovered, nullptr))
        crossChild(hovered, IMouseCrossEvent::eLeft);
}

void CVirtualWindowParent::onFileDrop(IFileDropEvent* event) {
    Child* target = hit(event->getPosition());
    if (!target || !(target->flags & eFileDrops))
        return;
    P<IVirtualWindowClient> client = target->client;
    P<IConstArray> files = event->getFiles();
    client->onFileDrop(make<CFileDropEvent>(source(), target->toChild(event->getPosition()), files.get()).get());
}

void CVirtualWindowParent::onFocusChanged(IWindow*) {
    if (!m_parent || m_parent->hasFocus() || !m_focused)
        return;
    Child* focused = std::exchange(m_focused, nullptr);
    if (focused->flags & eFocus)
        P<IVirtualWindowClient>(focused->client)->setFocused(false);
}

namespace {

P<IMouseDragEvent> dragEventFor(IBase* source, IMouseDragEvent* event, const CPoint& offset) {
    const CPoint start = event->getStartPosition(), position = event->getPosition();
    return make<CMouseDragEvent>(source, CPoint{start.x - offset.x, start.y - offset.y},
                                 CPoint{position.x - offset.x, position.y - offset.y}, event->getButton(),
                                 event->isCancelled());
}

} // namespace

void CVirtualWindowParent::onDragStart(IMouseDragEvent* event) {
    Child* target = hit(event->getPosition());
    m_capturing = target && (target->flags & eDragEvents) ? target : nullptr;
    if (!m_capturing)
        return;
    P<IVirtualWindowClient> client = target->client;
    client->onDragStart(dragEventFor(source(), event, target->window->getPosition()).get());
}

void CVirtualWindowParent::onDragMove(IMouseDragEvent* event) {
    if (!m_capturing)
        return;
    P<IVirtualWindowClient> client = m_capturing->client;
    client->onDragMove(dragEventFor(source(), event, m_capturing->window->getPosition()).get());
}

void CVirtualWindowParent::onDragEnd(IMouseDragEvent* event) {
    Child* capturing = std::exchange(m_capturing, nullptr);
    if (!capturing)
        return;
    P<IVirtualWindowClient> client = capturing->client;
    client->onDragEnd(dragEventFor(source(), event, capturing->window->getPosition()).get());
}

void CVirtualWindowParent::startHoverTimer() {
    if (!m_hoverTimer) {
        m_hoverTimer = getTimerManager()->createTimer();
        m_hoverTimer->setPeriod(kHoverPeriod);
        m_hoverTimer->addCallback([this](ITimer*) { onHoverTick(); });
    }
    m_hoverTimer->start();
}

void CVirtualWindowParent::releaseHoverTimer() {
    // A tick may release its own timer: the timer holds itself while it calls back.
    if (P<ITimer> timer = std::move(m_hoverTimer))
        timer->stop();
}

void CVirtualWindowParent::onHoverTick() {
    if (!m_parent)
        return;
    P<IWindowSystem> windowSystem = m_parent->getWindowSystem();
    if (!windowSystem)
        return;
    const CPoint pointer = windowSystem->getPointerPosition();
    const CRect screen = m_parent->getScreenRect();
    if (!contains(screen, pointer))
        return;
    onMouseMove(make<CMouseMoveEvent>(source(), CPoint{pointer.x - screen.left, pointer.y - screen.top}).get());
}

} // namespace tessel::gui

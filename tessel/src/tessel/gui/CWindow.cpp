#include "tessel/gui/CWindow.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CFrailEnum.h"
#include "tessel/CInt.h"
#include "tessel/CObservableValueList.h"
#include "tessel/CValueList.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/gui/IFrameWindow.h"

#include <algorithm>

namespace tessel::gui {

namespace {

template <class L>
void addListener(TFrailArray<L>& list, L* listener, bool owning, ICoreWindow* core,
                 void (ICoreWindow::*coreAdd)(L*, bool)) {
    if (core && coreAdd)
        (core->*coreAdd)(listener, owning);
    list.add(listener, owning);
}

template <class L>
bool removeListener(TFrailArray<L>& list, L* listener, ICoreWindow* core, bool (ICoreWindow::*coreRemove)(L*)) {
    if (core && coreRemove)
        (core->*coreRemove)(listener);
    return list.remove(listener);
}

template <class L> P<IFrailEnum> listenersOf(TFrailArray<L>& list) {
    return newFrailEnum(list.getStorage());
}

template <class T> P<IConstEnum> enumOf(const std::vector<P<T>>& items) {
    P<IArray> copy = newArray();
    for (const P<T>& item : items)
        copy->add(item.get());
    return copy->getConstEnum();
}

void checkMode(int32_t mode, const char16_t* method) {
    if (mode < 0 || mode > 2)
        throw CInvalidArgError(u"mode", method);
}

} // namespace

CWindow::CWindow(IValueList* settings, IWindowSystem* windowSystem)
    : m_text(u""), m_givenWindowSystem(windowSystem), m_toolTipText(u"") {
    m_children.reserve(10);
    m_stacking.reserve(10);
    if (settings)
        m_creationSettings = make<CValueList>(*settings);
    if (settings && !settings->getBool(u"visible", true))
        setVisible(false);
    if (settings && !settings->getBool(u"enabled", true))
        setEnabled(false);
}

CWindow::~CWindow() {
    CWindow::disposeItems();
    if (m_properties)
        m_properties->removeListener(this);
}

SSizeHint CWindow::hintToContent(const SSizeHint& hint) {
    const CSize size = windowSizeToClientSize({hint.width, hint.height});
    return {size.width, size.height, hint.fixedWidth, hint.fixedHeight};
}

SSizeHint CWindow::hintToOuter(const SSizeHint& hint) {
    const CSize size = clientSizeToWindowSize({hint.width, hint.height});
    return {size.width, size.height, hint.fixedWidth, hint.fixedHeight};
}

CPoint CWindow::getLayoutOrigin(const CPoint& position) {
    return m_core ? m_core->getLayoutOrigin(position) : position;
}

void CWindow::disposeItems() {
    if (m_windowDisposed)
        return;
    m_windowDisposed = true;
    m_destructListeners.notifyAll(
        [this](IObjectDestructListener* listener) { listener->onObjectDestructed(static_cast<IWindow*>(this)); });
    removeAllChildren();
    removeFromParent();
    setMenu(nullptr);
    CLayoutGroup::disposeItems();
}

P<IValueList> CWindow::getCreationSettings() {
    return m_creationSettings;
}

void CWindow::setText(const String& text) {
    if (m_core)
        m_core->setText(text);
    m_text = text;
}

String CWindow::getText() {
    // A native control may have changed it.
    if (m_core)
        m_text = m_core->getText();
    return m_text;
}

void CWindow::setCoreData(IBase* data) {
    if (m_core)
        m_core->setAttachedObject(data);
    m_coreData = data;
}

P<IBase> CWindow::getCoreData() {
    return m_coreData;
}

void CWindow::setTextColor(int32_t color) {
    if (m_core)
        m_core->setTextColor(color);
    m_textColor = color;
    m_defaultTextColor = false;
}

void CWindow::resetTextColor() {
    if (m_core)
        m_core->resetTextColor();
    m_defaultTextColor = true;
}

bool CWindow::getTextColor(int32_t& color) {
    if (m_defaultTextColor)
        return false;
    color = m_textColor;
    return true;
}

void CWindow::setBackgroundColor(int32_t color) {
    if (m_core)
        m_core->setBackgroundColor(color);
    m_backgroundColor = color;
    m_defaultBackgroundColor = false;
}

void CWindow::resetBackgroundColor() {
    if (m_core)
        m_core->resetBackgroundColor();
    m_defaultBackgroundColor = true;
}

bool CWindow::getBackgroundColor(int32_t& color) {
    if (m_defaultBackgroundColor)
        return false;
    color = m_backgroundColor;
    return true;
}

void CWindow::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    if (m_core)
        m_core->setVisible(visible);
    m_visible = visible;
    m_visibilityListeners.notifyAll(
        [this](IWindowVisibilityListener* listener) { listener->onVisibilityChanged(this); });
}

bool CWindow::isVisible() {
    return m_visible;
}

bool CWindow::isShown() {
    return m_visible && m_core && m_core->isShowing();
}

CRect CWindow::getScreenRect() {
    CRect rect = getRect();
    if (queryCast<IFrameWindow>(static_cast<IWindow*>(this)))
        return rect;
    for (P<IWindow> parent = getParentWindow(); parent; parent = parent->getParentWindow()) {
        const CPoint offset = parent->getClientOffset();
        const CPoint position = parent->getPosition();
        rect.left += offset.x + position.x;
        rect.top += offset.y + position.y;
        if (queryCast<IFrameWindow>(parent.get()))
            break;
    }
    return rect;
}

void CWindow::setEnabled(bool enabled) {
    if (m_core)
        m_core->setEnabled(enabled);
    m_enabled = enabled;
}

bool CWindow::isEnabled() {
    return m_enabled;
}

void CWindow::setFocus() {
    if (m_core)
        m_core->setFocus();
}

bool CWindow::hasFocus() {
    return m_hasFocus;
}

void CWindow::setSkin(int32_t skin) {
    getProperties()->setValue(u"skin", make<CInt>(skin).get());
    if (m_core)
        m_core->setSkin(skin);
}

void CWindow::setSizeHintProvider(int32_t mode, ISizeHintProvider* provider) {
    checkMode(mode, u"CWindow::setSizeHintProvider");
    if (m_core)
        m_core->setSizeHintProvider(mode, provider);
    m_sizeHintProviders[size_t(mode)] = provider;
}

P<ISizeHintProvider> CWindow::getSizeHintProvider(int32_t mode) {
    checkMode(mode, u"CWindow::getSizeHintProvider");
    return m_sizeHintProviders[size_t(mode)];
}

void CWindow::setFocusTraversal(IFocusTraversal* traversal) {
    if (m_core)
        m_core->setTabOrder(traversal);
    m_focusTraversal = traversal;
}

P<IFocusTraversal> CWindow::getFocusTraversal() {
    return m_focusTraversal;
}

P<IWindow> CWindow::getFirstFocusWindow() {
    return m_focusTraversal ? m_focusTraversal->getFirstFocusWindow(this) : nullptr;
}

P<IWindow> CWindow::getNextFocusWindow() {
    return m_focusTraversal ? m_focusTraversal->getNextFocusWindow(this) : nullptr;
}

P<IWindow> CWindow::getLastFocusWindow() {
    return m_focusTraversal ? m_focusTraversal->getLastFocusWindow(this) : nullptr;
}

P<IWindow> CWindow::getPreviousFocusWindow() {
    return m_focusTraversal ? m_focusTraversal->getPreviousFocusWindow(this) : nullptr;
}

CRect CWindow::getClientRect() {
    if (m_core)
        return m_core->getClientRect();
    const CSize size = getSize();
    return {0, 0, size.width, size.height};
}

CSize CWindow::clientSizeToWindowSize(const CSize& size) {
    return m_core ? m_core->clientToWindowSize(size) : size;
}

CSize CWindow::clientSizeToFrameSize(const CSize& size) {
    return m_core ? m_core->contentToWindowSize(size) : size;
}

CSize CWindow::windowSizeToClientSize(const CSize& size) {
    return m_core ? m_core->windowToClientSize(size) : size;
}

CPoint CWindow::getClientOffset() {
    return m_core ? m_core->getClientOffset() : CPoint{};
}

void CWindow::addMouseCrossListenerWeak(IMouseCrossListener* listener) {
    addListener(m_crossListeners, listener, false, m_core.get(), &ICoreWindow::addMouseCrossListener);
}

void CWindow::addMouseCrossListener(IMouseCrossListener* listener) {
    addListener(m_crossListeners, listener, true, m_core.get(), &ICoreWindow::addMouseCrossListener);
}

bool CWindow::removeMouseCrossListener(IMouseCrossListener* listener) {
    return removeListener(m_crossListeners, listener, m_core.get(), &ICoreWindow::removeMouseCrossListener);
}

P<IFrailEnum> CWindow::getMouseCrossListeners() {
    return listenersOf(m_crossListeners);
}

void CWindow::addMouseMoveListenerWeak(IMouseMoveListener* listener) {
    addListener(m_moveListeners, listener, false, m_core.get(), &ICoreWindow::addMouseMoveListener);
}

void CWindow::addMouseMoveListener(IMouseMoveListener* listener) {
    addListener(m_moveListeners, listener, true, m_core.get(), &ICoreWindow::addMouseMoveListener);
}

bool CWindow::removeMouseMoveListener(IMouseMoveListener* listener) {
    return removeListener(m_moveListeners, listener, m_core.get(), &ICoreWindow::removeMouseMoveListener);
}

P<IFrailEnum> CWindow::getMouseMoveListeners() {
    return listenersOf(m_moveListeners);
}

void CWindow::addMouseButtonListenerWeak(IMouseButtonListener* listener) {
    addListener(m_buttonListeners, listener, false, m_core.get(), &ICoreWindow::addMouseButtonListener);
}

void CWindow::addMouseButtonListener(IMouseButtonListener* listener) {
    addListener(m_buttonListeners, listener, true, m_core.get(), &ICoreWindow::addMouseButtonListener);
}

bool CWindow::removeMouseButtonListener(IMouseButtonListener* listener) {
    return removeListener(m_buttonListeners, listener, m_core.get(), &ICoreWindow::removeMouseButtonListener);
}

P<IFrailEnum> CWindow::getMouseButtonListeners() {
    return listenersOf(m_buttonListeners);
}

void CWindow::addMouseDragListenerWeak(IMouseDragListener* listener) {
    addListener(m_dragListeners, listener, false, m_core.get(), &ICoreWindow::addMouseDragListener);
}

void CWindow::addMouseDragListener(IMouseDragListener* listener) {
    addListener(m_dragListeners, listener, true, m_core.get(), &ICoreWindow::addMouseDragListener);
}

bool CWindow::removeMouseDragListener(IMouseDragListener* listener) {
    return removeListener(m_dragListeners, listener, m_core.get(), &ICoreWindow::removeMouseDragListener);
}

P<IFrailEnum> CWindow::getMouseDragListeners() {
    return listenersOf(m_dragListeners);
}

WindowCallbackList& CWindow::getWheelCallbacks() {
    return m_wheelCallbacks;
}

WindowCallbackList& CWindow::getKeyCallbacks() {
    return m_keyCallbacks;
}

P<IBase> CWindow::getPlatformWindow() {
    return m_core ? m_core->getWin32CoreWindow() : nullptr;
}

P<IBase> CWindow::getPlatformWindowBase() {
    return m_core ? m_core->getWin32ContainerWindow() : nullptr;
}

P<ICoreWindow> CWindow::getCoreWindow() {
    return m_core;
}

bool CWindow::hasCoreWindow() {
    return m_core.get() != nullptr;
}

void CWindow::realize() {
    if (m_core || !m_parent || !m_parent->hasCoreWindow())
        return;
    buildCoreWindow(m_givenWindowSystem ? m_givenWindowSystem.get() : m_parent->getChildWindowSystem().get());
}

void CWindow::buildCoreWindow(IWindowSystem* windowSystem) {
    if (m_core)
        return;
    m_windowSystem = windowSystem;
    m_childWindowSystem = m_givenChildWindowSystem ? m_givenChildWindowSystem : m_windowSystem;
    try {
        m_core = createCoreWindow();
    } catch (...) {
        m_windowSystem = nullptr;
        m_childWindowSystem = m_givenChildWindowSystem;
        throw;
    }
    if (m_core)
        onCoreWindowCreated();
}

void CWindow::onCoreWindowCreated() {
    const std::vector<P<IWindow>> children = m_children;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->realize();
    m_displayLinkListeners.notifyAll([this](IWindowDisplayLinkListener* listener) { listener->onDisplayLinked(this); });
}

void CWindow::unrealize() {
    if (!m_core)
        return;
    onCoreWindowDestroying();
    detachCoreWindow();
}

void CWindow::onCoreWindowDestroying() {
    m_displayLinkListeners.notifyAll(
        [this](IWindowDisplayLinkListener* listener) { listener->onDisplayUnlinked(this); });
    const std::vector<P<IWindow>> children = m_children;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->unrealize();
}

void CWindow::detachCoreWindow() {
    if (!m_core)
        return;
    m_text = m_core->getText();
    m_core = nullptr;
    m_windowSystem = nullptr;
    m_childWindowSystem = m_givenChildWindowSystem;
}

void CWindow::refreshWindowSystem() {
    if (!m_core || m_windowSystem == m_givenWindowSystem)
        return;
    unrealize();
    realize();
}

std::vector<P<IWindow>>::iterator CWindow::findChildEntry(IWindow* child) {
    return std::find_if(m_children.begin(), m_children.end(),
                        [child](const P<IWindow>& entry) { return entry.get() == child; });
}

void CWindow::addChild(IWindow* child, ILayoutGroup* group) {
    if (!child)
        throw CInvalidArgError(u"child", u"CWindow::addChild", this);
    // A window among its own descendants would realize and dispose itself without end.
    for (P<IWindow> ancestor = this; ancestor; ancestor = ancestor->getParentWindow()) {
        if (ancestor.get() == child)
            throw CInvalidArgError(u"child", u"CWindow::addChild", this);
    }
    P<IWindow> held(child);
    // A child moving over from another parent leaves it first, with its layout group.
    P<IWindow> previous = child->getParentWindow();
    if (previous && previous.get() != static_cast<IWindow*>(this))
        child->removeFromParent();
    m_children.push_back(held);
    m_stacking.push_back(held);
    (group ? group : static_cast<ILayoutGroup*>(this))->insertItem(child, nullptr);
    child->setParentWindow(this);
}

bool CWindow::removeChild(IWindow* child) {
    auto entry = findChildEntry(child);
    if (entry == m_children.end())
        return false;
    P<IWindow> held(child);
    child->clearParentWindow(this);
    child->leaveParentGroup();
    // Found again: the child's own calls above may have changed the list.
    if (auto again = findChildEntry(child); again != m_children.end())
        m_children.erase(again);
    auto stacked =
        std::find_if(m_stacking.begin(), m_stacking.end(), [child](const P<IWindow>& e) { return e.get() == child; });
    if (stacked != m_stacking.end())
        m_stacking.erase(stacked);
    return true;
}

void CWindow::removeAllChildren() {
    while (!m_children.empty())
        removeChild(P<IWindow>(m_children.front()).get());
}

P<IWindow> CWindow::findChild(const String& name, bool recursive) {
    const std::vector<P<IWindow>> children = m_children;
    for (const P<IWindow>& child : children) {
        if (child->getName() == name)
            return child;
        if (recursive) {
            if (P<IWindow> found = child->findChild(name, true))
                return found;
        }
    }
    return nullptr;
}

P<IConstEnum> CWindow::getChildren() {
    return enumOf(m_children);
}

P<IConstEnum> CWindow::getStackedChildren() {
    return enumOf(m_stacking);
}

P<IWindow> CWindow::getParentWindow() {
    return m_parent;
}

void CWindow::removeFromParent() {
    leaveParentGroup();
    if (m_parent)
        m_parent->removeChild(this);
}

void CWindow::setParentWindow(IWindow* parent) {
    if (m_parent && m_parent != parent)
        m_parent->removeChild(this);
    m_parent = parent;
    realize();
}

void CWindow::clearParentWindow(IWindow* parent) {
    if (m_parent != parent)
        return;
    unrealize();
    m_parent = nullptr;
}

void CWindow::raiseChild(IWindow* child) {
    auto stacked =
        std::find_if(m_stacking.begin(), m_stacking.end(), [child](const P<IWindow>& e) { return e.get() == child; });
    if (stacked == m_stacking.end())
        return;
    P<IWindow> held = *stacked;
    m_stacking.erase(stacked);
    m_stacking.push_back(held);
}

void CWindow::redrawRect(const CRect* rect, bool flag) {
    if (m_core)
        m_core->repaint(rect, flag);
}

void CWindow::invalidateRect(const CRect* rect, bool flag) {
    if (m_core)
        m_core->invalidate(rect, flag);
}

void CWindow::update() {
    if (m_core)
        m_core->update();
}

void CWindow::setFont(IFont* font) {
    if (m_core)
        m_core->setFont(font);
    m_font = font;
}

P<IFont> CWindow::getFont() {
    return m_font;
}

P<IFont> CWindow::getDefaultFont() {
    return m_core ? m_core->createDefaultFont() : nullptr;
}

CSize CWindow::getTextExtent(const String& text, IFont* font, bool flag) {
    return m_core ? m_core->measureText(text, font, flag) : CSize{};
}

void CWindow::setUserData(IBase* data) {
    m_userData = data;
}

P<IBase> CWindow::getUserData() {
    return m_userData;
}

void CWindow::addFileDropListenerWeak(IFileDropListener* listener) {
    addListener(m_fileDropListeners, listener, false, m_core.get(), &ICoreWindow::addFileDropListener);
}

void CWindow::addFileDropListener(IFileDropListener* listener) {
    addListener(m_fileDropListeners, listener, true, m_core.get(), &ICoreWindow::addFileDropListener);
}

bool CWindow::removeFileDropListener(IFileDropListener* listener) {
    return removeListener(m_fileDropListeners, listener, m_core.get(), &ICoreWindow::removeFileDropListener);
}

P<IFrailEnum> CWindow::getFileDropListeners() {
    return listenersOf(m_fileDropListeners);
}

void CWindow::setAcceptsFiles(bool accepts) {
    if (m_core)
        m_core->setAcceptsFiles(accepts);
    m_acceptsFiles = accepts;
}

bool CWindow::acceptsFiles() {
    return m_acceptsFiles;
}

void CWindow::setFocused(bool focused) {
    m_hasFocus = focused;
    if (m_parent)
        m_parent->childFocusChanged(this);
}

void CWindow::addWindowFocusListenerWeak(IWindowFocusListener* listener) {
    addListener(m_focusListeners, listener, false, m_core.get(), &ICoreWindow::addFocusListener);
}

void CWindow::addWindowFocusListener(IWindowFocusListener* listener) {
    addListener(m_focusListeners, listener, true, m_core.get(), &ICoreWindow::addFocusListener);
}

bool CWindow::removeWindowFocusListener(IWindowFocusListener* listener) {
    return removeListener(m_focusListeners, listener, m_core.get(), &ICoreWindow::removeFocusListener);
}

P<IFrailEnum> CWindow::getWindowFocusListeners() {
    return listenersOf(m_focusListeners);
}

void CWindow::setMenu(IBase* menu) {
    if (m_core)
        m_core->setMenu(menu);
    m_menu = menu;
}

P<IBase> CWindow::getMenu() {
    return m_menu;
}

void CWindow::setMouseCursor(IMouseCursor* cursor) {
    if (m_core)
        m_core->setCursor(cursor);
    m_cursor = cursor;
}

P<IMouseCursor> CWindow::getMouseCursor() {
    return m_cursor;
}

void CWindow::addObjectDestructListenerWeak(IObjectDestructListener* listener) {
    m_destructListeners.add(listener, false);
}

void CWindow::addObjectDestructListener(IObjectDestructListener* listener) {
    m_destructListeners.add(listener, true);
}

bool CWindow::removeObjectDestructListener(IObjectDestructListener* listener) {
    return m_destructListeners.remove(listener);
}

void CWindow::addDisplayLinkListenerWeak(IWindowDisplayLinkListener* listener) {
    m_displayLinkListeners.add(listener, false);
}

void CWindow::addDisplayLinkListener(IWindowDisplayLinkListener* listener) {
    m_displayLinkListeners.add(listener, true);
}

bool CWindow::removeDisplayLinkListener(IWindowDisplayLinkListener* listener) {
    return m_displayLinkListeners.remove(listener);
}

P<IFrailEnum> CWindow::getDisplayLinkListeners() {
    return listenersOf(m_displayLinkListeners);
}

void CWindow::setWindowSystem(IWindowSystem* windowSystem) {
    if (m_givenWindowSystem.get() == windowSystem)
        return;
    unrealize();
    m_givenWindowSystem = windowSystem;
    realize();
}

P<IWindowSystem> CWindow::getGivenWindowSystem() {
    return m_givenWindowSystem;
}

P<IWindowSystem> CWindow::getWindowSystem() {
    return m_windowSystem ? m_windowSystem : m_givenWindowSystem;
}

void CWindow::setChildWindowSystem(IWindowSystem* windowSystem) {
    if (m_givenChildWindowSystem.get() == windowSystem)
        return;
    m_givenChildWindowSystem = windowSystem;
    m_childWindowSystem = m_givenChildWindowSystem ? m_givenChildWindowSystem : m_windowSystem;
    if (!m_core)
        return;
    const std::vector<P<IWindow>> children = m_children;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->refreshWindowSystem();
}

P<IWindowSystem> CWindow::getGivenChildWindowSystem() {
    return m_givenChildWindowSystem;
}

P<IWindowSystem> CWindow::getChildWindowSystem() {
    if (m_childWindowSystem)
        return m_childWindowSystem;
    return m_givenChildWindowSystem ? m_givenChildWindowSystem : getWindowSystem();
}

P<IBase> CWindow::createCoreObject(int32_t kind) {
    return m_core ? m_core->getExtension(kind) : nullptr;
}

P<IObservableValueList> CWindow::getProperties() {
    if (!m_properties) {
        m_properties = make<CObservableValueList>(false);
        m_properties->addFrailListener(this);
    }
    return m_properties;
}

void CWindow::addWindowRectListenerWeak(IWindowRectListener* listener) {
    addListener(m_rectListeners, listener, false, m_core.get(), &ICoreWindow::addRectListener);
}

void CWindow::addWindowRectListener(IWindowRectListener* listener) {
    addListener(m_rectListeners, listener, true, m_core.get(), &ICoreWindow::addRectListener);
}

bool CWindow::removeWindowRectListener(IWindowRectListener* listener) {
    return removeListener(m_rectListeners, listener, m_core.get(), &ICoreWindow::removeRectListener);
}

P<IFrailEnum> CWindow::getWindowRectListeners() {
    return listenersOf(m_rectListeners);
}

void CWindow::addVisibilityListenerWeak(IWindowVisibilityListener* listener) {
    m_visibilityListeners.add(listener, false);
}

void CWindow::addVisibilityListener(IWindowVisibilityListener* listener) {
    m_visibilityListeners.add(listener, true);
}

bool CWindow::removeVisibilityListener(IWindowVisibilityListener* listener) {
    return m_visibilityListeners.remove(listener);
}

P<IFrailEnum> CWindow::getVisibilityListeners() {
    return listenersOf(m_visibilityListeners);
}

void CWindow::setDropTargetWeak(IDragDropTargetListener* target) {
    if (m_core)
        m_core->setDropTargetListener(target, false);
    m_dropTarget = PFrail<IDragDropTargetListener>(target, false);
}

void CWindow::setDropTarget(IDragDropTargetListener* target) {
    if (m_core)
        m_core->setDropTargetListener(target, true);
    m_dropTarget = PFrail<IDragDropTargetListener>(target, true);
}

PFrail<IDragDropTargetListener> CWindow::getDropTarget() {
    return m_dropTarget;
}

void CWindow::setToolTipText(const String& text) {
    if (m_core)
        m_core->setTooltip(text);
    m_toolTipText = text;
}

String CWindow::getToolTipText() {
    return m_toolTipText;
}

void CWindow::addKeyTrigger(IKeyTrigger* trigger) {
    if (m_core)
        m_core->addKeyTrigger(trigger);
    m_keyTriggers.emplace_back(trigger);
}

bool CWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    if (m_core)
        m_core->removeKeyTrigger(trigger);
    auto found = std::find_if(m_keyTriggers.begin(), m_keyTriggers.end(),
                              [trigger](const P<IKeyTrigger>& e) { return e.get() == trigger; });
    if (found == m_keyTriggers.end())
        return false;
    m_keyTriggers.erase(found);
    return true;
}

P<IConstEnum> CWindow::getKeyTriggers() {
    return enumOf(m_keyTriggers);
}

void CWindow::dispatchKeyEvent(IKeyEvent* event) {
    if (m_core)
        m_core->handleKeyEvent(event);
}

void CWindow::childFocusChanged(IWindow* child) {
    if (m_core)
        m_core->childFocusChanged(child);
}

void CWindow::notifyRectListeners() {
    m_rectListeners.notifyAll([this](IWindowRectListener* listener) { listener->onRectChanged(this); });
}

void CWindow::setPosition(const CPoint& position) {
    if (m_core)
        m_core->setPosition(position);
    CLayoutGroup::setPosition(position);
    notifyRectListeners();
}

void CWindow::setSize(const CSize& size) {
    if (m_core)
        m_core->setSize(size);
    CLayoutGroup::setSize(size);
    notifyRectListeners();
}

void CWindow::setRect(const CRect& rect) {
    if (m_core)
        m_core->setRect(rect);
    CLayoutGroup::setRect(rect);
    notifyRectListeners();
}

void CWindow::place(const CPoint& position) {
    const CRect before = getRect();
    if (m_core)
        m_core->moveToKeepingLayoutSize(position);
    CLayoutGroup::place(position);
    if (getRect() != before)
        notifyRectListeners();
}

void CWindow::invalidateLayout() {
    if (m_core)
        m_core->resetLayoutFlags();
    CLayoutGroup::invalidateLayout();
}

bool CWindow::updateLayout(bool flag) {
    const bool coreChanged = m_core && m_core->updateLayoutState();
    const bool groupChanged = CLayoutGroup::updateLayout(flag);
    return coreChanged || groupChanged;
}

void CWindow::applyLayout() {
    if (m_core)
        m_core->finishLayout();
    CLayoutGroup::applyLayout();
}

void CWindow::setSizeHint(const SSizeHint& hint) {
    if (m_core)
        m_core->setLayoutRecord(hint);
    CLayoutGroup::setSizeHint(hint);
}

SSizeHint CWindow::computeSizeHint(int32_t mode) {
    SSizeHint hint = CLayoutGroup::computeSizeHint(mode);
    if (m_core) {
        const SSizeHint native = m_core->getDefaultLayoutRecord(mode);
        hint.width = std::max(hint.width, native.width);
        hint.height = std::max(hint.height, native.height);
        hint.fixedWidth = hint.fixedWidth && native.fixedWidth;
        hint.fixedHeight = hint.fixedHeight && native.fixedHeight;
    }
    if (mode >= 0 && mode <= 2 && m_sizeHintProviders[size_t(mode)])
        m_sizeHintProviders[size_t(mode)]->adjustSizeHint(this, hint);
    return hint;
}

bool CWindow::needsLayout() {
    const bool coreNeeds = m_core && m_core->constrainsSize();
    return CLayoutGroup::needsLayout() || coreNeeds;
}

CSize CWindow::constrainSize(const CSize& size) {
    const CSize constrained = CLayoutGroup::constrainSize(size);
    if (!m_core)
        return constrained;
    CSize native = size;
    m_core->constrainSize(native);
    return native;
}

void CWindow::raise(bool) {
    if (m_core)
        m_core->bringToFront();
    if (m_parent)
        m_parent->raiseChild(this);
}

void CWindow::valueChanged(IObservableValueList*, const String& name) {
    if (m_core)
        m_core->attributeChanged(name);
}

void CWindow::valueAdded(IObservableValueList*, const String& name) {
    if (m_core)
        m_core->attributeAdded(name);
}

void CWindow::valueRemoved(IObservableValueList*, const String& name) {
    if (m_core)
        m_core->attributeRemoved(name);
}

void CWindow::valuesCleared(IObservableValueList*) {
    if (m_core)
        m_core->attributesCleared();
}

P<ICoreWindow> CWindow::getParentCoreWindow() {
    return m_parent ? m_parent->getCoreWindow() : nullptr;
}

SCreationProperties CWindow::getCreationProperties() {
    return {m_creationSettings.get(), !m_creationSettings};
}

} // namespace tessel::gui

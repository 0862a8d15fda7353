#include "tessel/gui/CFrameWindow.h"

#include "tessel/CException.h"
#include "tessel/CFrailEnum.h"
#include "tessel/cast.h"
#include "tessel/gui/coreWindowFactoryIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessel::gui {

namespace {

// Adds 0.5 and truncates; far-off sizes are held to the int32 range.
int32_t roundSize(double value) {
    const double rounded = std::trunc(value + 0.5);
    if (!(rounded > 0))
        return 0;
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(rounded);
}

} // namespace

CFrameWindow::CFrameWindow(int32_t frameStyle, const String& title, IAction* closeAction, IValueList* settings,
                           IWindowSystem* windowSystem)
    : CWindow(settings, windowSystem) {
    init(frameStyle, title, closeAction);
}

CFrameWindow::CFrameWindow(IValueList* settings, IWindowSystem* windowSystem) : CWindow(settings, windowSystem) {}

CFrameWindow::~CFrameWindow() {
    CWindow::disposeItems();
    m_shape = nullptr;
    m_owner = nullptr;
    m_coreFrame = nullptr;
    m_listeners.getStorage()->clear();
    m_closeAction = nullptr;
}

void CFrameWindow::init(int32_t frameStyle, const String& title, IAction* closeAction) {
    m_frameStyle = frameStyle;
    m_opacity = 1.0;
    m_nativeHandle = nullptr;
    setVisibleFlag(false);
    m_resizable = true;
    m_alwaysOnTop = false;
    m_maximized = false;
    setText(title);
    if (closeAction)
        setCloseAction(closeAction);
    realize();
}

void CFrameWindow::realize() {
    if (hasCoreWindow())
        return;
    P<IWindowSystem> windowSystem = getGivenWindowSystem();
    if (!windowSystem)
        windowSystem = tessel::getWindowSystem();
    buildCoreWindow(windowSystem.get());
}

P<ICoreWindow> CFrameWindow::createCoreWindow() {
    P<IBase> object = getWindowSystem()->getCoreWindowFactory(CoreFrameWindowFactoryName);
    ICoreFrameWindowFactory* factory = checkedCast<ICoreFrameWindowFactory>(object.get());
    P<ICoreFrameWindow> core;
    if (m_nativeHandle)
        factory->adopt(core, this, m_nativeHandle);
    else
        factory->create(core, this, getCreationProperties());
    m_coreFrame = core;
    return core;
}

void CFrameWindow::detachCoreWindow() {
    if (hasCoreWindow())
        syncFromCore();
    CWindow::detachCoreWindow();
    m_coreFrame = nullptr;
}

void CFrameWindow::setCoreFrame(ICoreFrameWindow* core) {
    m_coreFrame = core;
}

void CFrameWindow::syncFromCore() {
    P<ICoreWindow> core = getCoreWindow();
    if (!core)
        return;
    CLayoutGroup::setRect(core->getRect());
    if (m_coreFrame) {
        m_restoreRect = m_coreFrame->getRestoredRect();
        m_maximized = m_coreFrame->isMaximized();
    }
}

void CFrameWindow::setResizable(bool resizable) {
    if (m_coreFrame)
        m_coreFrame->setResizable(resizable);
    m_resizable = resizable;
}

bool CFrameWindow::isResizable() {
    return m_resizable;
}

void CFrameWindow::setShape(IMask* shape) {
    if (m_coreFrame)
        m_coreFrame->setShape(shape);
    m_shape = shape;
    if (shape)
        setSize(shape->getSize());
}

P<IMask> CFrameWindow::getShape() {
    return m_shape;
}

void CFrameWindow::setOpacity(double opacity) {
    if (opacity == m_opacity)
        return;
    if (m_coreFrame)
        m_coreFrame->setOpacity(opacity);
    m_opacity = opacity;
}

double CFrameWindow::getOpacity() {
    return m_opacity;
}

void CFrameWindow::setAlwaysOnTop(bool onTop) {
    if (m_coreFrame)
        m_coreFrame->setAlwaysOnTop(onTop);
    m_alwaysOnTop = onTop;
}

bool CFrameWindow::isAlwaysOnTop() {
    return m_alwaysOnTop;
}

int32_t CFrameWindow::getFrameStyle() {
    return m_frameStyle;
}

void CFrameWindow::setMaximized(bool maximized) {
    syncFromCore();
    if (maximized == m_maximized)
        return;
    m_maximized = maximized;
    if (m_coreFrame) {
        m_coreFrame->setMaximized(maximized);
        return;
    }
    if (maximized)
        m_restoreRect = CLayoutGroup::getRect();
    else
        setRect(m_restoreRect);
    notifyRectListeners();
}

bool CFrameWindow::isMaximized() {
    syncFromCore();
    return m_maximized;
}

CRect CFrameWindow::getRestoreRect() {
    return m_coreFrame ? m_coreFrame->getRestoredRect() : m_restoreRect;
}

void CFrameWindow::setOwner(IWindow* owner) {
    unrealize();
    m_owner = owner;
    realize();
}

void CFrameWindow::setNativeHandle(void* nativeWindow) {
    unrealize();
    m_nativeHandle = nativeWindow;
    realize();
}

P<IWindow> CFrameWindow::getOwner() {
    return m_owner;
}

void CFrameWindow::setCloseAction(IAction* action) {
    m_closeAction = action;
    if (m_coreFrame)
        m_coreFrame->setDestroyAction(action);
}

P<IAction> CFrameWindow::getCloseAction() {
    return m_closeAction;
}

void CFrameWindow::addFrailFrameWindowListener(IFrameWindowListener* listener) {
    if (m_coreFrame)
        m_coreFrame->addFrameWindowListener(listener, false);
    m_listeners.add(listener, false);
}

void CFrameWindow::addFrameWindowListener(IFrameWindowListener* listener) {
    if (m_coreFrame)
        m_coreFrame->addFrameWindowListener(listener, true);
    m_listeners.add(listener, true);
}

bool CFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener) {
    if (m_coreFrame)
        m_coreFrame->removeFrameWindowListener(listener);
    return m_listeners.remove(listener);
}

P<IFrailEnum> CFrameWindow::getFrameWindowListeners() {
    return newFrailEnum(m_listeners.getStorage());
}

void CFrameWindow::fitToAspectRatio(int32_t mode, double ratio) {
    if (!(ratio > 0) || !std::isfinite(ratio))
        throw CInvalidArgError(u"ratio", u"CFrameWindow::fitToAspectRatio", this);
    invalidateLayout();
    setSizeHint({0, 0, false, false});
    int32_t minWidth = 0, minHeight = 0, width = 0, height = 0;
    bool reached = false;
    // A content that cannot take the ratio ends after ten passes.
    for (int pass = 0; pass < 10; ++pass) {
        if (pass == 9 || reached) {
            setSizeHint({width, height, true, true});
            updateLayout(false);
            break;
        }
        updateLayout(true);
        do {
            const SSizeHint computed = computeSizeHint(mode);
            width = std::max(computed.width, minWidth);
            height = std::max(computed.height, minHeight);
            SSizeHint hint = getSizeHint();
            hint.width = width;
            hint.height = height;
            setSizeHint(hint);
        } while (updateLayout(true));
        const double current = height == 0 ? 100000.0 : double(width) / double(height);
        const double quotient = current / ratio;
        if (quotient >= 0.95 && quotient <= 1.05) {
            reached = true;
            continue;
        }
        const double middle = (current + ratio) * 0.5;
        double newWidth = 0, newHeight = 0;
        if (middle > current) {
            // Too narrow.
            newWidth = middle * height;
            minWidth = roundSize(newWidth);
            minHeight = 0;
            newHeight = newWidth / ratio;
        } else {
            newHeight = width / middle;
            minHeight = roundSize(newHeight);
            minWidth = 0;
            newWidth = newHeight * ratio;
        }
        SSizeHint hint = getSizeHint();
        hint.width = roundSize(newWidth);
        hint.height = roundSize(newHeight);
        setSizeHint(hint);
    }
    place(getPosition());
}

void CFrameWindow::fitToContent(int32_t mode, const SSizeHint* preset) {
    const CSize size = getSize();
    SSizeHint hint{size.width, size.height, false, false};
    invalidateLayout();
    if (preset) {
        if (preset->width != 0) {
            hint.width = preset->width;
            hint.fixedWidth = preset->fixedWidth;
        }
        if (preset->height != 0) {
            hint.height = preset->height;
            hint.fixedHeight = preset->fixedHeight;
        }
    }
    setSizeHint(hint);
    updateLayout(true);
    do {
        const SSizeHint computed = computeSizeHint(mode);
        if (!hint.fixedWidth) {
            hint.width = computed.width;
            hint.fixedWidth = computed.fixedWidth;
        }
        if (!hint.fixedHeight) {
            hint.height = computed.height;
            hint.fixedHeight = computed.fixedHeight;
        }
        setSizeHint(hint);
    } while (updateLayout(false));
    place(getPosition());
}

void CFrameWindow::centerOn(IWindow* other) {
    if (!other) {
        if (m_coreFrame)
            m_coreFrame->centerOnWorkArea();
        return;
    }
    const CSize size = getSize();
    const CRect area = other->getRect();
    int32_t x = area.left, y = area.top;
    // Into the coordinates in which frame windows are placed.
    for (P<IWindow> current = other; current && !queryCast<IFrameWindow>(current.get());) {
        P<IWindow> parent = current->getParentWindow();
        if (!parent)
            break;
        const CPoint position = parent->getPosition();
        x += position.x;
        y += position.y;
        current = parent;
    }
    setPosition({(area.width - size.width) / 2 + x, (area.height - size.height) / 2 + y});
}

void CFrameWindow::centerOnOwner() {
    centerOn(getOwner().get());
}

CPoint CFrameWindow::getPosition() {
    syncFromCore();
    return CWindow::getPosition();
}

CSize CFrameWindow::getSize() {
    syncFromCore();
    return CWindow::getSize();
}

CRect CFrameWindow::getRect() {
    syncFromCore();
    return CWindow::getRect();
}

bool CFrameWindow::restoreBeforeMove() {
    if (m_coreFrame || !m_maximized)
        return false;
    CLayoutGroup::setRect(m_restoreRect);
    m_maximized = false;
    return true;
}

void CFrameWindow::setPosition(const CPoint& position) {
    const bool restored = restoreBeforeMove();
    CWindow::setPosition(position);
    if (restored)
        notifyRectListeners();
}

void CFrameWindow::setSize(const CSize& size) {
    const bool restored = restoreBeforeMove();
    CWindow::setSize(size);
    if (restored)
        notifyRectListeners();
}

void CFrameWindow::setRect(const CRect& rect) {
    const bool restored = restoreBeforeMove();
    CWindow::setRect(rect);
    if (restored)
        notifyRectListeners();
}

void CFrameWindow::place(const CPoint& position) {
    bool restored = false;
    if (!m_coreFrame && m_maximized) {
        const SSizeHint hint = getSizeHint();
        if (CRect{position.x, position.y, hint.width, hint.height} != CLayoutGroup::getRect())
            restored = restoreBeforeMove();
    }
    CWindow::place(position);
    if (restored)
        notifyRectListeners();
}

} // namespace tessel::gui

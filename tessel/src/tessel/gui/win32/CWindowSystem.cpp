#include "tessel/gui/win32/CWindowSystem.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/IValueList.h"
#include "tessel/cast.h"
#include "tessel/gui/IDragDropOperation.h"
#include "tessel/gui/IDraw.h"
#include "tessel/gui/IFont.h"
#include "tessel/gui/scaleByDpi.h"
#include "tessel/gui/win32/CDIBDraw.h"
#include "tessel/gui/win32/CDragDropOperation.h"
#include "tessel/gui/win32/CFont.h"
#include "tessel/gui/win32/IWin32CoreWindow.h"
#include "tessel/win32/CWindowTimer.h"

#include <wx/app.h>
#include <wx/brush.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

namespace tessel::gui::win32 {

namespace {

constexpr int32_t kIdleInterval = 100;
constexpr int32_t kShortestInterval = 20;
constexpr int32_t kPoolSize = 3;
constexpr int32_t kLayeredAlpha = 2;

bool hasGui() {
    return wxTheApp && wxTheApp->IsGUI();
}

} // namespace

int32_t windowTimerInterval(int32_t workerInterval) {
    if (workerInterval <= 0)
        return kIdleInterval;
    return std::max(workerInterval, kShortestInterval);
}

// Hands the ticks on without keeping the window system alive.
class CWindowSystem::CTimerListener : public CObject, public virtual tessel::win32::CWindowTimer::ITimerListener {
public:
    explicit CTimerListener(CWindowSystem* owner) : m_owner(owner) {}
    void onTimer(tessel::win32::CWindowTimer*) override {
        if (m_owner)
            m_owner->work();
    }
    void forget() { m_owner = nullptr; }

private:
    CWindowSystem* m_owner;
};

CWindowSystem::CBrush::CBrush(CWindowSystem* owner, uint32_t color) : m_owner(owner), m_color(color) {}

CWindowSystem::CBrush::~CBrush() {
    if (m_owner)
        m_owner->removeBrush(this);
}

const wxBrush* CWindowSystem::CBrush::getHBRUSH() {
    // Made on first use: a wx brush needs the GUI.
    if (!m_brush && hasGui())
        m_brush = std::make_unique<wxBrush>(wxColour(m_color & 0xFF, (m_color >> 8) & 0xFF, (m_color >> 16) & 0xFF));
    return m_brush.get();
}

void CWindowSystem::CBrush::release() {
    if (!m_owner) {
        CObject::release();
        return;
    }
    // Lookups and the last release never overlap; the lock is taken again by the
    // destructor on the same thread.
    P<IMutex> lock = m_owner->lock();
    CMutexLock held(lock);
    CObject::release();
}

CWindowSystem::CWindowSystem() : m_windowSystemLock(getWindowSystemLock()) {
    createMessageWindow();
    for (int32_t kind = 0; kind < 12; ++kind)
        m_standardCursors.push_back(make<CMouseCursor>(stockCursorOfKind(kind)));
    if (m_timer)
        m_timer->start();
    P<IFont> font = make<CFont>(getDefaultGuiFont(), nullptr, false);
    const int64_t dpi = getScreenDpi();
    if (dpi > 0 && dpi != 96) {
        // Multiplied first: a size divided by 96 alone would be 0 for every usual size.
        font = font->deriveFont(static_cast<int32_t>(font->getSize() * dpi / 96), -1, 0, 0);
    }
    m_defaultFont = font;
    m_system = getSystem();
    if (m_system)
        m_system->addFrailWorker(this);
}

CWindowSystem::~CWindowSystem() {
    {
        CMutexLock held(m_windowSystemLock);
        destroyMessageWindow();
        for (int32_t i = 0; i < m_brushes.getCount(); ++i)
            m_brushes[i]->forgetOwner();
        m_brushes.setCount(0);
    }
    if (m_system)
        m_system->removeWorker(this);
    m_defaultFont = nullptr;
    m_doubleBufferPool.setCount(0);
    m_standardCursors.clear();
    m_menuRecords.setCount(0);
    m_coreWindows.setCount(0);
}

P<IMutex> CWindowSystem::lock() {
    return m_windowSystemLock;
}

void CWindowSystem::init() {
    // The factories of the core controls join here as the controls arrive.
}

void CWindowSystem::createMessageWindow() {
    m_timer = make<tessel::win32::CWindowTimer>(windowTimerInterval(CWindowSystemBase::getInterval()));
    m_timerListener = make<CTimerListener>(this);
    m_timer->addListener(m_timerListener.get());
}

void CWindowSystem::destroyMessageWindow() {
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer->removeListener(m_timerListener.get());
    m_timerListener->forget();
    m_timerListener = nullptr;
    m_timer = nullptr;
}

void CWindowSystem::setWorkerTimerEnabled(bool enabled) {
    CMutexLock held(m_windowSystemLock);
    destroyMessageWindow();
    if (enabled) {
        createMessageWindow();
        m_timer->start();
    }
}

int32_t CWindowSystem::getTimerInterval() {
    CMutexLock held(m_windowSystemLock);
    return m_timer ? m_timer->getInterval() : 0;
}

void CWindowSystem::recomputeInterval() {
    CMutexLock held(m_windowSystemLock);
    CWindowSystemBase::recomputeInterval();
    if (m_timer)
        m_timer->setInterval(windowTimerInterval(CWorkerManager::getInterval()));
}

void CWindowSystem::work() {
    CMutexLock held(m_windowSystemLock);
    CWindowSystemBase::work();
    pollMouse();
}

void CWindowSystem::pollMouse() {
    CMutexLock held(m_windowSystemLock);
    if (m_coreWindows.getCount() == 0 || !hasGui())
        return;
    wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
    for (int32_t i = m_coreWindows.getCount() - 1; i >= 0; --i) {
        if (i >= m_coreWindows.getCount())
            continue;
        P<IWin32CoreWindow> window(m_coreWindows[i]);
        HWND handle = window->getHandle();
        bool inside = false;
        for (wxWindow* w = under; w && handle; w = w->GetParent()) {
            if (w == handle) {
                inside = true;
                break;
            }
        }
        window->setMouseInside(inside);
    }
}

P<IMouseCursor> CWindowSystem::getStandardCursor(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(m_standardCursors.size()))
        throw CInvalidArgError(u"kind", u"CWindowSystem::getStandardCursor", this);
    return m_standardCursors[size_t(kind)];
}

P<IFont> CWindowSystem::getDefaultFont() {
    return m_defaultFont;
}

P<IDragDropOperation> CWindowSystem::createDragDropOperation(IBase* data, IBase* options) {
    if (!data)
        throw CInvalidArgError(u"data", u"CWindowSystem::createDragDropOperation", this);
    IMultiFormatData* multiFormat = checkedCast<IMultiFormatData>(data);
    int32_t button = 0;
    int32_t effects = IDragDropOperation::eEffectCopy | IDragDropOperation::eEffectMove |
                      IDragDropOperation::eEffectLink;
    if (options) {
        IValueList* values = checkedCast<IValueList>(options);
        button = values->getInt(u"dragButton", button);
        effects = values->getInt(u"allowedEffects", effects);
    }
    return createDragDropOperation(multiFormat, button, effects);
}

P<IDragDropOperation> CWindowSystem::createDragDropOperation(IMultiFormatData* data, int32_t dragButton,
                                                             int32_t allowedEffects) {
    return make<CDragDropOperation>(data, dragButton, allowedEffects);
}

CSize CWindowSystem::getScreenSize() {
    if (!hasGui())
        return {};
    const wxSize size = wxGetDisplaySize();
    return {size.GetWidth(), size.GetHeight()};
}

CPoint CWindowSystem::getPointerPosition() {
    if (!hasGui())
        return {};
    const wxPoint point = wxGetMousePosition();
    return {point.x, point.y};
}

CRect CWindowSystem::getWorkArea() {
    if (hasGui()) {
        const wxRect area = wxGetClientDisplayRect();
        if (area.GetWidth() > 0 && area.GetHeight() > 0)
            return {area.GetX(), area.GetY(), area.GetWidth(), area.GetHeight()};
    }
    const CSize screen = getScreenSize();
    return {0, 0, screen.width, screen.height};
}

P<IDraw> CWindowSystem::createImageDraw(const CSize& size) {
    P<CDIBDraw> draw = make<CDIBDraw>(size.width, size.height);
    draw->getImage()->fill(0, 0.0);
    return draw;
}

void CWindowSystem::registerCoreWindow(IWin32CoreWindow* window) {
    CMutexLock held(m_windowSystemLock);
    m_coreWindows.add(window);
}

void CWindowSystem::unregisterCoreWindow(IWin32CoreWindow* window) {
    CMutexLock held(m_windowSystemLock);
    m_coreWindows.remove(window);
}

P<IWin32Brush> CWindowSystem::getBrush(uint32_t color) {
    CMutexLock held(m_windowSystemLock);
    for (int32_t i = 0; i < m_brushes.getCount(); ++i) {
        if (m_brushes[i]->getColor() == color)
            return P<IWin32Brush>(m_brushes[i]);
    }
    P<CBrush> brush = make<CBrush>(this, color);
    m_brushes.add(brush.get());
    return brush;
}

int32_t CWindowSystem::getBrushCount() {
    CMutexLock held(m_windowSystemLock);
    return m_brushes.getCount();
}

void CWindowSystem::removeBrush(CBrush* brush) {
    CMutexLock held(m_windowSystemLock);
    m_brushes.remove(brush);
}

void CWindowSystem::registerMenu(IBase* menu, HMENU handle) {
    m_menuRecords.add({menu, handle});
}

bool CWindowSystem::unregisterMenu(IBase* menu) {
    for (int32_t i = 0; i < m_menuRecords.getCount(); ++i) {
        if (m_menuRecords[i].menu == menu) {
            m_menuRecords.removeAt(i);
            return true;
        }
    }
    return false;
}

P<IBase> CWindowSystem::getMenuByHandle(HMENU handle) {
    for (int32_t i = 0; i < m_menuRecords.getCount(); ++i) {
        if (m_menuRecords[i].handle == handle)
            return m_menuRecords[i].menu;
    }
    return nullptr;
}

P<CDoubleBuffer> CWindowSystem::getDoubleBuffer(HWND, IDraw* target) {
    const CRect clip = target->getClip();
    const CSize needed{std::max(clip.width, 1), std::max(clip.height, 1)};
    P<CDoubleBuffer> buffer;
    for (int32_t i = 0; i < m_doubleBufferPool.getCount(); ++i) {
        const CSize capacity = m_doubleBufferPool[i]->getCapacity();
        if (capacity.width >= needed.width && capacity.height >= needed.height) {
            buffer = m_doubleBufferPool[i];
            m_doubleBufferPool.removeAt(i);
            break;
        }
    }
    if (!buffer)
        buffer = make<CDoubleBuffer>(needed);
    buffer->prepare(target, {clip.width, clip.height});
    return buffer;
}

void CWindowSystem::returnDoubleBuffer(CDoubleBuffer* buffer) {
    if (!buffer)
        return;
    buffer->reset();
    m_doubleBufferPool.add(P<CDoubleBuffer>(buffer));
    if (m_doubleBufferPool.getCount() > kPoolSize)
        m_doubleBufferPool.removeAt(0);
}

bool CWindowSystem::trackMouseEvent(HWND window, int32_t, int32_t) {
    return window != nullptr;
}

bool CWindowSystem::trackMouseLeave(HWND window) {
    return trackMouseEvent(window, 2, -1);
}

bool CWindowSystem::setLayeredWindowAttributes(HWND window, uint32_t, uint8_t alpha, int32_t flags) {
    if (!window || !(flags & kLayeredAlpha))
        return false;
    return window->SetTransparent(alpha);
}

HTHEME CWindowSystem::openThemeData(HWND, const String&) {
    return nullptr;
}

HRESULT CWindowSystem::drawThemeBackground(HTHEME, IDraw*, int32_t, int32_t, const CRect&, const CRect*) {
    return kResultFail;
}

bool CWindowSystem::isThemeBackgroundPartiallyTransparent(HTHEME, int32_t, int32_t) {
    return false;
}

HRESULT CWindowSystem::getThemeBackgroundContentRect(HTHEME, IDraw*, int32_t, int32_t, const CRect&, CRect&) {
    return kResultFail;
}

HRESULT CWindowSystem::getThemeBackgroundExtent(HTHEME, IDraw*, int32_t, int32_t, const CRect&, CRect&) {
    return kResultFail;
}

HRESULT CWindowSystem::drawThemeText(HTHEME, IDraw*, int32_t, int32_t, const String&, int32_t, int32_t, int32_t,
                                     const CRect&) {
    return kResultFail;
}

HRESULT CWindowSystem::closeThemeData(HTHEME) {
    return kResultFail;
}

} // namespace tessel::gui::win32

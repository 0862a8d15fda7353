#include "tessel/gui/win32/CCoreWindow.h"

#include "tessel/CException.h"
#include "tessel/IFrailEnum.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/gui/CFileDropEvent.h"
#include "tessel/gui/CKeyEvent.h"
#include "tessel/gui/win32/CFont.h"
#include "tessel/gui/win32/IWin32Font.h"
#include "tessel/gui/win32/keyStateReader.h"
#include "tessel/stringConv.h"
#include "tessel/win32/IWin32KeyboardManager.h"
#include "tessel/win32/localPath.h"

#include <gtk/gtk.h>
#include <pango/pango.h>
#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/tooltip.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <unordered_map>

namespace tessel::gui::win32 {

namespace {

constexpr int32_t kTabKey = 9;

// The window property: which core window stands behind a wx window.
std::unordered_map<wxWindow*, CCoreWindow*>& coreWindows() {
    static std::unordered_map<wxWindow*, CCoreWindow*> map;
    return map;
}

wxString toWx(const String& text) {
    if (!text.get() || text->isNull())
        return wxString();
    const String utf8 = toUTF8(text);
    return wxString::FromUTF8(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

String fromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return fromUTF8(utf8.data(), int32_t(utf8.length()));
}

wxColour colourOf(int32_t color) {
    return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

template <class L> void copyListeners(IFrailEnum* entries, TFrailArray<L>& list) {
    if (!entries)
        return;
    while (entries->hasMoreElements()) {
        PFrail<IBase> entry = entries->next();
        if (L* listener = queryCast<L>(entry.get()))
            list.add(listener, entry.isOwning());
    }
}

CPoint pointOf(const wxPoint& point) {
    return {point.x, point.y};
}

int32_t buttonOf(const wxMouseEvent& event) {
    switch (event.GetButton()) {
    case wxMOUSE_BTN_LEFT:
        return 0;
    case wxMOUSE_BTN_RIGHT:
        return 1;
    case wxMOUSE_BTN_MIDDLE:
        return 2;
    case wxMOUSE_BTN_AUX1:
        return 3;
    case wxMOUSE_BTN_AUX2:
        return 4;
    default:
        return -1;
    }
}

// The topmost ancestor of a neutral window.
P<IWindow> topmostOf(IWindow* window) {
    P<IWindow> top(window);
    while (P<IWindow> parent = top->getParentWindow())
        top = parent;
    return top;
}

// Lets the window manager move the top-level window with the mouse, from where it is now.
void beginMoveDrag(wxWindow* window) {
    wxWindow* topLevel = wxGetTopLevelParent(window);
    if (!topLevel)
        return;
    GtkWidget* widget = topLevel->GetHandle();
    if (!widget || !GTK_IS_WINDOW(widget))
        return;
    const wxPoint mouse = wxGetMousePosition();
    gtk_window_begin_move_drag(GTK_WINDOW(widget), 1, mouse.x, mouse.y, gtk_get_current_event_time());
}

} // namespace

// Pushed on the wx window: hands each event to the core window first. The core window may
// go while its handler runs; the handler then only finishes.
class CCoreWindow::CEventHandler : public wxEvtHandler {
public:
    explicit CEventHandler(CCoreWindow* core) : m_core(core) {
        for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                          wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
                          wxEVT_AUX1_DOWN, wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP,
                          wxEVT_AUX2_DCLICK})
            Bind(type, &CEventHandler::onMouseButton, this);
        Bind(wxEVT_MOTION, &CEventHandler::onMotion, this);
        Bind(wxEVT_MOUSEWHEEL, &CEventHandler::onWheel, this);
        Bind(wxEVT_LEAVE_WINDOW, &CEventHandler::onLeave, this);
        Bind(wxEVT_MOUSE_CAPTURE_LOST, &CEventHandler::onCaptureLost, this);
        Bind(wxEVT_MOUSE_CAPTURE_CHANGED, &CEventHandler::onCaptureChanged, this);
        Bind(wxEVT_KEY_DOWN, &CEventHandler::onKeyDown, this);
        Bind(wxEVT_KEY_UP, &CEventHandler::onKeyUp, this);
        Bind(wxEVT_SET_FOCUS, &CEventHandler::onSetFocus, this);
        Bind(wxEVT_KILL_FOCUS, &CEventHandler::onKillFocus, this);
        Bind(wxEVT_MOVE, &CEventHandler::onMove, this);
        Bind(wxEVT_SIZE, &CEventHandler::onSize, this);
        Bind(wxEVT_DROP_FILES, &CEventHandler::onDropFiles, this);
        Bind(wxEVT_DESTROY, &CEventHandler::onDestroy, this);
    }

    void forget() { m_core = nullptr; }

private:
    // Nothing may unwind into wx's loop: a failing listener is logged by the process's
    // handler of pending errors instead.
    template <class F> void deliver(wxEvent& event, F&& handle) {
        event.Skip();
        if (!m_core)
            return;
        P<CCoreWindow> core(m_core);
        try {
            if (handle(core.get()))
                event.Skip(false);
        } catch (...) {
            wxTheApp->StoreCurrentException();
        }
    }

    void onMouseButton(wxMouseEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onMouseButton(e); });
    }
    void onMotion(wxMouseEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onMouseMove(e); });
    }
    void onWheel(wxMouseEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onMouseWheel(e); });
    }
    void onLeave(wxMouseEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onMouseLeave(e); });
    }
    void onCaptureLost(wxMouseCaptureLostEvent& e) {
        // wx insists that a window which held the capture handles its loss.
        deliver(e, [&](CCoreWindow* c) { return c->onCaptureChanged(false); });
        e.Skip(false);
    }
    void onCaptureChanged(wxMouseCaptureChangedEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onCaptureChanged(e.GetCapturedWindow() == c->m_hwnd); });
    }
    void onKeyDown(wxKeyEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onKey(e, true); });
    }
    void onKeyUp(wxKeyEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onKey(e, false); });
    }
    void onSetFocus(wxFocusEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onSetFocus(); });
    }
    void onKillFocus(wxFocusEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onKillFocus(); });
    }
    void onMove(wxMoveEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onMove(); });
    }
    void onSize(wxSizeEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return c->onSize(); });
    }
    void onDropFiles(wxDropFilesEvent& e) {
        deliver(e, [&](CCoreWindow* c) {
            std::vector<std::string> files;
            for (int i = 0; i < e.GetNumberOfFiles(); ++i)
                files.emplace_back(e.GetFiles()[i].utf8_str().data());
            CPoint point = pointOf(e.GetPosition());
            const wxSize client = c->m_hwnd ? c->m_hwnd->GetClientSize() : wxSize();
            if (point.x < 0 || point.y < 0 || point.x >= client.x || point.y >= client.y)
                point = {-1, -1};
            return c->onDropFiles(point, files);
        });
    }
    void onDestroy(wxWindowDestroyEvent& e) {
        deliver(e, [&](CCoreWindow* c) { return e.GetEventObject() == c->m_hwnd && c->onDestroy(); });
    }

    CCoreWindow* m_core;
};

CCoreWindow* CCoreWindow::fromHandle(HWND hwnd) {
    auto found = coreWindows().find(hwnd);
    return found == coreWindows().end() ? nullptr : found->second;
}

CCoreWindow::CCoreWindow(IWindow* window, IWin32WindowSystem* windowSystem, HWND hwnd, bool ownsNativeWindow)
    : m_hwnd(hwnd), m_ownsNativeWindow(ownsNativeWindow), m_window(window), m_windowSystem(windowSystem),
      m_input(this, window) {
    if (!hwnd)
        throw CInvalidArgError(u"hwnd", u"CCoreWindow::CCoreWindow", this);
    if (window) {
        m_noTextColor = !window->getTextColor(m_textColor);
        m_noBackgroundColor = !window->getBackgroundColor(m_backgroundColor);
    }
    coreWindows()[hwnd] = this;
    m_handler = new CEventHandler(this);
    hwnd->PushEventHandler(m_handler);
    if (!window)
        return;
    try {
        readWindow();
    } catch (...) {
        // A half-built core window leaves nothing behind on the wx window; the caller's
        // wx window stays as it was given.
        if (m_polledForCursor && m_windowSystem)
            m_windowSystem->unregisterCoreWindow(this);
        if (m_dropTarget)
            m_dropTarget->revoke();
        detachHandle();
        throw;
    }
}

void CCoreWindow::readWindow() {
    if (!m_noTextColor)
        setTextColor(m_textColor);
    if (!m_noBackgroundColor)
        setBackgroundColor(m_backgroundColor);
    P<IFont> font = m_window->getFont();
    setFont(font.get());
    setVisible(m_window->isVisible());
    m_hwnd->Enable(m_window->isEnabled());
    setText(m_window->getText());
    m_tabOrder = m_window->getFocusTraversal();
    if (m_window->hasFocus())
        m_hwnd->SetFocus();
    P<IMouseCursor> cursor = m_window->getMouseCursor();
    setCursor(cursor.get());
    copyListeners(m_window->getMouseCrossListeners().get(), m_input.crossListeners);
    copyListeners(m_window->getMouseMoveListeners().get(), m_input.moveListeners);
    copyListeners(m_window->getMouseDragListeners().get(), m_input.dragListeners);
    copyListeners(m_window->getMouseButtonListeners().get(), m_input.buttonListeners);
    copyListeners(m_window->getWindowRectListeners().get(), m_rectListeners);
    copyListeners(m_window->getWindowFocusListeners().get(), m_focusListeners);
    copyListeners(m_window->getFileDropListeners().get(), m_fileDropListeners);
    if (m_input.crossListeners.getCount() > 0 && m_windowSystem) {
        m_windowSystem->registerCoreWindow(this);
        m_polledForCursor = true;
    }
    setAcceptsFiles(m_window->acceptsFiles());
    PFrail<IDragDropTargetListener> dropTarget = m_window->getDropTarget();
    if (dropTarget)
        registerDropTarget(dropTarget.get(), dropTarget.isOwning());
    P<IBase> menu = m_window->getMenu();
    setMenu(menu.get());
    setTooltip(m_window->getToolTipText());
    m_programmaticMove = false;
    P<IConstEnum> triggers = m_window->getKeyTriggers();
    while (triggers && triggers->hasMoreElements())
        addKeyTrigger(queryCast<IKeyTrigger>(triggers->next().get()));
}

CCoreWindow::~CCoreWindow() {
    m_destroying = true;
    if (m_polledForCursor && m_windowSystem) {
        m_windowSystem->unregisterCoreWindow(this);
        m_polledForCursor = false;
    }
    if (m_dropTarget) {
        m_dropTarget->revoke();
        m_dropTarget = nullptr;
    }
    HWND hwnd = m_hwnd;
    detachHandle();
    if (hwnd && m_ownsNativeWindow)
        hwnd->Destroy();
    m_destroying = false;
}

void CCoreWindow::detachHandle() {
    if (!m_hwnd)
        return;
    coreWindows().erase(m_hwnd);
    if (m_hwnd->HasCapture())
        m_hwnd->ReleaseMouse();
    m_hwnd->RemoveEventHandler(m_handler);
    m_handler->forget();
    // It may be the handler running now; wx deletes it once the event is through.
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(m_handler);
    else
        delete m_handler;
    m_handler = nullptr;
    m_hwnd = nullptr;
}

HWND CCoreWindow::getHandle() {
    return m_hwnd;
}

int32_t CCoreWindow::allocateControlId() {
    return ++m_nextControlId;
}

void CCoreWindow::setText(const String& text) {
    if (m_hwnd)
        m_hwnd->SetLabel(toWx(text));
}

String CCoreWindow::getText() {
    return m_hwnd ? fromWx(m_hwnd->GetLabel()) : String(u"");
}

void CCoreWindow::setAttachedObject(IBase* object) {
    m_attachedObject = object;
}

void CCoreWindow::setTextColor(int32_t color) {
    m_textColor = color;
    m_noTextColor = false;
    if (m_hwnd)
        m_hwnd->SetForegroundColour(colourOf(color));
}

void CCoreWindow::resetTextColor() {
    m_noTextColor = true;
    if (m_hwnd)
        m_hwnd->SetForegroundColour(wxNullColour);
}

bool CCoreWindow::getTextColor(int32_t& color) {
    if (m_noTextColor)
        return false;
    color = m_textColor;
    return true;
}

void CCoreWindow::setBackgroundColor(int32_t color) {
    m_backgroundColor = color;
    m_noBackgroundColor = false;
    m_backgroundBrush = nullptr;
    if (m_windowSystem)
        m_backgroundBrush = m_windowSystem->getBrush(uint32_t(color) & 0xFFFFFF);
    if (m_hwnd) {
        m_hwnd->SetBackgroundColour(colourOf(color));
        m_hwnd->Refresh();
    }
}

void CCoreWindow::resetBackgroundColor() {
    m_noBackgroundColor = true;
    m_backgroundBrush = nullptr;
    if (m_hwnd) {
        m_hwnd->SetBackgroundColour(wxNullColour);
        m_hwnd->Refresh();
    }
}

bool CCoreWindow::getBackgroundColor(int32_t& color) {
    if (m_noBackgroundColor)
        return false;
    color = m_backgroundColor;
    return true;
}

void CCoreWindow::setVisible(bool visible) {
    if (m_hwnd)
        m_hwnd->Show(visible);
}

bool CCoreWindow::isVisible() {
    return m_hwnd && m_hwnd->IsShown();
}

bool CCoreWindow::isShowing() {
    for (wxWindow* window = m_hwnd; window; window = window->IsTopLevel() ? nullptr : window->GetParent()) {
        if (!window->IsShown())
            return false;
    }
    return m_hwnd != nullptr;
}

void CCoreWindow::setEnabled(bool enabled) {
    if (m_hwnd)
        m_hwnd->Enable(enabled);
}

bool CCoreWindow::isEnabled() {
    return m_hwnd && m_hwnd->IsEnabled();
}

void CCoreWindow::setFocus() {
    if (m_hwnd)
        m_hwnd->SetFocus();
}

void CCoreWindow::setTabOrder(IBase* tabOrder) {
    m_tabOrder = queryCast<IFocusTraversal>(tabOrder);
}

void CCoreWindow::setPosition(const CPoint& position) {
    if (!m_hwnd)
        return;
    m_programmaticMove = true;
    m_hwnd->Move(position.x, position.y);
    m_programmaticMove = false;
}

CPoint CCoreWindow::getPosition() {
    return m_hwnd ? pointOf(m_hwnd->GetPosition()) : CPoint{};
}

void CCoreWindow::setSize(const CSize& size) {
    if (!m_hwnd)
        return;
    m_programmaticMove = true;
    m_hwnd->SetSize(size.width, size.height);
    m_programmaticMove = false;
}

CSize CCoreWindow::getSize() {
    if (!m_hwnd)
        return {};
    const wxSize size = m_hwnd->GetSize();
    return {size.x, size.y};
}

void CCoreWindow::setRect(const CRect& rect) {
    if (!m_hwnd)
        return;
    m_programmaticMove = true;
    m_hwnd->SetSize(rect.left, rect.top, rect.width, rect.height, wxSIZE_ALLOW_MINUS_ONE);
    m_programmaticMove = false;
}

CRect CCoreWindow::getRect() {
    if (!m_hwnd)
        return {};
    const wxRect rect = m_hwnd->GetRect();
    return {rect.x, rect.y, rect.width, rect.height};
}

CRect CCoreWindow::getClientRect() {
    if (!m_hwnd)
        return {};
    const wxSize size = m_hwnd->GetClientSize();
    return {0, 0, size.x, size.y};
}

CSize CCoreWindow::clientToWindowSize(const CSize& size) {
    if (!m_hwnd)
        return size;
    const wxSize outer = m_hwnd->GetSize(), client = m_hwnd->GetClientSize();
    return {size.width + outer.x - client.x, size.height + outer.y - client.y};
}

CSize CCoreWindow::contentToWindowSize(const CSize& size) {
    return clientToWindowSize(size);
}

CSize CCoreWindow::windowToClientSize(const CSize& size) {
    const CSize grown = clientToWindowSize({100, 100});
    return {size.width - (grown.width - 100), size.height - (grown.height - 100)};
}

CSize CCoreWindow::getPreferredSize(const CSize&) {
    return {};
}

CPoint CCoreWindow::getClientOffset() {
    if (!m_hwnd)
        return {};
    const wxPoint client = m_hwnd->ClientToScreen(wxPoint(0, 0));
    const wxPoint outer = m_hwnd->GetScreenPosition();
    return {client.x - outer.x, client.y - outer.y};
}

bool CCoreWindow::bringToFront() {
    if (!m_hwnd)
        return false;
    m_hwnd->Raise();
    return true;
}

void CCoreWindow::setIndexedObject(int32_t, IBase*) {}

void CCoreWindow::setCursor(IMouseCursor* cursor) {
    IWin32MouseCursor* native = nullptr;
    if (cursor) {
        native = queryCast<IWin32MouseCursor>(cursor);
        if (!native)
            throw CCastError(cursor, typeid(IWin32MouseCursor));
    }
    m_cursor = native;
    if (!m_hwnd)
        return;
    if (native && wxTheApp && wxTheApp->IsGUI())
        m_hwnd->SetCursor(*native->getHandle());
    else if (!native)
        m_hwnd->SetCursor(wxNullCursor);
}

void CCoreWindow::addMouseCrossListener(IMouseCrossListener* listener, bool owning) {
    m_input.crossListeners.add(listener, owning);
    if (!m_polledForCursor && m_windowSystem) {
        m_windowSystem->registerCoreWindow(this);
        m_polledForCursor = true;
    }
}

bool CCoreWindow::removeMouseCrossListener(IMouseCrossListener* listener) {
    const bool removed = m_input.crossListeners.remove(listener);
    if (m_input.crossListeners.getCount() == 0 && m_polledForCursor && m_windowSystem) {
        m_windowSystem->unregisterCoreWindow(this);
        m_polledForCursor = false;
    }
    return removed;
}

void CCoreWindow::addMouseMoveListener(IMouseMoveListener* listener, bool owning) {
    m_input.moveListeners.add(listener, owning);
}

bool CCoreWindow::removeMouseMoveListener(IMouseMoveListener* listener) {
    return m_input.moveListeners.remove(listener);
}

void CCoreWindow::addMouseDragListener(IMouseDragListener* listener, bool owning) {
    m_input.dragListeners.add(listener, owning);
}

bool CCoreWindow::removeMouseDragListener(IMouseDragListener* listener) {
    return m_input.dragListeners.remove(listener);
}

void CCoreWindow::addMouseButtonListener(IMouseButtonListener* listener, bool owning) {
    m_input.buttonListeners.add(listener, owning);
}

bool CCoreWindow::removeMouseButtonListener(IMouseButtonListener* listener) {
    return m_input.buttonListeners.remove(listener);
}

P<IBase> CCoreWindow::getWin32CoreWindow() {
    return static_cast<IWin32CoreWindow*>(this);
}

P<IBase> CCoreWindow::getWin32ContainerWindow() {
    return getContainerWindow();
}

P<IWin32CoreWindow> CCoreWindow::getContainerWindow() {
    return static_cast<IWin32CoreWindow*>(this);
}

void CCoreWindow::resetLayoutFlags() {
    m_layoutRecord.fixedWidth = false;
    m_layoutRecord.fixedHeight = false;
}

bool CCoreWindow::updateLayoutState() {
    return false;
}

void CCoreWindow::finishLayout() {}

void CCoreWindow::moveToKeepingLayoutSize(const CPoint& position) {
    const CRect rect{position.x, position.y, m_layoutRecord.width, m_layoutRecord.height};
    if (rect != getRect())
        setRect(rect);
}

void CCoreWindow::setLayoutRecord(const SSizeHint& record) {
    m_layoutRecord = record;
}

SSizeHint CCoreWindow::getLayoutRecord() {
    return m_layoutRecord;
}

SSizeHint CCoreWindow::getDefaultLayoutRecord(int32_t) {
    return {};
}

bool CCoreWindow::constrainsSize() {
    return false;
}

void CCoreWindow::constrainSize(CSize&) {}

void CCoreWindow::repaint(const CRect* rect, bool flag) {
    invalidate(rect, flag);
    update();
}

void CCoreWindow::invalidate(const CRect* rect, bool) {
    if (!m_hwnd)
        return;
    if (rect) {
        const wxRect area(rect->left, rect->top, rect->width, rect->height);
        m_hwnd->Refresh(true, &area);
    } else {
        m_hwnd->Refresh(true);
    }
}

void CCoreWindow::update() {
    if (m_hwnd)
        m_hwnd->Update();
}

void CCoreWindow::setFont(IFont* font) {
    IWin32Font* native = nullptr;
    if (font) {
        native = queryCast<IWin32Font>(font);
        if (!native)
            throw CCastError(font, typeid(IWin32Font));
    }
    if (m_hwnd && wxTheApp && wxTheApp->IsGUI()) {
        HFONT handle = native ? native->getHFONT() : getDefaultGuiFont();
        wxFont wx;
        if (handle && handle->description) {
            char* description = pango_font_description_to_string(handle->description);
            wx = wxFont(wxString::FromUTF8(description));
            g_free(description);
        }
        m_hwnd->SetFont(wx.IsOk() ? wx : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
    m_font = font;
}

P<IFont> CCoreWindow::getFont() {
    return m_font;
}

P<IFont> CCoreWindow::createDefaultFont() {
    return make<CFont>(getDefaultGuiFont(), nullptr, false);
}

CSize CCoreWindow::measureText(const String& text, IFont* font, bool) {
    IWin32Font* native = nullptr;
    if (font) {
        native = queryCast<IWin32Font>(font);
        if (!native)
            throw CCastError(font, typeid(IWin32Font));
    }
    if (!m_hwnd || !wxTheApp || !wxTheApp->IsGUI())
        return {};
    wxFont wx;
    if (native && native->getHFONT() && native->getHFONT()->description) {
        char* description = pango_font_description_to_string(native->getHFONT()->description);
        wx = wxFont(wxString::FromUTF8(description));
        g_free(description);
    }
    int width = 0, height = 0;
    m_hwnd->GetTextExtent(toWx(text), &width, &height, nullptr, nullptr, wx.IsOk() ? &wx : nullptr);
    return {width, height};
}

void CCoreWindow::addFileDropListener(IFileDropListener* listener, bool owning) {
    m_fileDropListeners.add(listener, owning);
}

bool CCoreWindow::removeFileDropListener(IFileDropListener* listener) {
    return m_fileDropListeners.remove(listener);
}

void CCoreWindow::setAcceptsFiles(bool accepts) {
    m_acceptsFiles = accepts;
    // wx keeps one drop target per window: a registered drop target takes the files too.
    if (m_hwnd && !m_dropTarget && wxTheApp && wxTheApp->IsGUI())
        m_hwnd->DragAcceptFiles(accepts);
}

void CCoreWindow::addFocusListener(IWindowFocusListener* listener, bool owning) {
    m_focusListeners.add(listener, owning);
}

bool CCoreWindow::removeFocusListener(IWindowFocusListener* listener) {
    return m_focusListeners.remove(listener);
}

void CCoreWindow::setHasMenu(bool) {}

void CCoreWindow::setMenu(IBase* menu) {
    // Menu bars belong to frame windows; a plain window only keeps the menu.
    m_menu = menu;
}

P<IBase> CCoreWindow::getExtension(int32_t) {
    return nullptr;
}

void CCoreWindow::attributeAdded(const String&) {}
void CCoreWindow::attributeChanged(const String&) {}
void CCoreWindow::attributeRemoved(const String&) {}
void CCoreWindow::attributesCleared() {}

void CCoreWindow::addRectListener(IWindowRectListener* listener, bool owning) {
    m_rectListeners.add(listener, owning);
}

bool CCoreWindow::removeRectListener(IWindowRectListener* listener) {
    return m_rectListeners.remove(listener);
}

void CCoreWindow::setDropTargetListener(IDragDropTargetListener* listener, bool owning) {
    if (m_dropTarget) {
        P<CDropTarget> old = m_dropTarget;
        m_dropTarget = nullptr;
        old->revoke();
    }
    registerDropTarget(listener, owning);
    if (!m_dropTarget && m_acceptsFiles)
        setAcceptsFiles(true);
}

void CCoreWindow::registerDropTarget(IDragDropTargetListener* listener, bool owning) {
    if (!listener || !m_hwnd)
        return;
    const bool gui = wxTheApp && wxTheApp->IsGUI();
    // The file drop target gives way; wx refuses the two together.
    if (gui && m_acceptsFiles)
        m_hwnd->DragAcceptFiles(false);
    m_dropTarget = make<CDropTarget>(m_window, m_hwnd, listener, owning);
    if (gui)
        m_dropTarget->registerOnWindow();
}

void CCoreWindow::setTooltip(const String& text) {
    if (!m_hwnd)
        return;
    if (!text.get() || text->isNull() || text->isEmpty()) {
        m_hwnd->UnsetToolTip();
        return;
    }
    if (wxToolTip* tip = m_hwnd->GetToolTip())
        tip->SetTip(toWx(text));
    else
        m_hwnd->SetToolTip(toWx(text));
}

void CCoreWindow::addKeyTrigger(IKeyTrigger* trigger) {
    if (!trigger)
        return;
    if (!m_keyTriggers)
        m_keyTriggers = make<CKeyTriggerManager>(false);
    m_keyTriggers->addTrigger(trigger);
}

void CCoreWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    if (m_keyTriggers)
        m_keyTriggers->removeTrigger(trigger);
}

void CCoreWindow::handleKeyEvent(IKeyEvent* event) {
    if (!event)
        return;
    if (m_keyTriggers) {
        if (event->getAction() == IKeyEvent::eKeyPressed)
            m_keyTriggers->keyDown(event->getKey());
        else if (event->getAction() == IKeyEvent::eKeyReleased)
            m_keyTriggers->keyUp(event->getKey());
    }
    if (m_window) {
        if (P<IWindow> parent = m_window->getParentWindow())
            parent->dispatchKeyEvent(event);
    }
}

void CCoreWindow::resetKeyState(int32_t value) {
    if (m_keyTriggers)
        m_keyTriggers->reset();
    if (!m_window)
        return;
    if (P<IWindow> parent = m_window->getParentWindow()) {
        if (P<ICoreWindow> core = parent->getCoreWindow())
            core->resetKeyState(value);
    }
}

void CCoreWindow::setSkin(int32_t) {}

CPoint CCoreWindow::getLayoutOrigin(const CPoint&) {
    // Children of a native window are placed in its client area.
    return {};
}

void CCoreWindow::setSizeHintProvider(int32_t, IBase*) {}

void CCoreWindow::childFocusChanged(IBase*) {}

void CCoreWindow::setMouseInside(bool inside) {
    m_input.setMouseInside(inside);
}

void CCoreWindow::setDeferRectEvents(bool defer) {
    m_deferRectEvents = defer;
}

bool CCoreWindow::getDeferRectEvents() {
    return m_deferRectEvents;
}

void CCoreWindow::captureMouse() {
    if (m_hwnd && !m_hwnd->HasCapture())
        m_hwnd->CaptureMouse();
}

void CCoreWindow::releaseMouse() {
    if (m_hwnd && m_hwnd->HasCapture())
        m_hwnd->ReleaseMouse();
}

CRect CCoreWindow::getClientArea() {
    return getClientRect();
}

bool CCoreWindow::onMouseButton(wxMouseEvent& event) {
    const int32_t button = buttonOf(event);
    if (button < 0)
        return false;
    const CPoint point = pointOf(event.GetPosition());
    if (event.ButtonDown()) {
        if (button == 0 && m_window) {
            const std::optional<int32_t> caption = captionHeightOf(m_window);
            if (caption && point.y < *caption) {
                P<IWindow> top = topmostOf(m_window);
                P<ICoreWindow> core = top->getCoreWindow();
                if (auto* native = queryCast<IWin32CoreWindow>(core.get()); native && native->getHandle())
                    beginMoveDrag(native->getHandle());
            }
        }
        m_input.buttonDown(button, point);
    } else if (event.ButtonUp()) {
        m_input.buttonUp(button, point);
    } else if (event.ButtonDClick()) {
        m_input.doubleClick(button, point);
    }
    return false;
}

bool CCoreWindow::onMouseMove(wxMouseEvent& event) {
    m_input.mouseMove(pointOf(event.GetPosition()));
    return false;
}

bool CCoreWindow::onMouseWheel(wxMouseEvent& event) {
    // Horizontal wheels have no event of their own here.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return false;
    m_input.mouseWheel(event.GetWheelRotation(), pointOf(event.GetPosition()));
    return false;
}

bool CCoreWindow::onMouseLeave(wxMouseEvent&) {
    setMouseInside(false);
    return false;
}

bool CCoreWindow::onCaptureChanged(bool toThisWindow) {
    if (!toThisWindow)
        m_input.captureLost();
    return false;
}

bool CCoreWindow::onKey(wxKeyEvent& event, bool down) {
    const int32_t virtualKey = virtualKeyOfWxKeyCode(event.GetKeyCode());
    if (virtualKey == 0)
        return false;
    P<IKeyboardManager> manager = getKeyboardManager();
    auto* keyboard = queryCast<tessel::win32::IWin32KeyboardManager>(manager.get());
    const int32_t key = keyboard ? keyboard->getKeyCodeFromVirtualKey(virtualKey) : 0;
    if (key == 0)
        return false;
    if (m_keyTriggers) {
        if (down)
            m_keyTriggers->keyDown(key);
        else
            m_keyTriggers->keyUp(key);
    }
    P<CKeyEvent> keyEvent = make<CKeyEvent>(m_window, down ? IKeyEvent::eKeyPressed : IKeyEvent::eKeyReleased, key);
    if (m_window) {
        if (P<IWindow> parent = m_window->getParentWindow())
            parent->dispatchKeyEvent(keyEvent.get());
    }
    bool consumed = false;
    if (down && key == kTabKey && m_tabOrder) {
        // The tab order decides alone, so the toolkit's own traversal does not move it again.
        if (event.ShiftDown())
            focusPreviousInTabOrder();
        else
            focusNextInTabOrder();
        consumed = true;
    }
    if (m_window) {
        const WindowCallbackList callbacks = m_window->getKeyCallbacks();
        for (const SWindowCallback& callback : callbacks) {
            if (callback.function)
                callback.function(callback.userData, m_window, keyEvent.get());
        }
    }
    return consumed;
}

bool CCoreWindow::focusInTabOrder(bool forward) {
    if (!m_tabOrder || !m_window)
        return false;
    P<IWindow> current(m_window);
    // A traversal that goes round in a circle ends where it started.
    for (int32_t step = 0; step < 10000; ++step) {
        P<IWindow> next =
            forward ? m_tabOrder->getNextFocusWindow(current.get()) : m_tabOrder->getPreviousFocusWindow(current.get());
        if (!next || next.get() == m_window)
            return false;
        if (next->isEnabled() && next->isShown()) {
            next->setFocus();
            return true;
        }
        current = next;
    }
    return false;
}

bool CCoreWindow::focusNextInTabOrder() {
    return focusInTabOrder(true);
}

bool CCoreWindow::focusPreviousInTabOrder() {
    return focusInTabOrder(false);
}

bool CCoreWindow::onSetFocus() {
    if (m_keyTriggers)
        m_keyTriggers->reset();
    if (m_window)
        m_window->setFocused(true);
    notifyFocusListeners();
    return false;
}

bool CCoreWindow::onKillFocus() {
    if (m_keyTriggers)
        m_keyTriggers->reset();
    if (m_window)
        m_window->setFocused(false);
    notifyFocusListeners();
    return false;
}

void CCoreWindow::notifyFocusListeners() {
    m_focusListeners.notifyAll([this](IWindowFocusListener* listener) { listener->onFocusChanged(m_window); });
}

void CCoreWindow::notifyRectListeners() {
    m_rectListeners.notifyAll([this](IWindowRectListener* listener) { listener->onRectChanged(m_window); });
}

bool CCoreWindow::onMove() {
    if (!m_programmaticMove)
        notifyRectListeners();
    return false;
}

bool CCoreWindow::onSize() {
    if (!m_programmaticMove)
        notifyRectListeners();
    return false;
}

bool CCoreWindow::onDropFiles(const CPoint& point, const std::vector<std::string>& files) {
    if (!m_acceptsFiles)
        return true;
    P<CFileDropEvent> event = make<CFileDropEvent>(m_window, point, nullptr);
    for (const std::string& file : files) {
        P<IURI> uri = tessel::win32::toFileURI(file, false);
        event->addFile(uri.get());
    }
    m_fileDropListeners.notifyAll([&](IFileDropListener* listener) { listener->onFileDrop(event.get()); });
    return true;
}

bool CCoreWindow::onDestroy() {
    P<CCoreWindow> self(this);
    if (m_dropTarget) {
        P<CDropTarget> target = m_dropTarget;
        m_dropTarget = nullptr;
        target->revoke();
    }
    // The wx window goes by itself; the neutral window keeps its text and lets this go.
    m_ownsNativeWindow = false;
    if (!m_destroying && m_window)
        m_window->unrealize();
    // Nothing may reach this object through the wx window any more.
    detachHandle();
    return false;
}

} // namespace tessel::gui::win32

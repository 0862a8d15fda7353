#pragma once

#include "tessel/CKeyTriggerManager.h"
#include "tessel/CObject.h"
#include "tessel/TFrailArray.h"
#include "tessel/gui/IFont.h"
#include "tessel/gui/IWindow.h"
#include "tessel/gui/win32/CCoreWindowInput.h"
#include "tessel/gui/win32/CDropTarget.h"
#include "tessel/gui/win32/IWin32Brush.h"
#include "tessel/gui/win32/IWin32CoreWindow.h"
#include "tessel/gui/win32/IWin32MouseCursor.h"
#include "tessel/gui/win32/IWin32WindowSystem.h"

#include <memory>

class wxEvent;
class wxEvtHandler;
class wxKeyEvent;
class wxMouseEvent;

namespace tessel::gui::win32 {

// The native half of a window: it carries out the neutral window's state on a wx window
// and turns the wx window's input into the window model's events. An event handler pushed
// on the wx window hands the events to the handlers below before the window's own
// processing, which always follows unless a handler consumed the event. Every control
// class derives from it, makes its wx window and hands it over.
class CCoreWindow : public CObject, public virtual IWin32CoreWindow, private CCoreWindowInput::IHost {
public:
    // Reads the neutral window's state and listeners; with `ownsNativeWindow` the wx window
    // is destroyed with the core window.
    CCoreWindow(IWindow* window, IWin32WindowSystem* windowSystem, HWND hwnd, bool ownsNativeWindow);
    ~CCoreWindow() override;
    CCoreWindow(const CCoreWindow&) = delete;
    CCoreWindow& operator=(const CCoreWindow&) = delete;

    // The core window of a wx window, or null.
    static CCoreWindow* fromHandle(HWND hwnd);

    void setText(const String& text) override;
    String getText() override;
    void setAttachedObject(IBase* object) override;
    void setTextColor(int32_t color) override;
    void resetTextColor() override;
    bool getTextColor(int32_t& color) override;
    void setBackgroundColor(int32_t color) override;
    void resetBackgroundColor() override;
    bool getBackgroundColor(int32_t& color) override;
    void setVisible(bool visible) override;
    bool isVisible() override;
    bool isShowing() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() override;
    void setFocus() override;
    void setTabOrder(IBase* tabOrder) override;
    void setPosition(const CPoint& position) override;
    CPoint getPosition() override;
    void setSize(const CSize& size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;
    CRect getClientRect() override;
    CSize clientToWindowSize(const CSize& size) override;
    CSize contentToWindowSize(const CSize& size) override;
    CSize windowToClientSize(const CSize& size) override;
    CSize getPreferredSize(const CSize& hint) override;
    CPoint getClientOffset() override;
    bool bringToFront() override;
    void setIndexedObject(int32_t index, IBase* object) override;
    // CCastError for a cursor that is no IWin32MouseCursor.
    void setCursor(IMouseCursor* cursor) override;
    void addMouseCrossListener(IMouseCrossListener* listener, bool owning) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseMoveListener(IMouseMoveListener* listener, bool owning) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseDragListener(IMouseDragListener* listener, bool owning) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    void addMouseButtonListener(IMouseButtonListener* listener, bool owning) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    P<IBase> getWin32CoreWindow() override;
    P<IBase> getWin32ContainerWindow() override;
    void resetLayoutFlags() override;
    bool updateLayoutState() override;
    void finishLayout() override;
    void moveToKeepingLayoutSize(const CPoint& position) override;
    void setLayoutRecord(const SSizeHint& record) override;
    SSizeHint getLayoutRecord() override;
    SSizeHint getDefaultLayoutRecord(int32_t mode) override;
    bool constrainsSize() override;
    void constrainSize(CSize& size) override;
    void repaint(const CRect* rect, bool flag) override;
    void invalidate(const CRect* rect, bool flag) override;
    void update() override;
    // CCastError for a font that is no IWin32Font; null selects the default GUI font.
    void setFont(IFont* font) override;
    P<IFont> getFont() override;
    P<IFont> createDefaultFont() override;
    CSize measureText(const String& text, IFont* font, bool flag) override;
    void addFileDropListener(IFileDropListener* listener, bool owning) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    void setAcceptsFiles(bool accepts) override;
    void addFocusListener(IWindowFocusListener* listener, bool owning) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    void setHasMenu(bool hasMenu) override;
    void setMenu(IBase* menu) override;
    P<IBase> getExtension(int32_t kind) override;
    void attributeAdded(const String& key) override;
    void attributeChanged(const String& key) override;
    void attributeRemoved(const String& key) override;
    void attributesCleared() override;
    void addRectListener(IWindowRectListener* listener, bool owning) override;
    bool removeRectListener(IWindowRectListener* listener) override;
    void setDropTargetListener(IDragDropTargetListener* listener, bool owning) override;
    // An empty text removes the tool tip; a new text updates the one there is.
    void setTooltip(const String& text) override;
    void addKeyTrigger(IKeyTrigger* trigger) override;
    void removeKeyTrigger(IKeyTrigger* trigger) override;
    void handleKeyEvent(IKeyEvent* event) override;
    void resetKeyState(int32_t value) override;
    void setSkin(int32_t skin) override;
    CPoint getLayoutOrigin(const CPoint& position) override;
    void setSizeHintProvider(int32_t mode, IBase* provider) override;
    void childFocusChanged(IBase* child) override;

    HWND getHandle() override;
    int32_t allocateControlId() override;
    void setMouseInside(bool inside) override;
    void setDeferRectEvents(bool defer) override;
    bool getDeferRectEvents() override;

    IWindow* getWindow() const { return m_window; }
    bool isPolledForCursor() const { return m_polledForCursor; }
    P<CDropTarget> getDropTarget() const { return m_dropTarget; }

    // The wx events, before the window's own processing; each answers whether it consumed
    // the event.
    virtual bool onMouseButton(wxMouseEvent& event);
    virtual bool onMouseMove(wxMouseEvent& event);
    virtual bool onMouseWheel(wxMouseEvent& event);
    virtual bool onMouseLeave(wxMouseEvent& event);
    virtual bool onCaptureChanged(bool toThisWindow);
    virtual bool onKey(wxKeyEvent& event, bool down);
    virtual bool onSetFocus();
    virtual bool onKillFocus();
    virtual bool onMove();
    virtual bool onSize();
    // `files` are local paths; a point outside the client area is (-1, -1).
    virtual bool onDropFiles(const CPoint& point, const std::vector<std::string>& files);
    virtual bool onDestroy();

    bool focusNextInTabOrder();
    bool focusPreviousInTabOrder();
    void notifyFocusListeners();
    void notifyRectListeners();
    // Registers a drop target for the listener (none for null).
    void registerDropTarget(IDragDropTargetListener* listener, bool owning);

protected:
    // The core window whose native window holds the children; this one by default.
    virtual P<IWin32CoreWindow> getContainerWindow();

private:
    class CEventHandler;
    friend class CEventHandler;

    void captureMouse() override;
    void releaseMouse() override;
    CRect getClientArea() override;
    void readWindow();
    bool focusInTabOrder(bool forward);
    void detachHandle();

    HWND m_hwnd;
    P<IBase> m_attachedObject;
    int32_t m_nextControlId = 1000;
    bool m_ownsNativeWindow;
    IWindow* m_window;
    P<IWin32WindowSystem> m_windowSystem;
    CCoreWindowInput m_input;
    bool m_polledForCursor = false;
    SSizeHint m_layoutRecord;
    TFrailArray<IFileDropListener> m_fileDropListeners;
    bool m_acceptsFiles = false;
    int32_t m_textColor = 0;
    bool m_noTextColor = true;
    int32_t m_backgroundColor = 0;
    bool m_noBackgroundColor = true;
    P<IWin32Brush> m_backgroundBrush;
    P<IFont> m_font;
    P<IFocusTraversal> m_tabOrder;
    P<IBase> m_menu;
    TFrailArray<IWindowFocusListener> m_focusListeners;
    TFrailArray<IWindowRectListener> m_rectListeners;
    bool m_programmaticMove = false;
    P<IWin32MouseCursor> m_cursor;
    P<CDropTarget> m_dropTarget;
    bool m_deferRectEvents = false;
    bool m_destroying = false;
    P<CKeyTriggerManager> m_keyTriggers;
    CEventHandler* m_handler = nullptr;
};

} // namespace tessel::gui::win32

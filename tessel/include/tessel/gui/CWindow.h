#pragma once

#include "tessel/TFrailArray.h"
#include "tessel/gui/CLayoutGroup.h"
#include "tessel/gui/ICoreFrameWindow.h"
#include "tessel/gui/ICoreWindow.h"
#include "tessel/gui/IFont.h"
#include "tessel/gui/IMouseCursor.h"
#include "tessel/gui/IWindow.h"
#include "tessel/gui/IWindowSystem.h"

#include <array>

namespace tessel::gui {

// The platform-neutral window. It can be configured and placed in a tree before any
// native window exists; once its parent has a core window it builds its own through the
// factory of its kind, and it drops it again when it leaves. Concrete classes say which
// factory makes their core window.
class CWindow : public CLayoutGroup, public virtual IWindow, public virtual IValueListListener {
public:
    // Reads "visible" and "enabled" (both true by default) from the settings.
    explicit CWindow(IValueList* settings = nullptr, IWindowSystem* windowSystem = nullptr);
    ~CWindow() override;

    SSizeHint hintToContent(const SSizeHint& hint) override;
    SSizeHint hintToOuter(const SSizeHint& hint) override;
    CPoint getLayoutOrigin(const CPoint& position) override;
    // Tells the destruction listeners, lets the children and the parent go, then the items.
    void disposeItems() override;
    virtual P<IValueList> getCreationSettings();

    void setText(const String& text) override;
    String getText() override;
    void setCoreData(IBase* data) override;
    P<IBase> getCoreData() override;
    void setTextColor(int32_t color) override;
    void resetTextColor() override;
    bool getTextColor(int32_t& color) override;
    void setBackgroundColor(int32_t color) override;
    void resetBackgroundColor() override;
    bool getBackgroundColor(int32_t& color) override;
    void setVisible(bool visible) override;
    bool isVisible() override;
    bool isShown() override;
    CRect getScreenRect() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() override;
    void setFocus() override;
    bool hasFocus() override;
    void setSkin(int32_t skin) override;
    void setSizeHintProvider(int32_t mode, ISizeHintProvider* provider) override;
    P<ISizeHintProvider> getSizeHintProvider(int32_t mode) override;
    void setFocusTraversal(IFocusTraversal* traversal) override;
    P<IFocusTraversal> getFocusTraversal() override;
    P<IWindow> getFirstFocusWindow() override;
    P<IWindow> getNextFocusWindow() override;
    P<IWindow> getLastFocusWindow() override;
    P<IWindow> getPreviousFocusWindow() override;
    CRect getClientRect() override;
    CSize clientSizeToWindowSize(const CSize& size) override;
    CSize clientSizeToFrameSize(const CSize& size) override;
    CSize windowSizeToClientSize(const CSize& size) override;
    CPoint getClientOffset() override;

    void addMouseCrossListenerWeak(IMouseCrossListener* listener) override;
    void addMouseCrossListener(IMouseCrossListener* listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    P<IFrailEnum> getMouseCrossListeners() override;
    void addMouseMoveListenerWeak(IMouseMoveListener* listener) override;
    void addMouseMoveListener(IMouseMoveListener* listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    P<IFrailEnum> getMouseMoveListeners() override;
    void addMouseButtonListenerWeak(IMouseButtonListener* listener) override;
    void addMouseButtonListener(IMouseButtonListener* listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    P<IFrailEnum> getMouseButtonListeners() override;
    void addMouseDragListenerWeak(IMouseDragListener* listener) override;
    void addMouseDragListener(IMouseDragListener* listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    P<IFrailEnum> getMouseDragListeners() override;
    WindowCallbackList& getWheelCallbacks() override;
    WindowCallbackList& getKeyCallbacks() override;

    P<IBase> getPlatformWindow() override;
    P<IBase> getPlatformWindowBase() override;
    P<ICoreWindow> getCoreWindow() override;
    bool hasCoreWindow() override;
    void unrealize() override;
    void realize() override;
    void refreshWindowSystem() override;

    void addChild(IWindow* child, ILayoutGroup* group) override;
    bool removeChild(IWindow* child) override;
    void removeAllChildren() override;
    P<IWindow> findChild(const String& name, bool recursive) override;
    P<IConstEnum> getChildren() override;
    P<IConstEnum> getStackedChildren() override;
    P<IWindow> getParentWindow() override;
    void removeFromParent() override;
    void setParentWindow(IWindow* parent) override;
    void clearParentWindow(IWindow* parent) override;
    void raiseChild(IWindow* child) override;
    void redrawRect(const CRect* rect, bool flag) override;
    void invalidateRect(const CRect* rect, bool flag) override;
    void update() override;
    void setFont(IFont* font) override;
    P<IFont> getFont() override;
    P<IFont> getDefaultFont() override;
    CSize getTextExtent(const String& text, IFont* font, bool flag) override;
    void setUserData(IBase* data) override;
    P<IBase> getUserData() override;
    void addFileDropListenerWeak(IFileDropListener* listener) override;
    void addFileDropListener(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    P<IFrailEnum> getFileDropListeners() override;
    void setAcceptsFiles(bool accepts) override;
    bool acceptsFiles() override;
    void setFocused(bool focused) override;
    void addWindowFocusListenerWeak(IWindowFocusListener* listener) override;
    void addWindowFocusListener(IWindowFocusListener* listener) override;
    bool removeWindowFocusListener(IWindowFocusListener* listener) override;
    P<IFrailEnum> getWindowFocusListeners() override;
    void setMenu(IBase* menu) override;
    P<IBase> getMenu() override;
    void setMouseCursor(IMouseCursor* cursor) override;
    P<IMouseCursor> getMouseCursor() override;
    void addObjectDestructListenerWeak(IObjectDestructListener* listener) override;
    void addObjectDestructListener(IObjectDestructListener* listener) override;
    bool removeObjectDestructListener(IObjectDestructListener* listener) override;
    void addDisplayLinkListenerWeak(IWindowDisplayLinkListener* listener) override;
    void addDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    P<IFrailEnum> getDisplayLinkListeners() override;
    void setWindowSystem(IWindowSystem* windowSystem) override;
    P<IWindowSystem> getGivenWindowSystem() override;
    P<IWindowSystem> getWindowSystem() override;
    void setChildWindowSystem(IWindowSystem* windowSystem) override;
    P<IWindowSystem> getGivenChildWindowSystem() override;
    P<IWindowSystem> getChildWindowSystem() override;
    P<IBase> createCoreObject(int32_t kind) override;
    P<IObservableValueList> getProperties() override;
    void addWindowRectListenerWeak(IWindowRectListener* listener) override;
    void addWindowRectListener(IWindowRectListener* listener) override;
    bool removeWindowRectListener(IWindowRectListener* listener) override;
    P<IFrailEnum> getWindowRectListeners() override;
    void addVisibilityListenerWeak(IWindowVisibilityListener* listener) override;
    void addVisibilityListener(IWindowVisibilityListener* listener) override;
    bool removeVisibilityListener(IWindowVisibilityListener* listener) override;
    P<IFrailEnum> getVisibilityListeners() override;
    void setDropTargetWeak(IDragDropTargetListener* target) override;
    void setDropTarget(IDragDropTargetListener* target) override;
    PFrail<IDragDropTargetListener> getDropTarget() override;
    void setToolTipText(const String& text) override;
    String getToolTipText() override;
    void addKeyTrigger(IKeyTrigger* trigger) override;
    bool removeKeyTrigger(IKeyTrigger* trigger) override;
    P<IConstEnum> getKeyTriggers() override;
    void dispatchKeyEvent(IKeyEvent* event) override;
    void childFocusChanged(IWindow* child) override;

    // Layout items: the core window hears of each change first.
    void setPosition(const CPoint& position) override;
    void setSize(const CSize& size) override;
    void setRect(const CRect& rect) override;
    void place(const CPoint& position) override;
    void invalidateLayout() override;
    bool updateLayout(bool flag) override;
    void applyLayout() override;
    void setSizeHint(const SSizeHint& hint) override;
    SSizeHint computeSizeHint(int32_t mode) override;
    bool needsLayout() override;
    CSize constrainSize(const CSize& size) override;
    void raise(bool flag) override;

    // The property list passes its changes on to the core window.
    void valueChanged(IObservableValueList* list, const String& name) override;
    void valueAdded(IObservableValueList* list, const String& name) override;
    void valueRemoved(IObservableValueList* list, const String& name) override;
    void valuesCleared(IObservableValueList* list) override;

protected:
    // Asks the window system in use for the factory of the window's kind and lets it
    // build the core window (CNoSuchObjectError without a factory, CCastError for a
    // factory of another kind).
    virtual P<ICoreWindow> createCoreWindow() = 0;
    // Children are realized, display-link listeners told.
    virtual void onCoreWindowCreated();
    // Display-link listeners told, children unrealized.
    virtual void onCoreWindowDestroying();
    // Keeps the core window's last text and lets it go.
    virtual void detachCoreWindow();
    // Builds the core window with that window system; windows without a parent (frames)
    // realize through it. A failure leaves the window without a core window.
    void buildCoreWindow(IWindowSystem* windowSystem);
    // The core window of the parent, if any.
    P<ICoreWindow> getParentCoreWindow();
    // The creation settings as the factories take them.
    SCreationProperties getCreationProperties();
    // Last registered first.
    void notifyRectListeners();
    // Writes the flag only: neither the core window nor the listeners hear of it.
    void setVisibleFlag(bool visible) { m_visible = visible; }

private:
    std::vector<P<IWindow>>::iterator findChildEntry(IWindow* child);

    String m_text;
    P<IBase> m_coreData;
    bool m_visible = true;
    bool m_enabled = true;
    IWindow* m_parent = nullptr;
    P<ICoreWindow> m_core;
    std::vector<P<IWindow>> m_children;
    std::vector<P<IWindow>> m_stacking;
    TFrailArray<IMouseCrossListener> m_crossListeners;
    TFrailArray<IMouseMoveListener> m_moveListeners;
    TFrailArray<IMouseDragListener> m_dragListeners;
    TFrailArray<IMouseButtonListener> m_buttonListeners;
    TFrailArray<IFileDropListener> m_fileDropListeners;
    bool m_acceptsFiles = false;
    int32_t m_textColor = 0;
    bool m_defaultTextColor = true;
    int32_t m_backgroundColor = 0;
    bool m_defaultBackgroundColor = true;
    P<IFont> m_font;
    P<IWindowSystem> m_windowSystem;
    P<IWindowSystem> m_givenWindowSystem;
    P<IWindowSystem> m_childWindowSystem;
    P<IWindowSystem> m_givenChildWindowSystem;
    P<IValueList> m_creationSettings;
    P<IBase> m_userData;
    P<IFocusTraversal> m_focusTraversal;
    bool m_hasFocus = false;
    TFrailArray<IWindowFocusListener> m_focusListeners;
    P<IBase> m_menu;
    TFrailArray<IObjectDestructListener> m_destructListeners;
    TFrailArray<IWindowDisplayLinkListener> m_displayLinkListeners;
    P<IObservableValueList> m_properties;
    TFrailArray<IWindowRectListener> m_rectListeners;
    TFrailArray<IWindowVisibilityListener> m_visibilityListeners;
    std::array<P<ISizeHintProvider>, 3> m_sizeHintProviders;
    WindowCallbackList m_wheelCallbacks;
    WindowCallbackList m_keyCallbacks;
    P<IMouseCursor> m_cursor;
    PFrail<IDragDropTargetListener> m_dropTarget;
    String m_toolTipText;
    std::vector<P<IKeyTrigger>> m_keyTriggers;
    bool m_windowDisposed = false;
};

} // namespace tessel::gui

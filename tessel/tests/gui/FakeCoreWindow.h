#pragma once

#include "tessel/CFrailEnum.h"
#include "tessel/IString.h"
#include "tessel/TFrailArray.h"
#include "tessel/cast.h"
#include "tessel/gui/ICoreFrameWindow.h"
#include "tessel/gui/IFont.h"
#include "tessel/gui/IFrameWindow.h"
#include "tessel/gui/IModalFrameWindow.h"
#include "tessel/gui/IMouseCursor.h"
#include "tessel/gui/IWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A core window that keeps what it is told and records each call by name. While it is
// built it reads from its window what the window had kept, as a native core window does.
class FakeCoreWindow : public tessel::CObject, public virtual tessel::gui::ICoreModalFrameWindow {
public:
    using String = tessel::String;
    template <class T> using P = tessel::P<T>;

    FakeCoreWindow(tessel::gui::IWindow* window, tessel::gui::ICoreWindow* parentCore,
                   tessel::gui::SCreationProperties properties)
        : window(window), parentCore(parentCore), properties(properties) {
        if (window)
            readWindow();
    }

    void readWindow() {
        text = window->getText();
        hasTextColor = window->getTextColor(textColor);
        hasBackgroundColor = window->getBackgroundColor(backgroundColor);
        visible = window->isVisible();
        enabled = window->isEnabled();
        readListeners(window->getMouseCrossListeners().get(), crossListeners);
        readListeners(window->getMouseMoveListeners().get(), moveListeners);
        readListeners(window->getMouseButtonListeners().get(), buttonListeners);
        readListeners(window->getMouseDragListeners().get(), dragListeners);
        readListeners(window->getFileDropListeners().get(), fileDropListeners);
        readListeners(window->getWindowFocusListeners().get(), focusListeners);
        readListeners(window->getWindowRectListeners().get(), rectListeners);
        tabOrder = window->getFocusTraversal().get();
        font = window->getFont();
        menu = window->getMenu();
        cursor = window->getMouseCursor();
        dropTarget = window->getDropTarget().get();
        tooltip = window->getToolTipText();
        P<tessel::IConstEnum> triggers = window->getKeyTriggers();
        while (triggers->hasMoreElements())
            keyTriggers.emplace_back(tessel::queryCast<tessel::IKeyTrigger>(triggers->next().get()));
        acceptsFiles = window->acceptsFiles();
        if (auto* frame = tessel::queryCast<tessel::gui::IFrameWindow>(window))
            readFrame(frame);
    }

    // A native frame is made at the frame's rectangle, with its frame state.
    void readFrame(tessel::gui::IFrameWindow* frame) {
        rect = frame->getRect();
        resizable = frame->isResizable();
        alwaysOnTop = frame->isAlwaysOnTop();
        opacity = frame->getOpacity();
        shape = frame->getShape();
        destroyAction = frame->getCloseAction();
        maximized = frame->isMaximized();
        owner = frame->getOwner().get();
        P<tessel::IFrailEnum> entries = frame->getFrameWindowListeners();
        while (entries->hasMoreElements()) {
            tessel::PFrail<tessel::IBase> entry = entries->next();
            frameListeners.add(tessel::queryCast<tessel::gui::IFrameWindowListener>(entry.get()), entry.isOwning());
        }
    }

    // The user's close box: the first listener (last added first) that says false keeps
    // the window open; otherwise all hear onClose and a running loop ends with the close
    // result. True when the window closed.
    bool requestClose() {
        auto* frame = tessel::queryCast<tessel::gui::IFrameWindow>(window);
        for (int32_t i = frameListeners.getCount() - 1; i >= 0; --i) {
            if (!frameListeners.get(i)->canClose(frame))
                return false;
        }
        frameListeners.notifyAll([frame](tessel::gui::IFrameWindowListener* l) { l->onClose(frame); });
        if (modalFrame && loopRunning && !loopEnded)
            modalFrame->endModal(closeResult);
        return true;
    }

    std::vector<std::string> calls;
    tessel::gui::IWindow* window;
    tessel::gui::ICoreWindow* parentCore;
    tessel::gui::SCreationProperties properties;
    String text;
    int32_t textColor = 0, backgroundColor = 0;
    bool hasTextColor = false, hasBackgroundColor = false;
    bool visible = true, enabled = true, showing = true, acceptsFiles = false;
    P<tessel::IBase> attached, tabOrder, menu;
    P<tessel::gui::IFont> font;
    P<tessel::gui::IMouseCursor> cursor;
    tessel::IBase* dropTarget = nullptr;
    String tooltip;
    std::vector<P<tessel::IKeyTrigger>> keyTriggers;
    std::vector<tessel::IBase*> crossListeners, moveListeners, buttonListeners, dragListeners, fileDropListeners,
        focusListeners, rectListeners;
    std::vector<std::string> attributes;
    tessel::CRect rect;
    tessel::gui::CSize frame{0, 0}; // added by clientToWindowSize
    tessel::CPoint clientOffset{0, 0};
    tessel::gui::SSizeHint defaultRecord{0, 0, true, true};
    tessel::gui::SSizeHint layoutRecord;

    void setText(const String& value) override { record("setText"), text = value; }
    String getText() override { return text; }
    void setAttachedObject(tessel::IBase* object) override { record("setAttachedObject"), attached = object; }
    void setTextColor(int32_t color) override { record("setTextColor"), textColor = color, hasTextColor = true; }
    void resetTextColor() override { record("resetTextColor"), hasTextColor = false; }
    bool getTextColor(int32_t& color) override { return color = textColor, hasTextColor; }
    void setBackgroundColor(int32_t color) override {
        record("setBackgroundColor"), backgroundColor = color, hasBackgroundColor = true;
    }
    void resetBackgroundColor() override { record("resetBackgroundColor"), hasBackgroundColor = false; }
    bool getBackgroundColor(int32_t& color) override { return color = backgroundColor, hasBackgroundColor; }
    void setVisible(bool value) override { record("setVisible"), visible = value; }
    bool isVisible() override { return visible; }
    bool isShowing() override { return visible && showing; }
    void setEnabled(bool value) override { record("setEnabled"), enabled = value; }
    bool isEnabled() override { return enabled; }
    void setFocus() override { record("setFocus"); }
    void setTabOrder(tessel::IBase* order) override { record("setTabOrder"), tabOrder = order; }
    void setPosition(const tessel::CPoint& p) override { record("setPosition"), rect.left = p.x, rect.top = p.y; }
    tessel::CPoint getPosition() override { return {rect.left, rect.top}; }
    void setSize(const tessel::gui::CSize& s) override {
        record("setSize"), rect.width = s.width, rect.height = s.height;
    }
    tessel::gui::CSize getSize() override { return {rect.width, rect.height}; }
    void setRect(const tessel::CRect& r) override { record("setRect"), rect = r; }
    tessel::CRect getRect() override { return rect; }
    tessel::CRect getClientRect() override { return {0, 0, rect.width - frame.width, rect.height - frame.height}; }
    tessel::gui::CSize clientToWindowSize(const tessel::gui::CSize& s) override {
        return {s.width + frame.width, s.height + frame.height};
    }
    tessel::gui::CSize contentToWindowSize(const tessel::gui::CSize& s) override { return clientToWindowSize(s); }
    tessel::gui::CSize windowToClientSize(const tessel::gui::CSize& s) override {
        return {s.width - frame.width, s.height - frame.height};
    }
    tessel::gui::CSize getPreferredSize(const tessel::gui::CSize&) override { return {}; }
    tessel::CPoint getClientOffset() override { return clientOffset; }
    bool bringToFront() override { return record("bringToFront"), true; }
    void setIndexedObject(int32_t, tessel::IBase*) override { record("setIndexedObject"); }
    void setCursor(tessel::gui::IMouseCursor* value) override { record("setCursor"), cursor = value; }
    void addMouseCrossListener(tessel::gui::IMouseCrossListener* l, bool) override { add(crossListeners, l); }
    bool removeMouseCrossListener(tessel::gui::IMouseCrossListener* l) override { return drop(crossListeners, l); }
    void addMouseMoveListener(tessel::gui::IMouseMoveListener* l, bool) override { add(moveListeners, l); }
    bool removeMouseMoveListener(tessel::gui::IMouseMoveListener* l) override { return drop(moveListeners, l); }
    void addMouseDragListener(tessel::gui::IMouseDragListener* l, bool) override { add(dragListeners, l); }
    bool removeMouseDragListener(tessel::gui::IMouseDragListener* l) override { return drop(dragListeners, l); }
    void addMouseButtonListener(tessel::gui::IMouseButtonListener* l, bool) override { add(buttonListeners, l); }
    bool removeMouseButtonListener(tessel::gui::IMouseButtonListener* l) override { return drop(buttonListeners, l); }
    P<tessel::IBase> getWin32CoreWindow() override { return this; }
    P<tessel::IBase> getWin32ContainerWindow() override { return this; }
    void resetLayoutFlags() override { record("resetLayoutFlags"); }
    bool updateLayoutState() override { return record("updateLayoutState"), false; }
    void finishLayout() override { record("finishLayout"); }
    void moveToKeepingLayoutSize(const tessel::CPoint& p) override {
        record("moveToKeepingLayoutSize"), rect = {p.x, p.y, layoutRecord.width, layoutRecord.height};
    }
    void setLayoutRecord(const tessel::gui::SSizeHint& r) override { record("setLayoutRecord"), layoutRecord = r; }
    tessel::gui::SSizeHint getLayoutRecord() override { return layoutRecord; }
    tessel::gui::SSizeHint getDefaultLayoutRecord(int32_t) override { return defaultRecord; }
    bool constrainsSize() override { return false; }
    void constrainSize(tessel::gui::CSize&) override { record("constrainSize"); }
    void repaint(const tessel::CRect*, bool) override { record("repaint"); }
    void invalidate(const tessel::CRect*, bool) override { record("invalidate"); }
    void update() override { record("update"); }
    void setFont(tessel::gui::IFont* value) override { record("setFont"), font = value; }
    P<tessel::gui::IFont> getFont() override { return font; }
    P<tessel::gui::IFont> createDefaultFont() override { return nullptr; }
    tessel::gui::CSize measureText(const String& value, tessel::gui::IFont*, bool) override {
        return {8 * value->getLength(), 16};
    }
    void addFileDropListener(tessel::gui::IFileDropListener* l, bool) override { add(fileDropListeners, l); }
    bool removeFileDropListener(tessel::gui::IFileDropListener* l) override { return drop(fileDropListeners, l); }
    void setAcceptsFiles(bool value) override { record("setAcceptsFiles"), acceptsFiles = value; }
    void addFocusListener(tessel::gui::IWindowFocusListener* l, bool) override { add(focusListeners, l); }
    bool removeFocusListener(tessel::gui::IWindowFocusListener* l) override { return drop(focusListeners, l); }
    void setHasMenu(bool) override { record("setHasMenu"); }
    void setMenu(tessel::IBase* value) override { record("setMenu"), menu = value; }
    P<tessel::IBase> getExtension(int32_t) override { return nullptr; }
    void attributeAdded(const String& key) override { attributes.push_back("added " + utf8(key)); }
    void attributeChanged(const String& key) override { attributes.push_back("changed " + utf8(key)); }
    void attributeRemoved(const String& key) override { attributes.push_back("removed " + utf8(key)); }
    void attributesCleared() override { attributes.push_back("cleared"); }
    void addRectListener(tessel::gui::IWindowRectListener* l, bool) override { add(rectListeners, l); }
    bool removeRectListener(tessel::gui::IWindowRectListener* l) override { return drop(rectListeners, l); }
    void setDropTargetListener(tessel::gui::IDragDropTargetListener* l, bool) override {
        record("setDropTargetListener"), dropTarget = l;
    }
    void setTooltip(const String& value) override { record("setTooltip"), tooltip = value; }
    void addKeyTrigger(tessel::IKeyTrigger* trigger) override {
        record("addKeyTrigger"), keyTriggers.emplace_back(trigger);
    }
    void removeKeyTrigger(tessel::IKeyTrigger*) override { record("removeKeyTrigger"); }
    void handleKeyEvent(tessel::gui::IKeyEvent*) override { record("handleKeyEvent"); }
    void resetKeyState(int32_t) override { record("resetKeyState"); }
    void setSkin(int32_t) override { record("setSkin"); }
    tessel::CPoint getLayoutOrigin(const tessel::CPoint&) override { return {0, 0}; }
    void setSizeHintProvider(int32_t, tessel::IBase*) override { record("setSizeHintProvider"); }
    void childFocusChanged(tessel::IBase*) override { record("childFocusChanged"); }

    // Frame and modal frame windows.
    void setResizable(bool value) override { record("setResizable"), resizable = value; }
    void setAlwaysOnTop(bool value) override { record("setAlwaysOnTop"), alwaysOnTop = value; }
    void setShape(tessel::gui::IMask* value) override { record("setShape"), shape = value; }
    void setOpacity(double value) override { record("setOpacity"), opacity = value; }
    void setDestroyAction(tessel::IAction* action) override { record("setDestroyAction"), destroyAction = action; }
    P<tessel::IAction> getDestroyAction() override { return destroyAction; }
    void addFrameWindowListener(tessel::gui::IFrameWindowListener* l, bool owning) override {
        record("addFrameWindowListener"), frameListeners.add(l, owning);
    }
    bool removeFrameWindowListener(tessel::gui::IFrameWindowListener* l) override {
        return record("removeFrameWindowListener"), frameListeners.remove(l);
    }
    void centerOnWorkArea() override { record("centerOnWorkArea"); }
    void setMaximized(bool value) override { record("setMaximized"), maximized = value; }
    bool isMaximized() override { return maximized; }
    tessel::CRect getRestoredRect() override { return restoredRect ? *restoredRect : rect; }
    void setCloseResult(int32_t value) override { record("setCloseResult"), closeResult = value; }
    // The loop runs `inModal`, standing for the messages it pumps.
    int32_t runModal() override {
        record("runModal");
        loopRunning = true;
        loopEnded = false;
        if (inModal)
            inModal();
        loopRunning = false;
        return modalResult;
    }
    void endModal(int32_t value) override { record("endModal"), modalResult = value, loopEnded = true; }

    P<tessel::IAction> destroyAction;
    bool maximized = false;
    int32_t closeResult = 0, modalResult = 0;
    bool resizable = true, alwaysOnTop = false, loopRunning = false, loopEnded = false;
    double opacity = 1.0;
    P<tessel::gui::IMask> shape;
    tessel::gui::IWindow* owner = nullptr;     // not held: the window system holds the factories
    std::optional<tessel::CRect> restoredRect; // none: the current rectangle
    tessel::TFrailArray<tessel::gui::IFrameWindowListener> frameListeners;
    tessel::gui::IModalFrameWindow* modalFrame = nullptr;
    std::function<void()> inModal;

    static std::string utf8(const String& value) {
        std::string out;
        for (int32_t i = 0; i < value->getLength(); ++i)
            out.push_back(char(value->charAt(i)));
        return out;
    }

private:
    void record(const char* call) { calls.emplace_back(call); }
    template <class L> void add(std::vector<tessel::IBase*>& list, L* listener) { list.push_back(listener); }
    template <class L> bool drop(std::vector<tessel::IBase*>& list, L* listener) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == static_cast<tessel::IBase*>(listener)) {
                list.erase(it);
                return true;
            }
        }
        return false;
    }
    static void readListeners(tessel::IFrailEnum* entries, std::vector<tessel::IBase*>& list) {
        while (entries->hasMoreElements())
            list.push_back(entries->next().get());
    }
};

// The factory interface of the test windows' kind; the fake factory makes fake core
// windows and remembers the last one.
class IFakeCoreWindowFactory : public virtual tessel::IBase {
public:
    virtual tessel::P<tessel::gui::ICoreWindow> create(tessel::gui::IWindow* window, tessel::gui::ICoreWindow* parent,
                                                       tessel::gui::SCreationProperties properties) = 0;
};

class FakeCoreWindowFactory : public tessel::CObject, public virtual IFakeCoreWindowFactory {
public:
    tessel::P<tessel::gui::ICoreWindow> create(tessel::gui::IWindow* window, tessel::gui::ICoreWindow* parent,
                                               tessel::gui::SCreationProperties properties) override {
        ++created;
        last = tessel::make<FakeCoreWindow>(window, parent, properties);
        return last;
    }
    int created = 0;
    tessel::P<FakeCoreWindow> last;
};

// The frame and modal frame factories, over the same fake.
class FakeCoreFrameWindowFactory : public tessel::CObject,
                                   public virtual tessel::gui::ICoreFrameWindowFactory,
                                   public virtual tessel::gui::ICoreModalFrameWindowFactory {
public:
    void create(tessel::P<tessel::gui::ICoreFrameWindow>& result, tessel::gui::IFrameWindow* frame,
                tessel::gui::SCreationProperties properties) override {
        last = tessel::make<FakeCoreWindow>(frame, nullptr, properties);
        result = last;
    }
    void adopt(tessel::P<tessel::gui::ICoreFrameWindow>& result, tessel::gui::IFrameWindow* frame,
               void* nativeWindow) override {
        create(result, frame, {});
        adopted = nativeWindow;
    }
    // The modal core takes the frame's result as its close result.
    void create(tessel::P<tessel::gui::ICoreModalFrameWindow>& result, tessel::gui::IModalFrameWindow* frame,
                tessel::gui::SCreationProperties properties) override {
        last = tessel::make<FakeCoreWindow>(frame, nullptr, properties);
        last->modalFrame = frame;
        last->closeResult = frame->getResult();
        result = last;
    }
    tessel::P<FakeCoreWindow> last;
    void* adopted = nullptr; // the native window of the last adopt
};

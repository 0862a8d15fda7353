#include "FrameTestSupport.h"
#include "RecordingDraw.h"

#include "tessel/CException.h"
#include "tessel/ITimerManager.h"
#include "tessel/gui/CFileDropEvent.h"
#include "tessel/gui/CKeyEvent.h"
#include "tessel/gui/CMouseButtonEvent.h"
#include "tessel/gui/CMouseCrossEvent.h"
#include "tessel/gui/CMouseDragEvent.h"
#include "tessel/gui/CMouseMoveEvent.h"
#include "tessel/gui/CVirtualWindowParent.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::gui;

namespace {

using Log = std::vector<std::string>;

std::string at(const CPoint& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

class Draw;

// A child that takes every point of its window's rectangle and logs what it hears.
class Client : public CObject, public virtual IVirtualWindowClient {
public:
    Client(Log* log, std::string name, IWindow* window) : m_log(log), m_name(std::move(name)), m_window(window) {}
    void paint(IDraw* draw) override;
    bool hitTest(const CPoint& p) override {
        const CSize size = m_window->getSize();
        return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
    }
    void onKey(IKeyEvent* e) override { say("key " + std::to_string(e->getKey())); }
    void onMouseMove(IMouseMoveEvent* e) override { say("move " + at(e->getPosition())); }
    void onMouseButton(IMouseButtonEvent* e) override {
        say("button " + std::to_string(e->getAction()) + " " + std::to_string(e->getButton()) + " " +
            at(e->getPosition()));
    }
    void onMouseCross(IMouseCrossEvent* e) override { say("cross " + std::to_string(e->getCrossing())); }
    void onDragStart(IMouseDragEvent* e) override {
        say("dragStart " + at(e->getStartPosition()) + " " + at(e->getPosition()));
    }
    void onDragMove(IMouseDragEvent* e) override { say("dragMove " + at(e->getPosition())); }
    void onDragEnd(IMouseDragEvent* e) override { say("dragEnd " + at(e->getPosition())); }
    void onFileDrop(IFileDropEvent* e) override {
        say("drop " + at(e->getPosition()) + " " + std::to_string(e->getFiles()->getCount()));
    }
    void setFocused(bool focused) override { say(focused ? "focused" : "unfocused"); }

    void say(const std::string& what) { m_log->push_back(m_name + " " + what); }

private:
    Log* m_log;
    std::string m_name;
    IWindow* m_window;
};

// A surface whose saved state is its clip stack and origin.
class Draw : public RecordingDraw {
public:
    struct State : CObject, IDrawState {
        std::vector<CRect> clips;
        CPoint origin;
    };
    void translateOrigin(const CPoint& offset) override { origin = {origin.x + offset.x, origin.y + offset.y}; }
    void pushClip(const CRect& rect) override { clips.push_back(intersect(clips.back(), rect)); }
    void popClip() override {
        if (clips.size() > 1)
            clips.pop_back();
    }
    CRect getClip() override { return clips.back(); }
    P<IDrawState> saveState() override {
        P<State> state = make<State>();
        state->clips = clips;
        state->origin = origin;
        return state;
    }
    void restoreState(IDrawState* saved) override {
        auto* state = dynamic_cast<State*>(saved);
        clips = state->clips;
        origin = state->origin;
    }
    std::vector<CRect> clips{CRect{0, 0, 100, 100}};
    CPoint origin;
};

void Client::paint(IDraw* draw) {
    auto* surface = dynamic_cast<Draw*>(draw);
    const CRect clip = surface->getClip();
    say("paint " + at({clip.left, clip.top}) + " " + at({clip.width, clip.height}) + " at " + at(surface->origin));
}

class Timer : public CObject, public virtual ITimer {
public:
    void setPeriod(int32_t ms) override { period = ms; }
    int32_t getPeriod() override { return period; }
    void startOnce() override { running = true; }
    void start() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() override { return running; }
    int64_t addCallback(Callback callback) override {
        callbacks.push_back(std::move(callback));
        return int64_t(callbacks.size());
    }
    bool removeCallback(int64_t) override { return false; }
    void tick() {
        P<Timer> self(this);
        for (const Callback& callback : callbacks)
            callback(this);
    }
    int32_t period = 1000;
    bool running = false;
    std::vector<Callback> callbacks;
};

class TimerManager : public CObject, public virtual ITimerManager {
public:
    P<ITimer> createTimer() override {
        timers.push_back(make<Timer>());
        return timers.back();
    }
    std::vector<P<Timer>> timers;
};

// A parent window that logs the areas it is asked to repaint.
class Parent : public PlainTestWindow {
public:
    using PlainTestWindow::PlainTestWindow;
    void invalidateRect(const CRect* rect, bool flag) override {
        areas.push_back("invalidate " + at({rect->left, rect->top}) + " " + at({rect->width, rect->height}));
        PlainTestWindow::invalidateRect(rect, flag);
    }
    void redrawRect(const CRect* rect, bool flag) override {
        areas.push_back("redraw " + at({rect->left, rect->top}) + " " + at({rect->width, rect->height}));
        PlainTestWindow::redrawRect(rect, flag);
    }
    Log areas;
};

int listeners(P<IFrailEnum> entries) {
    return entries->getCount();
}

class VirtualWindowParentTest : public ::testing::Test, public FrameSystem {
protected:
    void SetUp() override {
        savedTimers = getTimerManager();
        getTimerManager() = timers;
        parent->realizeAsRoot(system.get());
        parent->setRect({100, 200, 300, 300});
        vparent = make<CVirtualWindowParent>(static_cast<IWindow*>(parent.get()));
    }
    void TearDown() override {
        vparent = nullptr;
        getTimerManager() = savedTimers;
    }

    // A child window of the parent at the rectangle, with its logging client.
    Client* child(const std::string& name, const CRect& rect, int32_t flags, bool add = true) {
        P<PlainTestWindow> window = make<PlainTestWindow>();
        parent->addChild(window.get(), nullptr);
        window->setRect(rect);
        windows[name] = window;
        clients[name] = make<Client>(&log, name, window.get());
        if (add)
            vparent->addChild(window.get(), clients[name].get(), flags);
        return clients[name].get();
    }
    void move(int32_t x, int32_t y) { vparent->onMouseMove(make<CMouseMoveEvent>(nullptr, CPoint{x, y}).get()); }
    void press(int32_t x, int32_t y) {
        vparent->onMouseButton(make<CMouseButtonEvent>(nullptr, 0, 1, CPoint{x, y}).get());
    }
    Log paintOrder() {
        log.clear();
        P<Draw> draw = make<Draw>();
        draw->clips = {CRect{0, 0, 1000, 1000}};
        vparent->paintChildren(draw.get());
        Log order;
        for (const std::string& line : log)
            order.push_back(line.substr(0, line.find(' ')));
        log.clear();
        return order;
    }

    P<TimerManager> timers = make<TimerManager>();
    P<ITimerManager> savedTimers;
    P<Parent> parent = make<Parent>();
    P<CVirtualWindowParent> vparent;
    std::map<std::string, P<PlainTestWindow>> windows;
    std::map<std::string, P<Client>> clients;
    Log log;
};

constexpr int32_t kMove = IVirtualWindowParent::eMoveEvents, kButton = IVirtualWindowParent::eButtonEvents,
                  kCross = IVirtualWindowParent::eCrossEvents, kDrag = IVirtualWindowParent::eDragEvents,
                  kDrop = IVirtualWindowParent::eFileDrops, kFocus = IVirtualWindowParent::eFocus;

} // namespace

TEST_F(VirtualWindowParentTest, ButtonGoesToTheTopVisibleChildInItsCoordinates) {
    Client* a = child("A", {0, 0, 100, 100}, kButton);
    child("B", {50, 50, 100, 100}, kButton);
    press(60, 70);
    EXPECT_EQ(log, (Log{"B button 0 1 10,20"}));
    log.clear();
    vparent->bringChildToFront(a);
    press(60, 70);
    EXPECT_EQ(log, (Log{"A button 0 1 60,70"}));
    log.clear();
    windows["A"]->setVisible(false);
    press(60, 70);
    press(10, 10);
    EXPECT_EQ(log, (Log{"B button 0 1 10,20"}));
    // A child that does not want buttons takes them from nobody below.
    log.clear();
    windows["A"]->setVisible(true);
    vparent->setChildFlags(a, kMove);
    press(60, 70);
    EXPECT_TRUE(log.empty());
}

TEST_F(VirtualWindowParentTest, ChildrenFollowTheParentsStackingOnceEach) {
    Client* c1 = child("W1", {0, 0, 100, 100}, kButton, false);
    Client* c2 = child("W2", {0, 0, 100, 100}, kButton, false);
    Client* c3 = child("W3", {0, 0, 100, 100}, kButton, false);
    vparent->addChild(windows["W1"].get(), c1, kMove);
    vparent->addChild(windows["W3"].get(), c3, kButton);
    vparent->addChild(windows["W2"].get(), c2, kButton);
    EXPECT_EQ(paintOrder(), (Log{"W1", "W2", "W3"}));
    // Again with new flags: one child, the new flags.
    vparent->addChild(windows["W1"].get(), c1, kButton);
    EXPECT_EQ(paintOrder(), (Log{"W1", "W2", "W3"}));
    EXPECT_EQ(listeners(parent->getMouseMoveListeners()), 0);
    windows["W2"]->setVisible(false);
    windows["W3"]->setVisible(false);
    press(5, 5);
    EXPECT_EQ(log, (Log{"W1 button 0 1 5,5"}));
    windows["W2"]->setVisible(true);
    windows["W3"]->setVisible(true);
    // The same client over a window higher up moves with it.
    child("W4", {0, 0, 100, 100}, 0, false);
    vparent->addChild(windows["W4"].get(), c1, kButton);
    EXPECT_EQ(paintOrder(), (Log{"W2", "W3", "W1"}));
    EXPECT_EQ(listeners(parent->getMouseButtonListeners()), 1);
}

TEST_F(VirtualWindowParentTest, MovingFromAToBLeavesABeforeEnteringB) {
    child("A", {0, 0, 50, 50}, kMove | kCross);
    child("B", {50, 0, 50, 50}, kMove | kCross);
    move(10, 10);
    move(60, 10);
    move(200, 200);
    EXPECT_EQ(log, (Log{"A cross 0", "A move 10,10", "A cross 1", "B cross 0", "B move 10,10", "B cross 1"}));
    ASSERT_EQ(timers->timers.size(), 1u);
    EXPECT_EQ(timers->timers[0]->period, 500);
    EXPECT_FALSE(timers->timers[0]->running);
}

TEST_F(VirtualWindowParentTest, DragCaptureAndKeys) {
    child("A", {10, 10, 50, 50}, kDrag);
    child("B", {100, 100, 50, 50}, kDrag);
    vparent->onDragStart(make<CMouseDragEvent>(nullptr, CPoint{15, 20}, CPoint{16, 21}, 0).get());
    vparent->onDragMove(make<CMouseDragEvent>(nullptr, CPoint{15, 20}, CPoint{120, 130}, 0).get());
    vparent->onDragEnd(make<CMouseDragEvent>(nullptr, CPoint{15, 20}, CPoint{300, 5}, 0).get());
    EXPECT_EQ(log, (Log{"A dragStart 5,10 6,11", "A dragMove 110,120", "A dragEnd 290,-5"}));

    log.clear();
    P<CKeyEvent> key = make<CKeyEvent>(nullptr, 0, 65);
    EXPECT_FALSE(vparent->routeKeyEvent(key.get()));
    windows["A"]->setFocused(true);
    EXPECT_TRUE(vparent->routeKeyEvent(key.get()));
    EXPECT_EQ(log, (Log{"A key 65"}));
}

TEST_F(VirtualWindowParentTest, FocusMovesBetweenChildrenAndLeavesWithTheParent) {
    Client* a = child("A", {0, 0, 50, 50}, kFocus);
    Client* b = child("B", {50, 0, 50, 50}, kFocus);
    FakeCoreWindow* parentCore = dynamic_cast<FakeCoreWindow*>(parent->getCoreWindow().get());
    vparent->focusChild(a);
    vparent->focusChild(a);
    vparent->focusChild(b);
    EXPECT_EQ(log, (Log{"A focused", "A unfocused", "B focused"}));
    EXPECT_EQ(std::count(parentCore->calls.begin(), parentCore->calls.end(), "setFocus"), 1);
    log.clear();
    parent->setFocused(true);
    vparent->onFocusChanged(parent.get());
    EXPECT_TRUE(log.empty());
    parent->setFocused(false);
    vparent->onFocusChanged(parent.get());
    EXPECT_EQ(log, (Log{"B unfocused"}));
}

TEST_F(VirtualWindowParentTest, MoveListenerStaysWhileMovesOrCrossingsAreWanted) {
    Client* a = child("A", {0, 0, 50, 50}, kCross);
    EXPECT_EQ(listeners(parent->getMouseMoveListeners()), 1);
    EXPECT_EQ(listeners(parent->getMouseCrossListeners()), 1);
    Client* b = child("B", {50, 0, 50, 50}, kMove);
    vparent->removeChild(a);
    EXPECT_EQ(listeners(parent->getMouseMoveListeners()), 1);
    EXPECT_EQ(listeners(parent->getMouseCrossListeners()), 0);
    vparent->setChildFlags(b, kCross);
    EXPECT_EQ(listeners(parent->getMouseMoveListeners()), 1);
    vparent->setChildFlags(b, kButton | kDrag);
    EXPECT_EQ(listeners(parent->getMouseMoveListeners()), 0);
    EXPECT_EQ(listeners(parent->getMouseButtonListeners()), 1);
    EXPECT_EQ(listeners(parent->getMouseDragListeners()), 1);
    // The core window hears the same registrations.
    FakeCoreWindow* parentCore = dynamic_cast<FakeCoreWindow*>(parent->getCoreWindow().get());
    EXPECT_TRUE(parentCore->moveListeners.empty());
    EXPECT_EQ(parentCore->dragListeners.size(), 1u);
    vparent = nullptr;
    EXPECT_EQ(listeners(parent->getMouseButtonListeners()), 0);
    EXPECT_EQ(listeners(parent->getMouseDragListeners()), 0);
}

TEST_F(VirtualWindowParentTest, LastFileDropChildRestoresAcceptsFiles) {
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        parent->setAcceptsFiles(accepted);
        Client* a = child("A", {0, 0, 50, 50}, kDrop);
        Client* b = child("B", {50, 0, 50, 50}, kDrop);
        EXPECT_TRUE(parent->acceptsFiles());
        vparent->onFileDrop(make<CFileDropEvent>(nullptr, CPoint{60, 5}, nullptr).get());
        vparent->removeChild(a);
        EXPECT_TRUE(parent->acceptsFiles());
        vparent->removeChild(b);
        EXPECT_EQ(parent->acceptsFiles(), accepted);
        EXPECT_EQ(listeners(parent->getFileDropListeners()), 0);
    }
    EXPECT_EQ(log, (Log{"B drop 10,5 0", "B drop 10,5 0"}));
}

TEST_F(VirtualWindowParentTest, HoverTickInsideTheScreenRectangleFeedsAMove) {
    child("A", {0, 0, 300, 300}, kMove | kCross);
    move(5, 5);
    ASSERT_EQ(timers->timers.size(), 1u);
    Timer* timer = timers->timers[0].get();
    EXPECT_TRUE(timer->running);
    log.clear();
    // The parent's screen rectangle is (100, 200, 300, 300): right and bottom edges excluded.
    for (CPoint outside : {CPoint{400, 250}, CPoint{250, 500}, CPoint{99, 250}}) {
        system->pointer = outside;
        timer->tick();
    }
    EXPECT_TRUE(log.empty());
    system->pointer = {399, 499};
    timer->tick();
    EXPECT_EQ(log, (Log{"A move 299,299"}));
    // The pointer leaving the real window ends hovering.
    log.clear();
    vparent->onMouseCross(make<CMouseCrossEvent>(nullptr, 1).get());
    EXPECT_EQ(log, (Log{"A cross 1"}));
    EXPECT_FALSE(timer->running);
    move(6, 6);
    EXPECT_EQ(log, (Log{"A cross 1", "A cross 0", "A move 6,6"}));
}

TEST_F(VirtualWindowParentTest, PaintsBottomFirstClippedAndMovedToEachChild) {
    child("A", {0, 0, 50, 50}, 0);
    child("B", {40, 30, 80, 80}, 0);
    child("C", {200, 200, 10, 10}, 0);
    child("D", {10, 10, 10, 10}, 0);
    windows["D"]->setVisible(false);
    P<Draw> draw = make<Draw>();
    vparent->paintChildren(draw.get());
    EXPECT_EQ(log, (Log{"A paint 0,0 50,50 at 0,0", "B paint 40,30 60,70 at 40,30"}));
    EXPECT_EQ(draw->clips, (std::vector<CRect>{CRect{0, 0, 100, 100}}));
    EXPECT_EQ(draw->origin, (CPoint{0, 0}));
}

TEST_F(VirtualWindowParentTest, AreasAreGivenInTheParentsCoordinates) {
    Client* a = child("A", {10, 20, 50, 40}, 0);
    const CRect part{1, 2, 3, 4};
    vparent->invalidateChild(a, nullptr);
    vparent->invalidateChild(a, &part);
    vparent->updateChild(a, &part);
    vparent->childMoved(a, {0, 0, 5, 5}, {10, 20, 50, 40});
    P<Client> stranger = make<Client>(&log, "X", windows["A"].get());
    vparent->invalidateChild(stranger.get(), nullptr);
    EXPECT_EQ(parent->areas, (Log{"invalidate 10,20 50,40", "invalidate 11,22 3,4", "redraw 11,22 3,4",
                                  "invalidate 0,0 5,5", "invalidate 10,20 50,40"}));
    FakeCoreWindow* parentCore = dynamic_cast<FakeCoreWindow*>(parent->getCoreWindow().get());
    vparent->repaintChild(a);
    EXPECT_EQ(parentCore->calls.back(), "update");
    vparent->setChildToolTipText(a, u"tip");
    vparent->setChildToolTipText(a, u"tip");
    EXPECT_EQ(std::count(parentCore->calls.begin(), parentCore->calls.end(), "setTooltip"), 1);
    EXPECT_EQ(textOf(parent->getToolTipText()), "tip");
    EXPECT_EQ(vparent->getTextExtent(u"abc", nullptr, false), (CSize{24, 16}));
    EXPECT_TRUE(vparent->hasChildren());
}

TEST(VirtualWindowParentConstruction, ParentMustBeAWindow) {
    P<CObject> notAWindow = make<CObject>();
    EXPECT_THROW(make<CVirtualWindowParent>(notAWindow.get()), CCastError);
    P<CVirtualWindowParent> orphan = make<CVirtualWindowParent>(nullptr);
    EXPECT_EQ(orphan->getTextExtent(u"abc", nullptr, false), (CSize{0, 0}));
    EXPECT_FALSE(orphan->hasChildren());
}

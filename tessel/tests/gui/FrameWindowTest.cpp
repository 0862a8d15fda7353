#include "FrameTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CNoSuchObjectError.h"
#include "tessel/gui/CFrameWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::gui;

namespace {

class Mask : public CObject, public virtual IMask {
public:
    bool update(const CSize&) override { return false; }
    CSize getSize() override { return {30, 20}; }
    const uint8_t* getBytes() override { return nullptr; }
};

class Action : public CObject, public virtual IAction {
public:
    void run() override {}
};

// A frame that registers a visibility listener before its init runs.
class ListenedFrame : public CFrameWindow {
public:
    ListenedFrame(IWindowSystem* windowSystem, IWindowVisibilityListener* listener)
        : CFrameWindow(nullptr, windowSystem) {
        addVisibilityListener(listener);
        init(1, u"Listened", nullptr);
    }
};

// Content that wraps: as wide as the current hint asks (at least 100), and as high as its
// area needs at that width.
class WrappingContent : public CObject, public virtual ISizeHintProvider {
public:
    void adjustSizeHint(IWindow* window, SSizeHint& hint) override {
        ++calls;
        const int32_t width = std::max(window->getSizeHint().width, 100);
        hint.width = width;
        hint.height = (20000 + width - 1) / width;
    }
    int calls = 0;
};

// Content of a fixed hint, counting how often it is asked.
class FixedContent : public CObject, public virtual ISizeHintProvider {
public:
    explicit FixedContent(SSizeHint hint) : hint(hint) {}
    void adjustSizeHint(IWindow*, SSizeHint& computed) override {
        ++calls;
        computed = hint;
    }
    SSizeHint hint;
    int calls = 0;
};

int count(const std::vector<std::string>& calls, const std::string& name) {
    return int(std::count(calls.begin(), calls.end(), name));
}

class FrameWindowTest : public ::testing::Test, public FrameSystem {
protected:
    P<CFrameWindow> newFrame() { return make<CFrameWindow>(0, u"Title", nullptr, nullptr, system.get()); }
    // A frame left without a core, with its normal rectangle set.
    P<CFrameWindow> unrealizedFrame(const CRect& rect) {
        P<CFrameWindow> frame = newFrame();
        frame->setRect(rect);
        frame->unrealize();
        return frame;
    }
};

} // namespace

TEST_F(FrameWindowTest, NewFrameIsHiddenResizableOpaqueAndRealized) {
    std::vector<std::string> log;
    P<FrameLog> listener = make<FrameLog>(&log, "");
    P<ListenedFrame> frame = make<ListenedFrame>(system.get(), listener.get());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->isResizable());
    EXPECT_FALSE(frame->isAlwaysOnTop());
    EXPECT_EQ(frame->getOpacity(), 1.0);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->getFrameStyle(), 1);
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(frame->hasCoreWindow());
    // The core is made hidden and titled, from the frame's own state.
    EXPECT_FALSE(frames->last->visible);
    EXPECT_EQ(textOf(frames->last->text), "Listened");
    EXPECT_EQ(count(frames->last->calls, "setVisible"), 0);
}

TEST_F(FrameWindowTest, PropertiesAreKeptAndPassedOn) {
    P<CFrameWindow> frame = newFrame();
    FakeCoreWindow* core = frames->last.get();
    frame->setOpacity(1.0);
    EXPECT_EQ(count(core->calls, "setOpacity"), 0);
    frame->setOpacity(0.5);
    frame->setOpacity(0.5);
    EXPECT_EQ(count(core->calls, "setOpacity"), 1);
    EXPECT_EQ(core->opacity, 0.5);
    frame->setResizable(false);
    frame->setAlwaysOnTop(true);
    EXPECT_FALSE(core->resizable);
    EXPECT_TRUE(core->alwaysOnTop);
    EXPECT_FALSE(frame->isResizable());
    EXPECT_TRUE(frame->isAlwaysOnTop());

    P<Mask> mask = make<Mask>();
    frame->setShape(mask.get());
    EXPECT_EQ(frame->getShape().get(), static_cast<IMask*>(mask.get()));
    EXPECT_EQ(core->shape.get(), static_cast<IMask*>(mask.get()));
    EXPECT_EQ(frame->getSize(), (CSize{30, 20}));
    frame->setShape(nullptr);
    EXPECT_EQ(frame->getSize(), (CSize{30, 20}));

    P<Action> action = make<Action>();
    frame->setCloseAction(action.get());
    EXPECT_EQ(core->destroyAction.get(), static_cast<IAction*>(action.get()));
    EXPECT_EQ(frame->getCloseAction().get(), static_cast<IAction*>(action.get()));
}

TEST_F(FrameWindowTest, ListenersAreKeptAndPassedOn) {
    std::vector<std::string> log;
    P<FrameLog> weak = make<FrameLog>(&log, "weak"), owned = make<FrameLog>(&log, "owned");
    P<CFrameWindow> frame = newFrame();
    frame->addFrailFrameWindowListener(weak.get());
    frame->addFrameWindowListener(owned.get());
    EXPECT_EQ(frames->last->frameListeners.getCount(), 2);
    P<IFrailEnum> entries = frame->getFrameWindowListeners();
    ASSERT_EQ(entries->getCount(), 2);
    EXPECT_FALSE(entries->next().isOwning());
    EXPECT_TRUE(entries->next().isOwning());
    EXPECT_TRUE(frame->removeFrameWindowListener(weak.get()));
    EXPECT_FALSE(frame->removeFrameWindowListener(weak.get()));
    EXPECT_EQ(frames->last->frameListeners.getCount(), 1);
}

TEST_F(FrameWindowTest, UnrealizedMaximiseThenRestoreBringsTheRectangleBack) {
    std::vector<std::string> log;
    P<FrameLog> listener = make<FrameLog>(&log, "");
    P<CFrameWindow> frame = unrealizedFrame({10, 20, 300, 200});
    ASSERT_FALSE(frame->hasCoreWindow());
    frame->addWindowRectListener(listener.get());
    frame->setMaximized(true);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->getRestoreRect(), (CRect{10, 20, 300, 200}));
    EXPECT_EQ(log.size(), 1u);
    // What the layout gives a maximised window, without touching the maximised state.
    frame->CLayoutGroup::setRect({0, 0, 1024, 740});
    frame->setMaximized(false);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->getRect(), (CRect{10, 20, 300, 200}));
    EXPECT_GE(log.size(), 2u);
}

TEST_F(FrameWindowTest, UnrealizedMaximisedFrameRestoresBeforeItMoves) {
    struct Case {
        const char* name;
        std::function<void(CFrameWindow*)> move;
        CRect expected;
    };
    const std::vector<Case> cases = {
        {"setPosition",
         [](CFrameWindow* f) {
             f->setPosition({50, 60});
         },
         {50, 60, 300, 200}},
        {"setSize",
         [](CFrameWindow* f) {
             f->setSize({100, 90});
         },
         {10, 20, 100, 90}},
        {"setRect",
         [](CFrameWindow* f) {
             f->setRect({1, 2, 3, 4});
         },
         {1, 2, 3, 4}},
        {"place",
         [](CFrameWindow* f) {
             f->place({50, 60});
         },
         {50, 60, 120, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        P<FrameLog> listener = make<FrameLog>(&log, "");
        P<CFrameWindow> frame = unrealizedFrame({10, 20, 300, 200});
        frame->setSizeHint({120, 80, true, true});
        frame->setMaximized(true);
        frame->CLayoutGroup::setRect({0, 0, 1024, 740});
        frame->addWindowRectListener(listener.get());
        c.move(frame.get());
        EXPECT_FALSE(frame->isMaximized());
        EXPECT_EQ(frame->getRect(), c.expected);
        EXPECT_FALSE(log.empty());
    }
}

TEST_F(FrameWindowTest, PlacingAMaximisedFrameWhereItIsKeepsItMaximised) {
    P<CFrameWindow> frame = unrealizedFrame({10, 20, 300, 200});
    frame->setMaximized(true);
    frame->CLayoutGroup::setRect({0, 0, 1024, 740});
    frame->setSizeHint({1024, 740, true, true});
    frame->place({0, 0});
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(FrameWindowTest, GettersReportTheNativeFrame) {
    P<CFrameWindow> frame = newFrame();
    FakeCoreWindow* core = frames->last.get();
    // The user moved and maximised the native window.
    core->rect = {5, 6, 700, 500};
    core->maximized = true;
    core->restoredRect = CRect{50, 60, 300, 200};
    EXPECT_EQ(frame->getRect(), (CRect{5, 6, 700, 500}));
    EXPECT_EQ(frame->getPosition(), (CPoint{5, 6}));
    EXPECT_EQ(frame->getSize(), (CSize{700, 500}));
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->getRestoreRect(), (CRect{50, 60, 300, 200}));
    // Maximising again is no change; restoring goes to the core.
    frame->setMaximized(true);
    EXPECT_EQ(count(core->calls, "setMaximized"), 0);
    frame->setMaximized(false);
    EXPECT_EQ(count(core->calls, "setMaximized"), 1);
    EXPECT_FALSE(core->maximized);

    // Letting the core go keeps what it last had.
    core->rect = {7, 8, 640, 480};
    core->maximized = true;
    frame->unrealize();
    EXPECT_EQ(frame->getRect(), (CRect{7, 8, 640, 480}));
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->getRestoreRect(), (CRect{50, 60, 300, 200}));
}

TEST_F(FrameWindowTest, SetOwnerRebuildsTheCoreWithTheStoredProperties) {
    std::vector<std::string> log;
    P<FrameLog> weak = make<FrameLog>(&log, "weak"), owned = make<FrameLog>(&log, "owned");
    P<CFrameWindow> frame = newFrame();
    P<CFrameWindow> owner = newFrame();
    P<Mask> mask = make<Mask>();
    P<Action> action = make<Action>();
    frame->setResizable(false);
    frame->setAlwaysOnTop(true);
    frame->setOpacity(0.25);
    frame->setShape(mask.get());
    frame->setCloseAction(action.get());
    frame->addFrailFrameWindowListener(weak.get());
    frame->addFrameWindowListener(owned.get());
    frame->setPosition({40, 50});
    P<FakeCoreWindow> before = frames->last;

    frame->setOwner(owner.get());
    FakeCoreWindow* core = frames->last.get();
    ASSERT_NE(core, before.get());
    EXPECT_EQ(frame->getOwner().get(), static_cast<IWindow*>(owner.get()));
    EXPECT_EQ(core->owner, static_cast<IWindow*>(owner.get()));
    EXPECT_FALSE(core->resizable);
    EXPECT_TRUE(core->alwaysOnTop);
    EXPECT_EQ(core->opacity, 0.25);
    EXPECT_EQ(core->shape.get(), static_cast<IMask*>(mask.get()));
    EXPECT_EQ(core->destroyAction.get(), static_cast<IAction*>(action.get()));
    EXPECT_EQ(core->rect, (CRect{40, 50, 30, 20}));
    EXPECT_EQ(textOf(core->text), "Title");
    ASSERT_EQ(core->frameListeners.getCount(), 2);
    EXPECT_FALSE(core->frameListeners.getStorage()->at(0).isOwning());
    EXPECT_TRUE(core->frameListeners.getStorage()->at(1).isOwning());

    int native = 0;
    frame->setNativeHandle(&native);
    EXPECT_EQ(frames->adopted, static_cast<void*>(&native));
    EXPECT_FALSE(frames->last->resizable);
}

TEST_F(FrameWindowTest, FactoryFailuresLeaveTheConstructor) {
    P<FakeWindowSystem> empty = make<FakeWindowSystem>();
    EXPECT_THROW(make<CFrameWindow>(0, u"", nullptr, nullptr, empty.get()), CNoSuchObjectError);
    // A factory of another kind.
    empty->addCoreWindowFactory(CoreFrameWindowFactoryName, canvases.get());
    EXPECT_THROW(make<CFrameWindow>(0, u"", nullptr, nullptr, empty.get()), CCastError);
}

TEST_F(FrameWindowTest, AspectRatioOfFlatContentIsTakenAs100000) {
    // At that ratio a flat content fits at once: asked once, then fixed.
    P<CFrameWindow> frame = newFrame();
    P<FixedContent> flat = make<FixedContent>(SSizeHint{200, 0, false, false});
    frame->setSizeHintProvider(0, flat.get());
    frame->fitToAspectRatio(0, 100000.0);
    EXPECT_EQ(flat->calls, 1);
    EXPECT_EQ(frame->getSizeHint(), (SSizeHint{200, 0, true, true}));
    EXPECT_EQ(frame->getSize(), (CSize{200, 0}));

    // At any other ratio it never fits and stops after ten passes.
    flat->calls = 0;
    frame->fitToAspectRatio(0, 2.0);
    EXPECT_EQ(flat->calls, 9);
    EXPECT_EQ(frame->getSizeHint(), (SSizeHint{200, 0, true, true}));
    EXPECT_THROW(frame->fitToAspectRatio(0, 0.0), CInvalidArgError);
}

TEST_F(FrameWindowTest, AspectRatioOfWrappingContentEndsWithinFivePercent) {
    for (double ratio : {0.5, 1.0, 2.0, 3.0, 8.0}) {
        SCOPED_TRACE(ratio);
        P<CFrameWindow> frame = newFrame();
        frame->setPosition({30, 40});
        P<WrappingContent> content = make<WrappingContent>();
        frame->setSizeHintProvider(1, content.get());
        frame->fitToAspectRatio(1, ratio);
        const CRect rect = frame->getRect();
        ASSERT_GT(rect.height, 0);
        const double reached = double(rect.width) / rect.height / ratio;
        EXPECT_GE(reached, 0.95);
        EXPECT_LE(reached, 1.05);
        EXPECT_GE(rect.width * rect.height, 20000);
        EXPECT_EQ((CPoint{rect.left, rect.top}), (CPoint{30, 40}));
        EXPECT_LE(content->calls, 9);
    }
}

TEST_F(FrameWindowTest, FitToContentKeepsFixedDimensions) {
    P<CFrameWindow> frame = newFrame();
    frame->setRect({5, 5, 640, 480});
    P<FixedContent> content = make<FixedContent>(SSizeHint{100, 50, false, true});
    frame->setSizeHintProvider(2, content.get());
    const SSizeHint preset{300, 0, true, false};
    frame->fitToContent(2, &preset);
    EXPECT_EQ(frame->getRect(), (CRect{5, 5, 300, 50}));
    EXPECT_EQ(frame->getSizeHint(), (SSizeHint{300, 50, true, true}));
    // Without a preset everything comes from the content.
    frame->fitToContent(2, nullptr);
    EXPECT_EQ(frame->getRect(), (CRect{5, 5, 100, 50}));
}

TEST_F(FrameWindowTest, CenterOnNullUsesTheWorkAreaOnlyWithACore) {
    P<CFrameWindow> frame = unrealizedFrame({10, 20, 300, 200});
    frame->centerOn(nullptr);
    EXPECT_EQ(frame->getRect(), (CRect{10, 20, 300, 200}));
    P<CFrameWindow> realized = newFrame();
    realized->centerOn(nullptr);
    EXPECT_EQ(count(frames->last->calls, "centerOnWorkArea"), 1);
    realized->centerOnOwner();
    EXPECT_EQ(count(frames->last->calls, "centerOnWorkArea"), 2);
}

TEST_F(FrameWindowTest, CenterOnTruncatesAndWalksUpToTheFrame) {
    P<PlainTestWindow> desktop = make<PlainTestWindow>();
    desktop->realizeAsRoot(system.get());
    desktop->setRect({1000, 1000, 2000, 2000});
    P<CFrameWindow> other = newFrame();
    desktop->addChild(other.get(), nullptr);
    other->setRect({10, 20, 101, 51});
    P<PlainTestWindow> panel = make<PlainTestWindow>(), button = make<PlainTestWindow>();
    other->addChild(panel.get(), nullptr);
    panel->addChild(button.get(), nullptr);
    panel->setRect({3, 4, 80, 40});
    button->setRect({5, 7, 41, 31});

    P<CFrameWindow> frame = newFrame();
    frame->setSize({200, 100});
    frame->centerOn(other.get());
    // (101 - 200) / 2 is -49, not -50.
    EXPECT_EQ(frame->getPosition(), (CPoint{-39, -4}));
    frame->centerOn(button.get());
    EXPECT_EQ(frame->getPosition(), (CPoint{(41 - 200) / 2 + 5 + 3 + 10, (31 - 100) / 2 + 7 + 4 + 20}));
    EXPECT_EQ(frame->getPosition(), (CPoint{-61, -3}));

    frame->setOwner(other.get());
    frame->setPosition({0, 0});
    frame->centerOnOwner();
    EXPECT_EQ(frame->getPosition(), (CPoint{-39, -4}));
}

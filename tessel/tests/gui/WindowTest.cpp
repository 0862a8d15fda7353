#include "FakeCoreWindow.h"
#include "FakeWindowSystem.h"
#include "WindowTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CKeyTrigger.h"
#include "tessel/CNoSuchObjectError.h"
#include "tessel/CValueList.h"
#include "tessel/gui/CFrameWindow.h"
#include "tessel/gui/CWindow.h"
#include "tessel/gui/coreWindowFactoryIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::gui;

namespace {

const String& testKind() {
    return CoreCanvasWindowFactoryName;
}

class TestWindow : public CWindow {
public:
    explicit TestWindow(IValueList* settings = nullptr, IWindowSystem* windowSystem = nullptr)
        : CWindow(settings, windowSystem) {}
    // The top of a test tree realizes without a parent, as a frame window does.
    void realizeAsRoot(IWindowSystem* windowSystem) { buildCoreWindow(windowSystem); }
    FakeCoreWindow* core() { return dynamic_cast<FakeCoreWindow*>(getCoreWindow().get()); }

protected:
    P<ICoreWindow> createCoreWindow() override {
        P<IBase> factory = getWindowSystem()->getCoreWindowFactory(testKind());
        return checkedCast<IFakeCoreWindowFactory>(factory.get())
            ->create(this, getParentCoreWindow().get(), getCreationProperties());
    }
};

class Font : public CObject, public virtual IFont {
public:
    String getName() override { return u"Sans"; }
    int32_t getStyle() override { return 0; }
    int32_t getAntialias() override { return -1; }
    int32_t getSize() override { return 9; }
    int32_t getAscent() override { return 10; }
    int32_t getDescent() override { return 3; }
    int32_t getLeading() override { return 1; }
    P<IFont> deriveFont(int32_t, int32_t, int32_t, int32_t) override { return this; }
};

class Cursor : public CObject, public virtual IMouseCursor {};

// One listener of every kind, recording what it hears.
class Listener : public CObject,
                 public virtual IMouseCrossListener,
                 public virtual IMouseMoveListener,
                 public virtual IMouseButtonListener,
                 public virtual IMouseDragListener,
                 public virtual IFileDropListener,
                 public virtual IWindowFocusListener,
                 public virtual IWindowRectListener,
                 public virtual IWindowVisibilityListener,
                 public virtual IWindowDisplayLinkListener,
                 public virtual IObjectDestructListener,
                 public virtual IDragDropTargetListener {
public:
    explicit Listener(std::vector<std::string>* log = nullptr, std::string name = "") : m_log(log), m_name(name) {}
    void onMouseCross(IMouseCrossEvent*) override {}
    void onMouseMove(IMouseMoveEvent*) override {}
    void onMouseButton(IMouseButtonEvent*) override {}
    void onDragStart(IMouseDragEvent*) override {}
    void onDragMove(IMouseDragEvent*) override {}
    void onDragEnd(IMouseDragEvent*) override {}
    void onFileDrop(IFileDropEvent*) override {}
    void onFocusChanged(IWindow*) override {}
    void onRectChanged(IWindow*) override { say("rect"); }
    void onVisibilityChanged(IWindow*) override { say("visibility"); }
    void onDisplayLinked(IWindow*) override { say("linked"); }
    void onDisplayUnlinked(IWindow*) override { say("unlinked"); }
    void onObjectDestructed(IBase*) override { say("destructed"); }
    int32_t getAcceptedEffects(IDragDropTargetEvent*) override { return 0; }
    void dragEntered(IDragDropTargetEvent*) override {}
    void dragMoved(IDragDropTargetEvent*) override {}
    void dragLeft(IDragDropTargetEvent*) override {}
    void dropped(IDragDropTargetEvent*) override {}

private:
    void say(const std::string& what) {
        if (m_log)
            m_log->push_back(m_name.empty() ? what : m_name + " " + what);
    }
    std::vector<std::string>* m_log;
    std::string m_name;
};

class WidthProvider : public CObject, public virtual ISizeHintProvider {
public:
    void adjustSizeHint(IWindow*, SSizeHint& hint) override { hint.width += 1; }
};

class FixedStrategy : public CObject, public virtual ILayoutStrategy {
public:
    void setClient(ILayoutClient*) override {}
    void reset() override {}
    bool updateStep(bool) override { return false; }
    void apply() override {}
    void place(const CPoint&) override {}
    void hintChanged(const SSizeHint&) override {}
    SSizeHint computeHint(int32_t) override { return {40, 30, false, true}; }
    bool needsLayout() override { return false; }
    void constrain(SSizeHint&) override {}
    void layOut(const CRect&) override {}
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        system->addCoreWindowFactory(testKind(), factory.get());
        root->realizeAsRoot(system.get());
        ASSERT_NE(root->core(), nullptr);
    }

    P<FakeWindowSystem> system = make<FakeWindowSystem>();
    P<FakeCoreWindowFactory> factory = make<FakeCoreWindowFactory>();
    P<TestWindow> root = make<TestWindow>();
};

} // namespace

TEST_F(WindowTest, StateSetBeforeRealizingIsReadByTheCore) {
    P<CValueList> settings = make<CValueList>(false);
    settings->setString(u"title", u"kept");
    P<TestWindow> child = make<TestWindow>(settings.get());
    P<Listener> listener = make<Listener>();
    P<Font> font = make<Font>();
    P<Cursor> cursor = make<Cursor>();
    P<CKeyTrigger> trigger = make<CKeyTrigger>(u"save", u"s");
    child->setText(u"Hello");
    child->setTextColor(0x0000FF);
    child->setBackgroundColor(0x00FF00);
    child->setFont(font.get());
    child->setMouseCursor(cursor.get());
    child->setToolTipText(u"tip");
    child->addKeyTrigger(trigger.get());
    child->setDropTarget(listener.get());
    child->setEnabled(false);
    child->addMouseCrossListenerWeak(listener.get());
    child->addMouseMoveListener(listener.get());
    child->addMouseButtonListener(listener.get());
    child->addMouseDragListener(listener.get());
    child->addFileDropListener(listener.get());
    child->addWindowFocusListener(listener.get());
    child->addWindowRectListener(listener.get());
    EXPECT_EQ(factory->created, 1);

    root->addChild(child.get(), nullptr);
    FakeCoreWindow* core = child->core();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->parentCore, static_cast<ICoreWindow*>(root->core()));
    EXPECT_EQ(textOf(core->text), "Hello");
    EXPECT_TRUE(core->hasTextColor);
    EXPECT_EQ(core->textColor, 0x0000FF);
    EXPECT_EQ(core->backgroundColor, 0x00FF00);
    EXPECT_FALSE(core->enabled);
    EXPECT_EQ(core->font.get(), static_cast<IFont*>(font.get()));
    EXPECT_EQ(core->cursor.get(), static_cast<IMouseCursor*>(cursor.get()));
    EXPECT_EQ(textOf(core->tooltip), "tip");
    ASSERT_EQ(core->keyTriggers.size(), 1u);
    EXPECT_EQ(core->keyTriggers[0].get(), static_cast<IKeyTrigger*>(trigger.get()));
    EXPECT_EQ(core->dropTarget, static_cast<IBase*>(static_cast<CObject*>(listener.get())));
    for (auto* list : {&core->crossListeners, &core->moveListeners, &core->buttonListeners, &core->dragListeners,
                       &core->fileDropListeners, &core->focusListeners, &core->rectListeners})
        EXPECT_EQ(list->size(), 1u);
    // The factory got a copy of the settings.
    ASSERT_FALSE(core->properties.none);
    EXPECT_NE(core->properties.list, static_cast<IValueList*>(settings.get()));
    EXPECT_EQ(textOf(core->properties.list->getString(u"title", u"")), "kept");
    // Nothing was passed on a second time once the core had read it.
    EXPECT_TRUE(core->calls.empty());
}

TEST_F(WindowTest, ChangesAfterRealizingArePassedOn) {
    P<TestWindow> child = make<TestWindow>();
    root->addChild(child.get(), nullptr);
    FakeCoreWindow* core = child->core();
    ASSERT_NE(core, nullptr);
    P<Listener> listener = make<Listener>();
    child->setText(u"new");
    child->addMouseMoveListener(listener.get());
    child->addKeyTrigger(make<CKeyTrigger>(u"open", u"o").get());
    child->setVisible(false);
    child->setRect({1, 2, 30, 40});
    EXPECT_EQ(textOf(core->text), "new");
    EXPECT_EQ(core->moveListeners.size(), 1u);
    EXPECT_FALSE(core->visible);
    EXPECT_EQ(core->rect, (CRect{1, 2, 30, 40}));
    EXPECT_EQ(child->getRect(), (CRect{1, 2, 30, 40}));
    EXPECT_TRUE(child->removeMouseMoveListener(listener.get()));
    EXPECT_TRUE(core->moveListeners.empty());
    EXPECT_FALSE(child->removeMouseMoveListener(listener.get()));
    P<CKeyTrigger> trigger = make<CKeyTrigger>(u"close", u"w");
    EXPECT_FALSE(child->removeKeyTrigger(trigger.get()));
    child->addKeyTrigger(trigger.get());
    EXPECT_TRUE(child->removeKeyTrigger(trigger.get()));
    EXPECT_EQ(child->getKeyTriggers()->getCount(), 1);

    child->getProperties()->setValue(u"skin", make<CValueList>(false).get());
    child->getProperties()->setValue(u"skin", nullptr);
    child->getProperties()->remove(u"skin");
    child->getProperties()->clear();
    EXPECT_EQ(core->attributes, (std::vector<std::string>{"added skin", "changed skin", "removed skin", "cleared"}));
}

TEST_F(WindowTest, NothingIsBuiltWithoutARealizedParent) {
    std::vector<std::string> log;
    P<TestWindow> parent = make<TestWindow>();
    P<TestWindow> child = make<TestWindow>();
    parent->addChild(child.get(), nullptr);
    EXPECT_FALSE(child->hasCoreWindow());
    EXPECT_FALSE(parent->hasCoreWindow());
    EXPECT_EQ(factory->created, 1);
    EXPECT_EQ(child->getParentGroup(), static_cast<ILayoutGroup*>(parent.get()));

    P<Listener> watcher = make<Listener>(&log);
    child->addDisplayLinkListener(watcher.get());
    root->addChild(parent.get(), nullptr);
    EXPECT_TRUE(child->hasCoreWindow());
    EXPECT_EQ(child->core()->parentCore, static_cast<ICoreWindow*>(parent->core()));
    EXPECT_EQ(child->getWindowSystem().get(), static_cast<IWindowSystem*>(system.get()));
    root->removeChild(parent.get());
    EXPECT_FALSE(child->hasCoreWindow());
    EXPECT_FALSE(parent->hasCoreWindow());
    EXPECT_EQ(log, (std::vector<std::string>{"linked", "unlinked"}));

    // Children are realized from the last added to the first.
    P<TestWindow> second = make<TestWindow>();
    parent->addChild(second.get(), nullptr);
    root->addChild(parent.get(), nullptr);
    EXPECT_EQ(factory->last.get(), child->core());
    EXPECT_EQ(factory->created, 6);
    child->removeDisplayLinkListener(watcher.get());
}

TEST_F(WindowTest, TextComesBackFromTheCoreAndColoursReset) {
    P<TestWindow> child = make<TestWindow>();
    child->setText(u"before");
    EXPECT_EQ(textOf(child->getText()), "before");
    root->addChild(child.get(), nullptr);
    child->core()->text = u"typed by the user";
    root->removeChild(child.get());
    EXPECT_EQ(textOf(child->getText()), "typed by the user");

    int32_t color = -1;
    EXPECT_FALSE(child->getTextColor(color));
    child->setTextColor(0x123456);
    EXPECT_TRUE(child->getTextColor(color));
    EXPECT_EQ(color, 0x123456);
    child->resetTextColor();
    EXPECT_FALSE(child->getTextColor(color));
    child->setBackgroundColor(7);
    child->resetBackgroundColor();
    EXPECT_FALSE(child->getBackgroundColor(color));
}

TEST_F(WindowTest, VisibilityListenersHearOnlyChanges) {
    std::vector<std::string> log;
    P<Listener> first = make<Listener>(&log, "first"), second = make<Listener>(&log, "second");
    P<TestWindow> child = make<TestWindow>();
    root->addChild(child.get(), nullptr);
    child->addVisibilityListener(first.get());
    child->addVisibilityListenerWeak(second.get());
    child->setVisible(true);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->core()->calls.empty());
    child->setVisible(false);
    EXPECT_EQ(log, (std::vector<std::string>{"second visibility", "first visibility"}));
    EXPECT_EQ(child->core()->calls, std::vector<std::string>{"setVisible"});
    EXPECT_FALSE(child->isShown());
    child->setVisible(true);
    EXPECT_TRUE(child->isShown());
    EXPECT_TRUE(child->removeVisibilityListener(second.get()));
}

TEST_F(WindowTest, SettingsCanStartHiddenAndDisabled) {
    P<CValueList> settings = make<CValueList>(false);
    settings->setBool(u"visible", false);
    settings->setBool(u"enabled", false);
    P<TestWindow> child = make<TestWindow>(settings.get());
    EXPECT_FALSE(child->isVisible());
    EXPECT_FALSE(child->isEnabled());
    EXPECT_TRUE(make<TestWindow>()->isVisible());
}

TEST_F(WindowTest, ChildrenAreFoundAndRemovedOnlyWhenPresent) {
    P<TestWindow> child = make<TestWindow>(), grandchild = make<TestWindow>(), stranger = make<TestWindow>();
    child->setName(u"child");
    grandchild->setName(u"grandchild");
    root->addChild(child.get(), nullptr);
    child->addChild(grandchild.get(), nullptr);
    EXPECT_FALSE(root->removeChild(stranger.get()));
    EXPECT_EQ(root->getItemCount(), 1);
    EXPECT_EQ(root->findChild(u"grandchild", false).get(), nullptr);
    EXPECT_EQ(root->findChild(u"grandchild", true).get(), static_cast<IWindow*>(grandchild.get()));
    EXPECT_EQ(root->findChild(u"child", false).get(), static_cast<IWindow*>(child.get()));
    EXPECT_TRUE(grandchild->hasCoreWindow());

    EXPECT_TRUE(root->removeChild(child.get()));
    EXPECT_EQ(root->getItemCount(), 0);
    EXPECT_EQ(child->getParentWindow().get(), nullptr);
    EXPECT_FALSE(grandchild->hasCoreWindow());
}

TEST_F(WindowTest, AWindowCannotBecomeItsOwnDescendant) {
    P<TestWindow> child = make<TestWindow>(), grandchild = make<TestWindow>();
    root->addChild(child.get(), nullptr);
    child->addChild(grandchild.get(), nullptr);
    EXPECT_THROW(child->addChild(child.get(), nullptr), CInvalidArgError);
    EXPECT_THROW(grandchild->addChild(child.get(), nullptr), CInvalidArgError);
    EXPECT_THROW(grandchild->addChild(root.get(), nullptr), CInvalidArgError);
    // Refused before anything changed.
    EXPECT_EQ(child->getParentWindow().get(), static_cast<IWindow*>(root.get()));
    EXPECT_EQ(grandchild->getItemCount(), 0);
    EXPECT_EQ(child->getItemCount(), 1);
    EXPECT_TRUE(grandchild->hasCoreWindow());
}

TEST_F(WindowTest, MovingAChildToAnotherParentLeavesTheOldOne) {
    P<TestWindow> first = make<TestWindow>(), second = make<TestWindow>(), child = make<TestWindow>();
    root->addChild(first.get(), nullptr);
    root->addChild(second.get(), nullptr);
    first->addChild(child.get(), nullptr);
    FakeCoreWindow* oldCore = child->core();
    second->addChild(child.get(), nullptr);
    EXPECT_EQ(first->getItemCount(), 0);
    EXPECT_EQ(second->getItemCount(), 1);
    EXPECT_EQ(child->getParentWindow().get(), static_cast<IWindow*>(second.get()));
    EXPECT_EQ(child->getParentGroup(), static_cast<ILayoutGroup*>(second.get()));
    ASSERT_TRUE(child->hasCoreWindow());
    EXPECT_NE(child->core(), oldCore);
    EXPECT_EQ(child->core()->parentCore, static_cast<ICoreWindow*>(second->core()));
}

TEST_F(WindowTest, StackingFollowsRaise) {
    P<TestWindow> a = make<TestWindow>(), b = make<TestWindow>();
    root->addChild(a.get(), nullptr);
    root->addChild(b.get(), nullptr);
    a->raise(false);
    P<IConstEnum> stacked = root->getStackedChildren();
    EXPECT_EQ(stacked->next().get(), static_cast<IBase*>(static_cast<IWindow*>(b.get())));
    EXPECT_EQ(stacked->next().get(), static_cast<IBase*>(static_cast<IWindow*>(a.get())));
    EXPECT_EQ(a->core()->calls, std::vector<std::string>{"bringToFront"});
    P<IConstEnum> children = root->getChildren();
    EXPECT_EQ(children->next().get(), static_cast<IBase*>(static_cast<IWindow*>(a.get())));
}

TEST_F(WindowTest, ChangingTheChildWindowSystemRealizesTheChildrenAgain) {
    P<FakeWindowSystem> other = make<FakeWindowSystem>();
    P<FakeCoreWindowFactory> otherFactory = make<FakeCoreWindowFactory>();
    other->addCoreWindowFactory(testKind(), otherFactory.get());
    P<TestWindow> child = make<TestWindow>(), grandchild = make<TestWindow>();
    root->addChild(child.get(), nullptr);
    child->addChild(grandchild.get(), nullptr);
    EXPECT_EQ(factory->created, 3);

    root->setChildWindowSystem(other.get());
    EXPECT_EQ(otherFactory->created, 2);
    EXPECT_EQ(child->getWindowSystem().get(), static_cast<IWindowSystem*>(other.get()));
    EXPECT_EQ(grandchild->getWindowSystem().get(), static_cast<IWindowSystem*>(other.get()));
    // The child's new core came first, then its child's.
    EXPECT_EQ(grandchild->core(), otherFactory->last.get());
    EXPECT_TRUE(grandchild->hasCoreWindow());
    root->setChildWindowSystem(other.get());
    EXPECT_EQ(otherFactory->created, 2);

    // A window system given to the child itself wins and stays.
    child->setWindowSystem(system.get());
    EXPECT_EQ(factory->created, 5);
    root->setChildWindowSystem(nullptr);
    EXPECT_EQ(factory->created, 5);
    EXPECT_EQ(child->getWindowSystem().get(), static_cast<IWindowSystem*>(system.get()));
}

TEST_F(WindowTest, DisposalTellsDestructionListenersLastFirst) {
    std::vector<std::string> log;
    P<Listener> first = make<Listener>(&log, "first"), second = make<Listener>(&log, "second");
    P<TestWindow> child = make<TestWindow>(), grandchild = make<TestWindow>();
    root->addChild(child.get(), nullptr);
    child->addChild(grandchild.get(), nullptr);
    child->addObjectDestructListener(first.get());
    child->addObjectDestructListenerWeak(second.get());
    child->setMenu(make<Cursor>().get());
    child->disposeItems();
    EXPECT_EQ(log, (std::vector<std::string>{"second destructed", "first destructed"}));
    EXPECT_EQ(child->getParentWindow().get(), nullptr);
    EXPECT_EQ(root->getItemCount(), 0);
    EXPECT_EQ(grandchild->getParentWindow().get(), nullptr);
    EXPECT_EQ(child->getMenu().get(), nullptr);
    child->disposeItems();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WindowTest, ReleasedWindowTellsItsListeners) {
    std::vector<std::string> log;
    P<Listener> listener = make<Listener>(&log);
    {
        P<TestWindow> window = make<TestWindow>();
        window->addObjectDestructListener(listener.get());
    }
    EXPECT_EQ(log, std::vector<std::string>{"destructed"});
}

TEST_F(WindowTest, MissingOrWrongFactoryLeavesTheWindowWithoutCore) {
    P<FakeWindowSystem> empty = make<FakeWindowSystem>();
    P<TestWindow> child = make<TestWindow>(nullptr, empty.get());
    EXPECT_THROW(root->addChild(child.get(), nullptr), CNoSuchObjectError);
    EXPECT_FALSE(child->hasCoreWindow());
    EXPECT_EQ(child->getParentWindow().get(), static_cast<IWindow*>(root.get()));

    P<CObject> wrongKind = make<Listener>();
    empty->addCoreWindowFactory(testKind(), wrongKind.get());
    EXPECT_THROW(child->realize(), CCastError);
    EXPECT_FALSE(child->hasCoreWindow());
    empty->removeCoreWindowFactory(u"", wrongKind.get());
    empty->addCoreWindowFactory(testKind(), factory.get());
    child->realize();
    EXPECT_TRUE(child->hasCoreWindow());
}

TEST_F(WindowTest, SizeHintCombinesGroupCoreAndProvider) {
    P<TestWindow> child = make<TestWindow>();
    child->setLayoutStrategy(make<FixedStrategy>().get());
    EXPECT_EQ(child->computeSizeHint(0), (SSizeHint{40, 30, false, true}));
    root->addChild(child.get(), nullptr);
    child->core()->defaultRecord = {50, 20, true, false};
    EXPECT_EQ(child->computeSizeHint(0), (SSizeHint{50, 30, false, false}));
    child->core()->defaultRecord = {10, 10, true, true};
    child->setSizeHintProvider(1, make<WidthProvider>().get());
    EXPECT_EQ(child->computeSizeHint(1), (SSizeHint{41, 30, false, true}));
    EXPECT_EQ(child->computeSizeHint(0), (SSizeHint{40, 30, false, true}));
    EXPECT_THROW(child->setSizeHintProvider(3, nullptr), CInvalidArgError);
}

TEST_F(WindowTest, HintsConvertThroughTheFrame) {
    P<TestWindow> child = make<TestWindow>();
    root->addChild(child.get(), nullptr);
    child->core()->frame = {4, 30};
    EXPECT_EQ(child->hintToContent({100, 100, true, false}), (SSizeHint{96, 70, true, false}));
    EXPECT_EQ(child->hintToOuter({96, 70, false, true}), (SSizeHint{100, 100, false, true}));
}

TEST_F(WindowTest, ScreenRectAddsOffsetsUpToTheFrame) {
    P<TestWindow> desktop = make<TestWindow>();
    P<FakeCoreFrameWindowFactory> frames = make<FakeCoreFrameWindowFactory>();
    system->addCoreWindowFactory(CoreFrameWindowFactoryName, frames.get());
    P<CFrameWindow> frame = make<CFrameWindow>(0, u"", nullptr, nullptr, system.get());
    P<TestWindow> panel = make<TestWindow>(), button = make<TestWindow>();
    root->addChild(desktop.get(), nullptr);
    desktop->setRect({1000, 1000, 2000, 2000});
    desktop->addChild(frame.get(), nullptr);
    frame->addChild(panel.get(), nullptr);
    panel->addChild(button.get(), nullptr);
    frame->setRect({100, 200, 400, 300});
    frames->last->clientOffset = {4, 20};
    panel->setRect({10, 10, 200, 100});
    panel->core()->clientOffset = {1, 1};
    button->setRect({3, 5, 50, 20});
    EXPECT_EQ(button->getScreenRect(), (CRect{118, 236, 50, 20}));
    EXPECT_EQ(frame->getScreenRect(), (CRect{100, 200, 400, 300}));
}

TEST_F(WindowTest, RectListenersHearPlacementsThatMove) {
    std::vector<std::string> log;
    P<Listener> listener = make<Listener>(&log);
    P<TestWindow> child = make<TestWindow>();
    child->addWindowRectListener(listener.get());
    child->setSizeHint({20, 10, true, true});
    child->place({5, 5});
    EXPECT_EQ(child->getRect(), (CRect{5, 5, 20, 10}));
    child->place({5, 5});
    EXPECT_EQ(log.size(), 1u);
    root->addChild(child.get(), nullptr);
    child->setPosition({6, 6});
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(child->core()->rect.left, 6);
}

TEST_F(WindowTest, FocusReachesTheParentsCore) {
    P<TestWindow> child = make<TestWindow>();
    root->addChild(child.get(), nullptr);
    child->setFocused(true);
    EXPECT_TRUE(child->hasFocus());
    EXPECT_EQ(root->core()->calls, std::vector<std::string>{"childFocusChanged"});
}

TEST_F(WindowTest, WithoutCoreForwardsGiveFixedAnswers) {
    P<TestWindow> window = make<TestWindow>();
    window->setSize({30, 20});
    EXPECT_EQ(window->getClientRect(), (CRect{0, 0, 30, 20}));
    EXPECT_FALSE(window->isShown());
    EXPECT_EQ(window->getDefaultFont().get(), nullptr);
    EXPECT_EQ(window->getTextExtent(u"abc", nullptr, false), (CSize{0, 0}));
    EXPECT_EQ(window->createCoreObject(1).get(), nullptr);
    EXPECT_EQ(window->getPlatformWindow().get(), nullptr);
    EXPECT_EQ(window->clientSizeToWindowSize({5, 6}), (CSize{5, 6}));
    EXPECT_EQ(window->getClientOffset(), (CPoint{0, 0}));
    EXPECT_EQ(window->getLayoutOrigin({7, 8}), (CPoint{7, 8}));
    window->setFocus();
    window->redrawRect(nullptr, false);

    root->addChild(window.get(), nullptr);
    EXPECT_EQ(window->getTextExtent(u"abc", nullptr, false), (CSize{24, 16}));
    EXPECT_EQ(window->getLayoutOrigin({7, 8}), (CPoint{0, 0}));
    EXPECT_EQ(window->getPlatformWindow().get(), static_cast<IBase*>(static_cast<CObject*>(window->core())));
    window->setFocus();
    window->redrawRect(nullptr, false);
    EXPECT_EQ(window->core()->calls, (std::vector<std::string>{"setFocus", "repaint"}));
}

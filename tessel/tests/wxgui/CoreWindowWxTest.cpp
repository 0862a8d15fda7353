#include "../gui/InputRecorder.h"
#include "../gui/WindowTestSupport.h"

#include "tessel/CException.h"
#include "tessel/IObservableValueList.h"
#include "tessel/gui/CWindow.h"
#include "tessel/gui/win32/CCoreWindow.h"
#include "tessel/gui/win32/CDataObjectToMultiFormatData.h"
#include "tessel/gui/win32/CDragDropOperation.h"
#include "tessel/gui/win32/CDropTarget.h"
#include "tessel/gui/win32/CWindowSystem.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/thread.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// Core windows over real wx windows, and what a real pointer and keyboard (xdotool, under
// openbox) make of them.

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::win32;

namespace {

using Lines = std::vector<std::string>;

// A neutral window whose core window is a wx panel: inside its parent's panel, or, at the
// top, inside a given wx window.
class PanelWindow : public CWindow {
public:
    explicit PanelWindow(const CRect& rect = {0, 0, 120, 80}) : m_rect(rect) {}
    void realizeInside(wxWindow* parent, IWindowSystem* windowSystem) {
        m_host = parent;
        buildCoreWindow(windowSystem);
    }
    CCoreWindow* core() { return dynamic_cast<CCoreWindow*>(getCoreWindow().get()); }
    wxWindow* panel() { return core() ? core()->getHandle() : nullptr; }

protected:
    P<ICoreWindow> createCoreWindow() override {
        wxWindow* parent = m_host;
        if (!parent) {
            auto* parentCore = dynamic_cast<IWin32CoreWindow*>(getParentCoreWindow().get());
            parent = parentCore ? parentCore->getHandle() : nullptr;
        }
        auto* panel = new wxPanel(parent, wxID_ANY, wxPoint(m_rect.left, m_rect.top),
                                  wxSize(m_rect.width, m_rect.height), wxWANTS_CHARS);
        P<IWin32WindowSystem> system(dynamic_cast<IWin32WindowSystem*>(getWindowSystem().get()));
        return make<CCoreWindow>(this, system.get(), panel, true);
    }

private:
    CRect m_rect;
    wxWindow* m_host = nullptr;
};

// The focus order of a list of windows.
class ListTraversal : public CObject, public virtual IFocusTraversal {
public:
    std::vector<IWindow*> order;
    P<IWindow> getFirstFocusWindow(IWindow*) override { return order.front(); }
    P<IWindow> getLastFocusWindow(IWindow*) override { return order.back(); }
    P<IWindow> getNextFocusWindow(IWindow* window) override { return step(window, 1); }
    P<IWindow> getPreviousFocusWindow(IWindow* window) override { return step(window, -1); }

private:
    P<IWindow> step(IWindow* window, int direction) {
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == window)
                return order[(i + order.size() + size_t(direction)) % order.size()];
        }
        return nullptr;
    }
};

void pump(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds = 6000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Runs xdotool while the GUI keeps handling events; true when it succeeded.
bool xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    const pid_t pid = spawn(arguments);
    if (pid < 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string number(int value) {
    return std::to_string(value);
}

class CoreWindowWxTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "core windows", wxPoint(100, 100), wxSize(400, 300));
        frame->Show();
        root->realizeInside(frame, system.get());
        ASSERT_NE(root->core(), nullptr);
        pump(50);
    }
    void TearDown() override {
        root->disposeItems();
        root = nullptr;
        frame->Destroy();
        pump(50);
    }

    P<CWindowSystem> system = make<CWindowSystem>();
    wxFrame* frame = nullptr;
    P<PanelWindow> root = make<PanelWindow>(CRect{0, 0, 400, 300});
};

// The pointer and keyboard of the X server, with a window manager.
class CoreWindowPointerTest : public CoreWindowWxTest {
protected:
    static void SetUpTestSuite() {
        if (access("/usr/bin/xdotool", X_OK) != 0)
            return;
        if (access("/usr/bin/openbox", X_OK) == 0) {
            s_windowManager = spawn({"openbox", "--sm-disable"});
            pump(800);
        }
        s_ready = true;
    }
    static void TearDownTestSuite() {
        if (s_windowManager > 0) {
            kill(s_windowManager, SIGTERM);
            waitpid(s_windowManager, nullptr, 0);
            s_windowManager = -1;
        }
    }
    void SetUp() override {
        if (!s_ready)
            GTEST_SKIP() << "xdotool is not installed";
        CoreWindowWxTest::SetUp();
        frame->Raise();
        // Away from the windows: every move below then really moves, which --sync waits for.
        xdotool({"mousemove", "0", "0"});
        pump(300);
        child = make<PanelWindow>(CRect{20, 40, 200, 120});
        recorder->logMoves = false;
        root->addChild(child.get(), nullptr);
        ASSERT_NE(child->panel(), nullptr);
        pump(100);
    }

    // Where a client point of the child is on the screen.
    std::vector<std::string> at(int x, int y) {
        const wxPoint point = child->panel()->ClientToScreen(wxPoint(x, y));
        return {"mousemove", "--sync", number(point.x), number(point.y)};
    }
    void expectLog(const Lines& expected) {
        EXPECT_TRUE(pumpUntil([&] { return recorder->withoutMoves().size() >= expected.size(); }))
            << ::testing::PrintToString(recorder->log);
        pump(150);
        EXPECT_EQ(recorder->withoutMoves(), expected);
    }

    P<PanelWindow> child;
    P<InputRecorder> recorder = make<InputRecorder>();
    static inline pid_t s_windowManager = -1;
    static inline bool s_ready = false;
};

class DataOf : public CObject {};
class PlainCursor : public CObject, public virtual IMouseCursor {};

} // namespace

// The window system's timer ticks in wx's loop and runs the workers there.
TEST_F(CoreWindowWxTest, WorkersRunOnTheGuiThread) {
    class Worker : public CObject, public virtual IWorker {
    public:
        void work() override {
            ++runs;
            onGuiThread = onGuiThread && wxThread::IsMain();
        }
        int32_t getInterval() override { return 20; }
        void attachManager(IWorkerManager*) override {}
        void detachManager(IWorkerManager*) override {}
        int runs = 0;
        bool onGuiThread = true;
    };
    P<Worker> worker = make<Worker>();
    system->addWorker(worker.get());
    EXPECT_EQ(system->getTimerInterval(), 20);
    EXPECT_TRUE(pumpUntil([&] { return worker->runs >= 3; }));
    EXPECT_TRUE(worker->onGuiThread);
    system->removeWorker(worker.get());
}

TEST_F(CoreWindowWxTest, TextIdsFontsAndTooltips) {
    CCoreWindow* core = root->core();
    EXPECT_EQ(core->getText(), String(u""));
    core->setText(u"Gr\u00fc\u00dfe");
    EXPECT_EQ(core->getText(), String(u"Gr\u00fc\u00dfe"));
    EXPECT_EQ(core->allocateControlId(), 1001);
    EXPECT_EQ(core->allocateControlId(), 1002);

    core->setFont(system->getDefaultFont().get());
    EXPECT_EQ(core->getFont().get(), system->getDefaultFont().get());
    core->setFont(nullptr);
    EXPECT_EQ(core->getFont().get(), nullptr);
    EXPECT_TRUE(core->getHandle()->GetFont().IsOk());

    core->setTooltip(u"first");
    wxToolTip* tip = core->getHandle()->GetToolTip();
    ASSERT_NE(tip, nullptr);
    core->setTooltip(u"second\nline");
    EXPECT_EQ(core->getHandle()->GetToolTip(), tip);
    EXPECT_EQ(tip->GetTip(), "second\nline");
    core->setTooltip(u"");
    EXPECT_EQ(core->getHandle()->GetToolTip(), nullptr);

    P<PlainCursor> plain = make<PlainCursor>();
    EXPECT_THROW(core->setCursor(plain.get()), CCastError);
    core->setCursor(system->getStandardCursor(11).get());
    EXPECT_TRUE(core->getHandle()->GetCursor().IsOk());
}

TEST_F(CoreWindowWxTest, StateOfTheNeutralWindowIsCarriedOut) {
    P<PanelWindow> child = make<PanelWindow>(CRect{10, 20, 50, 40});
    P<InputRecorder> recorder = make<InputRecorder>();
    child->setText(u"kept");
    child->setEnabled(false);
    child->setBackgroundColor(0x0000FF);
    child->setToolTipText(u"tip");
    child->addMouseButtonListener(recorder.get());
    root->addChild(child.get(), nullptr);
    CCoreWindow* core = child->core();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->getText(), String(u"kept"));
    EXPECT_FALSE(core->isEnabled());
    int32_t color = 0;
    EXPECT_TRUE(core->getBackgroundColor(color));
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_EQ(core->getHandle()->GetBackgroundColour(), wxColour(255, 0, 0));
    EXPECT_NE(core->getHandle()->GetToolTip(), nullptr);
    EXPECT_EQ(core->getRect(), (CRect{10, 20, 50, 40}));
    core->setRect({5, 6, 70, 30});
    EXPECT_EQ(core->getRect(), (CRect{5, 6, 70, 30}));
    EXPECT_EQ(core->getClientRect(), (CRect{0, 0, 70, 30}));
    EXPECT_TRUE(core->isShowing());
    root->core()->setVisible(false);
    EXPECT_FALSE(core->isShowing());
    EXPECT_TRUE(core->isVisible());
    root->core()->setVisible(true);
    EXPECT_EQ(CCoreWindow::fromHandle(core->getHandle()), core);

    // Destroying the wx window tells the neutral window, which lets its core window go.
    wxWindow* panel = core->getHandle();
    delete panel;
    EXPECT_FALSE(child->hasCoreWindow());
    EXPECT_EQ(CCoreWindow::fromHandle(panel), nullptr);
    EXPECT_EQ(textOf(child->getText()), "kept");
}

TEST_F(CoreWindowWxTest, AFailedBuildLeavesTheWxWindowAlone) {
    auto* panel = new wxPanel(frame);
    P<PanelWindow> neutral = make<PanelWindow>();
    P<InputRecorder> recorder = make<InputRecorder>();
    neutral->addMouseCrossListener(recorder.get());
    neutral->setMouseCursor(make<PlainCursor>().get());
    EXPECT_THROW(make<CCoreWindow>(neutral.get(), system.get(), panel, true), CCastError);
    EXPECT_EQ(panel->GetEventHandler(), panel);
    EXPECT_EQ(CCoreWindow::fromHandle(panel), nullptr);
    pump(50);
}

TEST_F(CoreWindowWxTest, CrossListenersDecideThePolling) {
    CCoreWindow* core = root->core();
    P<InputRecorder> first = make<InputRecorder>(), second = make<InputRecorder>();
    EXPECT_FALSE(core->isPolledForCursor());
    root->addMouseCrossListener(first.get());
    EXPECT_TRUE(core->isPolledForCursor());
    root->addMouseCrossListener(second.get());
    root->removeMouseCrossListener(first.get());
    EXPECT_TRUE(core->isPolledForCursor());
    root->removeMouseCrossListener(second.get());
    EXPECT_FALSE(core->isPolledForCursor());
    root->addMouseCrossListener(first.get());
    EXPECT_TRUE(core->isPolledForCursor());
    // The pointer is elsewhere: polling tells nothing; a window it is over enters.
    core->setMouseInside(true);
    system->work();
    EXPECT_EQ(first->log, (Lines{"enter", "leave"}));
}

TEST_F(CoreWindowWxTest, ADroppedFileArrivesAsAFileUri) {
    P<InputRecorder> recorder = make<InputRecorder>();
    root->addFileDropListener(recorder.get());
    root->setAcceptsFiles(true);
    // The event owns its list.
    auto* files = new wxString[2]{"/tmp/dropped file.txt", "/tmp/b"};
    wxDropFilesEvent inside(wxEVT_DROP_FILES, 2, files);
    inside.SetEventObject(root->panel());
    inside.m_pos = wxPoint(10, 10);
    root->panel()->GetEventHandler()->ProcessEvent(inside);
    EXPECT_EQ(recorder->log, (Lines{"file file:///tmp/dropped%20file.txt", "file file:///tmp/b"}));
    root->setAcceptsFiles(false);
    root->panel()->GetEventHandler()->ProcessEvent(inside);
    EXPECT_EQ(recorder->log.size(), 2u);
}

TEST_F(CoreWindowWxTest, ADropTargetIsInstalledAndReplaced) {
    class Target : public CObject, public virtual IDragDropTargetListener {
    public:
        int32_t getAcceptedEffects(IDragDropTargetEvent*) override { return 1; }
        void dragEntered(IDragDropTargetEvent*) override {}
        void dragMoved(IDragDropTargetEvent*) override {}
        void dragLeft(IDragDropTargetEvent*) override { ++left; }
        void dropped(IDragDropTargetEvent*) override { ++dropped_; }
        int left = 0, dropped_ = 0;
    };
    P<Target> target = make<Target>();
    root->setDropTarget(target.get());
    EXPECT_NE(root->panel()->GetDropTarget(), nullptr);
    P<CDropTarget> dropTarget = root->core()->getDropTarget();
    ASSERT_TRUE(dropTarget);
    // GTK says the drag left right before the drop; the drop still reaches the listener.
    dropTarget->dragEnter(make<tessel::win32::CDataObjectToMultiFormatData>().get(), 0, {1, 1}, 1);
    dropTarget->deferLeave();
    int32_t effect = 1;
    EXPECT_TRUE(dropTarget->drop(0, {2, 2}, effect));
    pump(50);
    EXPECT_EQ(target->dropped_, 1);
    EXPECT_EQ(target->left, 0);
    root->setDropTarget(nullptr);
    EXPECT_EQ(root->panel()->GetDropTarget(), nullptr);

    // Accepting files and a drop target share wx's one drop target per window.
    root->setAcceptsFiles(true);
    EXPECT_NE(root->panel()->GetDropTarget(), nullptr);
    root->setDropTarget(target.get());
    EXPECT_NE(root->panel()->GetDropTarget(), nullptr);
    EXPECT_TRUE(root->core()->getDropTarget());
    root->setAcceptsFiles(false);
    EXPECT_NE(root->panel()->GetDropTarget(), nullptr);
    root->setDropTarget(nullptr);
    EXPECT_EQ(root->panel()->GetDropTarget(), nullptr);
}

TEST_F(CoreWindowPointerTest, AClickAndADoubleClick) {
    child->addMouseButtonListener(recorder.get());
    child->addMouseDragListener(recorder.get());
    ASSERT_TRUE(xdotool(at(30, 30)));
    ASSERT_TRUE(xdotool({"click", "1"}));
    expectLog({"press 0", "release 0", "click 0"});
    recorder->log.clear();
    pump(600);
    ASSERT_TRUE(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    expectLog({"press 0", "release 0", "click 0", "press 0", "double 0", "release 0", "click 0"});
    recorder->log.clear();
    pump(600);
    ASSERT_TRUE(xdotool({"click", "3"}));
    expectLog({"press 1", "release 1", "click 1"});
}

TEST_F(CoreWindowPointerTest, ADragWithTheMouseHeldEndsAtTheRelease) {
    child->addMouseButtonListener(recorder.get());
    child->addMouseDragListener(recorder.get());
    child->addMouseMoveListener(recorder.get());
    ASSERT_TRUE(xdotool(at(30, 30)));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    std::vector<std::string> moves = at(60, 50);
    std::vector<std::string> outside = at(260, 50);
    moves.insert(moves.end(), {"sleep", "0.1"});
    moves.insert(moves.end(), outside.begin(), outside.end());
    moves.insert(moves.end(), {"sleep", "0.1", "mouseup", "1"});
    ASSERT_TRUE(xdotool(moves));
    EXPECT_TRUE(pumpUntil([&] { return !recorder->log.empty() && recorder->log.back() == "drag end"; }, 8000))
        << ::testing::PrintToString(recorder->log);
    const Lines lines = recorder->withoutMoves();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "press 0");
    EXPECT_EQ(lines[1], "drag start");
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"release 0", "click 0", "drag end"}));
    // Moves outside the client area while dragging are drags only.
    for (const std::string& line : recorder->log) {
        if (line.rfind("move ", 0) == 0) {
            EXPECT_LT(std::stoi(line.substr(5)), 200) << line;
        }
    }
}

TEST_F(CoreWindowPointerTest, WheelButtonsAreNotches) {
    std::vector<double> steps;
    child->getWheelCallbacks().push_back(
        {[](void* data, IWindow*, IEvent* event) {
             static_cast<std::vector<double>*>(data)->push_back(dynamic_cast<IMouseWheelEvent*>(event)->getDelta());
         },
         &steps});
    ASSERT_TRUE(xdotool(at(30, 30)));
    ASSERT_TRUE(xdotool({"click", "4"}));
    ASSERT_TRUE(xdotool({"click", "5"}));
    EXPECT_TRUE(pumpUntil([&] { return steps.size() >= 2; }));
    EXPECT_EQ(steps, (std::vector<double>{1.0, -1.0}));
}

// Crossings reach the cross listeners while the loop runs.
TEST_F(CoreWindowPointerTest, ThePollingSeesThePointer) {
    child->addMouseCrossListener(recorder.get());
    ASSERT_TRUE(xdotool(at(30, 30)));
    EXPECT_TRUE(pumpUntil([&] { return !recorder->log.empty() && recorder->log.back() == "enter"; }));
    ASSERT_TRUE(xdotool({"mousemove", "5", "5"}));
    EXPECT_TRUE(pumpUntil([&] { return recorder->log.back() == "leave"; }));
    ASSERT_FALSE(recorder->log.empty());
    EXPECT_EQ(recorder->log.front(), "enter");
}

TEST_F(CoreWindowPointerTest, TheCaptionStripMovesTheTopLevelWindow) {
    child->getProperties()->setString(u"window-caption", u"30");
    auto dragFrom = [&](int y) {
        const wxPoint before = frame->GetScreenPosition();
        std::vector<std::string> steps = at(50, y);
        steps.insert(steps.end(), {"mousedown", "1", "sleep", "0.2"});
        for (int step = 1; step <= 4; ++step) {
            std::vector<std::string> next = at(50 + 15 * step, y + 10 * step);
            steps.insert(steps.end(), next.begin(), next.end());
            steps.insert(steps.end(), {"sleep", "0.05"});
        }
        steps.insert(steps.end(), {"mouseup", "1"});
        EXPECT_TRUE(xdotool(steps));
        pump(400);
        return frame->GetScreenPosition() - before;
    };
    const wxPoint atCaption = dragFrom(29);
    EXPECT_GT(atCaption.x, 20);
    EXPECT_GT(atCaption.y, 10);
    const wxPoint below = dragFrom(30);
    EXPECT_EQ(below, wxPoint(0, 0));
}

TEST_F(CoreWindowPointerTest, ShiftTabFocusesThePreviousEnabledShowingWindow) {
    P<PanelWindow> second = make<PanelWindow>(CRect{230, 40, 50, 50});
    P<PanelWindow> third = make<PanelWindow>(CRect{290, 40, 50, 50});
    root->addChild(second.get(), nullptr);
    root->addChild(third.get(), nullptr);
    P<ListTraversal> order = make<ListTraversal>();
    order->order = {child.get(), second.get(), third.get()};
    for (PanelWindow* window : {child.get(), second.get(), third.get()})
        window->setFocusTraversal(order.get());
    second->setEnabled(false);
    ASSERT_TRUE(xdotool(at(30, 30)));
    third->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == third->panel(); }));
    ASSERT_TRUE(xdotool({"key", "shift+Tab"}));
    EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == child->panel(); }));
    EXPECT_TRUE(child->hasFocus());

    // Alone in the order, the window keeps the focus.
    order->order = {child.get()};
    ASSERT_TRUE(xdotool({"key", "shift+Tab"}));
    pump(200);
    EXPECT_EQ(wxWindow::FindFocus(), child->panel());
}

TEST_F(CoreWindowPointerTest, EscapeEndsADragWithNoEffect) {
    class Starter : public CObject, public virtual IMouseDragListener, public virtual IDragDropListener {
    public:
        P<CDragDropOperation> operation;
        Lines log;
        void onDragStart(IMouseDragEvent*) override {
            if (operation && !operation->isStarted())
                operation->start();
        }
        void onDragMove(IMouseDragEvent*) override {}
        void onDragEnd(IMouseDragEvent*) override {}
        void dragFeedback(IDragDropOperation*) override {}
        void dragFinished(IDragDropOperation* operation) override {
            log.push_back("finished " + std::to_string(operation->getEffect()));
        }
    };
    P<tessel::win32::CDataObjectToMultiFormatData> data = make<tessel::win32::CDataObjectToMultiFormatData>();
    data->addData(u"application/x-test", u"thing", make<DataOf>().get());
    P<Starter> starter = make<Starter>();
    starter->operation = make<CDragDropOperation>(data.get(), 0, 3);
    starter->operation->addDragDropListenerWeak(starter.get());
    child->addMouseDragListener(starter.get());
    ASSERT_TRUE(xdotool(at(30, 30)));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    std::vector<std::string> rest = at(60, 60);
    const std::vector<std::string> further = at(90, 80);
    rest.insert(rest.end(), further.begin(), further.end());
    rest.insert(rest.end(), {"sleep", "0.5", "key", "Escape", "sleep", "0.3", "mouseup", "1"});
    rest.insert(rest.begin(), "xdotool");
    const pid_t pid = spawn(rest);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(pumpUntil([&] { return starter->operation->isFinished(); }, 5000));
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
        pump(10);
    pump(100);
    EXPECT_TRUE(starter->operation->isStarted());
    EXPECT_EQ(starter->operation->getEffect(), 0);
    EXPECT_EQ(starter->log, (Lines{"finished 0"}));
}

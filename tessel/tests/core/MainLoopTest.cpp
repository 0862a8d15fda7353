#include "tessel/IAction.h"
#include "tessel/ISystem.h"
#include "tessel/IWorker.h"
#include "tessel/win32/CMessageWindow.h"
#include "tessel/win32/CSystem.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

// The service and its message windows under GLib's own loop (g_main_loop_run), which is
// what drives them inside a GTK program: nothing of the service's loops runs here.

using namespace tessel;
using tessel::win32::CMessageWindow;
using tessel::win32::CSystem;
using Clock = std::chrono::steady_clock;

#include "ServiceTestObjects.h"

namespace {

using servicetest::Action;
using servicetest::Worker;

// A GMainLoop on a context with a watchdog, so a lost wake-up fails instead of hanging.
class GLibLoop {
public:
    explicit GLibLoop(GMainContext* context) : m_context(context), m_loop(g_main_loop_new(context, FALSE)) {}
    ~GLibLoop() { g_main_loop_unref(m_loop); }
    GLibLoop(const GLibLoop&) = delete;
    GLibLoop& operator=(const GLibLoop&) = delete;

    // False when the watchdog ended the loop.
    bool run(guint limitSeconds = 10) {
        GSource* watchdog = g_timeout_source_new_seconds(limitSeconds);
        g_source_set_callback(watchdog, &GLibLoop::onWatchdog, this, nullptr);
        g_source_attach(watchdog, m_context);
        g_main_loop_run(m_loop);
        g_source_destroy(watchdog);
        g_source_unref(watchdog);
        return !m_timedOut;
    }
    // Any thread.
    void quit() { g_main_loop_quit(m_loop); }

private:
    static gboolean onWatchdog(gpointer data) {
        auto* self = static_cast<GLibLoop*>(data);
        self->m_timedOut = true;
        g_main_loop_quit(self->m_loop);
        return G_SOURCE_REMOVE;
    }

    GMainContext* m_context;
    GMainLoop* m_loop;
    bool m_timedOut = false;
};

class StopHandler : public CObject, public virtual win32::IWin32SystemMessageHandler {
public:
    explicit StopHandler(std::function<void()> onStop) : m_onStop(std::move(onStop)) {}
    bool handleMessage(win32::SWindowMessage* message) override {
        if (message->message != CSystem::WakeUpMessage)
            return false;
        m_onStop();
        return true;
    }

private:
    std::function<void()> m_onStop;
};

} // namespace

TEST(MainLoopTest, GLibLoopHandsMessagesFromAnotherThreadInOrder) {
    constexpr uintptr_t Count = 100;
    GLibLoop loop(nullptr);
    P<CMessageWindow> window = make<CMessageWindow>();
    std::vector<uintptr_t> seen;
    int foreign = 0;
    const auto mainThread = std::this_thread::get_id();
    window->addMessageFunction([&](uint32_t message, uintptr_t wParam, intptr_t) {
        if (message != 4711)
            return;
        seen.push_back(wParam);
        if (std::this_thread::get_id() != mainThread)
            ++foreign;
        if (wParam == Count - 1)
            loop.quit();
    });
    std::thread poster([&] {
        // Posted while the loop already sleeps: the post itself must wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        for (uintptr_t i = 0; i < Count; ++i)
            window->postMessage(4711, i, 0);
    });
    const bool finished = loop.run();
    poster.join();
    ASSERT_TRUE(finished) << "only " << seen.size() << " messages arrived";
    EXPECT_EQ(foreign, 0);
    ASSERT_EQ(seen.size(), Count);
    for (uintptr_t i = 0; i < Count; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST(MainLoopTest, GLibLoopRunsTheWorkCycle) {
    GLibLoop loop(nullptr);
    P<CSystem> system = make<CSystem>();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> actions;
    int foreign = 0, idleCalls = 0;

    auto* entry = new SIdleCallback;
    entry->function = [](void* data) { ++*static_cast<int*>(data); };
    entry->userData = &idleCalls;
    *system->getIdleCallbacks() = entry;

    P<Worker> worker = make<Worker>(20, [&] {
        if (std::this_thread::get_id() != mainThread)
            ++foreign;
    });
    system->addWorker(worker.get());
    system->updateInterval(nullptr);
    ASSERT_EQ(system->getTimerInterval(), 20);

    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            system->postAction(make<Action>([&, i] {
                if (std::this_thread::get_id() != mainThread)
                    ++foreign;
                actions.push_back(i);
                if (actions.size() == 3)
                    loop.quit();
            }).get());
        }
    });
    const auto start = Clock::now();
    const bool finished = loop.run();
    const auto took = Clock::now() - start;
    poster.join();
    system->removeWorker(worker.get());

    ASSERT_TRUE(finished) << actions.size() << " actions ran";
    EXPECT_EQ(actions, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(foreign, 0);
    // The timer ticks by the workers' period: several ticks in the time the posts took.
    EXPECT_GE(worker->calls.load(), 2);
    EXPECT_LE(worker->calls.load(), std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 20 + 2);
    EXPECT_GE(idleCalls, 1);
}

TEST(MainLoopTest, RequestStopReachesTheServiceThreadUnderGLibsLoop) {
    GLibLoop loop(nullptr);
    P<CSystem> system = make<CSystem>();
    // A slow timer: the stop must arrive by its own wake-up, not at the next tick.
    P<Worker> slow = make<Worker>(2000, [] {});
    system->addWorker(slow.get());
    system->updateInterval(nullptr);
    ASSERT_EQ(system->getTimerInterval(), 2000);

    const auto mainThread = std::this_thread::get_id();
    std::thread::id seenOn;
    Clock::time_point seenAt;
    P<StopHandler> handler = make<StopHandler>([&] {
        seenOn = std::this_thread::get_id();
        seenAt = Clock::now();
        loop.quit();
    });
    system->addMessageHandler(handler.get());

    Clock::time_point requested;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        requested = Clock::now();
        system->requestStop();
    });
    const bool finished = loop.run();
    stopper.join();
    system->removeMessageHandler(handler.get());
    system->removeWorker(slow.get());

    ASSERT_TRUE(finished);
    EXPECT_EQ(seenOn, mainThread);
    EXPECT_LT(seenAt - requested, std::chrono::milliseconds(100));
    EXPECT_TRUE(system->isStopRequested());
    // The service's own loop sees the same stop.
    const auto start = Clock::now();
    system->runMessageLoop();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(20));
}

TEST(MainLoopTest, WindowOfAThreadWithItsOwnContextIsServedByThatThreadsLoop) {
    std::promise<CMessageWindow*> made;
    std::thread::id ownerThread, seenOn;
    bool onOwnContext = false, finished = false;
    uintptr_t seenParam = 0;
    std::thread owner([&] {
        ownerThread = std::this_thread::get_id();
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        {
            GLibLoop loop(context);
            P<CMessageWindow> window = make<CMessageWindow>();
            onOwnContext = window->getContext() == context;
            window->addMessageFunction([&](uint32_t message, uintptr_t wParam, intptr_t) {
                if (message != 9)
                    return;
                seenOn = std::this_thread::get_id();
                seenParam = wParam;
                loop.quit();
            });
            made.set_value(window.get());
            finished = loop.run();
            window = nullptr;
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    });
    // The owner keeps the window until its loop has seen the message (or the watchdog fired).
    made.get_future().get()->postMessage(9, 42, 0);
    owner.join();
    EXPECT_TRUE(onOwnContext);
    ASSERT_TRUE(finished);
    EXPECT_EQ(seenOn, ownerThread);
    EXPECT_EQ(seenParam, 42u);
}

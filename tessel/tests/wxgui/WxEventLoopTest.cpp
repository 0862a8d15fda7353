#include "tessel/IAction.h"
#include "tessel/IWorker.h"
#include "tessel/win32/CMessageWindow.h"
#include "tessel/win32/CSystem.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// wxGTK's event loop runs GLib's default context, the one the main thread's message
// windows and the service's timer live on: one loop serves both sides.

using namespace tessel;
using tessel::win32::CMessageWindow;
using tessel::win32::CSystem;
using Clock = std::chrono::steady_clock;

namespace {

class FunctionTimer : public wxTimer {
public:
    explicit FunctionTimer(std::function<void()> body) : m_body(std::move(body)) {}
    void Notify() override { m_body(); }

private:
    std::function<void()> m_body;
};

// wx's own event loop, with a watchdog so a lost wake-up fails instead of hanging.
class WxLoop {
public:
    // False when the watchdog ended the loop.
    bool run(int limitMs = 10000) {
        FunctionTimer watchdog([this] {
            m_timedOut = true;
            m_loop.Exit(1);
        });
        watchdog.StartOnce(limitMs);
        m_loop.Run();
        watchdog.Stop();
        return !m_timedOut;
    }
    // On the loop's thread.
    void exit() { m_loop.Exit(0); }

private:
    wxGUIEventLoop m_loop;
    bool m_timedOut = false;
};

class Action : public CObject, public virtual IAction {
public:
    explicit Action(std::function<void()> body) : m_body(std::move(body)) {}
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
};

class Worker : public CObject, public virtual IWorker {
public:
    explicit Worker(int32_t interval) : m_interval(interval) {}
    void work() override {
        if (std::this_thread::get_id() == mainThread)
            ++calls;
    }
    int32_t getInterval() override { return m_interval; }
    void attachManager(IWorkerManager*) override {}
    void detachManager(IWorkerManager*) override {}
    std::atomic<int> calls{0};
    const std::thread::id mainThread = std::this_thread::get_id();

private:
    int32_t m_interval;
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

// Waits on a helper thread for a condition the loop's thread makes true.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(WxEventLoopTest, MessagePostedFromAThreadArrivesInWxsLoop) {
    WxLoop loop;
    P<CMessageWindow> window = make<CMessageWindow>();
    const auto mainThread = std::this_thread::get_id();
    std::thread::id seenOn;
    intptr_t seenParam = 0;
    window->addMessageFunction([&](uint32_t message, uintptr_t, intptr_t lParam) {
        if (message != 2024)
            return;
        seenOn = std::this_thread::get_id();
        seenParam = lParam;
        loop.exit();
    });
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window->postMessage(2024, 0, -5);
    });
    const bool finished = loop.run();
    poster.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(seenOn, mainThread);
    EXPECT_EQ(seenParam, -5);
}

TEST(WxEventLoopTest, ServiceWorksAndStopsWhileWxRunsItsLoop) {
    WxLoop loop;
    P<CSystem> system = make<CSystem>();
    P<Worker> worker = make<Worker>(20);
    system->addWorker(worker.get());
    system->updateInterval(nullptr);

    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> actionRan{false}, wxCallRan{false};
    std::thread::id stopSeenOn;
    P<StopHandler> handler = make<StopHandler>([&] {
        stopSeenOn = std::this_thread::get_id();
        loop.exit();
    });
    system->addMessageHandler(handler.get());

    bool helperSawAll = false;
    std::thread helper([&] {
        system->postAction(make<Action>([&] {
            actionRan = std::this_thread::get_id() == mainThread;
            // Work handed back to wx from inside the service's cycle runs in the same loop.
            wxTheApp->CallAfter([&] { wxCallRan = true; });
        }).get());
        helperSawAll = waitFor([&] { return actionRan && wxCallRan && worker->calls >= 3; });
        system->requestStop();
    });
    const bool finished = loop.run();
    helper.join();
    system->removeMessageHandler(handler.get());
    system->removeWorker(worker.get());

    ASSERT_TRUE(finished);
    EXPECT_TRUE(helperSawAll) << "action " << actionRan << ", wx call " << wxCallRan << ", ticks " << worker->calls;
    EXPECT_EQ(stopSeenOn, mainThread);
    EXPECT_TRUE(system->isStopRequested());
}

TEST(WxEventLoopTest, ServiceLoopServesWxTimersAndPendingCalls) {
    P<CSystem> system = make<CSystem>();
    bool timerFired = false, callRan = false;
    FunctionTimer timer([&] {
        timerFired = true;
        wxTheApp->CallAfter([&] {
            callRan = true;
            system->requestStop();
        });
    });
    timer.StartOnce(30);
    std::atomic<bool> done{false}, watchdogFired{false};
    std::thread watchdog([&] {
        if (!waitFor([&] { return done.load(); }, std::chrono::seconds(10))) {
            watchdogFired = true;
            system->requestStop();
        }
    });
    system->runMessageLoop();
    done = true;
    watchdog.join();
    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(timerFired);
    EXPECT_TRUE(callRan);
}

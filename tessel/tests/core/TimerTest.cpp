#include "TimerTestSupport.h"

#include "tessel/CException.h"
#include "tessel/ITimerManager.h"
#include "tessel/win32/CMessageWindow.h"

#include <atomic>
#include <vector>

using namespace tessel;

namespace {

using namespace std::chrono_literals;

using TimerTest = OwnContextTest;

P<ITimer> newTimer() {
    return getTimerManager()->createTimer();
}

TEST_F(TimerTest, ANewTimerIsStoppedWithOneSecond) {
    P<ITimer> timer = newTimer();
    EXPECT_EQ(timer->getPeriod(), 1000);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_NE(newTimer().get(), timer.get());
}

TEST_F(TimerTest, ALongPeriodDoesNotTickAtOnce) {
    P<ITimer> timer = newTimer();
    int ticks = 0;
    timer->addCallback([&](ITimer*) { ++ticks; });
    timer->setPeriod(300000);
    timer->start();
    EXPECT_TRUE(timer->isRunning());
    runFor(100ms);
    EXPECT_EQ(ticks, 0);
    // The new period counts from the next start only.
    timer->setPeriod(20);
    EXPECT_EQ(timer->getPeriod(), 20);
    runFor(100ms);
    EXPECT_EQ(ticks, 0);
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    timer->start();
    EXPECT_TRUE(runUntil([&] { return ticks >= 2; }, 2000ms));
}

TEST_F(TimerTest, CallbacksRunInTheOrderAddedUntilRemoved) {
    P<ITimer> timer = newTimer();
    std::vector<int> log;
    ITimer* seen = nullptr;
    const int64_t a = timer->addCallback([&](ITimer* t) {
        log.push_back(1);
        seen = t;
    });
    const int64_t b = timer->addCallback([&](ITimer*) { log.push_back(2); });
    EXPECT_NE(a, b);
    timer->setPeriod(20);
    timer->start();
    EXPECT_TRUE(runUntil([&] { return log.size() >= 4; }, 2000ms));
    EXPECT_EQ(seen, timer.get());
    EXPECT_EQ(std::vector<int>(log.begin(), log.begin() + 4), (std::vector<int>{1, 2, 1, 2}));

    EXPECT_TRUE(timer->removeCallback(a));
    EXPECT_FALSE(timer->removeCallback(a));
    EXPECT_FALSE(timer->removeCallback(b + 1000));
    log.clear();
    EXPECT_TRUE(runUntil([&] { return log.size() >= 2; }, 2000ms));
    EXPECT_EQ(std::vector<int>(log.begin(), log.begin() + 2), (std::vector<int>{2, 2}));
}

TEST_F(TimerTest, StartOnceTicksOnceAndStartTicksOnAgain) {
    P<ITimer> timer = newTimer();
    int ticks = 0;
    timer->addCallback([&](ITimer*) { ++ticks; });
    timer->setPeriod(10);
    timer->startOnce();
    EXPECT_TRUE(runUntil([&] { return ticks == 1; }, 2000ms));
    EXPECT_FALSE(timer->isRunning());
    runFor(60ms);
    EXPECT_EQ(ticks, 1);

    timer->start();
    EXPECT_TRUE(runUntil([&] { return ticks >= 4; }, 2000ms));
    EXPECT_TRUE(timer->isRunning());
}

TEST_F(TimerTest, StartWhileRunningKeepsTheTimer) {
    P<ITimer> timer = newTimer();
    int ticks = 0;
    timer->addCallback([&](ITimer*) { ++ticks; });
    timer->setPeriod(60);
    timer->start();
    // A restart would push the first tick back each time.
    for (int i = 0; i < 10; ++i) {
        timer->start();
        runFor(15ms);
    }
    EXPECT_GE(ticks, 1);
}

TEST_F(TimerTest, ReleasingTheLastReferenceStopsIt) {
    auto ticks = std::make_shared<int>(0);
    {
        P<ITimer> timer = newTimer();
        timer->addCallback([ticks](ITimer*) { ++*ticks; });
        timer->setPeriod(10);
        timer->start();
        std::this_thread::sleep_for(30ms);
    }
    runFor(50ms);
    EXPECT_EQ(*ticks, 0);
}

TEST_F(TimerTest, ACallbackMayStopItsTimerAndErrorsReachTheLoopCaller) {
    P<ITimer> timer = newTimer();
    int later = 0;
    timer->addCallback([](ITimer* t) {
        t->stop();
        throw CError(u"tick failed");
    });
    // The callbacks after a failing one still run.
    timer->addCallback([&](ITimer*) { ++later; });
    timer->setPeriod(10);
    timer->start();
    EXPECT_TRUE(runUntil([&] { return !timer->isRunning(); }, 2000ms));
    EXPECT_EQ(later, 1);
    EXPECT_THROW(win32::CMessageWindow::rethrowPendingError(), CError);
}

TEST_F(TimerTest, TicksOnTheThreadThatStartedIt) {
    P<ITimer> timer = newTimer();
    std::atomic<int> ticksOnOther{0};
    std::thread::id tickThread;
    timer->addCallback([&](ITimer*) {
        tickThread = std::this_thread::get_id();
        ++ticksOnOther;
    });
    timer->setPeriod(10);
    std::thread other([&] {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        timer->startOnce();
        const auto end = std::chrono::steady_clock::now() + 2000ms;
        while (ticksOnOther == 0 && std::chrono::steady_clock::now() < end)
            g_main_context_iteration(context, FALSE);
        const std::thread::id self = std::this_thread::get_id();
        EXPECT_EQ(tickThread, self);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    });
    // This thread's own loop gets nothing.
    runFor(50ms);
    other.join();
    EXPECT_EQ(ticksOnOther, 1);
}

} // namespace

#include "TimerTestSupport.h"

#include "tessel/CException.h"
#include "tessel/win32/CWindowTimer.h"

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::win32;

namespace {

using namespace std::chrono_literals;

// Writes its name into a shared log on each tick.
class LoggingListener : public CObject, public virtual CWindowTimer::ITimerListener {
public:
    LoggingListener(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void onTimer(CWindowTimer* timer) override {
        m_log.push_back(m_name);
        lastTimer = timer;
    }
    CWindowTimer* lastTimer = nullptr;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

int32_t referencesOf(CReferencable* object) {
    return object->getReferenceCount();
}

using WindowTimerTest = OwnContextTest;

TEST_F(WindowTimerTest, NegativeIntervalsAreRefused) {
    try {
        make<CWindowTimer>(-1);
        ADD_FAILURE() << "a negative interval was taken";
    } catch (const CInvalidArgError& error) {
        EXPECT_NE(std::string(error.what()).find("window timer intervals have to be >=0"), std::string::npos);
    }
    P<CWindowTimer> timer = make<CWindowTimer>(40);
    timer->start();
    EXPECT_THROW(timer->setInterval(-5), CInvalidArgError);
    EXPECT_EQ(timer->getInterval(), 40);
    EXPECT_TRUE(timer->isRunning());
    timer->setInterval(0);
    EXPECT_EQ(timer->getInterval(), 0);
    EXPECT_TRUE(timer->isRunning());
}

TEST_F(WindowTimerTest, IntervalZeroTicksAtTheMinimumRate) {
    std::vector<std::string> log;
    P<LoggingListener> listener = make<LoggingListener>(log, "a");
    P<CWindowTimer> timer = make<CWindowTimer>();
    timer->addWeakListener(listener.get());
    // Stopped timers never tick.
    runFor(30ms);
    EXPECT_TRUE(log.empty());
    timer->start();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(runUntil([&] { return log.size() >= 5; }, 2000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    EXPECT_EQ(listener->lastTimer, timer.get());
    timer->removeListener(listener.get());
}

TEST_F(WindowTimerTest, TicksMissedWhileBusyGiveOnePassLastListenerFirst) {
    std::vector<std::string> log;
    P<LoggingListener> first = make<LoggingListener>(log, "first");
    P<LoggingListener> second = make<LoggingListener>(log, "second");
    P<CWindowTimer> timer = make<CWindowTimer>(30);
    timer->addListener(first.get());
    timer->addListener(second.get());
    timer->start();
    // Busy for several intervals without running the loop.
    std::this_thread::sleep_for(200ms);
    dispatchReady();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

TEST_F(WindowTimerTest, StopDropsPendingTicks) {
    std::vector<std::string> log;
    P<CWindowTimer> timer = make<CWindowTimer>(10);
    timer->addListener(make<LoggingListener>(log, "a").get());
    timer->start();
    std::this_thread::sleep_for(50ms);
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    runFor(60ms);
    EXPECT_TRUE(log.empty());

    // A timer message that is not the running timer's is consumed without a tick.
    timer->start();
    EXPECT_EQ(timer->onMessage(CWindowTimer::kTimerMessage, 12345, 0), 0);
    timer->stop();
    EXPECT_EQ(timer->onMessage(CWindowTimer::kTimerMessage, 0, 0), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowTimerTest, SetIntervalRestartsARunningTimer) {
    std::vector<std::string> log;
    P<CWindowTimer> timer = make<CWindowTimer>(300000);
    timer->addListener(make<LoggingListener>(log, "a").get());
    timer->start();
    runFor(50ms);
    EXPECT_TRUE(log.empty());
    timer->setInterval(10);
    EXPECT_TRUE(runUntil([&] { return log.size() >= 2; }, 2000ms));
}

TEST_F(WindowTimerTest, WeakListenersAreNotKeptAliveOwningOnesAre) {
    std::vector<std::string> log;
    P<LoggingListener> weak = make<LoggingListener>(log, "weak");
    P<LoggingListener> owned = make<LoggingListener>(log, "owned");
    {
        P<CWindowTimer> timer = make<CWindowTimer>(10);
        timer->addWeakListener(weak.get());
        timer->addListener(owned.get());
        EXPECT_EQ(referencesOf(weak.get()), 1);
        EXPECT_EQ(referencesOf(owned.get()), 2);
        timer->start();
        EXPECT_TRUE(runUntil([&] { return log.size() >= 2; }, 2000ms));
        EXPECT_TRUE(timer->removeListener(weak.get()));
        EXPECT_FALSE(timer->removeListener(weak.get()));
        EXPECT_EQ(referencesOf(weak.get()), 1);
    }
    // The timer's end gives the owning reference back.
    EXPECT_EQ(referencesOf(owned.get()), 1);
}

// Drops the last reference to its timer while it ticks.
class DroppingListener : public CObject, public virtual CWindowTimer::ITimerListener {
public:
    P<CWindowTimer> timer;
    int ticks = 0;
    void onTimer(CWindowTimer*) override {
        ++ticks;
        timer = nullptr;
    }
};

TEST_F(WindowTimerTest, AListenerMayDropTheTimer) {
    P<DroppingListener> listener = make<DroppingListener>();
    listener->timer = make<CWindowTimer>(5);
    listener->timer->addListener(listener.get());
    listener->timer->start();
    EXPECT_TRUE(runUntil([&] { return listener->ticks == 1; }, 2000ms));
    runFor(30ms);
    EXPECT_EQ(listener->ticks, 1);
}

class ThrowingListener : public CObject, public virtual CWindowTimer::ITimerListener {
public:
    void onTimer(CWindowTimer* timer) override {
        timer->stop();
        throw CError(u"tick failed");
    }
};

TEST_F(WindowTimerTest, AListenersErrorReachesTheLoopCaller) {
    P<CWindowTimer> timer = make<CWindowTimer>(5);
    timer->addListener(make<ThrowingListener>().get());
    timer->start();
    EXPECT_TRUE(runUntil([&] { return !timer->isRunning(); }, 2000ms));
    EXPECT_THROW(CMessageWindow::rethrowPendingError(), CError);
    EXPECT_NO_THROW(CMessageWindow::rethrowPendingError());
}

} // namespace

#include "tessel/CException.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IThreadManager.h"
#include "tessel/win32/CThreadImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <chrono>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace tessel;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

P<IThread> startThread(std::function<void()> routine) {
    return getThreadManager()->createThread({PFrail<IBase>(), std::move(routine)});
}

int niceOf(uint64_t tid) {
    errno = 0;
    return getpriority(PRIO_PROCESS, id_t(tid));
}

// A thread that waits until told to end; ends it when the test is over.
struct WaitingThread {
    P<ISignal> go = getSignalFactory()->createSignal();
    std::atomic<uint64_t> ownId{0};
    P<IThread> thread = startThread([this] {
        ownId = getThreadManager()->getCurrentThreadId();
        go->wait(-1);
    });
    ~WaitingThread() {
        go->set();
        thread->join(0);
    }
};

TEST(ThreadImplTest, JoinAfterTheEndReturnsAtOnceEveryTime) {
    P<IThread> thread = startThread([] {});
    thread->join(0);
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        thread->join(0);
        thread->join(1);
        EXPECT_LT(Clock::now() - start, 100ms);
    }
}

TEST(ThreadImplTest, JoinRunningOutOfTimeRaisesAndTheThreadRunsOn) {
    WaitingThread waiting;
    try {
        waiting.thread->join(10);
        ADD_FAILURE() << "join returned while the thread ran";
    } catch (const CError& error) {
        EXPECT_STREQ(error.what(), "timeout for thread join reached");
    }
    std::atomic<bool> ran{false};
    waiting.go->set();
    waiting.thread->join(0);
    startThread([&] { ran = true; })->join(0);
    EXPECT_TRUE(ran);
}

TEST(ThreadImplTest, IdIsTheKernelIdKnownFromTheStart) {
    WaitingThread waiting;
    const uint64_t id = waiting.thread->getId();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, uint64_t(gettid()));
    for (int i = 0; i < 1000 && waiting.ownId == 0; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(waiting.ownId, id);
}

TEST(ThreadImplTest, PriorityLevelsBecomeNiceValues) {
    struct Case {
        int32_t level;
        int nice;
    };
    if (getpriority(PRIO_PROCESS, 0) != 0)
        GTEST_SKIP() << "the tests run niced; levels are absolute nice values";
    // Lowering a priority is always allowed; raising one may be refused and is not checked.
    for (const Case& c : {Case{3, 0}, Case{9, 0}, Case{-1, 0}, Case{2, 5}, Case{1, 10}}) {
        WaitingThread waiting;
        const uint64_t tid = waiting.thread->getId();
        EXPECT_EQ(niceOf(tid), 0);
        waiting.thread->setPriority(c.level);
        EXPECT_EQ(niceOf(tid), c.nice) << "level " << c.level;
        EXPECT_EQ(sched_getscheduler(pid_t(tid)), SCHED_OTHER) << "level " << c.level;
    }
}

TEST(ThreadImplTest, IdleLevelAndRaisingAreBestEffort) {
    WaitingThread waiting;
    const pid_t tid = pid_t(waiting.thread->getId());
    waiting.thread->setPriority(0);
    EXPECT_EQ(sched_getscheduler(tid), SCHED_IDLE);
    EXPECT_NO_THROW(waiting.thread->setPriority(6));
    EXPECT_NO_THROW(waiting.thread->setPriority(4));
    EXPECT_NO_THROW(waiting.thread->setPriority(5));
}

TEST(ThreadImplTest, PriorityOfAnEndedThreadIsIgnored) {
    const int before = getpriority(PRIO_PROCESS, 0);
    P<IThread> thread = startThread([] {});
    thread->join(0);
    // Its kernel id may belong to another thread by now.
    EXPECT_NO_THROW(thread->setPriority(1));
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);
}

// Tells when it is gone.
class Watched : public CObject {
public:
    explicit Watched(std::atomic<bool>& gone) : m_gone(gone) {}
    ~Watched() override { m_gone = true; }

private:
    std::atomic<bool>& m_gone;
};

TEST(ThreadImplTest, AThrowingRoutineReleasedAtOnceStillEndsItsThread) {
    std::atomic<bool> ownerGone{false};
    P<ISignal> go = getSignalFactory()->createSignal();
    {
        P<Watched> owner = make<Watched>(ownerGone);
        getThreadManager()->createThread({PFrail<IBase>(owner.get(), true), [go] {
                                              go->wait(-1);
                                              throw std::runtime_error("failure that leaves the routine");
                                          }});
    }
    EXPECT_FALSE(ownerGone);
    go->set();
    // The owner goes when the thread has ended, exception and all.
    for (int i = 0; i < 5000 && !ownerGone; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(ownerGone);
}

} // namespace

namespace {

TEST(ThreadImplTest, JoinReturnsAfterARoutineThatThrew) {
    for (const bool known : {true, false}) {
        P<IThread> thread = startThread([known] {
            if (known)
                throw std::runtime_error("failure that leaves the routine");
            throw 42;
        });
        const auto start = Clock::now();
        EXPECT_NO_THROW(thread->join(5000));
        EXPECT_NO_THROW(thread->join(0));
        EXPECT_LT(Clock::now() - start, 4s);
    }
}

} // namespace

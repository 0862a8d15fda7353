#include "tessel/CException.h"
#include "tessel/CThreadLocalStorage.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <unistd.h>

using namespace tessel;

namespace {

using Clock = std::chrono::steady_clock;

int64_t elapsedMs(Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

P<ISignal> newSignal() {
    return getSignalFactory()->createSignal();
}

P<IThread> startThread(std::function<void()> routine, IBase* owner = nullptr, bool owning = false) {
    return getThreadManager()->createThread({PFrail<IBase>(owner, owning), std::move(routine)});
}

// Counts its living instances.
class Tracked : public CObject {
public:
    static std::atomic<int> alive;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};
std::atomic<int> Tracked::alive{0};

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

TEST(SignalTest, SetStaysSetUntilReset) {
    P<ISignal> signal = newSignal();
    EXPECT_FALSE(signal->isSet());
    EXPECT_FALSE(signal->wait(0));
    signal->set();
    EXPECT_TRUE(signal->isSet());
    EXPECT_TRUE(signal->wait(-1));
    EXPECT_TRUE(signal->wait(0));

    std::atomic<int> released{0};
    std::thread a([&] { released += signal->wait(100); });
    std::thread b([&] { released += signal->wait(100); });
    a.join();
    b.join();
    EXPECT_EQ(released, 2);

    signal->reset();
    auto start = Clock::now();
    EXPECT_FALSE(signal->wait(10));
    EXPECT_GE(elapsedMs(start), 10);
    EXPECT_FALSE(signal->isSet());
    EXPECT_NE(getSignalFactory()->createSignal().get(), signal.get());
}

TEST(SignalTest, WaitEndsWhenAnotherThreadSets) {
    P<ISignal> signal = newSignal();
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        signal->set();
    });
    auto start = Clock::now();
    // 2^32 ms must not shrink to a 32-bit 0 and return false at once.
    EXPECT_TRUE(signal->wait(int64_t(1) << 32));
    EXPECT_GE(elapsedMs(start), 20);
    setter.join();

    P<ISignal> never = newSignal();
    EXPECT_FALSE(never->wait(20));
}

TEST(ThreadTest, JoinWithoutLimitWaitsForTheRoutine) {
    std::atomic<bool> done{false};
    P<IThread> thread = startThread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done = true;
    });
    thread->join(0);
    EXPECT_TRUE(done);
    // The thread stays ended for every later join.
    thread->join(0);
    thread->join(1);
}

TEST(ThreadTest, JoinTimeOutOnARunningThreadRaises) {
    P<ISignal> go = newSignal();
    P<IThread> thread = startThread([&] { go->wait(-1); });
    auto start = Clock::now();
    try {
        thread->join(30);
        ADD_FAILURE() << "join returned while the thread was running";
    } catch (const CError& error) {
        EXPECT_STREQ(error.what(), "timeout for thread join reached");
    }
    EXPECT_GE(elapsedMs(start), 30);
    go->set();
    thread->join(5000);
}

TEST(ThreadTest, ThrowingRoutinesEndTheirThreadOnly) {
    P<IThread> a = startThread([] { throw CError(u"failed in a thread"); });
    P<IThread> b = startThread([] { throw std::runtime_error("plain failure"); });
    P<IThread> c = startThread([] { throw 7; });
    a->join(0);
    b->join(0);
    c->join(0);
    std::atomic<bool> ran{false};
    startThread([&] { ran = true; })->join(0);
    EXPECT_TRUE(ran);
}

TEST(ThreadTest, AFinishedThreadsThreadLocalValuesAreReleased) {
    P<CThreadLocalStorage> slot = make<CThreadLocalStorage>();
    P<ISignal> stored = newSignal();
    P<ISignal> finish = newSignal();
    P<IThread> thread = startThread([&] {
        P<Tracked> value = make<Tracked>();
        slot->setObject(value.get());
        slot->setValue(5);
        stored->set();
        finish->wait(-1);
    });
    stored->wait(-1);
    EXPECT_EQ(Tracked::alive, 1);
    finish->set();
    thread->join(0);
    // Dropped before the thread counted as ended, not when the thread happens to exit.
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(slot->getObject(), nullptr);
}

TEST(ThreadTest, OwnerLivesWhileTheRoutineRuns) {
    P<Tracked> owned = make<Tracked>();
    P<Tracked> watched = make<Tracked>();
    P<ISignal> go = newSignal();
    std::atomic<int32_t> countInside{0};
    Tracked* ownedRaw = owned.get();
    P<IThread> first = startThread([&] { go->wait(-1); countInside = count(ownedRaw); }, owned.get(), true);
    P<IThread> second = startThread([&] { go->wait(-1); }, watched.get(), false);
    EXPECT_EQ(count(owned.get()), 2);
    EXPECT_EQ(count(watched.get()), 1);
    owned = nullptr;
    go->set();
    first->join(0);
    second->join(0);
    EXPECT_EQ(countInside, 1);
    // The owner goes right after the done signal; give the thread a moment for it.
    for (int i = 0; i < 1000 && Tracked::alive != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Tracked::alive, 1);
}

TEST(ThreadTest, ThreadObjectMayBeDroppedWhileRunning) {
    P<ISignal> go = newSignal();
    P<ISignal> finished = newSignal();
    startThread([go, finished] {
        go->wait(-1);
        finished->set();
    });
    go->set();
    EXPECT_TRUE(finished->wait(5000));
}

TEST(ThreadTest, AThreadJoiningItselfGetsAnError) {
    P<ISignal> go = newSignal();
    P<IThread> self;
    std::atomic<bool> refused{false};
    P<IThread> thread = startThread([&] {
        go->wait(-1);
        try {
            self->join(0);
        } catch (const CInvalidObjectStateError&) {
            refused = true;
        }
    });
    self = thread;
    go->set();
    thread->join(0);
    EXPECT_TRUE(refused);
    self = nullptr;
}

TEST(ThreadManagerTest, ThreadIdsSleepAndTheMainThread) {
    P<IThreadManager> manager = getThreadManager();
    EXPECT_EQ(manager.get(), getThreadManager().get());
    EXPECT_TRUE(manager->isMainThread());
    EXPECT_EQ(manager->getCurrentThreadId(), uint64_t(gettid()));
    uint64_t otherId = 0;
    bool otherIsMain = true;
    manager->createThread({{}, [&] {
                               otherId = getThreadManager()->getCurrentThreadId();
                               otherIsMain = getThreadManager()->isMainThread();
                           }})
        ->join(0);
    EXPECT_NE(otherId, manager->getCurrentThreadId());
    EXPECT_NE(otherId, 0u);
    EXPECT_FALSE(otherIsMain);

    auto start = Clock::now();
    manager->sleep(30);
    EXPECT_GE(elapsedMs(start), 30);
    start = Clock::now();
    manager->sleep(-1);
    manager->yield(false);
    manager->yield(true);
    EXPECT_LT(elapsedMs(start), 1000);
}

TEST(ThreadManagerTest, ARoutineIsRequired) {
    EXPECT_THROW(getThreadManager()->createThread({}), CInvalidArgError);
}

} // namespace

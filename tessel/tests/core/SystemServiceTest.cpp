#include "tessel/CException.h"
#include "tessel/CNoSuchObjectError.h"
#include "tessel/CWorkerManager.h"
#include "tessel/IAction.h"
#include "tessel/IURI.h"
#include "tessel/IWorkLoopListener.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;
using tessel::win32::CSystem;
using Clock = std::chrono::steady_clock;

#include "ServiceTestObjects.h"

namespace {

using servicetest::Action;
using servicetest::Worker;

class Listener : public CObject, public virtual IWorkLoopListener {
public:
    explicit Listener(std::function<void()> body) : m_body(std::move(body)) {}
    void onWorkLoopIdle() override { m_body(); }

private:
    std::function<void()> m_body;
};

// Lets the service's thread run for a while.
void pumpFor(CSystem& system, std::chrono::milliseconds time) {
    const auto end = Clock::now() + time;
    while (Clock::now() < end) {
        if (!system.processPendingMessage())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

TEST(SystemServiceTest, TimerRuleFollowsTheWorkersIntervals) {
    struct Case {
        std::vector<int32_t> intervals;
        int32_t tick;
    };
    for (const Case& c : std::vector<Case>{{{}, 100}, {{5}, 20}, {{250}, 250}, {{40, 60}, 20}, {{0, 0}, 100}}) {
        P<CSystem> system = make<CSystem>();
        EXPECT_EQ(system->getTimerInterval(), 100);
        for (int32_t interval : c.intervals)
            system->addWorker(make<Worker>(interval).get());
        // Adding directly changes nothing until the service is told.
        EXPECT_EQ(system->getTimerInterval(), 100);
        system->updateInterval(nullptr);
        EXPECT_EQ(system->getTimerInterval(), c.tick) << c.intervals.size();
    }
}

TEST(SystemServiceTest, WorkerUnderAChildManagerChangesTheTimer) {
    P<CSystem> system = make<CSystem>();
    P<CWorkerManager> child = make<CWorkerManager>();
    system->addWorker(child.get());
    child->addWorker(make<Worker>(250).get());
    EXPECT_EQ(system->getTimerInterval(), 250);
    system->removeWorker(child.get());
}

TEST(SystemServiceTest, StopFromAnotherThreadEndsABlockedLoop) {
    P<CSystem> system = make<CSystem>();
    system->setTimerEnabled(false);
    EXPECT_EQ(system->getTimerInterval(), 0);
    Clock::time_point requested;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        requested = Clock::now();
        system->requestStop();
    });
    system->runMessageLoop();
    const auto late = Clock::now() - requested;
    stopper.join();
    EXPECT_LT(late, std::chrono::milliseconds(100));
    EXPECT_TRUE(system->isStopRequested());
    const auto start = Clock::now();
    system->runMessageLoop();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(20));
}

TEST(SystemServiceTest, ActionsFromManyThreadsRunInOrderOnTheServiceThread) {
    P<CSystem> system = make<CSystem>();
    constexpr int Threads = 4, PerThread = 50;
    std::vector<std::vector<int>> seen(Threads);
    std::atomic<int> foreign{0};
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                system->postAction(make<Action>([&, t, i] {
                    if (std::this_thread::get_id() != mainThread)
                        ++foreign;
                    seen[size_t(t)].push_back(i);
                }).get());
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    system->work();
    EXPECT_EQ(foreign.load(), 0);
    for (int t = 0; t < Threads; ++t) {
        ASSERT_EQ(seen[size_t(t)].size(), size_t(PerThread));
        for (int i = 0; i < PerThread; ++i)
            EXPECT_EQ(seen[size_t(t)][size_t(i)], i);
    }
}

TEST(SystemServiceTest, ActionPostedInsideAnActionRunsInTheSameCycle) {
    P<CSystem> system = make<CSystem>();
    std::string log;
    system->postAction(make<Action>([&] {
        log += "a";
        system->postAction(make<Action>([&] { log += "b"; }).get());
    }).get());
    system->work();
    EXPECT_EQ(log, "ab");
}

TEST(SystemServiceTest, QueuedActionsAreReleasedUnrunAtDestruction) {
    bool ran = false, destroyed = false;
    {
        P<CSystem> system = make<CSystem>();
        system->postAction(make<Action>([&] { ran = true; }, &destroyed).get());
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(destroyed);
}

TEST(SystemServiceTest, IdleCallbacksRunOnlyAfterACycleThatDidSomething) {
    P<CSystem> system = make<CSystem>();
    int calls = 0;
    auto* entry = new SIdleCallback;
    entry->function = [](void* data) { ++*static_cast<int*>(data); };
    entry->userData = &calls;
    *system->getIdleCallbacks() = entry;
    system->work();
    EXPECT_EQ(calls, 0);
    system->postAction(make<Action>([] {}).get());
    system->work();
    EXPECT_EQ(calls, 1);
    system->work();
    EXPECT_EQ(calls, 1);
}

TEST(SystemServiceTest, IdleLoopRunsCallbacksThenListenersFirstToLast) {
    P<CSystem> system = make<CSystem>();
    system->setTimerEnabled(false);
    std::string log;
    auto* entry = new SIdleCallback;
    entry->function = [](void* data) { *static_cast<std::string*>(data) += "c"; };
    entry->userData = &log;
    *system->getIdleCallbacks() = entry;
    P<Listener> first = make<Listener>([&] { log += "1"; });
    system->addWorkLoopListener(first.get());
    system->addOwnedWorkLoopListener(make<Listener>([&] {
        log += "2";
        system->requestStop();
    }).get());
    system->runMessageLoop();
    EXPECT_EQ(log, "c12");
    EXPECT_TRUE(system->removeWorkLoopListener(first.get()));
    EXPECT_FALSE(system->removeWorkLoopListener(first.get()));
}

TEST(SystemServiceTest, WorkerRemovingItselfAndOthersCausesNoCallOnThem) {
    P<CSystem> system = make<CSystem>();
    P<Worker> a = make<Worker>(0), b = make<Worker>(0);
    P<Worker> c = make<Worker>(0, [&] {
        system->removeWorker(c.get());
        system->removeWorker(b.get());
    });
    system->addWorker(a.get());
    system->addWorker(b.get());
    system->addWorker(c.get());
    system->work();
    EXPECT_EQ(c->calls.load(), 1);
    EXPECT_EQ(b->calls.load(), 0);
    EXPECT_EQ(a->calls.load(), 1);
    system->removeWorker(a.get());
}

TEST(SystemServiceTest, TimerDrivesWorkersUntilDisabledAndAgainWhenEnabled) {
    P<CSystem> system = make<CSystem>();
    P<Worker> worker = make<Worker>(20);
    system->addWorker(worker.get());
    system->updateInterval(nullptr);
    pumpFor(*system, std::chrono::milliseconds(150));
    EXPECT_GT(worker->calls.load(), 0);

    system->setTimerEnabled(false);
    worker->calls = 0;
    pumpFor(*system, std::chrono::milliseconds(150));
    EXPECT_EQ(worker->calls.load(), 0);

    system->setTimerEnabled(true);
    EXPECT_EQ(system->getTimerInterval(), 20);
    pumpFor(*system, std::chrono::milliseconds(150));
    EXPECT_GT(worker->calls.load(), 0);
    system->removeWorker(worker.get());
}

TEST(SystemServiceTest, WorkerErrorReachesTheLoopsCallerWithTheMutexFree) {
    P<CSystem> system = make<CSystem>();
    P<Worker> worker = make<Worker>(20, [] { throw CError(u"worker failed"); });
    system->addWorker(worker.get());
    system->updateInterval(nullptr);
    EXPECT_THROW(
        {
            const auto end = Clock::now() + std::chrono::seconds(2);
            while (Clock::now() < end)
                system->processNextMessage();
        },
        CError);
    system->removeWorker(worker.get());
    std::thread poster([&] { system->postAction(make<Action>([] {}).get()); });
    poster.join();
}

TEST(SystemServiceTest, SubSystemsAreFoundByTypeInAnyCase) {
    P<CSystem> system = make<CSystem>();
    P<CObject> first = make<CObject>(), second = make<CObject>();
    system->addSubSystem(u"Burner", first.get());
    system->addSubSystem(u"RIPPER", second.get());
    EXPECT_EQ(system->getSubSystem(u"bUrNeR").get(), static_cast<IBase*>(first.get()));
    EXPECT_EQ(system->findSubSystem(u"ripper").get(), static_cast<IBase*>(second.get()));

    P<IEnum> all = system->getSubSystems(String());
    EXPECT_EQ(all->getCount(), 2);
    EXPECT_NE(system->getSubSystem(String()).get(), nullptr);

    EXPECT_FALSE(system->getSubSystems(u"X")->hasMoreElements());
    EXPECT_EQ(system->findSubSystem(u"X").get(), nullptr);
    try {
        system->getSubSystem(u"X");
        FAIL() << "no error";
    } catch (const CNoSuchObjectError& error) {
        EXPECT_TRUE(error.getMessage() == String(u"No sub system of type X was found."));
    }
    EXPECT_TRUE(system->removeSubSystem(u"burner", first.get()));
    EXPECT_FALSE(system->removeSubSystem(u"burner", first.get()));
    EXPECT_EQ(system->findSubSystem(u"Burner").get(), nullptr);
}

TEST(SystemServiceTest, SmallFacts) {
    P<ISystem>& system = getSystem();
    EXPECT_EQ(system.get(), getSystem().get());
    String separator = system->getLineSeparator();
    EXPECT_TRUE(separator == String(u"\r\n"));
    EXPECT_EQ(separator.get(), system->getLineSeparator().get());

    P<IURI> exe = system->getExecutableURI();
    ASSERT_TRUE(exe);
    EXPECT_TRUE(system->toNativePath(*exe, false) == fromUTF8(std::filesystem::canonical("/proc/self/exe").c_str()));
    EXPECT_EQ(system->getProcessID(), uint32_t(getpid()));
    EXPECT_EQ(system->getProcessorCount(), int32_t(std::thread::hardware_concurrency()));

    system->setExitCode(7);
    EXPECT_EQ(system->getExitCode(), 7);
    system->setExitCode(0);
    EXPECT_TRUE(system->makeValidFileName(u"a", u"_") == String(u"a"));
}

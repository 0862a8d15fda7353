#include "tessel/CException.h"
#include "tessel/CWorkerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

// A worker with a settable interval that logs its calls; it may remove itself from its
// manager while working.
class Worker : public CObject, public virtual IWorker {
public:
    Worker(std::string name, int32_t interval, std::string* log, int* destroyed = nullptr)
        : m_name(std::move(name)), m_interval(interval), m_log(log), m_destroyed(destroyed) {}
    ~Worker() override {
        if (m_destroyed)
            ++*m_destroyed;
    }

    void work() override {
        *m_log += "w" + m_name + " ";
        if (removeSelfFrom)
            removeSelfFrom->removeWorker(this);
        if (throwInWork)
            throw CError(u"worker failed");
    }
    int32_t getInterval() override {
        intervalAsked = true;
        return m_interval;
    }
    void attachManager(IWorkerManager* manager) override {
        *m_log += "attach" + m_name + "(" + std::to_string(manager->getInterval()) + ") ";
    }
    void detachManager(IWorkerManager* manager) override {
        *m_log += "detach" + m_name + (listedIn(manager) ? "(listed) " : " ");
    }

    void setInterval(int32_t interval) { m_interval = interval; }

    IWorkerManager* removeSelfFrom = nullptr;
    bool throwInWork = false;
    bool intervalAsked = false;
    // Tells whether the manager still lists this worker (set by the test).
    std::function<bool(IWorkerManager*)> listedIn = [](IWorkerManager*) { return false; };

private:
    std::string m_name;
    int32_t m_interval;
    std::string* m_log;
    int* m_destroyed;
};

TEST(WorkerManagerTest, IntervalIsTheGreatestCommonDivisor) {
    struct Case {
        std::vector<int32_t> intervals;
        int32_t expected;
    };
    const Case cases[] = {
        {{}, 0},          {{30}, 30},           {{50, 75}, 25},      {{7, 5}, 1},     {{0, 0}, 0},
        {{50, 0, 75}, 25}, {{50, 0, 75, 10}, 5}, {{0, 40, 0, 60}, 20}, {{12, 18, 8}, 2}, {{3, 1, 9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.intervals));
        std::string log;
        P<CWorkerManager> manager = make<CWorkerManager>();
        std::vector<P<Worker>> workers;
        for (int32_t interval : c.intervals) {
            workers.push_back(make<Worker>("x", interval, &log));
            manager->addWorker(workers.back().get());
        }
        EXPECT_EQ(manager->getInterval(), c.expected);
    }
}

TEST(WorkerManagerTest, SearchStopsAtOne) {
    std::string log;
    P<CWorkerManager> manager = make<CWorkerManager>();
    P<Worker> seven = make<Worker>("7", 7, &log), five = make<Worker>("5", 5, &log),
              late = make<Worker>("late", 40, &log);
    manager->addWorker(seven.get());
    manager->addWorker(five.get());
    manager->addWorker(late.get());
    late->intervalAsked = false;
    manager->updateInterval(seven.get());
    EXPECT_EQ(manager->getInterval(), 1);
    EXPECT_FALSE(late->intervalAsked);
}

TEST(WorkerManagerTest, AttachFollowsTheRecomputeAndDetachPrecedesTheRemoval) {
    std::string log;
    P<CWorkerManager> manager = make<CWorkerManager>();
    P<Worker> worker = make<Worker>("A", 40, &log);
    // The worker's interval still counts while the manager lists it.
    worker->listedIn = [](IWorkerManager* m) { return m->getInterval() == 40; };
    manager->addFrailWorker(worker.get());
    EXPECT_EQ(log, "attachA(40) ");
    log.clear();
    manager->removeWorker(worker.get());
    EXPECT_EQ(log, "detachA(listed) ");
    EXPECT_EQ(manager->getInterval(), 0);

    // Removing a worker that is not listed only tells it and recomputes.
    log.clear();
    manager->removeWorker(worker.get());
    EXPECT_EQ(log, "detachA ");
    EXPECT_EQ(worker->getReferenceCount(), 1);
}

TEST(WorkerManagerTest, WorksLastToFirstAndToleratesSelfRemoval) {
    std::string log;
    int destroyed = 0;
    P<CWorkerManager> manager = make<CWorkerManager>();
    std::vector<P<Worker>> workers;
    for (const char* name : {"1", "2", "3", "4"}) {
        workers.push_back(make<Worker>(name, 0, &log, &destroyed));
        manager->addWorker(workers.back().get());
    }
    log.clear();
    manager->work();
    EXPECT_EQ(log, "w4 w3 w2 w1 ");

    // 3 leaves during its call; 2 and 1 are each still called once.
    workers[2]->removeSelfFrom = manager.get();
    log.clear();
    manager->work();
    EXPECT_EQ(log, "w4 w3 detach3 w2 w1 ");
    log.clear();
    manager->work();
    EXPECT_EQ(log, "w4 w2 w1 ");

    // The last one leaving, the only owner of itself.
    Worker* last = workers[3].get();
    last->removeSelfFrom = manager.get();
    workers[3] = nullptr;
    log.clear();
    manager->work();
    EXPECT_EQ(log, "w4 detach4 w2 w1 ");
    EXPECT_EQ(destroyed, 1);

    // A failing worker ends the tick.
    workers[1]->throwInWork = true;
    log.clear();
    EXPECT_THROW(manager->work(), CError);
    EXPECT_EQ(log, "w2 ");
}

TEST(WorkerManagerTest, OwningAndFrailWorkers) {
    std::string log;
    int destroyed = 0;
    P<Worker> frail = make<Worker>("f", 0, &log, &destroyed);
    {
        P<CWorkerManager> manager = make<CWorkerManager>();
        manager->addWorker(make<Worker>("o", 0, &log, &destroyed).get());
        manager->addFrailWorker(frail.get());
        EXPECT_EQ(frail->getReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
        log.clear();
    }
    // Going away, the manager tells its workers last to first and releases the owned one.
    EXPECT_EQ(log, "detachf detacho ");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(frail->getReferenceCount(), 1);

    P<CWorkerManager> manager = make<CWorkerManager>();
    EXPECT_THROW(manager->addWorker(nullptr), CInvalidArgError);
    EXPECT_THROW(manager->addFrailWorker(nullptr), CInvalidArgError);
}

// A manager that counts its recomputations, as a root would to reset its timer.
class CountingManager : public CWorkerManager {
public:
    void recomputeInterval() override {
        ++recomputes;
        CWorkerManager::recomputeInterval();
    }
    int recomputes = 0;
};

TEST(WorkerManagerTest, NestedChangesClimbToTheRoot) {
    std::string log;
    P<CountingManager> root = make<CountingManager>();
    P<CountingManager> middle = make<CountingManager>();
    P<CWorkerManager> leaf = make<CWorkerManager>();
    P<Worker> slow = make<Worker>("slow", 60, &log);
    P<Worker> fast = make<Worker>("fast", 45, &log);
    root->addWorker(slow.get());
    root->addWorker(middle.get());
    middle->addWorker(leaf.get());
    EXPECT_EQ(root->getInterval(), 60);

    int before = root->recomputes;
    leaf->addWorker(fast.get());
    EXPECT_EQ(leaf->getInterval(), 45);
    EXPECT_EQ(middle->getInterval(), 45);
    EXPECT_EQ(root->getInterval(), 15);
    EXPECT_EQ(root->recomputes, before + 1);

    fast->setInterval(40);
    leaf->updateInterval(fast.get());
    EXPECT_EQ(root->getInterval(), 20);

    // The tick reaches workers of nested managers.
    log.clear();
    root->work();
    EXPECT_EQ(log, "wfast wslow ");

    // Removal also climbs; a manager leaves its parent before it goes.
    leaf->removeWorker(fast.get());
    EXPECT_EQ(root->getInterval(), 60);
    middle->removeWorker(leaf.get());
    root->removeWorker(middle.get());
    before = root->recomputes;
    middle->addWorker(fast.get());
    EXPECT_EQ(root->recomputes, before);
    EXPECT_EQ(root->getInterval(), 60);
}

// Managers are driven from one thread; separate trees may live on separate threads.
TEST(WorkerManagerTest, SeparateTreesOnSeparateThreads) {
    std::vector<std::thread> threads;
    std::vector<int32_t> intervals(4, -1);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &intervals] {
            std::string log;
            P<CWorkerManager> root = make<CWorkerManager>();
            P<CWorkerManager> child = make<CWorkerManager>();
            root->addWorker(child.get());
            std::vector<P<Worker>> workers;
            for (int i = 1; i <= 50; ++i) {
                workers.push_back(make<Worker>("x", 6 * (t + 1) * i, &log));
                child->addWorker(workers.back().get());
                root->work();
            }
            intervals[t] = root->getInterval();
            for (const P<Worker>& worker : workers)
                child->removeWorker(worker.get());
            root->removeWorker(child.get());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(intervals, (std::vector<int32_t>{6, 12, 18, 24}));
}

} // namespace

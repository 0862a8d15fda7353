#include "tessel/CAllocationTracker.h"
#include "tessel/CException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

// Writes its name and the reported count into a shared log; may remove itself or add
// another listener when called.
class Listener : public CObject, public virtual IAllocationTrackerListener {
public:
    Listener(char name, std::string* log, int* destroyed = nullptr)
        : m_name(name), m_log(log), m_destroyed(destroyed) {}
    ~Listener() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    void allocated(int32_t byteCount) override {
        *m_log += m_name;
        *m_log += "+" + std::to_string(byteCount) + " ";
        after();
    }
    void released(int32_t byteCount) override {
        *m_log += m_name;
        *m_log += "-" + std::to_string(byteCount) + " ";
        after();
    }

    IAllocationTracker* removeFrom = nullptr;
    IAllocationTracker* addTo = nullptr;
    IAllocationTrackerListener* toAdd = nullptr;

private:
    void after() {
        if (removeFrom)
            removeFrom->removeListener(this);
        if (addTo) {
            addTo->addFrailListener(toAdd);
            addTo = nullptr;
        }
    }

    char m_name;
    std::string* m_log;
    int* m_destroyed;
};

TEST(AllocationTrackerTest, NotifiesFirstToLast) {
    std::string log;
    P<CAllocationTracker> tracker = make<CAllocationTracker>();
    P<Listener> l1 = make<Listener>('1', &log), l2 = make<Listener>('2', &log);
    tracker->addFrailListener(l1.get());
    tracker->addListener(l2.get());
    tracker->notifyAllocated(4096);
    tracker->notifyReleased(4096);
    EXPECT_EQ(log, "1+4096 2+4096 1-4096 2-4096 ");
    tracker->removeListener(l1.get());
    tracker->removeListener(l2.get());
}

TEST(AllocationTrackerTest, ListenersChangingTheListDuringAPass) {
    std::string log;
    P<CAllocationTracker> tracker = make<CAllocationTracker>();
    P<Listener> a = make<Listener>('a', &log), b = make<Listener>('b', &log), c = make<Listener>('c', &log),
                d = make<Listener>('d', &log);
    tracker->addFrailListener(a.get());
    tracker->addFrailListener(b.get());
    tracker->addFrailListener(c.get());
    // b leaves during its call; c still gets its turn, and only once.
    b->removeFrom = tracker.get();
    // a adds d, which is called in the same pass.
    a->addTo = tracker.get();
    a->toAdd = d.get();
    tracker->notifyAllocated(1);
    EXPECT_EQ(log, "a+1 b+1 c+1 d+1 ");
    log.clear();
    tracker->notifyAllocated(2);
    EXPECT_EQ(log, "a+2 c+2 d+2 ");
    for (Listener* l : {a.get(), c.get(), d.get()})
        tracker->removeListener(l);
}

TEST(AllocationTrackerTest, OwningAndWeakEntriesOfOneListener) {
    std::string log;
    int destroyed = 0;
    P<CAllocationTracker> tracker = make<CAllocationTracker>();
    Listener* listener = new Listener('x', &log, &destroyed);
    tracker->addListener(adopt(listener).get()); // the tracker holds the only reference
    tracker->addFrailListener(listener);
    tracker->notifyReleased(8);
    EXPECT_EQ(log, "x-8 x-8 ");
    P<Listener> keep(listener);
    tracker->removeListener(listener); // the owning entry, which came first
    EXPECT_EQ(listener->getReferenceCount(), 1);
    log.clear();
    tracker->notifyReleased(9);
    EXPECT_EQ(log, "x-9 ");
    tracker->removeListener(listener);
    keep = nullptr;
    EXPECT_EQ(destroyed, 1);
    tracker->notifyReleased(10); // nobody left
    EXPECT_EQ(log, "x-9 ");
    EXPECT_THROW(tracker->addListener(nullptr), CInvalidArgError);
}

TEST(AllocationTrackerTest, TheProcessHasOneTracker) {
    P<IAllocationTracker> first = getAllocationTracker();
    ASSERT_TRUE(first);
    EXPECT_EQ(getAllocationTracker().get(), first.get());
    EXPECT_NE(dynamic_cast<CAllocationTracker*>(first.get()), nullptr);
}

// Allocating code reports from any thread; a listener that counts atomically sees every
// report.
class CountingListener : public CObject, public virtual IAllocationTrackerListener {
public:
    void allocated(int32_t byteCount) override { total += byteCount; }
    void released(int32_t byteCount) override { total -= byteCount; }
    std::atomic<int64_t> total{0};
};

TEST(AllocationTrackerTest, ReportsFromManyThreads) {
    P<CAllocationTracker> tracker = make<CAllocationTracker>();
    P<CountingListener> counter = make<CountingListener>();
    tracker->addListener(counter.get());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&tracker, t] {
            for (int i = 0; i < 1000; ++i) {
                tracker->notifyAllocated(t + 1);
                if (i % 2)
                    tracker->notifyReleased(t + 1);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter->total.load(), 500 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8));
}

} // namespace

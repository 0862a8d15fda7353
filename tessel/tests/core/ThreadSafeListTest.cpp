#include "tessel/CThreadSafeList.h"
#include "tessel/CURI.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace tessel;

TEST(ThreadSafeListTest, EntriesAddedFromSeveralThreadsAreAllKeptWithTheirReferences) {
    P<CThreadSafeList<IURI>> list = make<CThreadSafeList<IURI>>();
    P<IURI> kept = make<CURI>(String(u"file:///tmp/kept.log"));
    list->add(kept);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&list] {
            for (int i = 0; i < 250; ++i)
                list->add(make<CURI>(String(u"file:///tmp/crash.txt")));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(list->getCount(), 1001);
    EXPECT_EQ(list->getAt(0).get(), kept.get());
    EXPECT_TRUE(list->getAt(1000));
    EXPECT_FALSE(list->getAt(1001));
    EXPECT_FALSE(list->getAt(-1));
    // The list holds its own reference: the entry outlives the caller's pointer.
    IURI* raw = kept.get();
    kept = nullptr;
    EXPECT_TRUE(raw->toString() == String(u"file:///tmp/kept.log"));
}

#include "tessel/IUniqueNumberGenerator.h"
#include "tessel/win32/CUniqueNumberGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <thread>
#include <vector>

using namespace tessel;

TEST(UniqueNumberGeneratorTest, ThreadsNeverDrawTheSameNumber) {
    P<IUniqueNumberGenerator> generator = make<win32::CUniqueNumberGenerator>();
    constexpr int kThreads = 4, kEach = 25000;
    std::vector<std::vector<uint64_t>> numbers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            numbers[size_t(t)].reserve(kEach);
            for (int i = 0; i < kEach; ++i)
                numbers[size_t(t)].push_back(generator->generateUniqueNumber());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<uint64_t> all;
    for (const auto& list : numbers)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    ASSERT_EQ(all.size(), size_t(kThreads * kEach));

    // Random, not counted: consecutive numbers of one thread are far apart, and about half
    // of all bits are set.
    const std::vector<uint64_t>& first = numbers[0];
    int near = 0;
    for (size_t i = 1; i < first.size(); ++i)
        near += (first[i] - first[i - 1] < 1000 || first[i - 1] - first[i] < 1000) ? 1 : 0;
    EXPECT_LT(near, 5);
    uint64_t bits = 0;
    for (uint64_t number : all)
        bits += uint64_t(std::popcount(number));
    const double share = double(bits) / (64.0 * double(all.size()));
    EXPECT_GT(share, 0.45);
    EXPECT_LT(share, 0.55);
}

TEST(UniqueNumberGeneratorTest, GeneratorsOfOtherRunsDoNotRepeatEachOther) {
    P<IUniqueNumberGenerator> one = make<win32::CUniqueNumberGenerator>();
    P<IUniqueNumberGenerator> two = make<win32::CUniqueNumberGenerator>();
    std::vector<uint64_t> a, b;
    for (int i = 0; i < 100; ++i) {
        a.push_back(one->generateUniqueNumber());
        b.push_back(two->generateUniqueNumber());
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<uint64_t> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    EXPECT_TRUE(common.empty());
}

#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/CMutexLock.h"
#include "tessel/IMutexFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

// Objects record their creation and destruction in one shared journal.
std::vector<std::string> g_journal;
std::atomic<int> g_creatorCalls{0};

class Journaled : public CObject {
public:
    explicit Journaled(std::string name = "default") : m_name(std::move(name)) { g_journal.push_back("+" + m_name); }
    ~Journaled() override { g_journal.push_back("-" + m_name); }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_journal.clear();
        g_creatorCalls = 0;
        factory = make<CGlobalObjFactory>();
        s_factory = factory.get();
    }
    void TearDown() override {
        factory = nullptr;
        s_factory = nullptr;
    }

    P<CGlobalObjFactory> factory;

public:
    static CGlobalObjFactory* s_factory;
};

CGlobalObjFactory* FactoryTest::s_factory = nullptr;

// Accessors over the test's own factory, each with its own key.
char g_innerKey, g_outerKey, g_slowKey, g_throwKey, g_noneKey, g_firstKey, g_secondKey, g_lateKey, g_earlyKey;

P<Journaled>& getInner() {
    return FactoryTest::s_factory->getHolder<Journaled>(&g_innerKey, [] {
        ++g_creatorCalls;
        return make<Journaled>("inner");
    });
}

P<Journaled>& getOuter() {
    return FactoryTest::s_factory->getHolder<Journaled>(&g_outerKey, [] {
        ++g_creatorCalls;
        P<Journaled> inner = getInner();
        return make<Journaled>("outer");
    });
}

TEST_F(FactoryTest, RacingThreadsCreateOnce) {
    std::latch start(16);
    std::vector<P<Journaled>*> cells(16);
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            cells[i] = &factory->getHolder<Journaled>(&g_slowKey, [] {
                ++g_creatorCalls;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return make<Journaled>("slow");
            });
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(g_creatorCalls, 1);
    for (auto* cell : cells) {
        EXPECT_EQ(cell, cells[0]);
        ASSERT_TRUE(*cell);
    }
    EXPECT_EQ((*cells[0])->name(), "slow");
}

TEST_F(FactoryTest, NestedCreatorStandsEarlierAndIsClearedLater) {
    P<Journaled> outer = getOuter();
    EXPECT_EQ(g_creatorCalls, 2);
    EXPECT_EQ(getInner()->name(), "inner");
    EXPECT_EQ(g_creatorCalls, 2);
    outer = nullptr;
    factory->clear();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"+inner", "+outer", "-outer", "-inner"}));
}

TEST_F(FactoryTest, ThrowingCreatorStoresNothingAndIsRetried) {
    static bool fail;
    fail = true;
    auto creator = [] {
        ++g_creatorCalls;
        if (fail)
            throw CError(u"creator failed");
        return make<Journaled>("retried");
    };
    EXPECT_THROW(factory->getHolder<Journaled>(&g_throwKey, creator), CError);
    // Both locks are free again: another thread gets through.
    auto other = std::async(std::launch::async, [&] {
        try {
            factory->getHolder<Journaled>(&g_throwKey, creator);
        } catch (const CError&) {
        }
    });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(g_creatorCalls, 2);
    fail = false;
    EXPECT_EQ(factory->getHolder<Journaled>(&g_throwKey, creator)->name(), "retried");
    EXPECT_EQ(g_creatorCalls, 3);
}

TEST_F(FactoryTest, NoneIsKept) {
    auto creator = []() -> P<Journaled> {
        ++g_creatorCalls;
        return nullptr;
    };
    EXPECT_FALSE(factory->getHolder<Journaled>(&g_noneKey, creator));
    EXPECT_FALSE(factory->getHolder<Journaled>(&g_noneKey, creator));
    EXPECT_EQ(g_creatorCalls, 1);
}

TEST_F(FactoryTest, CopyOutlivesClearAndTheNextRequestCreatesAfresh) {
    auto creator = [] {
        ++g_creatorCalls;
        return make<Journaled>("kept");
    };
    P<Journaled> kept = factory->getHolder<Journaled>(&g_firstKey, creator);
    factory->clear();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"+kept"}));
    EXPECT_EQ(kept->name(), "kept");
    P<Journaled> fresh = factory->getHolder<Journaled>(&g_firstKey, creator);
    EXPECT_NE(fresh.get(), kept.get());
    EXPECT_EQ(g_creatorCalls, 2);
    kept = nullptr;
    EXPECT_EQ(g_journal.back(), "-kept");
}

TEST_F(FactoryTest, TwoKeysOfOneTypeGiveTwoObjects) {
    auto creator = [] { return make<Journaled>("same type"); };
    P<Journaled>& first = factory->getHolder<Journaled>(&g_firstKey, creator);
    P<Journaled>& second = factory->getHolder<Journaled>(&g_secondKey, creator);
    EXPECT_NE(&first, &second);
    EXPECT_NE(first.get(), second.get());
}

// Its destructor fetches another object of the factory.
class Fetching : public Journaled {
public:
    Fetching() : Journaled("fetching") {}
    ~Fetching() override {
        P<Journaled> late = FactoryTest::s_factory->getHolder<Journaled>(&g_lateKey, [] {
            ++g_creatorCalls;
            return make<Journaled>("late");
        });
        g_journal.push_back("fetched " + late->name());
    }
};

TEST_F(FactoryTest, DestructorFetchingDuringClearFindsNoDestroyedHolder) {
    factory->getHolder<Journaled>(&g_earlyKey, [] { return P<Journaled>(make<Fetching>()); });
    factory->getHolder<Journaled>(&g_lateKey, [] {
        ++g_creatorCalls;
        return make<Journaled>("late");
    });
    factory->clear();
    // "late" goes first; the destructor of "fetching" makes a new one, which is cleared too.
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"+fetching", "+late", "-late", "+late", "fetched late", "-fetching", "-late"}));
    EXPECT_EQ(g_creatorCalls, 2);
}

TEST(GlobalInstanceTest, AccessorsShareTheDeliverablesFactory) {
    static char key;
    P<CGlobalObjFactory>& instance = CGlobalObjFactory::getInstance();
    EXPECT_EQ(&instance, &CGlobalObjFactory::getInstance());
    ASSERT_TRUE(instance);
    P<Journaled>& cell = CGlobalObjFactory::access<Journaled>(&key, &createDefault<Journaled>);
    EXPECT_EQ(&cell, &instance->getHolder<Journaled>(&key, &createDefault<Journaled>));
}

// Fetches the factory while the process's static teardown destroys it.
class UsesFactoryWhenDestroyed : public CObject {
public:
    ~UsesFactoryWhenDestroyed() override { CGlobalObjFactory::getInstance(); }
};

TEST(GlobalInstanceDeathTest, UseAfterTeardownTraps) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static char key;
            CGlobalObjFactory::access<UsesFactoryWhenDestroyed>(&key, &createDefault<UsesFactoryWhenDestroyed>);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTRAP), "used after its teardown");
}

TEST(MutexTest, ReentrantAndScoped) {
    P<IMutex> mutex = createMutex();
    mutex->lock();
    mutex->lock();
    mutex->unlock();
    // Still held once: another thread cannot take it, and does not wait for the time-out.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(std::async(std::launch::async, [&] { return mutex->tryLock(5000); }).get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    mutex->unlock();
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                    bool taken = mutex->tryLock(0);
                    if (taken)
                        mutex->unlock();
                    return taken;
                }).get());

    try {
        CMutexLock lock(mutex);
        throw CError(u"unwinding");
    } catch (const CError&) {
    }
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                    bool taken = mutex->tryLock(0);
                    if (taken)
                        mutex->unlock();
                    return taken;
                }).get());
}

TEST(MutexTest, TheFactoryMakesBothKinds) {
    P<IMutexFactory> mutexFactory = createMutexFactory();
    EXPECT_TRUE(mutexFactory->createMutex());
    EXPECT_TRUE(mutexFactory->createGlobalMutex(u"tessel-factory-test"));
}

} // namespace

#include "tessel/CException.h"
#include "tessel/CThreadLocalStorage.h"
#include "tessel/CThreadLocalStorageManager.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <thread>

using namespace tessel;

namespace {

class Value : public CObject {};

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

// Runs `body` on a new thread and waits for that thread to end.
template <class F> void onOtherThread(F body) {
    std::thread(body).join();
}

TEST(ThreadLocalManagerTest, SlotNumbersComeBackOnlyFromTheTop) {
    P<CThreadLocalStorageManager> manager = make<CThreadLocalStorageManager>();
    EXPECT_EQ(manager->allocateSlot(), 0);
    EXPECT_EQ(manager->allocateSlot(), 1);
    EXPECT_EQ(manager->allocateSlot(), 2);
    manager->releaseSlot(1);
    manager->releaseSlot(2);
    EXPECT_EQ(manager->allocateSlot(), 1);
    EXPECT_EQ(manager->allocateSlot(), 2);
    manager->releaseSlot(2);
    EXPECT_EQ(manager->allocateSlot(), 2);

    manager->releaseSlot(0);
    EXPECT_EQ(manager->allocateSlot(), 3);
    // 0 stays vacant until everything above it is given back.
    for (int32_t slot : {3, 2, 1})
        manager->releaseSlot(slot);
    EXPECT_EQ(manager->allocateSlot(), 0);
}

TEST(ThreadLocalManagerTest, EachThreadSeesItsOwnValues) {
    P<CThreadLocalStorageManager> manager = make<CThreadLocalStorageManager>();
    for (int i = 0; i < 5; ++i)
        manager->allocateSlot();
    P<Value> x = make<Value>();
    EXPECT_EQ(manager->getObject(4), nullptr);
    EXPECT_EQ(manager->getInt(4), 0);
    manager->setObject(4, x.get());
    manager->setInt(0, 7);
    EXPECT_EQ(manager->getObject(4), x.get());
    EXPECT_EQ(manager->getInt(0), 7);
    EXPECT_EQ(count(x.get()), 2);
    onOtherThread([&] {
        EXPECT_EQ(manager->getObject(4), nullptr);
        EXPECT_EQ(manager->getInt(0), 0);
        manager->setInt(0, 9);
        EXPECT_EQ(manager->getInt(0), 9);
    });
    EXPECT_EQ(manager->getInt(0), 7);
}

TEST(ThreadLocalManagerTest, ReleasingASlotReleasesEveryThreadsObject) {
    P<CThreadLocalStorageManager> manager = make<CThreadLocalStorageManager>();
    for (int i = 0; i < 5; ++i)
        manager->allocateSlot();
    P<Value> x = make<Value>();
    manager->setObject(4, x.get());
    std::latch stored(1), released(1);
    std::thread other([&] {
        manager->setObject(4, x.get());
        manager->setInt(4, 3);
        stored.count_down();
        released.wait();
        EXPECT_EQ(manager->getObject(4), nullptr);
        EXPECT_EQ(manager->getInt(4), 0);
    });
    stored.wait();
    EXPECT_EQ(count(x.get()), 3);
    manager->releaseSlot(4);
    EXPECT_EQ(count(x.get()), 1);
    EXPECT_EQ(manager->getObject(4), nullptr);
    released.count_down();
    other.join();
}

TEST(ThreadLocalManagerTest, RemovingTheCallingThreadReleasesItsValues) {
    P<CThreadLocalStorageManager> manager = make<CThreadLocalStorageManager>();
    int32_t slot = manager->allocateSlot();
    P<Value> x = make<Value>();
    manager->setObject(slot, x.get());
    manager->removeThread();
    EXPECT_EQ(count(x.get()), 1);
    // The thread may go on using its slots.
    EXPECT_EQ(manager->getObject(slot), nullptr);
    manager->setObject(slot, x.get());
    EXPECT_EQ(manager->getObject(slot), x.get());
}

TEST(ThreadLocalManagerTest, EndingThreadsAndTheManagerReleaseTheirValues) {
    P<CThreadLocalStorageManager> manager = make<CThreadLocalStorageManager>();
    int32_t slot = manager->allocateSlot();
    P<Value> x = make<Value>();
    onOtherThread([&] { manager->setObject(slot, x.get()); });
    EXPECT_EQ(count(x.get()), 1);

    std::latch stored(1), destroyed(1);
    std::thread other([&] {
        manager->setObject(slot, x.get());
        stored.count_down();
        destroyed.wait();
    });
    stored.wait();
    manager->setObject(slot, x.get());
    EXPECT_EQ(count(x.get()), 3);
    manager = nullptr;
    EXPECT_EQ(count(x.get()), 1);
    destroyed.count_down();
    other.join();
    EXPECT_EQ(count(x.get()), 1);
}

TEST(ThreadLocalManagerTest, SlotsNotInUseAreRefused) {
    P<CThreadLocalStorageManager> manager = make<CThreadLocalStorageManager>();
    manager->allocateSlot();
    EXPECT_THROW(manager->setInt(1, 1), CInvalidArgError);
    EXPECT_THROW(manager->setObject(-1, nullptr), CInvalidArgError);
    EXPECT_THROW(manager->releaseSlot(5), CInvalidArgError);
    EXPECT_EQ(manager->getInt(-1), 0);
    EXPECT_EQ(manager->getObject(7), nullptr);
}

TEST(ThreadLocalStorageTest, UnsetSlotGivesZeroAndNone) {
    P<IThreadLocalStorage> slot = make<CThreadLocalStorage>();
    EXPECT_EQ(slot->getValue(), 0);
    EXPECT_EQ(slot->getObject(), nullptr);
    slot->setValue(-5);
    EXPECT_EQ(slot->getValue(), -5);
    EXPECT_EQ(std::async(std::launch::async, [&] { return slot->getValue(); }).get(), 0);
}

TEST(ThreadLocalStorageTest, StoringTheSameObjectTwiceHoldsOneReference) {
    P<IThreadLocalStorage> slot = make<CThreadLocalStorage>();
    P<Value> x = make<Value>();
    slot->setObject(x.get());
    slot->setObject(x.get());
    EXPECT_EQ(count(x.get()), 2);
    EXPECT_EQ(slot->getObject(), x.get());
    slot->setObject(nullptr);
    EXPECT_EQ(count(x.get()), 1);
}

TEST(ThreadLocalStorageTest, DestroyingTheSlotReleasesOtherThreadsObjects) {
    P<IThreadLocalStorage> slot = make<CThreadLocalStorage>();
    P<Value> x = make<Value>();
    std::latch stored(1), destroyed(1);
    std::thread other([&] {
        slot->setObject(x.get());
        stored.count_down();
        destroyed.wait();
    });
    stored.wait();
    EXPECT_EQ(count(x.get()), 2);
    slot = nullptr;
    EXPECT_EQ(count(x.get()), 1);
    destroyed.count_down();
    other.join();
}

TEST(ThreadLocalStorageTest, AFinishedThreadsValuesAreReleased) {
    P<IThreadLocalStorage> slot = make<CThreadLocalStorage>();
    P<IThreadLocalStorage> second = make<CThreadLocalStorage>();
    P<Value> x = make<Value>();
    P<Value> y = make<Value>();
    onOtherThread([&] {
        slot->setObject(x.get());
        second->setObject(y.get());
    });
    EXPECT_EQ(count(x.get()), 1);
    EXPECT_EQ(count(y.get()), 1);
}

} // namespace

#include "tessel/CCachedMemoryBlock.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

using namespace tessel;

namespace {

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

CCachedMemoryBlock* pooled(IMemoryBlock* block) {
    return dynamic_cast<CCachedMemoryBlock*>(block);
}

// Tells when it is destroyed.
class CWatchedManager : public CMemoryManager {
public:
    CWatchedManager(int32_t classCount, bool& destroyed) : CMemoryManager(classCount), m_destroyed(destroyed) {}
    ~CWatchedManager() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

struct ClassCase {
    int32_t size;
    int32_t sizeClass;
    int32_t capacity;
};

TEST(MemoryManagerTest, RequestsFallIntoPowerOfTwoClasses) {
    const ClassCase cases[] = {{0, 0, 2},   {1, 0, 2},   {2, 1, 4},    {3, 1, 4},     {4, 2, 8},      {7, 2, 8},
                               {8, 3, 16},  {15, 3, 16}, {16, 4, 32},  {100, 6, 128}, {1023, 9, 1024}, {1024, 10, 2048},
                               {65537, 16, 131072}};
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.size);
        P<IMemoryBlock> block = manager->allocate(c.size);
        ASSERT_NE(pooled(block.get()), nullptr);
        EXPECT_EQ(pooled(block.get())->getSizeClass(), c.sizeClass);
        EXPECT_EQ(block->getCapacity(), c.capacity);
        EXPECT_EQ(block->getSize(), c.size);
        EXPECT_NE(block->getData(), nullptr);
    }
    EXPECT_EQ(CMemoryManager::getSizeClass(0x3FFFFFFF), 29);
    EXPECT_EQ(CMemoryManager::getSizeClass(0x40000000), 30);
    EXPECT_EQ(CMemoryManager::getSizeClass(0x7FFFFFFF), 30);
}

TEST(MemoryManagerTest, RequestsBeyondTheLastClassGetPlainBlocks) {
    P<CMemoryManager> manager = make<CMemoryManager>(4);
    P<IMemoryBlock> last = manager->allocate(15);
    ASSERT_NE(pooled(last.get()), nullptr);
    EXPECT_EQ(last->getCapacity(), 16);

    for (int32_t size : {16, 17, 1000}) {
        P<IMemoryBlock> block = manager->allocate(size);
        EXPECT_EQ(pooled(block.get()), nullptr);
        EXPECT_NE(dynamic_cast<CMemoryBlock*>(block.get()), nullptr);
        EXPECT_EQ(block->getSize(), size);
        EXPECT_EQ(block->getCapacity(), size);
        block = nullptr;
        EXPECT_EQ(manager->getCachedAmount(), 0);
    }
    EXPECT_EQ(count(manager.get()), 2); // only the pooled block holds it
}

TEST(MemoryManagerTest, AReleasedBlockWaitsForTheNextRequestOfItsClass) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    for (int32_t size = 8; size <= 15; ++size) {
        SCOPED_TRACE(size);
        P<IMemoryBlock> block = manager->allocate(12);
        IMemoryBlock* first = block.get();
        const uint8_t* buffer = block->getData();
        EXPECT_EQ(manager->getCachedAmount(), 0);
        block = nullptr;
        EXPECT_EQ(manager->getCachedAmount(), 8); // 2^3, though it holds 16 bytes

        // Neighbouring classes do not take it.
        P<IMemoryBlock> smaller = manager->allocate(7);
        P<IMemoryBlock> bigger = manager->allocate(16);
        EXPECT_NE(smaller.get(), first);
        EXPECT_NE(bigger.get(), first);
        EXPECT_EQ(manager->getCachedAmount(), 8);

        P<IMemoryBlock> again = manager->allocate(size);
        EXPECT_EQ(again.get(), first);
        EXPECT_EQ(again->getData(), buffer);
        EXPECT_EQ(again->getSize(), size);
        EXPECT_EQ(again->getCapacity(), 16);
        EXPECT_EQ(count(again.get()), 1);
        EXPECT_EQ(manager->getCachedAmount(), 0);
        smaller = nullptr;
        bigger = nullptr;
        again = nullptr;
        manager->purge();
    }
}

TEST(MemoryManagerTest, TheLastBlockReturnedIsTheFirstReused) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    P<IMemoryBlock> a = manager->allocate(5);
    P<IMemoryBlock> b = manager->allocate(6);
    IMemoryBlock* first = a.get();
    IMemoryBlock* second = b.get();
    a = nullptr;
    b = nullptr;
    EXPECT_EQ(manager->getCachedAmount(), 8);
    P<IMemoryBlock> c = manager->allocate(4);
    P<IMemoryBlock> d = manager->allocate(7);
    P<IMemoryBlock> e = manager->allocate(4);
    EXPECT_EQ(c.get(), second);
    EXPECT_EQ(d.get(), first);
    EXPECT_NE(e.get(), first);
    EXPECT_NE(e.get(), second);
}

TEST(MemoryManagerTest, AReusedBlockIsCountedAfresh) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    P<IMemoryBlock> block = manager->allocate(20);
    block = nullptr;
    block = manager->allocate(20);
    P<IMemoryBlock> second = block;
    EXPECT_EQ(count(block.get()), 2);
    block = nullptr;
    EXPECT_EQ(manager->getCachedAmount(), 0); // still in use through the second reference
    second = nullptr;
    EXPECT_EQ(manager->getCachedAmount(), 16);
}

TEST(MemoryManagerTest, PurgeEmptiesThePoolsAndLeavesBlocksInUseAlone) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    std::vector<P<IMemoryBlock>> blocks;
    for (int32_t size : {0, 3, 3, 40, 500, 70000})
        blocks.push_back(manager->allocate(size));
    P<IMemoryBlock> kept = manager->allocate(10);
    kept->assign("0123456789", 10);
    blocks.clear();
    EXPECT_EQ(manager->getCachedAmount(), 1 + 2 + 2 + 32 + 256 + 65536);

    manager->purge();
    EXPECT_EQ(manager->getCachedAmount(), 0);
    EXPECT_EQ(std::memcmp(kept->getData(), "0123456789", 10), 0);
    EXPECT_EQ(kept->getCapacity(), 16);
    kept = nullptr;
    EXPECT_EQ(manager->getCachedAmount(), 8);
    manager->purge();
    manager->purge();
    EXPECT_EQ(manager->getCachedAmount(), 0);
}

TEST(MemoryManagerTest, GrowingPastTheCapacityExchangesBuffersWithABiggerBlock) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    P<IMemoryBlock> block = manager->allocate(100);
    EXPECT_EQ(block->getCapacity(), 128);
    for (int i = 0; i < 100; ++i)
        block->getData()[i] = uint8_t(i);
    const uint8_t* oldBuffer = block->getData();

    block->setSize(300);
    EXPECT_EQ(block->getCapacity(), 512);
    EXPECT_EQ(block->getSize(), 300);
    EXPECT_EQ(pooled(block.get())->getSizeClass(), 8);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(block->getData()[i], uint8_t(i)) << i;
    // The old buffer went to the pool of its old class, inside the bigger block's shell.
    EXPECT_EQ(manager->getCachedAmount(), 64);
    P<IMemoryBlock> other = manager->allocate(64);
    EXPECT_EQ(other->getData(), oldBuffer);
    EXPECT_EQ(other->getCapacity(), 128);
    EXPECT_EQ(pooled(other.get())->getSizeClass(), 6);
    EXPECT_EQ(manager->getCachedAmount(), 0);

    // Releasing the grown block pools it in its new class.
    block = nullptr;
    EXPECT_EQ(manager->getCachedAmount(), 256);
    P<IMemoryBlock> big = manager->allocate(256);
    EXPECT_EQ(big->getCapacity(), 512);
    EXPECT_EQ(manager->getCachedAmount(), 0);
}

TEST(MemoryManagerTest, PooledBlocksNeverShrink) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    P<IMemoryBlock> block = manager->allocate(12);
    block->assign("abcdefghijkl", 12);
    const uint8_t* buffer = block->getData();
    block->setCapacity(5);
    EXPECT_EQ(block->getCapacity(), 16);
    EXPECT_EQ(block->getSize(), 5);
    EXPECT_EQ(block->getData(), buffer);
    block->setCapacity(16);
    EXPECT_EQ(block->getData(), buffer);
    EXPECT_EQ(manager->getCachedAmount(), 0);
}

TEST(MemoryManagerTest, BlockOperationsGrowThroughThePool) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    P<IMemoryBlock> block = manager->allocate(0);
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        std::string piece = "piece" + std::to_string(i) + ";";
        block->append(piece.data(), int32_t(piece.size()));
        expected += piece;
    }
    ASSERT_EQ(block->getSize(), int32_t(expected.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), block->getSize()), expected);
    EXPECT_EQ(block->getCapacity(), 2 << CMemoryManager::getSizeClass(block->getSize()));

    block->remove(1, 2);
    block->fill('z');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), block->getSize()),
              std::string(expected.size() - 2, 'z'));

    // A block appended to itself keeps its bytes although its buffer moves.
    P<IMemoryBlock> twice = manager->allocate(0);
    twice->assign("0123456789ABCD", 14);
    twice->append(twice.get());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(twice->getData()), twice->getSize()),
              "0123456789ABCD0123456789ABCD");
}

TEST(MemoryManagerTest, GrowingBeyondTheLastClassRaisesACastErrorAndKeepsTheBlock) {
    P<CMemoryManager> manager = make<CMemoryManager>(4);
    P<IMemoryBlock> block = manager->allocate(10);
    block->assign("0123456789", 10);
    const uint8_t* buffer = block->getData();
    EXPECT_THROW(block->setSize(17), CCastError);
    EXPECT_EQ(block->getSize(), 10);
    EXPECT_EQ(block->getCapacity(), 16);
    EXPECT_EQ(block->getData(), buffer);
    EXPECT_EQ(std::memcmp(block->getData(), "0123456789", 10), 0);
    EXPECT_EQ(manager->getCachedAmount(), 0);
}

TEST(MemoryManagerTest, BadArgumentsRaiseInvalidArgErrors) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    EXPECT_THROW(manager->allocate(-1), CInvalidArgError);
    EXPECT_THROW(manager->allocate(INT32_MIN), CInvalidArgError);
    EXPECT_THROW(make<CMemoryManager>(-1), CInvalidArgError);
    EXPECT_THROW(make<CMemoryManager>(31), CInvalidArgError);

    P<IMemoryBlock> block = manager->allocate(4);
    EXPECT_THROW(block->setSize(-1), CInvalidArgError);
    EXPECT_THROW(block->setCapacity(-1), CInvalidArgError);
    EXPECT_THROW(block->assign(block->getData() + 2, 7), CInvalidArgError);
    EXPECT_EQ(block->getSize(), 4);

    // A manager without classes hands out plain blocks only.
    P<CMemoryManager> none = make<CMemoryManager>(0);
    P<IMemoryBlock> plain = none->allocate(0);
    EXPECT_EQ(pooled(plain.get()), nullptr);
}

TEST(MemoryManagerTest, BlocksInUseKeepTheirManagerAlive) {
    bool destroyed = false;
    P<CMemoryManager> manager = make<CWatchedManager>(30, destroyed);
    P<IMemoryBlock> a = manager->allocate(10);
    P<IMemoryBlock> b = manager->allocate(1000);
    P<IMemoryBlock> waiting = manager->allocate(3);
    EXPECT_EQ(count(manager.get()), 4);
    waiting = nullptr;
    EXPECT_EQ(count(manager.get()), 3); // a waiting block does not hold it

    manager = nullptr;
    EXPECT_FALSE(destroyed);
    a->assign("still here", 10);
    a = nullptr;
    EXPECT_FALSE(destroyed);
    // The last block in use goes back to the pool and takes the manager, and the pools, with it.
    b = nullptr;
    EXPECT_TRUE(destroyed);
}

// Many threads take, grow, fill, check and give back blocks, some of which they pass to
// each other, so blocks return to their pools from threads that did not take them.
TEST(MemoryManagerTest, ThreadsShareOneManager) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    std::mutex exchangeLock;
    std::pair<P<IMemoryBlock>, uint8_t> exchange;
    std::atomic<int> failures{0};

    auto intact = [](const IMemoryBlock* block, uint8_t value) {
        for (int32_t i = 0; i < block->getSize(); ++i) {
            if (block->getData()[i] != value)
                return false;
        }
        return true;
    };

    auto work = [&](int id) {
        std::mt19937 random(id);
        std::vector<std::pair<P<IMemoryBlock>, uint8_t>> held(4);
        for (int round = 0; round < kRounds; ++round) {
            auto& slot = held[random() % held.size()];
            if (slot.first && !intact(slot.first.get(), slot.second))
                ++failures;
            int32_t size = int32_t(random() % (1u << (random() % 13)));
            uint8_t value = uint8_t(random());
            slot.first = manager->allocate(size);
            if (slot.first->getSize() != size || slot.first->getCapacity() <= size)
                ++failures;
            if (random() % 8 == 0)
                slot.first->setSize(size * 3 + 1);
            slot.second = value;
            slot.first->fill(value);
            if (random() % 16 == 0) {
                std::lock_guard<std::mutex> lock(exchangeLock);
                std::swap(slot, exchange);
            }
        }
        for (auto& slot : held) {
            if (slot.first && !intact(slot.first.get(), slot.second))
                ++failures;
        }
    };

    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(work, i);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    if (exchange.first) {
        EXPECT_TRUE(intact(exchange.first.get(), exchange.second));
    }
    exchange.first = nullptr;
    EXPECT_GT(manager->getCachedAmount(), 0);
    EXPECT_EQ(count(manager.get()), 1);
    manager->purge();
    EXPECT_EQ(manager->getCachedAmount(), 0);
}

} // namespace

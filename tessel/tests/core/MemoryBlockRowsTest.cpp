#include "tessel/CDataOutStream.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CMemoryManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessel;

namespace {

P<IMemoryBlock> blockOf(const std::string& bytes) {
    return make<CMemoryBlock>(int32_t(bytes.size()), bytes.data());
}

std::string bytesOf(const IMemoryBlock* block) {
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

} // namespace

// The memory blocks as the data streams and the peekable stream rely on them.
TEST(MemoryBlockRows, CompareStartsWithRemove) {
    EXPECT_EQ(blockOf("\x01\x02")->compare(blockOf("\x01\x03")), -1);
    EXPECT_EQ(blockOf("\x01\x03")->compare(blockOf("\x01\x02")), 1);
    EXPECT_EQ(blockOf("abc")->compare(blockOf("ab")), 1);
    EXPECT_EQ(blockOf("ab")->compare(blockOf("ab")), 0);
    EXPECT_EQ(blockOf("\x80")->compare(blockOf("\x7F")), 1);
    EXPECT_TRUE(blockOf("abc")->startsWith(blockOf("ab")));
    EXPECT_FALSE(blockOf("ab")->startsWith(blockOf("abc")));
    EXPECT_FALSE(blockOf("abc")->startsWith(blockOf("b")));
    P<IMemoryBlock> block = blockOf("\x01\x02\x03\x04");
    block->remove(1, 2);
    EXPECT_EQ(bytesOf(block), "\x01\x04");
}

TEST(MemoryBlockRows, PooledBlocksGrowByClass) {
    P<CMemoryManager> manager = make<CMemoryManager>(CMemoryManager::kMaxClassCount);
    P<IMemoryBlock> block = manager->allocate(100);
    EXPECT_EQ(block->getCapacity(), 128);
    EXPECT_EQ(block->getSize(), 100);
    for (int i = 0; i < 100; ++i)
        block->getData()[i] = uint8_t(i);
    block->setSize(300);
    EXPECT_EQ(block->getCapacity(), 512);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(block->getData()[i], uint8_t(i));
}

TEST(MemoryBlockRows, SerialisedAsCountAndBytes) {
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    make<CDataOutStream>(memory)->writeObject(blockOf("AB"));
    P<IMemoryBlock> written = memory->getMemoryBlock();
    EXPECT_EQ(bytesOf(written), std::string("\x00\x02\x00\x00\x00"
                                            "AB"
                                            "\x40\xE2\x01\x00",
                                            11));
}

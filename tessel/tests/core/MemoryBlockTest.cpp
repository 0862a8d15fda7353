#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tessel;

namespace {

P<IMemoryBlock> blockOf(const std::string& bytes) {
    return make<CMemoryBlock>(int32_t(bytes.size()), bytes.data());
}

std::string bytesOf(const IMemoryBlock* block) {
    return std::string(reinterpret_cast<const char*>(block->getData()), block->getSize());
}

// Owns borrowed memory; its count shows whether a block still keeps it.
class Keeper : public CObject {
public:
    char bytes[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
};

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

TEST(MemoryBlockTest, SizeZeroHasNoBuffer) {
    P<IMemoryBlock> block = make<CMemoryBlock>();
    EXPECT_EQ(block->getData(), nullptr);
    EXPECT_EQ(block->getCapacity(), 0);
    block->setSize(5);
    EXPECT_EQ(block->getCapacity(), 5);
    EXPECT_EQ(block->getSize(), 5);
    block->setSize(2);
    EXPECT_EQ(block->getCapacity(), 5);
    block->setCapacity(0);
    EXPECT_EQ(block->getSize(), 0);
    EXPECT_EQ(block->getData(), nullptr);
}

TEST(MemoryBlockTest, CapacityChangesKeepTheBytesThatFit) {
    P<IMemoryBlock> block = blockOf("abcdef");
    block->setCapacity(10);
    EXPECT_EQ(bytesOf(block.get()), "abcdef");
    block->setCapacity(3);
    EXPECT_EQ(bytesOf(block.get()), "abc");
    block->ensureCapacity(2);
    EXPECT_EQ(block->getCapacity(), 3);
}

TEST(MemoryBlockTest, BorrowedAssignWritesInPlace) {
    P<Keeper> keeper = make<Keeper>();
    P<IMemoryBlock> block = make<CMemoryBlock>(10, keeper->bytes, keeper.get());
    EXPECT_EQ(count(keeper.get()), 2);
    block->assign("wxyz", 4);
    EXPECT_EQ(block->getData(), reinterpret_cast<uint8_t*>(keeper->bytes));
    EXPECT_EQ(std::string(keeper->bytes, 10), "wxyz456789");
    EXPECT_EQ(block->getSize(), 4);
    EXPECT_EQ(block->getCapacity(), 10);
    EXPECT_EQ(count(keeper.get()), 2);
    block = nullptr;
    EXPECT_EQ(count(keeper.get()), 1);
}

TEST(MemoryBlockTest, GrowingPastABorrowCopiesAndDropsTheKeeper) {
    P<Keeper> keeper = make<Keeper>();
    P<IMemoryBlock> block = make<CMemoryBlock>(10, keeper->bytes, keeper.get());
    block->setSize(11);
    EXPECT_EQ(count(keeper.get()), 1);
    EXPECT_EQ(block->getCapacity(), 11);
    EXPECT_NE(block->getData(), reinterpret_cast<uint8_t*>(keeper->bytes));
    EXPECT_EQ(std::memcmp(block->getData(), "0123456789", 10), 0);
    block->getData()[0] = 'X';
    EXPECT_EQ(keeper->bytes[0], '0');
}

TEST(MemoryBlockTest, ChangesOnABorrowLeaveTheLenderAlone) {
    P<Keeper> keeper = make<Keeper>();
    P<IMemoryBlock> filled = make<CMemoryBlock>(10, keeper->bytes, keeper.get());
    filled->fill('z');
    P<IMemoryBlock> shortened = make<CMemoryBlock>(10, keeper->bytes, keeper.get());
    shortened->remove(0, 5);
    EXPECT_EQ(std::string(keeper->bytes, 10), "0123456789");
    EXPECT_EQ(bytesOf(filled.get()), "zzzzzzzzzz");
    EXPECT_EQ(bytesOf(shortened.get()), "56789");
    EXPECT_EQ(count(keeper.get()), 1);
}

TEST(MemoryBlockTest, CompareStartsWithAndRemove) {
    struct CompareCase {
        std::string a, b;
        int32_t compare;
        bool startsWith;
    };
    const std::vector<CompareCase> compares = {
        {"ab", "abc", -1, false},   {"abd", "abc", 1, false},  {"abc", "abd", -1, false}, {"abc", "abc", 0, true},
        {"abc", "ab", 1, true},     {"abc", "abd", -1, false}, {"", "", 0, true},         {"a", "", 1, true},
        {"\xff", "\x01", 1, false}, {"abcde", "a", 4, true},
    };
    for (const auto& c : compares) {
        SCOPED_TRACE(c.a + " : " + c.b);
        P<IMemoryBlock> a = blockOf(c.a), b = blockOf(c.b);
        EXPECT_EQ(a->compare(b.get()), c.compare);
        EXPECT_EQ(a->startsWith(b.get()), c.startsWith);
    }

    struct RemoveCase {
        std::string bytes;
        int32_t offset, count;
        std::string left;
    };
    const std::vector<RemoveCase> removes = {
        {"abcde", 1, 2, "ade"},   {"abcde", 0, 5, ""},      {"abcde", 3, 2, "abc"},
        {"abcde", 5, 0, "abcde"}, {"abcde", 0, 0, "abcde"},
    };
    for (const auto& c : removes) {
        SCOPED_TRACE(c.bytes + " remove " + std::to_string(c.offset) + "," + std::to_string(c.count));
        P<IMemoryBlock> block = blockOf(c.bytes);
        block->remove(c.offset, c.count);
        EXPECT_EQ(bytesOf(block.get()), c.left);
    }
}

TEST(MemoryBlockTest, AppendGrowsAndMayTakeItsOwnBytes) {
    P<IMemoryBlock> block = blockOf("ab");
    block->append("cd", 2);
    P<IMemoryBlock> tail = blockOf("ef");
    block->append(tail.get());
    EXPECT_EQ(bytesOf(block.get()), "abcdef");
    block->append(block.get());
    EXPECT_EQ(bytesOf(block.get()), "abcdefabcdef");
    block->append(nullptr, 0);
    EXPECT_EQ(block->getSize(), 12);
    block->assign(block->getData() + 6, 3);
    EXPECT_EQ(bytesOf(block.get()), "abc");
}

TEST(MemoryBlockTest, NegativeAmountsAndBadRangesAreRefused) {
    P<IMemoryBlock> block = blockOf("abcde");
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"setSize", [&] { block->setSize(-1); }},
        {"setCapacity", [&] { block->setCapacity(-1); }},
        {"ensureCapacity", [&] { block->ensureCapacity(-2); }},
        {"assign", [&] { block->assign("x", -1); }},
        {"assign without source", [&] { block->assign(nullptr, 3); }},
        {"append", [&] { block->append("x", -1); }},
        {"remove offset", [&] { block->remove(-1, 1); }},
        {"remove count", [&] { block->remove(0, -1); }},
        {"remove beyond the end", [&] { block->remove(3, 3); }},
        {"compare with none", [&] { block->compare(nullptr); }},
        {"construct", [&] { make<CMemoryBlock>(-1); }},
        {"borrow", [&] { make<CMemoryBlock>(-1, nullptr, nullptr); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), CInvalidArgError);
        EXPECT_EQ(bytesOf(block.get()), "abcde");
    }
}

} // namespace

#include "tessel/CBitReader.h"
#include "tessel/CBitWriter.h"
#include "tessel/CException.h"
#include "tessel/CStreamError.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tessel;

namespace {

constexpr int kMsb = CBitReader::kMostSignificantFirst;
constexpr int kLsb = CBitReader::kLeastSignificantFirst;

} // namespace

TEST(BitStreamTest, ReadsFieldsInEitherOrder) {
    const uint8_t byte = 0xB4;
    CBitReader msb(&byte, 1, kMsb);
    EXPECT_EQ(msb.readBits(3), 5u);
    EXPECT_EQ(msb.readBits(5), 20u);
    CBitReader lsb(&byte, 1, kLsb);
    EXPECT_EQ(lsb.readBits(3), 4u);
    EXPECT_EQ(lsb.readBits(5), 22u);
    // Any order other than 1 is least significant first.
    CBitReader other(&byte, 1, 7);
    EXPECT_EQ(other.readBits(3), 4u);
}

TEST(BitStreamTest, FieldsAcrossBytesAndStartPosition) {
    const uint8_t data[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    CBitReader msb(data, 5, kMsb, 4);
    EXPECT_EQ(msb.getBitPosition(), 4);
    EXPECT_EQ(msb.readBits(12), 0x234u);
    EXPECT_EQ(msb.readBits(20), 0x56789u);
    EXPECT_EQ(msb.getBitPosition(), 36);
    CBitReader lsb(data, 5, kLsb);
    EXPECT_EQ(lsb.readBits(12), 0x412u);
    EXPECT_EQ(lsb.readBits(28), 0x9A78563u);
    EXPECT_EQ(lsb.readBits(0), 0u);
    EXPECT_EQ(lsb.readBits(-3), 0u);
    // Wider than 32 bits: the low 32 of the field.
    CBitReader wide(data, 5, kMsb);
    EXPECT_EQ(wide.readBits(40), 0x3456789Au);
    CBitReader wideLsb(data, 5, kLsb);
    EXPECT_EQ(wideLsb.readBits(40), 0x78563412u);
    wideLsb.reset(data, 5, kLsb, 8);
    EXPECT_EQ(wideLsb.readBits(8), 0x34u);
}

TEST(BitStreamTest, ReadingPastTheEndThrowsWithoutMoving) {
    const uint8_t data[] = {0x80, 0x01};
    CBitReader reader(data, 2, kMsb, 15);
    EXPECT_EQ(reader.readBits(1), 1u);
    EXPECT_EQ(reader.getBitPosition(), 16);
    EXPECT_THROW(reader.readBits(1), CEndOfStreamError);
    EXPECT_EQ(reader.getBitPosition(), 16);
    reader.reset(data, 2, kLsb, 3);
    EXPECT_THROW(reader.readBits(14), CEndOfStreamError);
    EXPECT_EQ(reader.getBitPosition(), 3);
    EXPECT_EQ(reader.readBits(13), 0x0030u);
    CBitReader empty(nullptr, 0, kLsb);
    EXPECT_THROW(empty.readBits(1), CEndOfStreamError);
    EXPECT_THROW(CBitReader(nullptr, 4, kLsb), CInvalidArgError);
}

TEST(BitStreamTest, WritesFieldsInEitherOrder) {
    CBitWriter lsb(kLsb, 16);
    lsb.writeBits(5, 3);
    lsb.writeBits(22, 5);
    ASSERT_EQ(lsb.getByteCount(), 1);
    EXPECT_EQ(lsb.getData()[0], 0xB5);
    CBitWriter msb(kMsb, 16);
    msb.writeBits(5, 3);
    msb.writeBits(20, 5);
    ASSERT_EQ(msb.getByteCount(), 1);
    EXPECT_EQ(msb.getData()[0], 0xB4);
    // Only the low n bits of the value count.
    CBitWriter masked(kMsb, 16);
    masked.writeBits(0xFFFF0003, 2);
    EXPECT_EQ(masked.getByteCount(), 1);
    EXPECT_EQ(masked.getData()[0], 0xC0);
    masked.writeBits(0x1FF, 0);
    EXPECT_EQ(masked.getByteCount(), 1);
}

TEST(BitStreamTest, WriterAndReaderRoundTrip) {
    std::mt19937 rng(11);
    for (int order : {kMsb, kLsb}) {
        std::vector<std::pair<uint32_t, int>> fields;
        CBitWriter writer(order, 3);
        for (int i = 0; i < 2000; ++i) {
            const int n = int(rng() % 32) + 1;
            const uint32_t value = uint32_t(rng()) & (n == 32 ? 0xFFFFFFFFu : (1u << n) - 1);
            fields.emplace_back(value, n);
            writer.writeBits(value, n);
        }
        CBitReader reader(writer.getData(), writer.getByteCount(), order);
        for (const auto& [value, n] : fields)
            ASSERT_EQ(reader.readBits(n), value) << order;
        EXPECT_EQ((reader.getBitPosition() + 7) / 8, writer.getByteCount());
    }
}

TEST(BitStreamTest, WriterGrowsByItsStep) {
    CBitWriter writer(kLsb, 8192);
    EXPECT_EQ(writer.getCapacity(), 0);
    writer.writeBits(1, 1);
    EXPECT_EQ(writer.getCapacity(), 8192);
    for (int i = 0; i < 8191; ++i)
        writer.writeBits(0xA5, 8);
    writer.writeBits(0x7F, 7);
    EXPECT_EQ(writer.getByteCount(), 8192);
    EXPECT_EQ(writer.getCapacity(), 8192);
    writer.writeBits(1, 1);
    EXPECT_EQ(writer.getCapacity(), 16384);
    EXPECT_EQ(writer.getByteCount(), 8193);
    // The bytes written before the growth survive it.
    EXPECT_EQ(writer.getData()[0], 0x4B);
    EXPECT_EQ(writer.getData()[8191], 0xFF);
    EXPECT_EQ(writer.getData()[8192], 0x01);
    EXPECT_THROW(CBitWriter(kLsb, 0), CInvalidArgError);
}

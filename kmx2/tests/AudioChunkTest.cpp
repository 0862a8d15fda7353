#include "kmx2/audio/CAudioChunk.h"
#include "kmx2/common/CKMXError.h"
#include "testSupport.h"
#include "tessel/CDataInStream.h"
#include "tessel/CDataOutStream.h"
#include "tessel/CMemoryIOStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace kmx2::audio;
using namespace kmx2::common;
using namespace kmx2test;

namespace {

std::vector<uint8_t> bytesOf(tessel::ISerializable* object) {
    P<tessel::CMemoryIOStream> memory = tessel::make<tessel::CMemoryIOStream>();
    P<tessel::CDataOutStream> out = tessel::make<tessel::CDataOutStream>(memory.get());
    object->writeTo(out);
    P<tessel::IMemoryBlock> block = memory->getMemoryBlock();
    return std::vector<uint8_t>(block->getData(), block->getData() + block->getSize());
}

P<CAudioChunk> readBack(const std::vector<uint8_t>& bytes) {
    P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(int32_t(bytes.size()), bytes.data());
    P<tessel::CMemoryIOStream> memory = tessel::make<tessel::CMemoryIOStream>(block.get());
    P<tessel::CDataInStream> in = tessel::make<tessel::CDataInStream>(memory.get());
    P<CAudioChunk> chunk = tessel::make<CAudioChunk>(0.0, tessel::make<tessel::CMemoryBlock>().get());
    EXPECT_TRUE(chunk->readFrom(in));
    return chunk;
}

} // namespace

TEST(AudioChunkTest, ARoundTripKeepsTheTimeBitsAndTheBytes) {
    const double times[] = {0.0, 1.0 / 3.0, -0.0, 1e-300, std::numeric_limits<double>::quiet_NaN(), 12345.678};
    for (double time : times) {
        P<CAudioChunk> chunk = tessel::make<CAudioChunk>(time, countingFrames(-7, 300).get());
        P<CAudioChunk> copy = readBack(bytesOf(chunk));
        EXPECT_EQ(std::bit_cast<uint64_t>(copy->getTime()), std::bit_cast<uint64_t>(time));
        ASSERT_EQ(copy->getSize(), 1200);
        EXPECT_EQ(std::vector<uint8_t>(copy->getData(), copy->getData() + 1200),
                  std::vector<uint8_t>(chunk->getData(), chunk->getData() + 1200));
        EXPECT_EQ(copy->getMemoryBlock()->getData(), copy->getData());
    }
}

TEST(AudioChunkTest, AnEmptyChunkIsTwelveBytes) {
    P<CAudioChunk> chunk = tessel::make<CAudioChunk>(2.5, tessel::make<tessel::CMemoryBlock>().get());
    EXPECT_EQ(chunk->getSize(), 0);
    const std::vector<uint8_t> bytes = bytesOf(chunk);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 4, 0x40, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(readBack(bytes)->getTime(), 2.5);
}

TEST(AudioChunkTest, AChunkWhoseSizeExceedsWhatFollowsFailsToRead) {
    std::vector<uint8_t> bytes = bytesOf(tessel::make<CAudioChunk>(1.0, countingFrames(0, 4).get()));
    bytes[8] = 0xFF;
    bytes[9] = 0xFF;
    bytes[10] = 0xFF;
    bytes[11] = 0x7F;
    P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(int32_t(bytes.size()), bytes.data());
    P<tessel::CMemoryIOStream> memory = tessel::make<tessel::CMemoryIOStream>(block.get());
    P<tessel::CDataInStream> in = tessel::make<tessel::CDataInStream>(memory.get());
    P<CAudioChunk> chunk = tessel::make<CAudioChunk>(0.0, tessel::make<tessel::CMemoryBlock>().get());
    EXPECT_THROW(chunk->readFrom(in), tessel::CException);
}

TEST(KMXErrorTest, BuildingWritesToTheDebugOutputCopiesDoNot) {
    testing::internal::CaptureStderr();
    try {
        throw CKMXError(u"decoder refused \u00DCbung");
    } catch (const tessel::CException& error) {
        EXPECT_EQ(utf8(error.getName()), "CKMXError");
        EXPECT_EQ(utf8(error.getMessage()), "decoder refused \xC3\x9C" "bung");
        P<tessel::CException> copy = error.clone();
        EXPECT_NE(dynamic_cast<CKMXError*>(copy.get()), nullptr);
        EXPECT_EQ(utf8(copy->getName()), "CKMXError");
        EXPECT_EQ(utf8(copy->getMessage()), "decoder refused \xC3\x9C" "bung");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "decoder refused \xC3\x9C" "bung\n");
}

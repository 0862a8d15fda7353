#include "tessel/CBufferedIOStream.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CMemoryManager.h"
#include "tessel/CStreamError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

std::vector<uint8_t> bytes(int count, uint8_t first) {
    std::vector<uint8_t> result(static_cast<size_t>(count));
    std::iota(result.begin(), result.end(), first);
    return result;
}

std::vector<uint8_t> readAll(IInStream* stream, int32_t count) {
    std::vector<uint8_t> result(static_cast<size_t>(count));
    result.resize(size_t(stream->read(result.data(), count)));
    return result;
}

std::vector<uint8_t> contentOf(CMemoryIOStream* stream) {
    P<IMemoryBlock> block = stream->getMemoryBlock();
    return std::vector<uint8_t>(block->getData(), block->getData() + block->getSize());
}

} // namespace

TEST(BufferedStreamTest, ANewStreamIsEmptyButNotAtItsEnd) {
    P<CBufferedIOStream> stream = make<CBufferedIOStream>();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_FALSE(stream->isEnd());
    EXPECT_FALSE(stream->isClosed());
    uint8_t buffer[10];
    EXPECT_EQ(stream->read(buffer, 10), 0);
    EXPECT_EQ(stream->skip(10), 0);
    EXPECT_EQ(stream->getURI(), nullptr);
}

TEST(BufferedStreamTest, ReadsCrossBlockBoundariesInWritingOrder) {
    P<CBufferedIOStream> stream = make<CBufferedIOStream>();
    stream->write(bytes(3, 1).data(), 3);
    stream->write(bytes(4, 4).data(), 4);
    EXPECT_EQ(stream->getSize(), 7);
    EXPECT_EQ(readAll(stream, 5), bytes(5, 1));
    EXPECT_EQ(stream->getSize(), 2);
    EXPECT_EQ(readAll(stream, 5), bytes(2, 6));
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getPosition(), 0);

    // Skips take bytes like reads, and a partly read block keeps its place.
    stream->write(bytes(6, 10).data(), 6);
    EXPECT_EQ(stream->skip(2), 2);
    stream->skipExactly(1);
    EXPECT_EQ(stream->writeSome(bytes(2, 16).data(), 2), 2);
    EXPECT_EQ(stream->skipSome(1), 1);
    uint8_t buffer[4];
    stream->readExactly(buffer, 4);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), bytes(4, 14));
    EXPECT_EQ(stream->readSome(buffer, 4), 0);
    EXPECT_EQ(stream->getPosition(), 0);
}

TEST(BufferedStreamTest, EmptyWritesAndBlocksChangeNothing) {
    P<CBufferedIOStream> stream = make<CBufferedIOStream>();
    stream->write(nullptr, 0);
    stream->appendBlock(make<CMemoryBlock>(0));
    stream->appendBlock(nullptr);
    EXPECT_EQ(stream->getSize(), 0);
    uint8_t byte;
    EXPECT_EQ(stream->read(&byte, 1), 0);

    // A block is queued as it is, not copied.
    const std::vector<uint8_t> data = bytes(5, 50);
    P<CMemoryBlock> block = make<CMemoryBlock>(5, data.data());
    stream->appendBlock(block);
    EXPECT_EQ(block->getReferenceCount(), 2);
    EXPECT_EQ(stream->getSize(), 5);
    EXPECT_EQ(readAll(stream, 10), data);
    EXPECT_EQ(block->getReferenceCount(), 1);
}

TEST(BufferedStreamTest, ClosingEndsTheStreamOnlyOnceItIsDrained) {
    P<CBufferedIOStream> stream = make<CBufferedIOStream>();
    stream->write(bytes(6, 1).data(), 6);
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    EXPECT_FALSE(stream->isEnd());
    EXPECT_EQ(readAll(stream, 4), bytes(4, 1));
    EXPECT_FALSE(stream->isEnd());
    EXPECT_EQ(readAll(stream, 4), bytes(2, 5));
    EXPECT_TRUE(stream->isEnd());

    // Writing after the close still queues.
    stream->write(bytes(3, 9).data(), 3);
    EXPECT_EQ(stream->getSize(), 3);
    EXPECT_FALSE(stream->isEnd());
    EXPECT_EQ(readAll(stream, 3), bytes(3, 9));
    EXPECT_TRUE(stream->isEnd());
}

TEST(BufferedStreamTest, CopyingAfterACloseDrainsEverything) {
    P<CBufferedIOStream> source = make<CBufferedIOStream>();
    for (int i = 0; i < 10; ++i)
        source->write(bytes(100, uint8_t(i * 100)).data(), 100);
    source->close();
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    source->copyTo(target, nullptr, 64, nullptr);
    EXPECT_TRUE(source->isEnd());
    EXPECT_EQ(contentOf(target), bytes(1000, 0));

    // The output side pulls the same way.
    P<CBufferedIOStream> other = make<CBufferedIOStream>();
    other->write(bytes(300, 7).data(), 300);
    other->close();
    P<CMemoryIOStream> pulled = make<CMemoryIOStream>();
    pulled->copyFrom(other, nullptr, 128, nullptr);
    EXPECT_EQ(contentOf(pulled), bytes(300, 7));

    // And a buffered stream takes a whole memory stream.
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    memory->write(bytes(200, 3).data(), 200);
    memory->seek(0);
    P<CBufferedIOStream> sink = make<CBufferedIOStream>();
    sink->copyFrom(memory, nullptr, 64, nullptr);
    EXPECT_EQ(sink->getSize(), 200);
    EXPECT_EQ(readAll(sink, 300), bytes(200, 3));
}

TEST(BufferedStreamTest, ClearKeepsTheOpenFlag) {
    P<CBufferedIOStream> open = make<CBufferedIOStream>();
    open->write(bytes(8, 0).data(), 8);
    uint8_t buffer[3];
    open->readExactly(buffer, 3);
    open->clear();
    EXPECT_EQ(open->getSize(), 0);
    EXPECT_FALSE(open->isClosed());
    EXPECT_FALSE(open->isEnd());
    open->write(bytes(2, 40).data(), 2);
    EXPECT_EQ(readAll(open, 5), bytes(2, 40));

    P<CBufferedIOStream> closed = make<CBufferedIOStream>();
    closed->write(bytes(8, 0).data(), 8);
    closed->close();
    closed->clear();
    EXPECT_TRUE(closed->isClosed());
    EXPECT_TRUE(closed->isEnd());
}

TEST(BufferedStreamTest, ShortExactReadsRaiseAndTakeNothing) {
    P<CBufferedIOStream> stream = make<CBufferedIOStream>();
    stream->write(bytes(3, 1).data(), 3);
    stream->write(bytes(2, 4).data(), 2);
    uint8_t buffer[8] = {};
    EXPECT_THROW(stream->readExactly(buffer, 6), CEndOfStreamError);
    EXPECT_THROW(stream->skipExactly(6), CEndOfStreamError);
    EXPECT_EQ(stream->getSize(), 5);
    EXPECT_EQ(readAll(stream, 8), bytes(5, 1));

    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->write(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    EXPECT_THROW(stream->write(nullptr, 4), CInvalidArgError);
}

TEST(BufferedStreamTest, ReadBlocksGoBackToTheSharedPool) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    P<CBufferedIOStream> stream = make<CBufferedIOStream>(manager);
    EXPECT_EQ(manager->getReferenceCount(), 2);
    stream->write(bytes(100, 0).data(), 100);
    EXPECT_EQ(manager->getCachedAmount(), 0);
    stream->skipExactly(100);
    EXPECT_EQ(manager->getCachedAmount(), 64); // the block of class 6 waits in its pool
    stream = nullptr;
    EXPECT_EQ(manager->getReferenceCount(), 1);
}

TEST(BufferedStreamTest, AProducerAndAConsumerPassBytesThrough) {
    // One thread writes pieces of varying size, another reads them; the stream itself has no
    // lock, so both take this one around each call.
    P<CBufferedIOStream> stream = make<CBufferedIOStream>();
    std::mutex lock;
    constexpr int kTotal = 1 << 20;
    std::vector<uint8_t> sent(kTotal);
    std::mt19937 random(3);
    for (uint8_t& b : sent)
        b = uint8_t(random());

    std::thread producer([&] {
        std::mt19937 sizes(5);
        int at = 0;
        while (at < kTotal) {
            const int n = std::min(kTotal - at, int(sizes() % 5000) + 1);
            std::lock_guard<std::mutex> guard(lock);
            stream->write(sent.data() + at, n);
            at += n;
        }
        std::lock_guard<std::mutex> guard(lock);
        stream->close();
    });
    std::vector<uint8_t> received;
    std::vector<uint8_t> buffer(3001);
    for (;;) {
        std::lock_guard<std::mutex> guard(lock);
        if (stream->isEnd())
            break;
        const int32_t n = stream->read(buffer.data(), int32_t(buffer.size()));
        received.insert(received.end(), buffer.begin(), buffer.begin() + n);
    }
    producer.join();
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

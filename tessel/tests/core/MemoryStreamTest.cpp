#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStreamError.h"
#include "tessel/win32/CDiskIOStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

P<CMemoryIOStream> streamWith(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

std::string readAll(IInStream* stream) {
    std::string out(64, '\0');
    out.resize(size_t(stream->read(out.data(), int32_t(out.size()))));
    return out;
}

template <class E> std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& error) {
        return textOf(error.getMessage());
    }
    return "<no exception>";
}

} // namespace

TEST(MemoryStreamTest, NewStreamIsEmpty) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    char byte = 0;
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_TRUE(stream->isEnd());
    EXPECT_EQ(stream->read(&byte, 1), 0);
    EXPECT_EQ(messageOf<CEndOfStreamError>([&] { stream->readExactly(&byte, 1); }), "Unexpected end of data stream.");
    EXPECT_EQ(stream->getURI().get(), nullptr);
}

TEST(MemoryStreamTest, CapacityDoublesFromTheSize) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    P<IMemoryBlock> block = stream->getMemoryBlock();
    stream->write("abc", 3);
    EXPECT_EQ(block->getSize(), 3);
    EXPECT_EQ(block->getCapacity(), 3);
    stream->write("def", 3);
    EXPECT_EQ(block->getCapacity(), 6);
    EXPECT_EQ(stream->getPosition(), 6);
    EXPECT_TRUE(stream->isEnd());
    stream->seek(0);
    char buffer[10];
    EXPECT_EQ(stream->read(buffer, 10), 6);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
}

TEST(MemoryStreamTest, SeekingTable) {
    struct Case {
        const char* name;
        std::function<void(CMemoryIOStream&)> move;
        int64_t expected; // -1: CInvalidArgError and the position stays at 3
    };
    const Case cases[] = {
        {"seek to the size", [](CMemoryIOStream& s) { s.seek(6); }, 6},
        {"seek to 0", [](CMemoryIOStream& s) { s.seek(0); }, 0},
        {"seek to size + 1", [](CMemoryIOStream& s) { s.seek(7); }, -1},
        {"seek to -1", [](CMemoryIOStream& s) { s.seek(-1); }, -1},
        {"seekFromEnd 0", [](CMemoryIOStream& s) { s.seekFromEnd(0); }, 6},
        {"seekFromEnd -2", [](CMemoryIOStream& s) { s.seekFromEnd(-2); }, 4},
        {"seekFromEnd 1", [](CMemoryIOStream& s) { s.seekFromEnd(1); }, -1},
        {"seekRelative -3", [](CMemoryIOStream& s) { s.seekRelative(-3); }, 0},
        {"seekRelative -4", [](CMemoryIOStream& s) { s.seekRelative(-4); }, -1},
        {"seekRelative +3", [](CMemoryIOStream& s) { s.seekRelative(3); }, 6},
        {"seekRelative overflowing", [](CMemoryIOStream& s) { s.seekRelative(std::numeric_limits<int64_t>::max()); },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CMemoryIOStream> stream = streamWith("abcdef");
        stream->seek(3);
        if (c.expected < 0) {
            EXPECT_THROW(c.move(*stream), CInvalidArgError);
            EXPECT_EQ(stream->getPosition(), 3);
        } else {
            c.move(*stream);
            EXPECT_EQ(stream->getPosition(), c.expected);
        }
    }
}

TEST(MemoryStreamTest, Markers) {
    P<CMemoryIOStream> stream = streamWith("abcdef");
    stream->seek(4);
    P<IStreamMarker> marker = stream->createMarker();
    stream->seek(1);
    stream->resetToMarker(marker);
    EXPECT_EQ(stream->getPosition(), 4);

    // Another memory stream long enough takes the position; a shorter one refuses it.
    P<CMemoryIOStream> other = streamWith("0123456789");
    other->resetToMarker(marker);
    EXPECT_EQ(other->getPosition(), 4);
    P<CMemoryIOStream> shorter = streamWith("012");
    EXPECT_THROW(shorter->resetToMarker(marker), CInvalidArgError);

    // After clear the size is 0, so position 4 is out of range.
    stream->clear();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_THROW(stream->resetToMarker(marker), CInvalidArgError);

    P<IStreamMarker> foreign = make<win32::CDiskIOStream::CMarker>(0);
    P<CMemoryIOStream> third = streamWith("abc");
    third->seek(2);
    EXPECT_THROW(third->resetToMarker(foreign), CCastError);
    EXPECT_EQ(third->getPosition(), 2);
    EXPECT_THROW(third->resetToMarker(nullptr), CInvalidArgError);

    // The same marker through every resettable view.
    P<CMemoryIOStream> views = streamWith("abcdef");
    views->seek(5);
    P<IStreamMarker> five = static_cast<IResetableInStream*>(views.get())->createMarker();
    static_cast<ISeekableOutStream*>(views.get())->seek(0);
    static_cast<ISeekableIOStream*>(views.get())->resetToMarker(five);
    EXPECT_EQ(static_cast<IStreamBase*>(views.get())->getPosition(), 5);
}

TEST(MemoryStreamTest, WritingInsideAndPastTheEnd) {
    P<CMemoryIOStream> stream = streamWith("abcdef");
    stream->seek(1);
    stream->write("XY", 2);
    EXPECT_EQ(stream->getSize(), 6);
    stream->seek(4);
    stream->write("1234", 4);
    EXPECT_EQ(stream->getSize(), 8);
    stream->seek(0);
    EXPECT_EQ(readAll(stream), "aXYd1234");
    EXPECT_EQ(stream->writeSome("!", 1), 1);
    EXPECT_EQ(stream->getSize(), 9);
}

TEST(MemoryStreamTest, SkippingAndShortReads) {
    P<CMemoryIOStream> stream = streamWith("abcdef");
    EXPECT_EQ(stream->skip(2), 2);
    EXPECT_EQ(stream->skipSome(10), 4);
    EXPECT_EQ(stream->skip(1), 0);
    stream->seek(4);
    EXPECT_EQ(messageOf<CEndOfStreamError>([&] { stream->skipExactly(3); }), "Unexpected end of data stream.");
    EXPECT_EQ(stream->getPosition(), 6);
    stream->seek(3);
    char buffer[8];
    EXPECT_THROW(stream->readExactly(buffer, 5), CEndOfStreamError);
    // What was read before the end stays read.
    EXPECT_EQ(std::string(buffer, 3), "def");
    EXPECT_TRUE(stream->isEnd());
}

TEST(MemoryStreamTest, NegativeCountsAreRefused) {
    P<CMemoryIOStream> stream = streamWith("abc");
    char buffer[4];
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    EXPECT_THROW(stream->write(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->write(nullptr, 2), CInvalidArgError);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(stream->getSize(), 3);
}

TEST(MemoryStreamTest, ClosedStream) {
    P<CMemoryIOStream> stream = streamWith("abc");
    stream->close();
    char byte;
    EXPECT_EQ(messageOf<CStreamClosedError>([&] { stream->read(&byte, 1); }), "The stream has been closed.");
    const std::function<void()> refused[] = {
        [&] { stream->readSome(&byte, 1); },
        [&] { stream->readExactly(&byte, 1); },
        [&] { stream->skip(1); },
        [&] { stream->skipSome(1); },
        [&] { stream->skipExactly(1); },
        [&] { stream->write("x", 1); },
        [&] { stream->writeSome("x", 1); },
        [&] { stream->flush(); },
        [&] { stream->createMarker(); },
        [&] { stream->seek(0); },
        [&] { stream->seekFromEnd(0); },
        [&] { stream->seekRelative(0); },
    };
    for (const auto& action : refused)
        EXPECT_THROW(action(), CStreamClosedError);
    EXPECT_EQ(stream->getSize(), 3);
    EXPECT_FALSE(stream->isEnd());
    EXPECT_TRUE(stream->isClosed());
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    // clear still works and keeps the block.
    stream->clear();
    EXPECT_EQ(stream->getSize(), 0);
}

TEST(MemoryStreamTest, SharedBlockSeesTheWrites) {
    P<IMemoryBlock> block = make<CMemoryBlock>(3, "xyz");
    P<CMemoryIOStream> stream = make<CMemoryIOStream>(block);
    EXPECT_EQ(readAll(stream), "xyz");
    stream->write("12", 2);
    EXPECT_EQ(block->getSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), 5), "xyz12");
    EXPECT_EQ(stream->getMemoryBlock().get(), block.get());
}

TEST(MemoryStreamTest, WritesInsideBorrowedMemoryStayInPlace) {
    char memory[4] = {'a', 'b', 'c', 'd'};
    P<IMemoryBlock> block = make<CMemoryBlock>(4, memory, nullptr);
    P<CMemoryIOStream> stream = make<CMemoryIOStream>(block);
    stream->seek(1);
    stream->write("Z", 1);
    EXPECT_EQ(memory[1], 'Z');
}

TEST(MemoryStreamTest, KeepsACopyOfItsURI) {
    P<IURI> uri = make<CURI>(String(u"mem://x/y"));
    P<CMemoryIOStream> stream = make<CMemoryIOStream>(nullptr, uri.get());
    P<IURI> kept = stream->getURI();
    ASSERT_TRUE(kept);
    EXPECT_NE(kept.get(), uri.get());
    EXPECT_TRUE(kept->equals(*uri));
}

TEST(MemoryStreamTest, GrowingPastTheLargestSizeIsAStreamError) {
    // The block claims INT32_MAX bytes over a small buffer; the refused write touches none.
    char memory[16] = {};
    P<IMemoryBlock> block = make<CMemoryBlock>(std::numeric_limits<int32_t>::max(), memory, nullptr);
    P<CMemoryIOStream> stream = make<CMemoryIOStream>(block);
    stream->seekFromEnd(-1);
    EXPECT_THROW(stream->write("ab", 2), CStreamError);
    EXPECT_EQ(stream->getPosition(), std::numeric_limits<int32_t>::max() - 1);
    EXPECT_EQ(block->getSize(), std::numeric_limits<int32_t>::max());
}

TEST(MemoryStreamTest, ThreadsAppendingShareOneStream) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    std::vector<std::thread> threads;
    for (char id = 'a'; id < 'e'; ++id) {
        threads.emplace_back([stream, id] {
            std::string piece(100, id);
            for (int i = 0; i < 50; ++i) {
                stream->seekFromEnd(0);
                stream->write(piece.data(), int32_t(piece.size()));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Seek and write are separate steps, so pieces may overwrite each other, but every
    // byte belongs to a whole piece of one writer.
    P<IMemoryBlock> block = stream->getMemoryBlock();
    ASSERT_EQ(block->getSize() % 100, 0);
    for (int32_t at = 0; at < block->getSize(); at += 100) {
        std::string piece(reinterpret_cast<const char*>(block->getData()) + at, 100);
        EXPECT_EQ(piece, std::string(100, piece[0]));
    }
}

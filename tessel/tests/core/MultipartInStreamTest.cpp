#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CMultipartInStream.h"
#include "tessel/CStreamError.h"
#include "tessel/CStringInStream.h"
#include "tessel/CURIError.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IURI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace tessel;

namespace {

constexpr int64_t kGiB = int64_t(1) << 30;

P<CMemoryIOStream> seekable(const std::string& bytes) {
    return make<CMemoryIOStream>(make<CMemoryBlock>(int32_t(bytes.size()), bytes.data()));
}

// A stream that can only go forward.
P<IInStream> forwardOnly(const std::string& bytes) {
    return make<CStringInStream>(bytes.c_str());
}

std::string readAll(IInStream* stream, int32_t piece) {
    std::string out;
    char buffer[64];
    for (;;) {
        int32_t count = stream->read(buffer, std::min<int32_t>(piece, sizeof buffer));
        if (count == 0)
            break;
        out.append(buffer, size_t(count));
    }
    return out;
}

std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CException& e) {
        return textOf(e.getMessage());
    }
    return "(no error)";
}

// A long forward-only stream that makes no bytes of its own: byte n is n modulo 251, and
// skips only count.
class CCountingStream : public CObject, public virtual IInStream {
public:
    explicit CCountingStream(int64_t size) : m_size(size) {}

    int64_t getPosition() override { return m_position; }
    int64_t getSize() override { return m_size; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readExactly(void* buffer, int32_t count) override {
        if (read(buffer, count) < count)
            throw CEndOfStreamError();
    }
    int32_t read(void* buffer, int32_t count) override {
        int32_t n = int32_t(std::min<int64_t>(count, m_size - m_position));
        for (int32_t i = 0; i < n; ++i)
            static_cast<uint8_t*>(buffer)[i] = uint8_t((m_position + i) % 251);
        m_position += n;
        return n;
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExactly(int32_t count) override {
        if (skip(count) < count)
            throw CEndOfStreamError();
    }
    int32_t skip(int32_t count) override {
        int32_t n = int32_t(std::min<int64_t>(count, m_size - m_position));
        m_position += n;
        ++m_skipCalls;
        return n;
    }
    int32_t skipSome(int32_t count) override { return skip(count); }
    bool isEnd() override { return m_position >= m_size; }

    int32_t skipCalls() const { return m_skipCalls; }

private:
    int64_t m_size;
    int64_t m_position = 0;
    int32_t m_skipCalls = 0;
};

P<CMultipartInStream> tenZeroFive(bool canSeek) {
    P<CMultipartInStream> stream = make<CMultipartInStream>();
    if (canSeek) {
        stream->addPart(seekable("0123456789"));
        stream->addPart(seekable(""));
        stream->addPart(seekable("abcde"));
    } else {
        stream->addPart(forwardOnly("0123456789"), 0, 10);
        stream->addPart(forwardOnly(""), 0, 0);
        stream->addPart(forwardOnly("abcde"), 0, 5);
    }
    return stream;
}

} // namespace

TEST(MultipartInStream, WithoutPartsIsAnEmptyStream) {
    P<CMultipartInStream> stream = make<CMultipartInStream>();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_TRUE(stream->isEnd());
    EXPECT_FALSE(stream->isClosed());
    EXPECT_EQ(stream->getURI().get(), nullptr);
    char buffer[4];
    EXPECT_EQ(stream->read(buffer, 4), 0);
    EXPECT_EQ(stream->skip(4), 0);
    stream->seek(3);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(stream->getPartCount(), 0);
    EXPECT_EQ(messageOf([&] { stream->readExactly(buffer, 1); }), "Not enough data to read");
}

TEST(MultipartInStream, ReadsThePartsInOrderPassingEmptyOnes) {
    for (bool canSeek : {true, false}) {
        for (int32_t piece : {1, 3, 7, 64}) {
            P<CMultipartInStream> stream = tenZeroFive(canSeek);
            EXPECT_EQ(stream->getSize(), 15);
            EXPECT_EQ(readAll(stream, piece), "0123456789abcde") << piece;
            EXPECT_EQ(stream->getPosition(), 15);
            EXPECT_TRUE(stream->isEnd());
        }
    }
}

TEST(MultipartInStream, WindowsAndWholeStreams) {
    P<CMemoryIOStream> source = seekable("0123456789");
    P<CMultipartInStream> stream = make<CMultipartInStream>();
    stream->addPart(source, 3, 4);
    stream->addPart(source);
    // The whole-stream part keeps the size the stream had when it was added.
    source->seekFromEnd(0);
    source->write("XYZ", 3);
    stream->addPart(forwardOnly("tail"), 0, 4);
    EXPECT_EQ(stream->getPart(1)->getLength(), 10);
    EXPECT_EQ(stream->getSize(), 18);
    EXPECT_EQ(readAll(stream, 5), "34560123456789tail");
    EXPECT_EQ(stream->getPartCount(), 3);
    EXPECT_THROW(stream->getPart(3), CInvalidArgError);
    EXPECT_THROW(stream->getPart(-1), CInvalidArgError);
}

TEST(MultipartInStream, ExactReadsAndSkipsReportTheShortfall) {
    P<CMultipartInStream> stream = tenZeroFive(false);
    char buffer[20] = {};
    CException caught;
    try {
        stream->readExactly(buffer, 20);
    } catch (const CException& e) {
        caught = e;
    }
    EXPECT_EQ(textOf(caught.getMessage()), "Not enough data to read");
    EXPECT_EQ(textOf(caught.getName()), "");
    EXPECT_EQ(std::string(buffer, 15), "0123456789abcde");
    EXPECT_EQ(stream->getPosition(), 15);

    stream = tenZeroFive(false);
    stream->skipExactly(12);
    EXPECT_EQ(stream->getPosition(), 12);
    EXPECT_EQ(messageOf([&] { stream->skipExactly(4); }), "Not enough data to skip");
    EXPECT_TRUE(stream->isEnd());
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
}

TEST(MultipartInStream, SeeksForwardAndBackWhereThePartsAllow) {
    P<CMultipartInStream> stream = tenZeroFive(true);
    stream->seek(12);
    EXPECT_EQ(stream->getPosition(), 12);
    EXPECT_EQ(readAll(stream, 64), "cde");
    stream->seek(2);
    char buffer[3];
    stream->readExactly(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "234");
    // The size itself is the end of the last part; beyond it nothing moves.
    stream->seek(15);
    EXPECT_TRUE(stream->isEnd());
    stream->seek(16);
    EXPECT_EQ(stream->getPosition(), 15);
    stream->seekFromEnd(-4);
    EXPECT_EQ(readAll(stream, 64), "bcde");
    stream->seekRelative(-7);
    EXPECT_EQ(stream->getPosition(), 8);
    EXPECT_EQ(readAll(stream, 64), "89abcde");
    EXPECT_THROW(stream->seek(-1), CInvalidArgError);

    // Forward-only parts go back only where they have not passed the place yet.
    P<CMultipartInStream> forward = tenZeroFive(false);
    forward->seek(12);
    EXPECT_EQ(readAll(forward, 64), "cde");
    forward->seek(2);
    char eight[8];
    forward->readExactly(eight, 8);
    EXPECT_EQ(std::string(eight, 8), "23456789");
    EXPECT_EQ(messageOf([&] { forward->seek(2); }), "Error make part current. Can't skip back");
    EXPECT_EQ(forward->getPosition(), 10);
}

TEST(MultipartInStream, MarkersReturnToTheirPosition) {
    P<CMultipartInStream> stream = tenZeroFive(true);
    stream->skipExactly(8);
    P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readAll(stream, 64), "89abcde");
    stream->resetToMarker(marker);
    EXPECT_EQ(stream->getPosition(), 8);
    EXPECT_EQ(readAll(stream, 4), "89abcde");

    P<CMemoryIOStream> other = seekable("x");
    P<IStreamMarker> foreign = other->createMarker();
    EXPECT_THROW(stream->resetToMarker(foreign), CCastError);
    EXPECT_THROW(stream->resetToMarker(nullptr), CInvalidArgError);
}

TEST(MultipartInStream, ShortPartsEndWithoutSpinning) {
    // Parts that promise more than their streams hold.
    P<CMultipartInStream> stream = make<CMultipartInStream>();
    stream->addPart(forwardOnly("abc"), 0, 10);
    stream->addPart(forwardOnly("de"), 0, 10);
    EXPECT_EQ(readAll(stream, 4), "abcde");
    EXPECT_TRUE(stream->isEnd());

    P<CMultipartInStream> again = make<CMultipartInStream>();
    again->addPart(forwardOnly("abc"), 0, 10);
    P<CMemoryIOStream> copy = make<CMemoryIOStream>();
    again->copyTo(copy, nullptr, 2, nullptr);
    EXPECT_EQ(copy->getSize(), 3);
}

TEST(MultipartInStream, CopiesThroughTheDefaultCopy) {
    P<CMultipartInStream> stream = tenZeroFive(false);
    P<CMemoryIOStream> copy = make<CMemoryIOStream>();
    stream->copyTo(copy, nullptr, 4, nullptr);
    P<IMemoryBlock> block = copy->getMemoryBlock();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize())),
              "0123456789abcde");
}

TEST(MultipartInStream, ReachesPlacesBeyondFourGigabytes) {
    P<CCountingStream> huge = make<CCountingStream>(5 * kGiB);
    P<CMultipartInStream> stream = make<CMultipartInStream>();
    stream->addPart(forwardOnly("head"), 0, 4);
    stream->addPart(huge);
    EXPECT_EQ(stream->getSize(), 4 + 5 * kGiB);

    stream->seek(4 + 3 * kGiB);
    EXPECT_EQ(huge->getPosition(), 3 * kGiB);
    EXPECT_EQ(stream->getPosition(), 4 + 3 * kGiB);
    uint8_t bytes[2];
    stream->readExactly(bytes, 2);
    EXPECT_EQ(bytes[0], uint8_t((3 * kGiB) % 251));
    EXPECT_EQ(bytes[1], uint8_t((3 * kGiB + 1) % 251));
    EXPECT_GE(huge->skipCalls(), 2);

    // A window that starts past 4 GiB is reached by skipping on first use.
    P<CCountingStream> other = make<CCountingStream>(5 * kGiB);
    P<CMultipartInStream> window = make<CMultipartInStream>();
    window->addPart(other, 4 * kGiB + 7, 3);
    window->readExactly(bytes, 2);
    EXPECT_EQ(other->getPosition(), 4 * kGiB + 9);
    EXPECT_EQ(bytes[0], uint8_t((4 * kGiB + 7) % 251));
    EXPECT_EQ(window->getPosition(), 2);
}

TEST(MultipartInStream, RefusesBadParts) {
    P<CMultipartInStream> stream = make<CMultipartInStream>();
    EXPECT_THROW(stream->addPart(nullptr), CInvalidArgError);
    EXPECT_THROW(stream->addPart(nullptr, 0, 1), CInvalidArgError);
    EXPECT_THROW(stream->addPart(seekable("ab"), -1, 1), CInvalidArgError);
    EXPECT_THROW(stream->addPart(seekable("ab"), 0, -1), CInvalidArgError);
    EXPECT_EQ(stream->getPartCount(), 0);
}

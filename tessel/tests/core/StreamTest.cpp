#include "CoreTestText.h"

#include "tessel/CDataInStream.h"
#include "tessel/CDataOutStream.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStreamError.h"
#include "tessel/ISignalFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

using namespace tessel;

namespace {

std::string contentOf(CMemoryIOStream* stream) {
    P<IMemoryBlock> block = stream->getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

P<CMemoryIOStream> streamWith(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

// An input stream that answers each read with the next scripted count (bytes 'x', or a
// negative count), and whose end comes when the script is used up.
class ScriptedInStream : public CObject, public virtual IInStream {
public:
    explicit ScriptedInStream(std::deque<int32_t> script, int64_t size = -1)
        : m_script(std::move(script)), m_size(size) {}

    int64_t getPosition() override { return m_position; }
    int64_t getSize() override { return m_size; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readExactly(void* buffer, int32_t count) override {
        if (read(buffer, count) != count)
            throw CEndOfStreamError();
    }
    int32_t read(void* buffer, int32_t count) override {
        ++reads;
        if (m_script.empty())
            return 0;
        int32_t n = std::min(m_script.front(), count);
        m_script.pop_front();
        if (n > 0) {
            std::memset(buffer, 'x', size_t(n));
            m_position += n;
        }
        return n;
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExactly(int32_t) override {}
    int32_t skip(int32_t) override { return 0; }
    int32_t skipSome(int32_t) override { return 0; }
    bool isEnd() override { return m_script.empty(); }

    int reads = 0;

private:
    std::deque<int32_t> m_script;
    int64_t m_size;
    int64_t m_position = 0;
};

// Sets a signal once it has taken a given number of writes.
class SignallingOutStream : public CMemoryIOStream {
public:
    SignallingOutStream(ISignal* signal, int after) : m_signal(signal), m_after(after) {}
    void write(const void* buffer, int32_t count) override {
        CMemoryIOStream::write(buffer, count);
        if (++m_writes == m_after)
            m_signal->set();
    }

private:
    P<ISignal> m_signal;
    int m_after;
    int m_writes = 0;
};

P<ISignal> newSignal() {
    P<ISignalFactory> factory = getSignalFactory();
    return factory->createSignal();
}

} // namespace

TEST(StreamTest, CopyToMovesEverythingInPieces) {
    for (bool ownBuffer : {false, true}) {
        SCOPED_TRACE(ownBuffer ? "caller's buffer" : "buffer of the call");
        P<CMemoryIOStream> input = streamWith("0123456789");
        P<CMemoryIOStream> output = make<CMemoryIOStream>();
        char buffer[3];
        input->copyTo(output, ownBuffer ? buffer : nullptr, 3, nullptr);
        EXPECT_EQ(contentOf(output), "0123456789");
        EXPECT_TRUE(input->isEnd());
    }
}

TEST(StreamTest, CopyFromMovesEverythingInPieces) {
    P<CMemoryIOStream> input = streamWith("abcdefgh");
    input->seek(2);
    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    output->copyFrom(input, nullptr, 4, nullptr);
    EXPECT_EQ(contentOf(output), "cdefgh");
}

TEST(StreamTest, ASetSignalStopsTheCopy) {
    P<ISignal> signal = newSignal();
    P<SignallingOutStream> output = make<SignallingOutStream>(signal, 1);
    P<CMemoryIOStream> input = streamWith("0123456789");
    input->copyTo(output, nullptr, 4, signal);
    EXPECT_EQ(contentOf(output), "0123");

    signal->reset();
    P<SignallingOutStream> second = make<SignallingOutStream>(signal, 2);
    input->seek(0);
    second->copyFrom(input, nullptr, 3, signal);
    EXPECT_EQ(contentOf(second), "012345");

    P<CMemoryIOStream> third = make<CMemoryIOStream>();
    input->seek(0);
    input->copyTo(third, nullptr, 3, signal);
    EXPECT_EQ(contentOf(third), "");
}

TEST(StreamTest, CopyFromWaitsForASlowSourceAndReportsReadErrors) {
    P<ScriptedInStream> slow = make<ScriptedInStream>(std::deque<int32_t>{0, 2, 0, 0, 3});
    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    output->copyFrom(slow, nullptr, 8, nullptr);
    EXPECT_EQ(contentOf(output), "xxxxx");
    EXPECT_EQ(slow->reads, 5);

    P<ScriptedInStream> failing = make<ScriptedInStream>(std::deque<int32_t>{2, -1, 4});
    P<CMemoryIOStream> partial = make<CMemoryIOStream>();
    try {
        partial->copyFrom(failing, nullptr, 8, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(textOf(error.getMessage()), "Input stream read error");
    }
    EXPECT_EQ(contentOf(partial), "xx");
}

TEST(StreamTest, CopyFromAnInputAtItsEndReadsNothing) {
    P<ScriptedInStream> empty = make<ScriptedInStream>(std::deque<int32_t>{});
    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    output->copyFrom(empty, nullptr, 8, nullptr);
    EXPECT_EQ(empty->reads, 0);
    EXPECT_EQ(output->getSize(), 0);
}

TEST(StreamTest, CopyArgumentsAreChecked) {
    P<CMemoryIOStream> input = streamWith("abc");
    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    EXPECT_THROW(input->copyTo(output, nullptr, 0, nullptr), CInvalidArgError);
    EXPECT_THROW(input->copyTo(nullptr, nullptr, 4, nullptr), CInvalidArgError);
    EXPECT_THROW(output->copyFrom(input, nullptr, -1, nullptr), CInvalidArgError);
    EXPECT_THROW(output->copyFrom(nullptr, nullptr, 4, nullptr), CInvalidArgError);
    EXPECT_EQ(input->getPosition(), 0);
}

TEST(StreamTest, DataStreamsWrite32BitIntegersLittleEndian) {
    struct Case {
        int32_t value;
        std::string bytes;
    };
    const Case cases[] = {
        {1, std::string("\x01\x00\x00\x00", 4)},
        {-2, std::string("\xFE\xFF\xFF\xFF", 4)},
        {0x12345678, std::string("\x78\x56\x34\x12", 4)},
        {INT32_MIN, std::string("\x00\x00\x00\x80", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        P<CMemoryIOStream> memory = make<CMemoryIOStream>();
        P<CDataOutStream> out = make<CDataOutStream>(memory);
        out->writeInt32(c.value);
        EXPECT_EQ(contentOf(memory), c.bytes);
        memory->seek(0);
        P<CDataInStream> in = make<CDataInStream>(memory);
        EXPECT_EQ(in->readInt32(), c.value);
        EXPECT_TRUE(in->isEnd());
    }
    P<CDataInStream> shortInput = make<CDataInStream>(streamWith("abc"));
    EXPECT_THROW(shortInput->readInt32(), CEndOfStreamError);
}

TEST(StreamTest, MemoryBlocksSerialiseAsSizeAndBytes) {
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    P<CDataOutStream> out = make<CDataOutStream>(memory);
    make<CMemoryBlock>(2, "AB")->writeTo(out);
    make<CMemoryBlock>()->writeTo(out);
    EXPECT_EQ(contentOf(memory), std::string("\x02\x00\x00\x00"
                                             "AB"
                                             "\x00\x00\x00\x00",
                                             10));

    memory->seek(0);
    P<CDataInStream> in = make<CDataInStream>(memory);
    P<IMemoryBlock> first = make<CMemoryBlock>(7, "garbage");
    EXPECT_TRUE(first->readFrom(in));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->getData()), size_t(first->getSize())), "AB");
    P<IMemoryBlock> second = make<CMemoryBlock>(1, "x");
    EXPECT_TRUE(second->readFrom(in));
    EXPECT_EQ(second->getSize(), 0);
    EXPECT_TRUE(in->isEnd());
}

TEST(StreamTest, CorruptBlockSizesAreRefusedBeforeAllocating) {
    // A negative size, and sizes beyond what the stream holds.
    P<IMemoryBlock> block = make<CMemoryBlock>(2, "ok");
    try {
        block->readFrom(make<CDataInStream>(streamWith(std::string("\xFF\xFF\xFF\xFF"
                                                                   "abc",
                                                                   7))));
        ADD_FAILURE() << "no exception";
    } catch (const CEndOfStreamError&) {
        ADD_FAILURE() << "a negative size is no end of the stream";
    } catch (const CStreamError& error) {
        EXPECT_EQ(textOf(error.getMessage()), "CMemoryBlockBase::readFrom: invalid block size '-1'");
    }
    EXPECT_THROW(block->readFrom(make<CDataInStream>(streamWith(std::string("\x04\x00\x00\x00"
                                                                            "abc",
                                                                            7)))),
                 CEndOfStreamError);
    EXPECT_THROW(block->readFrom(make<CDataInStream>(streamWith(std::string("\xFF\xFF\xFF\x7F"
                                                                            "abc",
                                                                            7)))),
                 CEndOfStreamError);
    EXPECT_EQ(block->getSize(), 2);
    EXPECT_EQ(block->getCapacity(), 2);

    // A stream that cannot tell its size is read in pieces: a huge size over a few bytes
    // ends at the end of the data, with no more memory than one piece.
    P<CMemoryIOStream> header = streamWith(std::string("\xFF\xFF\xFF\x7F", 4));
    P<CDataInStream> sizeOnly = make<CDataInStream>(header);
    P<ScriptedInStream> tail = make<ScriptedInStream>(std::deque<int32_t>{5});
    struct Joined : public CObject, public virtual IDataInStream {
        CDataInStream* head;
        ScriptedInStream* rest;
        Joined(CDataInStream* h, ScriptedInStream* r) : head(h), rest(r) {}
        int64_t getPosition() override { return -1; }
        int64_t getSize() override { return -1; }
        bool isClosed() override { return false; }
        void close() override {}
        P<IURI> getURI() override { return nullptr; }
        void readExactly(void* b, int32_t n) override { rest->readExactly(b, n); }
        int32_t read(void* b, int32_t n) override { return rest->read(b, n); }
        int32_t readSome(void* b, int32_t n) override { return rest->readSome(b, n); }
        void skipExactly(int32_t) override {}
        int32_t skip(int32_t) override { return 0; }
        int32_t skipSome(int32_t) override { return 0; }
        bool isEnd() override { return rest->isEnd(); }
        int32_t readInt32() override { return head->readInt32(); }
    };
    P<Joined> joined = make<Joined>(sizeOnly.get(), tail.get());
    P<IMemoryBlock> target = make<CMemoryBlock>();
    EXPECT_THROW(target->readFrom(joined), CEndOfStreamError);
    EXPECT_LE(target->getCapacity(), 1 << 20);
}

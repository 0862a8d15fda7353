#include "../ChfTestSupport.h"
#include "chf/CReadStream2ChfStream.h"
#include "chf/CTesselFileStream.h"
#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStringOutStream.h"
#include "tessel/stringConv.h"
#include "ursa/IReadStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace chf;

namespace {

// An engine read stream over bytes (or over a size alone, reading zeros), counting the
// rewinds and skips it is asked for.
class FakeReadStream : public ursa::IReadStream {
public:
    explicit FakeReadStream(std::vector<unsigned char> data) : m_data(std::move(data)), m_size(m_data.size()) {}
    explicit FakeReadStream(uint64_t size) : m_size(size) {}
    virtual ~FakeReadStream() = default;

    uint32_t AddRef() override { return ++m_count; }
    uint32_t Release() override {
        const uint32_t count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }
    bool QueryInterface(int32_t id, void** out) override {
        if (id != 0 && id != 12) {
            *out = nullptr;
            return false;
        }
        *out = static_cast<ursa::IReadStream*>(this);
        AddRef();
        return true;
    }
    uint32_t Read(void* buffer, uint32_t count) override {
        const auto step = static_cast<uint32_t>(std::min<uint64_t>(count, m_size - m_position));
        return ReadExact(buffer, step) ? step : 0;
    }
    uint32_t ReadSome(void* buffer, uint32_t count) override { return Read(buffer, count); }
    bool IsEnd() override { return m_position >= m_size; }
    bool HasFailed() override { return false; }
    bool Reserved9() override { return false; }
    bool Reserved14() override { return false; }
    uint64_t GetPosition() override { return m_position; }
    bool ReadExact(void* buffer, uint32_t count) override {
        if (m_position + count > m_size)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            static_cast<unsigned char*>(buffer)[i] = m_position + i < m_data.size() ? m_data[m_position + i] : 0;
        m_position += count;
        return true;
    }
    bool Skip(uint32_t count) override {
        ++skips;
        if (failSkips || m_position + count > m_size)
            return false;
        m_position += count;
        return true;
    }
    uint64_t GetSize() override { return m_size; }
    bool Rewind() override {
        ++rewinds;
        m_position = 0;
        return true;
    }

    int rewinds = 0;
    int skips = 0;
    bool failSkips = false;

private:
    std::vector<unsigned char> m_data;
    uint64_t m_size;
    uint64_t m_position = 0;
    uint32_t m_count = 1;
};

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "chfXXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path path(const char* name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

tessel::String pathText(const std::filesystem::path& path) {
    return tessel::fromUTF8(path.string().c_str());
}

std::vector<unsigned char> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(EngineStreamAdaptor, SeeksForwardBySkippingAndBackByRewinding) {
    auto* engine = new FakeReadStream(std::vector<unsigned char>{10, 11, 12, 13, 14, 15});
    Held<CReadStream2ChfStream> stream(new CReadStream2ChfStream(engine));
    engine->Release();
    stream->seek(3);
    EXPECT_EQ(engine->skips, 1);
    stream->seek(3);
    EXPECT_EQ(engine->skips, 1);
    EXPECT_EQ(engine->rewinds, 0);
    stream->seek(2);
    EXPECT_EQ(engine->rewinds, 1);
    EXPECT_EQ(engine->skips, 2);
    unsigned char byte = 0;
    stream->read(&byte, 1);
    EXPECT_EQ(byte, 12);
    EXPECT_EQ(stream->getPosition(), 3);
    EXPECT_EQ(stream->getSize(), 6);
    EXPECT_THROW(stream->read(&byte, 4), std::exception);
}

TEST(EngineStreamAdaptor, LongSkipsGoInSteps) {
    auto* engine = new FakeReadStream(uint64_t(5) << 30);
    Held<CReadStream2ChfStream> stream(new CReadStream2ChfStream(engine));
    engine->Release();
    stream->seek(int64_t(5) << 30);
    EXPECT_EQ(stream->getPosition(), int64_t(5) << 30);
    EXPECT_EQ(engine->skips, 3);
    engine->failSkips = true;
    EXPECT_THROW(stream->seek(1), std::exception);
}

TEST(EngineStreamAdaptor, ChunkFileReadsButNeverChanges) {
    auto* engine = new FakeReadStream(readFixture("nested.chf"));
    Held<CReadStream2ChfStream> stream(new CReadStream2ChfStream(engine));
    engine->Release();
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    ASSERT_TRUE(file->next());
    ASSERT_TRUE(file->next());
    ASSERT_EQ(file->getId(), idOf("FFFF"));
    Held<CChunkStream> f(file->openChunk());
    char text[5] = {};
    f->read(text, 4);
    EXPECT_STREQ(text, "ffff");
    // Back to an earlier chunk: the engine stream starts again from its beginning.
    file->rewind();
    ASSERT_TRUE(file->next());
    Held<CChunkIterator> a(file->openIterator());
    ASSERT_TRUE(a->next());
    EXPECT_EQ(a->getId(), idOf("BBBB"));

    f->seek(0);
    EXPECT_THROW(f->write("x", 1), std::exception);
    f->seek(4);
    EXPECT_THROW(f->write("x", 1), std::exception);
    EXPECT_THROW(f->insert(1), std::exception);
    f->seek(0);
    EXPECT_THROW(f->remove(1), std::exception);
    EXPECT_THROW(a->insertChunk(idOf("NEWC"), 0), std::exception);
    EXPECT_THROW(stream->truncate(1), std::exception);
    EXPECT_THROW(stream->extend(200), std::exception);
    EXPECT_EQ(f->getSize(), 4);
}

TEST(FileStreamAdaptor, WritesAndReadsAChunkFileOnDisk) {
    TempFolder folder;
    const auto path = folder.path("test.chf");
    {
        Held<CTesselFileStream> stream(new CTesselFileStream(pathText(path), CTesselFileStream::eReadWriteCreate));
        Held<CChunkFile> file(CChunkFile::create(stream.get(), "DISKTEST"));
        Held<CChunkIterator> a(file->insertChunk(idOf("AAAA"), 0));
        a->write("first", 5);
        Held<CChunkIterator> b(file->insertChunk(idOf("BBBB"), 0));
        b->write("second", 6);
        // Growing the first chunk moves the second on disk.
        a->write("!", 1);
    }
    const auto bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 16u + 12 + 6 + 12 + 6);
    EXPECT_EQ(int64At(bytes, 8), 36);
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 34), "first!");
    EXPECT_EQ(std::string(bytes.begin() + 46, bytes.end()), "second");

    Held<CTesselFileStream> stream(new CTesselFileStream(pathText(path), CTesselFileStream::eRead));
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    EXPECT_STREQ(file->getType(), "DISKTEST");
    ASSERT_TRUE(file->next());
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getId(), idOf("BBBB"));
    Held<CChunkStream> b(file->openChunk());
    EXPECT_FALSE(file->next());
    char text[7] = {};
    b->read(text, 6);
    EXPECT_STREQ(text, "second");
    b->seek(0);
    EXPECT_THROW(b->write("x", 1), std::exception);
}

TEST(FileStreamAdaptor, ExtendAppendsZerosAndKeepsThePosition) {
    TempFolder folder;
    const auto path = folder.path("ten.bin");
    std::ofstream(path, std::ios::binary) << "0123456789";
    Held<CTesselFileStream> stream(new CTesselFileStream(pathText(path), CTesselFileStream::eReadWriteOpen));
    stream->seek(4);
    stream->extend(20);
    EXPECT_EQ(stream->getSize(), 20);
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_THROW(stream->extend(int64_t(20) + (int64_t(1) << 32)), std::exception);
    EXPECT_THROW(stream->truncate(5), std::exception);
    EXPECT_THROW(stream->remove(1), std::exception);
    stream.close();
    auto bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "0123456789");
    for (size_t i = 10; i < 20; ++i)
        EXPECT_EQ(bytes[i], 0);

    // Growth larger than one block of zeros.
    Held<CTesselFileStream> large(new CTesselFileStream(pathText(path), CTesselFileStream::eReadWriteOpen));
    large->extend(200020);
    EXPECT_EQ(large->getSize(), 200020);
    large.close();
    bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 200020u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "0123456789");
    EXPECT_EQ(std::count(bytes.begin() + 10, bytes.end(), 0), 200010);
}

TEST(FileStreamAdaptor, MissingFileAndStreamsWithoutInput) {
    TempFolder folder;
    EXPECT_THROW(Held<CTesselFileStream>(new CTesselFileStream(pathText(folder.path("missing.chf")),
                                                               CTesselFileStream::eRead)),
                 tessel::CException);
    Held<CTesselFileStream> output(new CTesselFileStream(tessel::make<tessel::CStringOutStream>().get()));
    char byte = 0;
    EXPECT_THROW(output->read(&byte, 1), std::exception);
    // Not seekable either.
    EXPECT_THROW(output->seek(0), std::exception);

    Held<CTesselFileStream> memory(new CTesselFileStream(tessel::make<tessel::CMemoryIOStream>().get()));
    memory->write("abc", 3);
    memory->seek(0);
    memory->insert(2);
    EXPECT_EQ(memory->getSize(), 5);
}

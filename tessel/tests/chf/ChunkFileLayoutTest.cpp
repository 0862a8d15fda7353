#include "ChfTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>

using namespace chf;

TEST(ChunkFileLayout, NewFileAndOneDataChunk) {
    Held<CMemStream> stream(new CMemStream());
    Held<CChunkFile> file(CChunkFile::create(stream.get(), "TYPE"));
    EXPECT_EQ(stream->getSize(), 16);
    {
        Held<CChunkIterator> data(file->insertChunk(idOf("data"), 0));
        const unsigned char payload[] = {1, 2, 3, 4, 5, 6, 7, 8};
        data->write(payload, 8);
    }
    file.close();
    const auto bytes = bytesOf(stream.get());
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(int64At(bytes, 8), 20);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 16, bytes.begin() + 20),
              (std::vector<unsigned char>{0x64, 0x61, 0x74, 0x61}));
    EXPECT_EQ(int64At(bytes, 20), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[28 + i], i + 1);
}

TEST(ChunkFileLayout, TypeIsPaddedOrKeptWhole) {
    struct Case {
        const char* given;
        const char* read;
    } cases[] = {{"AB", "AB"}, {"EIGHTCHR", "EIGHTCHR"}, {"NINECHARS", "NINECHAR"}, {"", ""}};
    for (const Case& c : cases) {
        Held<CMemStream> stream(new CMemStream());
        CChunkFile::create(stream.get(), c.given)->release();
        const auto bytes = bytesOf(stream.get());
        ASSERT_EQ(bytes.size(), 16u);
        char stored[9] = {};
        std::memcpy(stored, bytes.data(), 8);
        EXPECT_STREQ(stored, c.read);
        for (size_t i = std::strlen(c.read); i < 8; ++i)
            EXPECT_EQ(bytes[i], 0) << c.given;
        stream->seek(0);
        Held<CChunkFile> file(CChunkFile::open(stream.get()));
        EXPECT_STREQ(file->getType(), c.read);
    }
}

TEST(ChunkFileLayout, FileStartsWhereTheStreamStands) {
    Held<CMemStream> stream(new CMemStream());
    stream->write("prefix", 6);
    {
        Held<CChunkFile> file(CChunkFile::create(stream.get(), "T"));
        Held<CChunkIterator> chunk(file->insertChunk(idOf("abcd"), 0));
        chunk->write("xy", 2);
    }
    const auto bytes = bytesOf(stream.get());
    ASSERT_EQ(bytes.size(), 6u + 16 + 14);
    EXPECT_EQ(int64At(bytes, 14), 14);
    stream->seek(6);
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getId(), idOf("abcd"));
}

TEST(ChunkFileLayout, SequenceEndsBeforeTwelveBytes) {
    {
        Held<CMemStream> stream(new CMemStream());
        Held<CChunkFile> file(CChunkFile::create(stream.get(), "T"));
        EXPECT_FALSE(file->next());
        EXPECT_EQ(file->getId(), 0u);
    }
    for (int trailing : {11, 12}) {
        std::vector<unsigned char> bytes(16 + trailing, 0);
        bytes[8] = static_cast<unsigned char>(trailing);
        Held<CMemStream> stream(memStreamWith(bytes));
        Held<CChunkFile> file(CChunkFile::open(stream.get()));
        EXPECT_EQ(file->next(), trailing == 12) << trailing;
    }
}

TEST(ChunkFileLayout, ReadsThePythonFixture) {
    Held<CMemStream> stream(memStreamWith(readFixture("nested.chf")));
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    EXPECT_STREQ(file->getType(), "NESTTEST");
    std::vector<uint32_t> top;
    while (file->next())
        top.push_back(file->getId());
    EXPECT_EQ(top, (std::vector<uint32_t>{idOf("AAAA"), idOf("FFFF")}));
    file->rewind();
    ASSERT_TRUE(file->next());
    Held<CChunkIterator> a(file->openIterator());
    ASSERT_TRUE(a->next());
    Held<CChunkIterator> b(a->openIterator());
    ASSERT_TRUE(b->next());
    ASSERT_TRUE(b->next());
    EXPECT_EQ(b->getId(), idOf("DDDD"));
    Held<CChunkStream> d(b->openChunk());
    char text[3] = {};
    d->read(text, 2);
    EXPECT_STREQ(text, "dd");
    EXPECT_FALSE(b->next());
}

TEST(ChunkFileLayout, DamagedLengthsAreRefused) {
    for (const char* name : {"negative_length.chf", "overrun_length.chf"}) {
        Held<CMemStream> stream(memStreamWith(readFixture(name)));
        Held<CChunkFile> file(CChunkFile::open(stream.get()));
        bool refused = false;
        try {
            while (file->next()) {
            }
        } catch (const std::exception&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << name;
        EXPECT_EQ(file->getId(), 0u) << name;
    }
    Held<CMemStream> stream(memStreamWith(readFixture("header_overrun.chf")));
    EXPECT_THROW(CChunkFile::open(stream.get()), std::exception);
}

namespace {

// Opens every chunk as an iterator and as a stream, and reads each stream whole.
void walk(CChunkIterator* iterator, int depth) {
    while (iterator->next()) {
        if (depth < 4) {
            Held<CChunkIterator> inner(iterator->openIterator());
            try {
                walk(inner.get(), depth + 1);
            } catch (const std::exception&) {
            }
        }
        Held<CChunkStream> chunk(iterator->openChunk());
        std::vector<char> content(static_cast<size_t>(chunk->getLength()));
        if (!content.empty())
            chunk->read(content.data(), static_cast<int32_t>(content.size()));
    }
}

} // namespace

// Every byte of a nested file in turn set to values that break identifiers and lengths:
// the walk ends in an exception or at the end, never outside the buffer.
TEST(ChunkFileLayout, DamagedFilesNeverLeadOutside) {
    const std::vector<unsigned char> original = readFixture("nested.chf");
    ASSERT_FALSE(original.empty());
    for (size_t at = 0; at < original.size(); ++at) {
        for (const unsigned char value : {0xFF, 0x00, 0x7F, 0x80}) {
            std::vector<unsigned char> bytes = original;
            bytes[at] = value;
            Held<CMemStream> stream(memStreamWith(bytes));
            try {
                Held<CChunkFile> file(CChunkFile::open(stream.get()));
                walk(file.get(), 0);
            } catch (const std::exception&) {
            }
        }
    }
}

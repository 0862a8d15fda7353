#include "ChfTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>

using namespace chf;

namespace {

// Walks a chunk sequence, opening the chunks named in `nested` as sequences, and
// collects "id:length" entries with the nesting shown by brackets.
std::string describe(CChunkIterator* iterator, const std::vector<uint32_t>& nested) {
    std::string out;
    while (iterator->next()) {
        const uint32_t id = iterator->getId();
        out += std::string(reinterpret_cast<const char*>(&id), 4);
        Held<CChunkStream> data(iterator->openChunk());
        out += ":" + std::to_string(data->getSize());
        data.close();
        if (std::find(nested.begin(), nested.end(), id) != nested.end()) {
            Held<CChunkIterator> inner(iterator->openIterator());
            out += "[" + describe(inner.get(), nested) + "]";
        }
        out += " ";
    }
    return out;
}

} // namespace

TEST(ChunkEditing, GrowingADeepChunkMovesEverythingBehindIt) {
    Held<CMemStream> stream(memStreamWith(readFixture("nested.chf")));
    {
        Held<CChunkFile> file(CChunkFile::open(stream.get()));
        ASSERT_TRUE(file->next());
        Held<CChunkIterator> a(file->openIterator());
        ASSERT_TRUE(a->next());
        Held<CChunkIterator> b(a->openIterator());
        ASSERT_TRUE(b->next());
        Held<CChunkStream> c(b->openChunk());
        // Keep a later chunk of every level open too: each must follow the move.
        ASSERT_TRUE(b->next());
        Held<CChunkStream> d(b->openChunk());
        ASSERT_TRUE(a->next());
        Held<CChunkStream> e(a->openChunk());
        ASSERT_TRUE(file->next());
        Held<CChunkStream> f(file->openChunk());

        std::vector<unsigned char> extra(100);
        for (int i = 0; i < 100; ++i)
            extra[i] = static_cast<unsigned char>(i % 251);
        c->seek(4);
        c->write(extra.data(), 100);
        EXPECT_EQ(c->getSize(), 104);

        char text[5] = {};
        d->seek(0);
        d->read(text, 2);
        EXPECT_STREQ(text, "dd");
        e->seek(0);
        e->read(text, 3);
        EXPECT_STREQ(text, "eee");
        f->seek(0);
        f->read(text, 4);
        EXPECT_STREQ(text, "ffff");
        // Closing order is free: the file first, the grown chunk last.
        file.close();
        a.close();
    }
    EXPECT_EQ(bytesOf(stream.get()), readFixture("nested_grown.chf"));
}

TEST(ChunkEditing, InsertChunkGoesInFrontOfTheCurrentOne) {
    Held<CMemStream> stream(new CMemStream());
    {
        Held<CChunkFile> file(CChunkFile::create(stream.get(), "T"));
        Held<CChunkIterator>(file->insertChunk(idOf("AAAA"), 0))->write("a", 1);
        Held<CChunkIterator>(file->insertChunk(idOf("BBBB"), 0))->write("bb", 2);
        file->rewind();
        ASSERT_TRUE(file->next());
        ASSERT_TRUE(file->next());
        ASSERT_EQ(file->getId(), idOf("BBBB"));
        {
            Held<CChunkIterator> x(file->insertChunk(idOf("XXXX"), 0));
            // The cursor is back on B, so the next step passes it.
            EXPECT_EQ(file->getId(), idOf("BBBB"));
            x->write("xyz", 3);
            EXPECT_FALSE(file->next());
        }
    }
    stream->seek(0);
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    EXPECT_EQ(describe(file.get(), {}), "AAAA:1 XXXX:3 BBBB:2 ");
}

TEST(ChunkEditing, ChunkInFrontOfANewOneDoesNotSwallowIt) {
    Held<CMemStream> stream(new CMemStream());
    {
        Held<CChunkFile> file(CChunkFile::create(stream.get(), "T"));
        Held<CChunkIterator> first(file->insertChunk(idOf("AAAA"), 0));
        first->write("aaaa", 4);
        Held<CChunkIterator> second(file->insertChunk(idOf("BBBB"), 0));
        second->write("b", 1);
        first->write("A", 1);
    }
    stream->seek(0);
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    EXPECT_EQ(describe(file.get(), {}), "AAAA:5 BBBB:1 ");
}

TEST(ChunkEditing, SeekChunkRevisitsASkippedChunk) {
    Held<CMemStream> stream(memStreamWith(readFixture("nested.chf")));
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    ASSERT_TRUE(file->next());
    const int64_t offset = file->getChunkOffset();
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getId(), idOf("FFFF"));
    EXPECT_EQ(file->getChunkOffset(), 12 + 57);
    EXPECT_FALSE(file->next());
    EXPECT_EQ(file->getChunkOffset(), 0);
    file->seekChunk(offset);
    EXPECT_EQ(file->getId(), 0u);
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getId(), idOf("AAAA"));
}

TEST(ChunkEditing, NextReportsTheLiveLengthOfAnOpenChunk) {
    Held<CMemStream> stream(memStreamWith(readFixture("nested.chf")));
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    ASSERT_TRUE(file->next());
    ASSERT_TRUE(file->next());
    Held<CChunkStream> f(file->openChunk());
    f->seek(4);
    f->write("grown", 5);
    file->rewind();
    ASSERT_TRUE(file->next());
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getId(), idOf("FFFF"));
    Held<CChunkStream> again(file->openChunk());
    EXPECT_EQ(again->getSize(), 9);
    EXPECT_FALSE(file->next());
}

TEST(ChunkEditing, InsertAndRemoveInsideAChunk) {
    Held<CMemStream> stream(memStreamWith(readFixture("nested.chf")));
    {
        Held<CChunkFile> file(CChunkFile::open(stream.get()));
        ASSERT_TRUE(file->next());
        Held<CChunkIterator> a(file->openIterator());
        ASSERT_TRUE(a->next());
        ASSERT_TRUE(a->next());
        Held<CChunkStream> e(a->openChunk());
        e->seek(1);
        e->insert(2);
        e->write("XY", 2);
        EXPECT_EQ(e->getPosition(), 3);
        e->seek(0);
        e->remove(1);
        EXPECT_EQ(e->getSize(), 4);
        EXPECT_THROW(e->remove(5), std::exception);
    }
    stream->seek(0);
    Held<CChunkFile> file(CChunkFile::open(stream.get()));
    EXPECT_EQ(describe(file.get(), {idOf("AAAA"), idOf("BBBB")}),
              "AAAA:58[BBBB:30[CCCC:4 DDDD:2 ] EEEE:4 ] FFFF:4 ");
}

TEST(ChunkEditing, RemovingAWholeChunkKeepsTheOneInFront) {
    Held<CMemStream> stream(memStreamWith(readFixture("nested.chf")));
    {
        Held<CChunkFile> file(CChunkFile::open(stream.get()));
        ASSERT_TRUE(file->next());
        Held<CChunkIterator> a(file->openIterator());
        ASSERT_TRUE(a->next());
        Held<CChunkStream> b(a->openChunk());
        b->seek(0);
        char id[5] = {};
        b->read(id, 4);
        EXPECT_STREQ(id, "CCCC");
        ASSERT_TRUE(a->next());
        // EEEE grows to 4 bytes while open, then goes whole (12 + 4 bytes) through the
        // enclosing chunk's own stream; closing it later must not write its header back.
        Held<CChunkStream> e(a->openChunk());
        e->seek(3);
        e->write("e", 1);
        a->seek(a->getChunkOffset());
        a->remove(16);
        EXPECT_EQ(a->getId(), 0u);
        EXPECT_FALSE(a->next());
        b->seek(b->getSize());
        b->write("!", 1);
    }
    EXPECT_EQ(bytesOf(stream.get()), readFixture("nested_cut.chf"));
}

TEST(ChunkEditing, MemoryStreamBounds) {
    Held<CMemStream> stream(new CMemStream());
    stream->write("abcd", 4);
    char buffer[8];
    stream->seek(2);
    EXPECT_THROW(stream->read(buffer, 3), std::exception);
    EXPECT_THROW(stream->seek(-1), std::exception);
    EXPECT_THROW(stream->seek(5), std::exception);
    EXPECT_NO_THROW(stream->seek(4));
    EXPECT_EQ(stream->getPosition(), 4);
    stream->truncate(2);
    EXPECT_EQ(stream->getPosition(), 2);
    EXPECT_EQ(stream->getSize(), 2);
}

TEST(ChunkEditing, InsertMovesATailLargerThanTheShiftBuffer) {
    for (int64_t tail : {int64_t(CBaseStream::SHIFT_BUFFER_SIZE) * 2 + 17, int64_t(5)}) {
        std::vector<unsigned char> bytes(static_cast<size_t>(tail) + 10);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>((i * 7) % 253);
        Held<CMemStream> stream(memStreamWith(bytes));
        stream->seek(10);
        stream->insert(3);
        auto after = bytesOf(stream.get());
        ASSERT_EQ(after.size(), bytes.size() + 3);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 10, after.begin()));
        EXPECT_TRUE(std::equal(bytes.begin() + 10, bytes.end(), after.begin() + 13)) << tail;
        stream->seek(10);
        stream->remove(3);
        EXPECT_EQ(bytesOf(stream.get()), bytes);
    }
}

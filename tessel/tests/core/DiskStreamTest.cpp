#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStreamError.h"
#include "tessel/win32/CDiskIOStream.h"
#include "tessel/win32/CDiskStreamFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace tessel;
using namespace streamtest;

namespace {

std::string readRest(IInStream* stream) {
    std::string out(256, '\0');
    out.resize(size_t(stream->read(out.data(), int32_t(out.size()))));
    return out;
}

// Whether another program can take the file's lock now (util-linux's flock, no waiting).
bool otherProgramCanLock(const std::string& path, bool exclusive) {
    TempFolder scratch;
    return runTool({"flock", "-n", exclusive ? "-x" : "-s", path, "true"}, scratch.file("out")) == 0;
}

} // namespace

TEST(DiskStreamTest, DispositionTable) {
    struct Case {
        int32_t disposition;
        bool exists;
        const char* expected; // content after opening; nullptr: CFileNotFoundError
    };
    const Case cases[] = {
        {eOpenExisting, true, "old content"}, {eOpenExisting, false, nullptr},    {eCreateAlways, true, ""},
        {eCreateAlways, false, ""},           {eOpenAlways, true, "old content"}, {eOpenAlways, false, ""},
    };
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " on a file" : " missing"));
        TempFolder folder;
        std::string path = folder.file("f.bin");
        if (c.exists)
            writeBytes(path, "old content");
        P<IURI> uri = fileURI(path);
        if (!c.expected) {
            EXPECT_THROW(factory->createIOStream(*uri, eShareExclusive, c.disposition, false), CFileNotFoundError);
            EXPECT_THROW(factory->createOutStream(*uri, eShareExclusive, c.disposition, false), CFileNotFoundError);
            EXPECT_FALSE(exists(path));
            continue;
        }
        P<ISeekableIOStream> stream = factory->createSeekableIOStream(*uri, eShareExclusive, c.disposition, false);
        EXPECT_EQ(stream->getSize(), int64_t(std::string(c.expected).size()));
        EXPECT_EQ(readRest(stream), c.expected);
        stream->write("+", 1);
        stream.reset();
        EXPECT_EQ(readBytes(path), std::string(c.expected) + "+");
    }
}

TEST(DiskStreamTest, InvalidModesAreRefused) {
    TempFolder folder;
    writeBytes(folder.file("f"), "x");
    P<IURI> uri = fileURI(folder.file("f"));
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    for (int32_t share : {-1, 3})
        EXPECT_THROW(factory->createInStream(*uri, share), CInvalidArgError);
    for (int32_t disposition : {0, 4})
        EXPECT_THROW(factory->createOutStream(*uri, 0, disposition, false), CInvalidArgError);
    EXPECT_THROW(make<win32::CDiskIOStream>(*uri, 0, eOpenExisting, 0, false), CInvalidArgError);
    EXPECT_EQ(readBytes(folder.file("f")), "x");
}

TEST(DiskStreamTest, OtherSchemesAndBadPathsAreNotFound) {
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IURI> web = make<CURI>(String(u"http://example.org/f.txt"));
    EXPECT_FALSE(factory->tryCreateInStream(*web, 0));
    EXPECT_FALSE(factory->tryCreateSeekableIOStream(*web, 0, 3, false));
    try {
        factory->createInStream(*web, 0);
        ADD_FAILURE() << "no exception";
    } catch (const CFileNotFoundError& error) {
        ASSERT_TRUE(error.getURI());
        EXPECT_TRUE(error.getURI()->equals(*web));
    }
    EXPECT_THROW(factory->tryCreateInStream(*make<CURI>(String(u"file://")), 0), CFileNotFoundError);
    TempFolder folder;
    // A decoded NUL would cut the path short behind the caller's back.
    P<IURI> nul = make<CURI>(fromUTF8(("file://" + folder.file("a%00b")).c_str()));
    EXPECT_THROW(factory->tryCreateOutStream(*nul, 0, eCreateAlways, false), CFileNotFoundError);
    EXPECT_FALSE(exists(folder.file("a")));
    // A directory is no file.
    EXPECT_THROW(factory->createInStream(*fileURI(folder.file("")), 0), CError);
}

TEST(DiskStreamTest, ABarePathIsALocalFile) {
    TempFolder folder;
    writeBytes(folder.file("plain name.txt"), "abc");
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IInStream> in = factory->createInStream(*make<CURI>(fromUTF8(folder.file("plain name.txt").c_str())), 0);
    EXPECT_EQ(readRest(in), "abc");
}

TEST(DiskStreamTest, ReadingSkippingAndSeeking) {
    TempFolder folder;
    writeBytes(folder.file("f"), "0123456789abcdefghij");
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<ISeekableInStream> in = factory->createSeekableInStream(*fileURI(folder.file("f")), eShareRead);
    char buffer[32];
    in->seek(10);
    EXPECT_EQ(in->skip(100), 10);
    EXPECT_TRUE(in->isEnd());
    EXPECT_EQ(in->read(buffer, 4), 0);
    EXPECT_THROW(in->readExactly(buffer, 1), CEndOfStreamError);
    in->seek(10);
    in->skipExactly(100);
    EXPECT_EQ(in->getPosition(), 110);
    EXPECT_TRUE(in->isEnd());
    EXPECT_EQ(in->skip(5), 0);
    EXPECT_EQ(in->getPosition(), 110);
    in->seekFromEnd(0);
    EXPECT_EQ(in->getPosition(), 20);
    in->seekFromEnd(-4);
    in->readExactly(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "ghij");
    in->seekRelative(-10);
    EXPECT_EQ(in->readSome(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_THROW(in->seek(-1), CInvalidArgError);
    EXPECT_EQ(in->getPosition(), 13);
    EXPECT_THROW(in->read(buffer, -1), CInvalidArgError);
}

TEST(DiskStreamTest, Markers) {
    TempFolder folder;
    writeBytes(folder.file("f"), "abcdef");
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IResetableInStream> in = factory->createResetableInStream(*fileURI(folder.file("f")), eShareRead);
    char buffer[4];
    in->readExactly(buffer, 2);
    P<IStreamMarker> marker = in->createMarker();
    in->readExactly(buffer, 3);
    in->resetToMarker(marker);
    EXPECT_EQ(readRest(in), "cdef");
    // Any disk stream takes a disk marker; a memory stream's is refused.
    P<IResetableIOStream> other = factory->createResetableIOStream(*fileURI(folder.file("g")), 0, eOpenAlways, false);
    other->write("0123", 4);
    other->resetToMarker(marker);
    EXPECT_EQ(readRest(other), "23");
    P<IStreamMarker> memoryMarker = make<CMemoryIOStream>()->createMarker();
    EXPECT_THROW(in->resetToMarker(memoryMarker), CCastError);
}

TEST(DiskStreamTest, ClosedStream) {
    TempFolder folder;
    P<IURI> uri = fileURI(folder.file("f"));
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IOutStream> out = factory->createOutStream(*uri, eShareExclusive, eCreateAlways, false);
    out->write("abc", 3);
    out->flush();
    out->close();
    EXPECT_TRUE(out->isClosed());
    EXPECT_THROW(out->getSize(), CStreamClosedError);
    EXPECT_THROW(out->write("x", 1), CStreamClosedError);
    EXPECT_THROW(out->flush(), CStreamClosedError);
    ASSERT_TRUE(out->getURI());
    EXPECT_TRUE(out->getURI()->equals(*uri));
    out->close();
    EXPECT_EQ(readBytes(folder.file("f")), "abc");
}

TEST(DiskStreamTest, DeleteOnCloseRemovesTheFile) {
    TempFolder folder;
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IOutStream> closed = factory->createOutStream(*fileURI(folder.file("a")), 0, eCreateAlways, true);
    closed->write("x", 1);
    EXPECT_TRUE(exists(folder.file("a")));
    closed->close();
    EXPECT_FALSE(exists(folder.file("a")));

    P<IIOStream> released = factory->createIOStream(*fileURI(folder.file("b")), 0, eCreateAlways, true);
    EXPECT_TRUE(exists(folder.file("b")));
    released.reset();
    EXPECT_FALSE(exists(folder.file("b")));

    // A file that replaced the stream's own under its name stays.
    P<IOutStream> moved = factory->createOutStream(*fileURI(folder.file("c")), 0, eCreateAlways, true);
    std::filesystem::rename(folder.file("c"), folder.file("c-moved"));
    writeBytes(folder.file("c"), "someone else's");
    moved.reset();
    EXPECT_EQ(readBytes(folder.file("c")), "someone else's");
}

TEST(DiskStreamTest, ShareModesAreAdvisoryLocksOthersSee) {
    TempFolder folder;
    std::string path = folder.file("f");
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IOutStream> exclusive = factory->createOutStream(*fileURI(path), eShareExclusive, eCreateAlways, false);
    EXPECT_FALSE(otherProgramCanLock(path, false));
    exclusive->close();
    EXPECT_TRUE(otherProgramCanLock(path, true));

    P<IInStream> shared = factory->createInStream(*fileURI(path), eShareRead);
    EXPECT_TRUE(otherProgramCanLock(path, false));
    EXPECT_FALSE(otherProgramCanLock(path, true));
    P<IInStream> alsoShared = factory->createInStream(*fileURI(path), eShareReadWrite);
    // A reader that wants the file alone fails at once.
    auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(factory->createInStream(*fileURI(path), eShareExclusive), CError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST(DiskStreamTest, AWriterWaitsForTheFileToBeLetGo) {
    TempFolder folder;
    std::string path = folder.file("f");
    writeBytes(path, "kept");
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IOutStream> holder = factory->createOutStream(*fileURI(path), eShareExclusive, eOpenExisting, false);
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        holder->close();
    });
    auto start = std::chrono::steady_clock::now();
    P<IOutStream> writer = factory->createOutStream(*fileURI(path), eShareExclusive, eCreateAlways, false);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    release.join();
    EXPECT_EQ(readBytes(path), "");
}

TEST(DiskStreamTest, TruncationWaitsForTheLock) {
    TempFolder folder;
    std::string path = folder.file("f");
    writeBytes(path, "precious");
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IInStream> holder = factory->createInStream(*fileURI(path), eShareExclusive);
    // A reader gives up at once; the file it did not get keeps its bytes.
    EXPECT_THROW(make<win32::CDiskIOStream>(*fileURI(path), eShareReadWrite, eCreateAlways, eAccessRead, false),
                 CError);
    EXPECT_EQ(readBytes(path), "precious");
}

TEST(DiskStreamTest, FilesBeyondFourGigabytes) {
    TempFolder folder;
    std::string path = folder.file("big");
    const int64_t size = 5LL << 30;
    writeBytes(path, "");
    // Sparse: no disk space is taken.
    std::filesystem::resize_file(path, uintmax_t(size));
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<ISeekableIOStream> stream = factory->createSeekableIOStream(*fileURI(path), 0, eOpenExisting, false);
    EXPECT_EQ(stream->getSize(), size);
    stream->seek((9LL << 29) + 1);
    stream->write("far", 3);
    stream->seekRelative(-3);
    char buffer[3];
    stream->readExactly(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "far");
    EXPECT_EQ(stream->getPosition(), (9LL << 29) + 4);
    EXPECT_EQ(stream->getSize(), size);
}

#include "ZipTestSupport.h"

#include "tessel/CDateTime.h"
#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/ITimeManager.h"
#include "tessel/archive/CArchiveException.h"
#include "tessel/archive/CArchiveFileObject.h"
#include "tessel/archive/IArchiveInStream.h"
#include "tessel/archive/zip/CZipReader.h"
#include "tessel/archive/zip/CZipWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace tessel;
using namespace tessel::archive;
using namespace tessel::archive::zip;

namespace {

P<CArchiveFileObject> entryObject(const char* path, int64_t time = -1, const char* comment = "") {
    return make<CArchiveFileObject>(CURI(String(u"zipfile"), fromUTF8(path), String(), String(), String(),
                                         String(), String()),
                                    fromUTF8(comment), time);
}

P<CMemoryIOStream> content(const std::string& text) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(text.data(), static_cast<int32_t>(text.size()));
    stream->seek(0);
    return stream;
}

std::vector<unsigned char> bytesOf(CMemoryIOStream* stream) {
    P<IMemoryBlock> block = stream->getMemoryBlock();
    return std::vector<unsigned char>(block->getData(), block->getData() + block->getSize());
}

std::string python(const std::string& script, const std::string& archive) {
    return runTool({"python3", "-c", script, archive}).output;
}

// Content whose size is unknown, read in small pieces.
class UnknownSizeStream : public CObject, public virtual IInStream {
public:
    explicit UnknownSizeStream(std::string data, bool fail = false) : m_data(std::move(data)), m_fail(fail) {}
    int64_t getPosition() override { return static_cast<int64_t>(m_at); }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readExactly(void*, int32_t) override { throw CEndOfStreamError(); }
    int32_t read(void* buffer, int32_t count) override {
        if (m_fail && m_at > 0)
            throw CStreamError(u"device gone");
        const auto n = static_cast<int32_t>(std::min<size_t>({static_cast<size_t>(count), 7, m_data.size() - m_at}));
        std::copy_n(m_data.data() + m_at, n, static_cast<char*>(buffer));
        m_at += static_cast<size_t>(n);
        return n;
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExactly(int32_t) override {}
    int32_t skip(int32_t) override { return 0; }
    int32_t skipSome(int32_t) override { return 0; }
    bool isEnd() override { return m_at == m_data.size(); }

private:
    std::string m_data;
    bool m_fail;
    size_t m_at = 0;
};

class FailingOutStream : public CObject, public virtual IOutStream {
public:
    int64_t getPosition() override { return 0; }
    int64_t getSize() override { return 0; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void write(const void*, int32_t) override { throw CStreamError(u"disk full"); }
    int32_t writeSome(const void*, int32_t) override { throw CStreamError(u"disk full"); }
    void flush() override {}
};

} // namespace

TEST(ZipWriter, EmptyArchiveIsTheEndRecordAlone) {
    TempFolder folder;
    P<CZipWriter> writer = make<CZipWriter>();
    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    writer->writeTo(output);
    const auto bytes = bytesOf(output);
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4),
              (std::vector<unsigned char>{'P', 'K', 5, 6}));
    const std::string path = folder.path("empty.zip");
    writer->writeToURI(*uriOfPath(path));
    EXPECT_EQ(python("import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).namelist()))", path), "0\n");
    EXPECT_EQ(textOf(writer->getMimeType().toString()), "application/zip");
}

TEST(ZipWriter, EntriesAsStandardToolsSeeThem) {
    ZoneScope zone("Europe/Berlin");
    TempFolder folder;
    // 2022-07-04 13:14:15 local (summer time, UTC+2) and a little.
    const int64_t time = CDateTime(2022, 7, 4, 11, 14, 15, CDateTime::ZONE_UTC).toTimestamp() + 600000;
    P<CZipWriter> writer = make<CZipWriter>();
    P<CArchiveFileObject> a = entryObject("/a.txt", time, "first file");
    writer->addEntry(a, content("replaced"));
    writer->addEmptyEntry(entryObject("/d/", time));
    writer->addEmptyEntry(entryObject("/e.txt", time));
    writer->addEntry(entryObject("/d/\xc3\xa9t\xc3\xa9.txt", time), content("summer"));
    writer->addEntry(entryObject("/big.txt", time), make<UnknownSizeStream>(std::string(5000, 'z')));
    writer->addEntry(a, content("alpha\n"));
    const std::string path = folder.path("out.zip");
    writer->writeToURI(*uriOfPath(path));

    const std::string listing = python(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "for i in z.infolist():\n"
        "    print(i.filename, i.file_size, i.flag_bits & 0x800, i.date_time, i.comment.decode(), z.read(i)[:8])\n",
        path);
    EXPECT_EQ(listing,
              "a.txt 6 0 (2022, 7, 4, 13, 14, 14) first file b'alpha\\n'\n"
              "d/ 0 0 (2022, 7, 4, 13, 14, 14)  b''\n"
              "e.txt 0 0 (2022, 7, 4, 13, 14, 14)  b''\n"
              "d/\xc3\xa9t\xc3\xa9.txt 6 2048 (2022, 7, 4, 13, 14, 14)  b'summer'\n"
              "big.txt 5000 0 (2022, 7, 4, 13, 14, 14)  b'zzzzzzzz'\n");
    const ToolResult unzip = runTool({"unzip", "-t", path});
    EXPECT_EQ(unzip.status, 0) << unzip.output;
    const ToolResult sevenZip = runTool({"7z", "t", path});
    EXPECT_EQ(sevenZip.status, 0) << sevenZip.output;
    const ToolResult zipinfo = runTool({"zipinfo", "-v", path});
    EXPECT_NE(zipinfo.output.find("2022 Jul 4 13:14:14"), std::string::npos) << zipinfo.output;
    EXPECT_NE(zipinfo.output.find("file system or operating system of origin:      MS-DOS"), std::string::npos);

    // Our own reader gives the time back to within the two seconds that DOS time keeps.
    P<CZipReader> reader = make<CZipReader>();
    reader->loadURI(*uriOfPath(path));
    ASSERT_EQ(reader->getCount(), 5);
    for (int32_t i = 0; i < reader->getCount(); ++i) {
        const int64_t read = reader->getEntry(i)->getModifiedTimeMicros();
        EXPECT_LE(read, time);
        EXPECT_GT(read, time - 2000000);
    }
    EXPECT_EQ(textOf(reader->getEntry(0)->getComment()), "first file");
    EXPECT_EQ(textOf(reader->getEntry(3)->getName()), "\xc3\xa9t\xc3\xa9.txt");
    EXPECT_TRUE(reader->getEntry(1)->isFolder());
}

TEST(ZipWriter, ReadsWhatTheZipToolWrote) {
    TempFolder folder;
    const std::string path = folder.path("tool.zip");
    std::ofstream(folder.path("x.txt")) << "made by zip\n";
    const ToolResult zip = runTool({"zip", "-q", "-j", path, folder.path("x.txt")});
    ASSERT_EQ(zip.status, 0) << zip.output;
    P<CZipReader> reader = make<CZipReader>();
    reader->loadURI(*uriOfPath(path));
    ASSERT_EQ(reader->getCount(), 1);
    P<IArchiveInStream> stream = reader->createEntryStream(*reader->getEntry(0)->getURI());
    char text[13] = {};
    stream->readExactly(text, 12);
    EXPECT_STREQ(text, "made by zip\n");
    EXPECT_TRUE(stream->isEnd());
}

TEST(ZipWriter, FailuresBecomeArchiveExceptions) {
    {
        P<CZipWriter> writer = make<CZipWriter>();
        writer->addEntry(entryObject("/a.txt"), content("data"));
        P<FailingOutStream> output = make<FailingOutStream>();
        EXPECT_THROW(writer->writeTo(output), CArchiveException);
    }
    {
        P<CZipWriter> writer = make<CZipWriter>();
        writer->addEntry(entryObject("/a.txt"), make<UnknownSizeStream>(std::string(100, 'x'), true));
        P<CMemoryIOStream> output = make<CMemoryIOStream>();
        EXPECT_THROW(writer->writeTo(output), CArchiveException);
        EXPECT_EQ(output->getSize(), 0);
    }
    // Names and comments beyond the records' 16-bit lengths are refused, not truncated.
    for (const auto& [path, comment] : {std::pair<std::string, std::string>{"/" + std::string(65536, 'n'), ""},
                                        std::pair<std::string, std::string>{"/a.txt", std::string(65536, 'c')}}) {
        P<CZipWriter> writer = make<CZipWriter>();
        writer->addEntry(entryObject(path.c_str(), -1, comment.c_str()), content("data"));
        P<CMemoryIOStream> output = make<CMemoryIOStream>();
        EXPECT_THROW(writer->writeTo(output), CArchiveException);
        EXPECT_EQ(output->getSize(), 0);
    }
    {
        P<CZipWriter> writer = make<CZipWriter>();
        const std::string longest = std::string(65535, 'n');
        writer->addEntry(entryObject(("/" + longest).c_str()), content("data"));
        P<CMemoryIOStream> output = make<CMemoryIOStream>();
        writer->writeTo(output);
        P<CZipReader> reader = make<CZipReader>();
        output->seek(0);
        reader->load(output);
        ASSERT_EQ(reader->getCount(), 1);
        EXPECT_EQ(textOf(reader->getEntry(0)->getName()), longest);
    }
    P<CZipWriter> writer = make<CZipWriter>();
    TempFolder folder;
    EXPECT_THROW(writer->addEntryFromURI(entryObject("/a.txt"), *uriOfPath(folder.path("missing.txt"))),
                 CFileNotFoundError);
}

TEST(ArchiveFileObject, Answers) {
    const int64_t before = getTimeManager()->getCurrentTimeMicros();
    P<CArchiveFileObject> file = entryObject("/d/e.txt", -1, "note");
    const int64_t after = getTimeManager()->getCurrentTimeMicros();
    EXPECT_GE(file->getModifiedTimeMicros(), before);
    EXPECT_LE(file->getModifiedTimeMicros(), after);
    EXPECT_EQ(file->getAccessedTimeMicros(), file->getModifiedTimeMicros());
    EXPECT_EQ(file->getCreatedTimeMicros(), file->getModifiedTimeMicros());
    EXPECT_EQ(textOf(file->getName()), "e.txt");
    EXPECT_EQ(file->getType(), 0);
    EXPECT_EQ(file->getSize(), -1);
    EXPECT_EQ(file->getCompressedSize(), -1);
    EXPECT_EQ(textOf(file->getComment()), "note");
    P<CArchiveFileObject> folder = entryObject("/d/", 5);
    EXPECT_EQ(folder->getType(), 1);
    EXPECT_TRUE(folder->isFolder());
    EXPECT_EQ(textOf(folder->getName()), "d");
    EXPECT_EQ(folder->getModifiedTimeMicros(), 5);
}

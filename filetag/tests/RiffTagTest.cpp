#include "FiletagTestSupport.h"

#include "filetag/rifftag/CRIFFTag.h"

#include "tessel/CFileCorruptedError.h"
#include "tessel/CFileError.h"

using namespace filetag;
using namespace filetagtest;
using namespace tessel;

namespace {

std::string le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char(value >> (8 * i));
    return bytes;
}

// A chunk with its pad byte.
std::string chunk(const std::string& id, const std::string& data) {
    std::string bytes = id + le32(uint32_t(data.size())) + data;
    if (data.size() & 1)
        bytes += '\0';
    return bytes;
}

std::string list(const std::string& type, const std::string& subChunks) {
    return chunk("LIST", type + subChunks);
}

const std::string kFormat = chunk("fmt ", std::string("\x01\x00\x01\x00\x44\xAC\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 16));
const std::string kData = chunk("data", std::string(8, '\x11'));

std::string riff(const std::string& chunks) {
    return "RIFF" + le32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}

P<IFileTag> openRiff(const std::string& path) {
    P<IFileTag> tag = openTag(path);
    EXPECT_NE(dynamic_cast<rifftag::CRIFFTag*>(tag.get()), nullptr);
    return tag;
}

} // namespace

TEST(RiffTagTest, AFirstTitleAppendsAnInfoList) {
    TempFolder folder;
    std::string path = folder.file("a.wav");
    writeBytes(path, riff(kFormat + kData));
    P<IFileTag> tag = openRiff(path);
    EXPECT_TRUE(tag->getTitle()->isEmpty());
    tag->setTitle(String(u"Abc"));
    tag->save();
    std::string expected = riff(kFormat + kData + list("INFO", chunk("INAM", std::string("Abc\0", 4))));
    EXPECT_EQ(readBytes(path), expected);
    // Setting it again keeps one "INAM".
    tag->setTitle(String(u"Abcdefg"));
    tag->save();
    EXPECT_EQ(readBytes(path), riff(kFormat + kData + list("INFO", chunk("INAM", std::string("Abcdefg\0", 8)))));
    // Odd lengths are padded, and the pad is not counted.
    tag->setTitle(String(u"Ab"));
    tag->setArtist(String(u"Me"));
    tag->save();
    EXPECT_EQ(readBytes(path), riff(kFormat + kData +
                                    list("INFO", chunk("INAM", std::string("Ab\0", 3)) +
                                                     chunk("IART", std::string("Me\0", 3)))));
    tag->close();
    tag = openRiff(path);
    EXPECT_EQ(utf8(tag->getTitle()), "Ab");
    EXPECT_EQ(utf8(tag->getArtist()), "Me");
}

TEST(RiffTagTest, ReadingFields) {
    TempFolder folder;
    std::string path = folder.file("a.wav");
    writeBytes(path, riff(kFormat + list("INFO", chunk("IPRD", std::string("\0", 1)) + chunk("IALB", "Album") +
                                                     chunk("INAM", "No zero") + chunk("ICMT", std::string("Ok\0", 3)) +
                                                     chunk("IART", std::string("A\xE6\0", 3))) +
                          kData));
    P<IFileTag> tag = openRiff(path);
    EXPECT_EQ(utf8(tag->getAlbum()), "Album");
    EXPECT_EQ(utf8(tag->getTitle()), "No zero");
    EXPECT_EQ(utf8(tag->getComment()), "Ok");
    EXPECT_EQ(utf8(tag->getArtist()), "A\xC3\xA6");
    EXPECT_TRUE(tag->getGenre()->isEmpty());
    tag->setAlbumArtist(String(u"Nobody"));
    EXPECT_TRUE(tag->getAlbumArtist()->isEmpty());
    tag->setAlbum(String(u"New"));
    tag->save();
    tag->close();
    tag = openRiff(path);
    EXPECT_EQ(utf8(tag->getAlbum()), "New");
    std::string bytes = readBytes(path);
    EXPECT_NE(bytes.find(std::string("IALB\x05\0\0\0Album", 13)), std::string::npos);
}

TEST(RiffTagTest, SaveDropsEveryInfoListAndKeepsOtherLists) {
    REQUIRE_TOOLS("exiftool");
    TempFolder folder;
    std::string path = folder.file("a.wav");
    const std::string adtl = list("adtl", chunk("labl", std::string("\x01\0\0\0Cue\0", 8)));
    // An odd chunk before the INFO list: the walk keeps to the pad bytes.
    const std::string odd = chunk("junk", "abc");
    writeBytes(path, riff(kFormat + odd + list("INFO", chunk("INAM", std::string("First\0", 6))) + adtl +
                          list("INFO", chunk("INAM", std::string("Second\0", 7))) + kData));
    P<IFileTag> tag = openRiff(path);
    EXPECT_EQ(utf8(tag->getTitle()), "First");
    tag->setGenre(String(u"Rock"));
    tag->save();
    std::string expected = riff(kFormat + odd + adtl + kData +
                                list("INFO", chunk("INAM", std::string("First\0", 6)) +
                                                 chunk("IGNR", std::string("Rock\0", 5))));
    EXPECT_EQ(readBytes(path), expected);
    std::string out;
    ASSERT_EQ(run({"exiftool", "-s3", "-RIFF:Title", "-RIFF:Genre", path}, &out), 0);
    EXPECT_EQ(out, "First\nRock\n");
}

TEST(RiffTagTest, SaveWithoutChangeOrAfterCloseWritesNothing) {
    TempFolder folder;
    std::string path = folder.file("a.wav");
    const std::string original = riff(kFormat + list("INFO", chunk("INAM", "x")) + kData);
    writeBytes(path, original);
    P<IFileTag> tag = openRiff(path);
    tag->save();
    EXPECT_EQ(readBytes(path), original);
    tag->setTitle(String(u"y"));
    tag->close();
    tag->save();
    EXPECT_EQ(readBytes(path), original);
    // Setters work on the buffer while closed; opening starts again from the file.
    tag->setTitle(String(u"z"));
    EXPECT_EQ(utf8(tag->getTitle()), "z");
    tag->open();
    EXPECT_EQ(utf8(tag->getTitle()), "x");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"a.wav"});
}

TEST(RiffTagTest, AFailedSaveLeavesTheFileAndNoTemporaryFile) {
    TempFolder folder;
    std::string path = folder.file("a.wav");
    writeBytes(path, riff(kFormat + kData));
    P<IFileTag> tag = openRiff(path);
    tag->setTitle(String(u"Title"));
    writeBytes(path, "no longer a wave file");
    EXPECT_THROW(tag->save(), CFileFormatNotSupportedError);
    EXPECT_EQ(readBytes(path), "no longer a wave file");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"a.wav"});
    // Still modified: a later save tries again.
    writeBytes(path, riff(kFormat + kData));
    tag->save();
    EXPECT_EQ(readBytes(path), riff(kFormat + kData + list("INFO", chunk("INAM", std::string("Title\0", 6)))));
}

TEST(RiffTagTest, BadFiles) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        bool corrupted; // else not supported
    };
    const std::string hugeInfo = "LIST" + le32(0xFFFFFFF0u) + "INFO" + chunk("INAM", "x");
    const std::string pastEnd = "LIST" + le32(200) + "INFO" + chunk("INAM", "x");
    const Case cases[] = {
        {"huge", riff(kFormat + hugeInfo), true},
        {"past-end", riff(kFormat + pastEnd), true},
        {"short", "RIFF", false},
        {"not-wave", "RIFF" + le32(4) + "AVI ", false},
        {"text", "hello, this is text and no RIFF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.file(std::string(c.name) + ".wav");
        writeBytes(path, c.bytes);
        if (c.corrupted) {
            EXPECT_THROW(openTag(path), CFileCorruptedError);
        } else {
            EXPECT_THROW(openTag(path), CFileFormatNotSupportedError);
        }
    }
    // Lower-case identifiers are RIFF as well.
    std::string path = folder.file("lower.wav");
    writeBytes(path, "riff" + le32(4) + "wave");
    EXPECT_NO_THROW(openTag(path));
}

// A data chunk whose size runs past the end of the file (a recording that was cut off):
// the copy keeps what is there and says so, so the appended list stays readable.
TEST(RiffTagTest, ACutOffChunkIsKeptWithItsTrueSize) {
    TempFolder folder;
    std::string path = folder.file("a.wav");
    writeBytes(path, riff(kFormat) + "data" + le32(0xFFFFFFFFu) + std::string(7, '\x22'));
    P<IFileTag> tag = openRiff(path);
    tag->setTitle(String(u"Cut"));
    tag->save();
    EXPECT_EQ(readBytes(path), riff(kFormat + chunk("data", std::string(7, '\x22')) +
                                    list("INFO", chunk("INAM", std::string("Cut\0", 4)))));
    tag->close();
    EXPECT_EQ(utf8(openRiff(path)->getTitle()), "Cut");
}

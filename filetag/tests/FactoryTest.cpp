#include "FiletagTestSupport.h"

#include "filetag/CEmptyFileTag.h"
#include "filetag/apetag/CAPETag.h"
#include "filetag/flactag/CFLACTag.h"
#include "filetag/id3tag/CID3Tag.h"
#include "filetag/mp4tag/CMP4Tag.h"
#include "filetag/oggtag/COGGTag.h"
#include "filetag/opustag/COPUSTag.h"
#include "filetag/rifftag/CRIFFTag.h"
#include "filetag/wmatag/CWMATag.h"

#include "tessel/CFileError.h"

#include <typeinfo>

using namespace filetag;
using namespace filetagtest;
using namespace tessel;

TEST(FileTagFactoryTest, ChoosesTheTagClassByExtensionIgnoringCase) {
    struct Case {
        const char* name;
        const std::type_info* type; // nullptr: no tag
        bool supported;
    };
    const Case cases[] = {
        {"TRACK.MP3", &typeid(id3tag::CID3Tag), true},    {"a.wav", &typeid(rifftag::CRIFFTag), true},
        {"a.Flac", &typeid(flactag::CFLACTag), true},     {"a.ogg", &typeid(oggtag::COGGTag), true},
        {"a.opus", &typeid(opustag::COPUSTag), true},     {"a.wma", &typeid(wmatag::CWMATag), true},
        {"a.ASF", &typeid(wmatag::CWMATag), true},        {"a.mp4", &typeid(mp4tag::CMP4Tag), true},
        {"a.m4a", &typeid(mp4tag::CMP4Tag), true},        {"a.aac", &typeid(mp4tag::CMP4Tag), true},
        {"a.ape", &typeid(apetag::CAPETag), false},       {"noextension", nullptr, false},
        {"a.mp3.part", nullptr, false},                   {"a.txt", nullptr, false},
    };
    TempFolder folder;
    CFileTagFactory factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.file(c.name);
        // The RIFF tag reads its file at once; the TagLib kinds open anything.
        if (std::string(c.name) == "a.wav")
            makeAudio(path);
        P<IURI> uri = fileURI(path);
        P<IFileTag> tag = factory.create(*uri);
        EXPECT_EQ(factory.isSupported(*uri), c.supported);
        if (!c.type) {
            EXPECT_EQ(tag.get(), nullptr);
            continue;
        }
        ASSERT_NE(tag.get(), nullptr);
        EXPECT_EQ(typeid(*tag), *c.type);
        EXPECT_TRUE(tag->isOpen());
        EXPECT_EQ(tag->getURI()->toString(), uri->toString());
        EXPECT_NE(tag->getURI().get(), uri.get());
    }
}

TEST(FileTagFactoryTest, SupportedFieldsPerClass) {
    TempFolder folder;
    makeAudio(folder.file("a.wav"));
    struct Case {
        const char* name;
        uint32_t fields;
    };
    const Case cases[] = {{"a.mp3", 1023}, {"a.wma", 1023}, {"a.flac", 1023}, {"a.ogg", 1023}, {"a.opus", 1023},
                          {"a.ape", 1023}, {"a.m4a", 511},  {"a.wav", 247}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<IFileTag> tag = openTag(folder.file(c.name));
        ASSERT_NE(tag.get(), nullptr);
        EXPECT_EQ(tag->getSupportedFields(), c.fields);
        // Bit 8 says whether the object holds pictures.
        EXPECT_EQ(dynamic_cast<ICoverArtFileTag*>(tag.get()) != nullptr, (c.fields & FIELD_COVERART) != 0);
    }
}

TEST(FileTagFactoryTest, EmptyTagsWhenEnabledKeepNothing) {
    CFileTagFactory factory;
    factory.setCreateEmptyTags(true);
    P<IFileTag> tag = factory.create(*fileURI("/nowhere/a.xyz"));
    ASSERT_NE(tag.get(), nullptr);
    EXPECT_EQ(typeid(*tag), typeid(CEmptyFileTag));
    EXPECT_TRUE(tag->isOpen());
    EXPECT_EQ(tag->getSupportedFields(), 255u);
    EXPECT_EQ(tag->getURI().get(), nullptr);
    tag->setTitle(String(u"x"));
    tag->save();
    EXPECT_TRUE(tag->getTitle()->isEmpty());
    tag->close();
    EXPECT_FALSE(tag->isOpen());
}

TEST(FileTagFactoryTest, IgnoredSuffixIsCutBeforeTheChoice) {
    CFileTagFactory factory;
    factory.setIgnoredSuffix(String(u"~"));
    P<IFileTag> tag = factory.create(*fileURI("/nowhere/a.MP3~"));
    ASSERT_NE(tag.get(), nullptr);
    EXPECT_EQ(typeid(*tag), typeid(id3tag::CID3Tag));
}

TEST(FileTagFactoryTest, TheProcessWideFactoryIsOneObject) {
    EXPECT_EQ(getFileTagFactory().get(), getFileTagFactory().get());
}

// Missing and unreadable files give open, empty tags for the TagLib kinds; the RIFF tag
// passes the stream manager's error on. (TagLib takes any bytes for MPEG and APE data when it
// reads no audio properties, so those two kinds are left out of the junk rows.)
TEST(FileTagFactoryTest, UnreadableFilesGiveEmptyTagsExceptRiff) {
    TempFolder folder;
    for (const char* name : {"gone.mp3", "gone.wma", "gone.flac", "gone.ogg", "gone.opus", "gone.m4a", "gone.ape"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> paths = {folder.file(name)};
        bool junk = std::string(name) != "gone.mp3" && std::string(name) != "gone.ape";
        if (junk) {
            writeBytes(folder.file(std::string("junk") + name), "not audio at all");
            paths.push_back(folder.file(std::string("junk") + name));
        }
        for (const std::string& path : paths) {
            P<ICoverArtFileTag> tag = openPictureTag(path);
            ASSERT_NE(tag.get(), nullptr);
            EXPECT_TRUE(tag->isOpen());
            tag->setTitle(String(u"t"));
            tag->setTrackNumber(String(u"1"));
            tag->setAlbumArtist(String(u"a"));
            EXPECT_EQ(tag->getCoverArtCount(), 0);
            EXPECT_EQ(tag->getCoverArt(0).get(), nullptr);
            tag->save();
        }
        EXPECT_FALSE(std::filesystem::exists(folder.file(name)));
        if (junk) {
            EXPECT_EQ(readBytes(folder.file(std::string("junk") + name)), "not audio at all");
        }
    }
    EXPECT_THROW(openTag(folder.file("gone.wav")), CFileNotFoundError);
}

TEST(FileTagFactoryTest, CloseWithoutSaveLosesTheChangeAndTextComesBackAsStored) {
    REQUIRE_TOOLS("ffmpeg");
    TempFolder folder;
    std::string path = folder.file("a.flac");
    makeAudio(path, {{"title", "Old"}, {"TRACKNUMBER", "03/12"}});
    P<IFileTag> tag = openTag(path);
    EXPECT_EQ(utf8(tag->getTrackNumber()), "03/12");
    tag->setTitle(String(u"New"));
    EXPECT_EQ(utf8(tag->getTitle()), "New");
    tag->close();
    EXPECT_FALSE(tag->isOpen());
    EXPECT_TRUE(tag->getTitle()->isEmpty());
    tag->setTitle(String(u"Ignored"));
    tag->open();
    tag->open();
    EXPECT_EQ(utf8(tag->getTitle()), "Old");
}

#include "FiletagTestSupport.h"

#include "filetag/apetag/CAPETag.h"
#include "filetag/fileTagUtils.h"

#include "tessel/CException.h"
#include "tessel/CFileError.h"
#include "tessel/CMemoryIOStream.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>

#include <set>

using namespace filetag;
using namespace filetagtest;
using namespace tessel;

namespace {

std::string mimeOf(ICoverArt* picture) {
    return utf8(mimeTypeText(picture->getMimeType()));
}

CMimeType mime(const char* type, const char* subtype) {
    return CMimeType(fromCodePage(type), fromCodePage(subtype));
}

} // namespace

TEST(CoverArtTypeTest, PictureTypeNumbersAndNames) {
    const int numbers[] = {3, 4, 0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (int value = 0; value < 21; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(toPictureTypeNumber(CoverArtType(value)), numbers[value]);
        if (value != COVERARTTYPE_OTHER) {
            EXPECT_EQ(fromPictureTypeNumber(numbers[value]), CoverArtType(value));
        }
        EXPECT_EQ(coverArtTypeFromString(coverArtTypeToString(CoverArtType(value))), CoverArtType(value));
    }
    EXPECT_EQ(fromPictureTypeNumber(0), COVERARTTYPE_OTHER);
    EXPECT_EQ(toPictureTypeNumber(CoverArtType(25)), 0);
    EXPECT_EQ(fromPictureTypeNumber(toPictureTypeNumber(CoverArtType(25))), COVERARTTYPE_OTHER);
    EXPECT_EQ(fromPictureTypeNumber(21), COVERARTTYPE_OTHER);
    EXPECT_EQ(fromPictureTypeNumber(-1), COVERARTTYPE_OTHER);
    EXPECT_EQ(utf8(coverArtTypeToString(COVERARTTYPE_FRONTCOVER)), "COVERARTTYPE_FRONTCOVER");
    EXPECT_EQ(utf8(coverArtTypeToString(CoverArtType(25))), "COVERARTTYPE_UNKNOWN");
    EXPECT_EQ(coverArtTypeFromString(String(u"coverarttype_bandlogo")), COVERARTTYPE_BANDLOGO);
    EXPECT_EQ(coverArtTypeFromString(String(u"front")), COVERARTTYPE_OTHER);
}

TEST(CoverArtTypeTest, GuessMimeTypeFromTheFirstBytes) {
    struct Case {
        std::string bytes;
        const char* expected; // nullptr: not recognised
    };
    const std::string jfif("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12);
    const std::string exif("\xFF\xD8\xFF\xE1\x00\x10" "Exif\x00\x00", 12);
    const Case cases[] = {
        {jfif, "image/jpeg"},
        {std::string("\x89PNG\r\n\x1A\n", 8), "image/png"},
        {"BM\x36\x00", "image/bmp"},
        {"GIF89a\x01\x00", "image/gif"},
        {exif, nullptr},
        {"", nullptr},
        {"B", nullptr},
        {"GIF8", nullptr},
        {jfif.substr(0, 10), nullptr},
        {"hello world", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        P<CMemoryIOStream> stream = make<CMemoryIOStream>(block(c.bytes));
        P<CMimeType> guessed = guessMimeType(stream);
        if (!c.expected) {
            EXPECT_EQ(guessed.get(), nullptr);
            continue;
        }
        ASSERT_NE(guessed.get(), nullptr);
        EXPECT_EQ(utf8(guessed->toString()), c.expected);
    }
    EXPECT_TRUE(isValidMimeType(String(u"image/png")));
    EXPECT_FALSE(isValidMimeType(String(u"jpg")));
    EXPECT_FALSE(isValidMimeType(String(u"")));
}

// Stored MIME texts that are no MIME type are repaired from the bytes when a picture object
// is made, and the repair reaches the file with the next save.
TEST(CoverArtRepairTest, BrokenMimeTextsAreGuessedFromTheBytes) {
    REQUIRE_TOOLS("ffmpeg", "python3");
    const char* const writePictures = R"PY(
import sys, base64
from mutagen.flac import Picture
kind, path, png = sys.argv[1], sys.argv[2], open(sys.argv[3], 'rb').read()
def picture(mime, data):
    p = Picture(); p.type = 3; p.mime = mime; p.data = data; return p
pictures = [picture('jpg', png), picture('', b'hello')]
if kind == '.mp3':
    from mutagen.id3 import ID3, APIC
    t = ID3(path)
    for i, p in enumerate(pictures):
        t.add(APIC(encoding=3, mime=p.mime, type=3, desc=str(i), data=p.data))
    t.add(APIC(encoding=3, mime='foo', type=3, desc='x', data=b'world'))
    t.save(path, v2_version=3)
elif kind == '.flac':
    from mutagen.flac import FLAC
    f = FLAC(path)
    for p in pictures: f.add_picture(p)
    f.save()
else:
    import mutagen
    f = mutagen.File(path)
    f['metadata_block_picture'] = [base64.b64encode(p.write()).decode() for p in pictures]
    f.save()
)PY";
    const char* const readMimes = R"PY(
import sys, base64, mutagen
from mutagen.flac import Picture
kind, path = sys.argv[1], sys.argv[2]
f = mutagen.File(path)
if kind == '.mp3':
    print([f.tags[k].mime for k in sorted(f.tags.keys()) if k.startswith('APIC')])
elif kind == '.flac':
    print([p.mime for p in f.pictures])
else:
    print([Picture(base64.b64decode(e)).mime for e in f['metadata_block_picture']])
)PY";
    for (const char* extension : {".mp3", ".flac", ".ogg", ".opus", ".wma"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        std::string path = folder.file(std::string("a") + extension);
        std::string png = makePng(folder);
        makeAudio(path);
        if (std::string(extension) == ".wma") {
            TagLib::ASF::File file(path.c_str());
            for (const auto& [mimeText, data] : {std::pair<const char*, std::string>{"jpg", png}, {"", "hello"}}) {
                TagLib::ASF::Picture picture;
                picture.setMimeType(mimeText);
                picture.setPicture(TagLib::ByteVector(data.data(), unsigned(data.size())));
                file.tag()->addAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
            }
            ASSERT_TRUE(file.save());
        } else {
            mutagen(writePictures, {extension, path, folder.file("cover.png")});
        }
        {
            P<ICoverArtFileTag> tag = openPictureTag(path);
            int count = tag->getCoverArtCount();
            ASSERT_EQ(count, std::string(extension) == ".mp3" ? 3 : 2);
            // By their bytes: writers order the pictures their own way.
            for (int i = 0; i < count; ++i) {
                P<ICoverArt> picture = tag->getCoverArt(i);
                std::string data = bytesOf(picture->getData());
                SCOPED_TRACE(data.substr(0, 5));
                EXPECT_TRUE(picture->isRepaired());
                if (data == png)
                    EXPECT_EQ(mimeOf(picture), "image/png");
                else if (data == "hello")
                    EXPECT_EQ(mimeOf(picture), "image/jpeg");
                else
                    // ID3 keeps a bare word it cannot place; reading it then fails.
                    EXPECT_THROW(picture->getMimeType(), CException);
            }
            tag->save();
        }
        if (std::string(extension) == ".wma") {
            // The picture objects work on copies: the file keeps what it had.
            TagLib::ASF::File file(path.c_str());
            EXPECT_EQ(file.tag()->attribute("WM/Picture").front().toPicture().mimeType().to8Bit(), "jpg");
        } else {
            std::string expected = std::string(extension) == ".mp3" ? "['image/png', 'image/jpeg', 'foo']\n"
                                                                     : "['image/png', 'image/jpeg']\n";
            EXPECT_EQ(mutagen(readMimes, {extension, path}), expected);
        }
    }
}

TEST(CoverArtRepairTest, Id3JpegWithoutItsFirstFiveBytes) {
    REQUIRE_TOOLS("ffmpeg");
    TempFolder folder;
    std::string path = folder.file("a.mp3");
    makeAudio(path);
    std::string jpeg = makeJpeg(folder);
    ASSERT_EQ(jpeg.substr(0, 10), std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    std::string cut = jpeg.substr(5);
    P<ICoverArtFileTag> tag = openPictureTag(path);
    tag->addCoverArt(*block(cut), mime("image", "jpeg"), COVERARTTYPE_FRONTCOVER);
    P<ICoverArt> picture = tag->getCoverArt(0);
    EXPECT_FALSE(picture->isRepaired());
    EXPECT_EQ(picture->getSize(), cut.size());
    P<IMemoryBlock> data = picture->getData();
    EXPECT_EQ(bytesOf(data), jpeg);
    EXPECT_TRUE(picture->isRepaired());
    picture->setData(*data);
    EXPECT_EQ(picture->getSize(), jpeg.size());
    EXPECT_EQ(bytesOf(picture->getData()), jpeg);
}

TEST(CoverArtOperationsTest, AddFromFileTakesTheMimeTypeOfTheExtension) {
    REQUIRE_TOOLS("ffmpeg");
    TempFolder folder;
    std::string jpeg = makeJpeg(folder);
    writeBytes(folder.file("cover.JPG"), jpeg);
    writeBytes(folder.file("cover.qqq"), jpeg);
    writeBytes(folder.file("empty.jpg"), "");
    for (const char* extension : {".mp3", ".wma", ".flac", ".ogg", ".opus", ".m4a", ".ape"}) {
        SCOPED_TRACE(extension);
        std::string path = folder.file(std::string("a") + extension);
        if (std::string(extension) == ".ape")
            makeApe(path);
        else
            makeAudio(path);
        P<ICoverArtFileTag> tag = openPictureTag(path);
        EXPECT_THROW(tag->addCoverArtFromFile(*fileURI(folder.file("cover.qqq")), COVERARTTYPE_FRONTCOVER),
                     CException);
        EXPECT_THROW(tag->addCoverArtFromFile(*fileURI(folder.file("missing.jpg")), COVERARTTYPE_FRONTCOVER),
                     CFileNotFoundError);
        tag->addCoverArtFromFile(*fileURI(folder.file("empty.jpg")), COVERARTTYPE_FRONTCOVER);
        EXPECT_EQ(tag->getCoverArtCount(), 0);
        tag->addCoverArtFromFile(*fileURI(folder.file("cover.JPG")), COVERARTTYPE_FRONTCOVER);
        ASSERT_EQ(tag->getCoverArtCount(), 1);
        P<ICoverArt> picture = tag->getCoverArt(0);
        EXPECT_EQ(mimeOf(picture), "image/jpeg");
        EXPECT_EQ(bytesOf(picture->getData()), jpeg);
        EXPECT_EQ(picture->getType(), COVERARTTYPE_FRONTCOVER);
        EXPECT_EQ(tag->getCoverArt(1).get(), nullptr);
        EXPECT_EQ(tag->getCoverArt(-1).get(), nullptr);
        tag->save();
        tag->close();
        tag = openPictureTag(path);
        ASSERT_EQ(tag->getCoverArtCount(), 1);
        EXPECT_EQ(bytesOf(tag->getCoverArt(0)->getData()), jpeg);
        tag->removeCoverArt(3);
        EXPECT_EQ(tag->getCoverArtCount(), 1);
        tag->removeCoverArt(0);
        EXPECT_EQ(tag->getCoverArtCount(), 0);
    }
}

TEST(CoverArtOperationsTest, StandardToolsReadOurPicturesAndWeReadTheirs) {
    REQUIRE_TOOLS("ffmpeg", "metaflac", "AtomicParsley", "python3");
    TempFolder folder;
    std::string jpeg = makeJpeg(folder);
    std::string png = makePng(folder);

    std::string flac = folder.file("a.flac");
    makeAudio(flac);
    ASSERT_EQ(run({"metaflac", "--import-picture-from=4||||" + folder.file("cover.jpg"), flac}), 0);
    P<ICoverArtFileTag> tag = openPictureTag(flac);
    ASSERT_EQ(tag->getCoverArtCount(), 1);
    EXPECT_EQ(tag->getCoverArt(0)->getType(), COVERARTTYPE_BACKCOVER);
    EXPECT_EQ(bytesOf(tag->getCoverArt(0)->getData()), jpeg);
    tag->addCoverArt(*block(png), mime("image", "png"), COVERARTTYPE_LEADARTIST);
    tag->save();
    tag->close();
    std::string out;
    ASSERT_EQ(run({"metaflac", "--list", "--block-type=PICTURE", flac}, &out), 0);
    EXPECT_NE(out.find("type: 7 (Lead artist/lead performer/soloist)"), std::string::npos) << out;
    EXPECT_NE(out.find("MIME type: image/png"), std::string::npos) << out;

    std::string m4a = folder.file("a.m4a");
    makeAudio(m4a);
    ASSERT_EQ(run({"AtomicParsley", m4a, "--artwork", folder.file("cover.jpg"), "--overWrite"}), 0);
    tag = openPictureTag(m4a);
    ASSERT_EQ(tag->getCoverArtCount(), 1);
    EXPECT_EQ(bytesOf(tag->getCoverArt(0)->getData()), jpeg);
    tag->addCoverArt(*block(png), mime("image", "png"), COVERARTTYPE_BACKCOVER);
    P<ICoverArt> second = tag->getCoverArt(1);
    EXPECT_EQ(second->getType(), COVERARTTYPE_OTHER);
    EXPECT_EQ(tag->getCoverArt(0)->getType(), COVERARTTYPE_FRONTCOVER);
    EXPECT_EQ(mimeOf(second), "image/png");
    EXPECT_EQ(second->getSize(), png.size());
    EXPECT_FALSE(second->isRepaired());
    second->setData(*block("x"));
    second->setType(COVERARTTYPE_BACKCOVER);
    EXPECT_EQ(bytesOf(second->getData()), png);
    tag->save();
    tag->close();
    EXPECT_EQ(mutagen("import sys\n"
                      "from mutagen.mp4 import MP4\n"
                      "print([(c.imageformat, len(c)) for c in MP4(sys.argv[1]).tags['covr']])\n",
                      {m4a}),
              "[(13, " + std::to_string(jpeg.size()) + "), (14, " + std::to_string(png.size()) + ")]\n");
}

TEST(CoverArtOperationsTest, Mp4RefusesOtherFormats) {
    REQUIRE_TOOLS("ffmpeg");
    TempFolder folder;
    std::string path = folder.file("a.m4a");
    makeAudio(path);
    P<ICoverArtFileTag> tag = openPictureTag(path);
    try {
        tag->addCoverArt(*block("GIF89a...."), mime("image", "gif"), COVERARTTYPE_FRONTCOVER);
        FAIL() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Unsupported mime type 'image/gif')");
    }
    EXPECT_EQ(tag->getCoverArtCount(), 0);
}

TEST(CoverArtOperationsTest, Id3PictureTypes) {
    REQUIRE_TOOLS("ffmpeg");
    TempFolder folder;
    std::string path = folder.file("a.mp3");
    makeAudio(path);
    P<ICoverArtFileTag> tag = openPictureTag(path);
    const std::pair<CoverArtType, CoverArtType> added[] = {{COVERARTTYPE_FRONTCOVER, COVERARTTYPE_FRONTCOVER},
                                                           {COVERARTTYPE_BACKCOVER, COVERARTTYPE_BACKCOVER},
                                                           {COVERARTTYPE_LEADARTIST, COVERARTTYPE_OTHER}};
    for (const auto& [type, stored] : added)
        tag->addCoverArt(*block("abc"), mime("image", "png"), type);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tag->getCoverArt(i)->getType(), added[i].second) << i;
    tag->getCoverArt(2)->setType(COVERARTTYPE_LEADARTIST);
    EXPECT_EQ(tag->getCoverArt(2)->getType(), COVERARTTYPE_LEADARTIST);
    tag->removeCoverArt(0);
    EXPECT_EQ(tag->getCoverArt(0)->getType(), COVERARTTYPE_BACKCOVER);
}

TEST(CoverArtOperationsTest, WmaPicturesAreCopies) {
    REQUIRE_TOOLS("ffmpeg");
    TempFolder folder;
    std::string path = folder.file("a.wma");
    makeAudio(path);
    P<ICoverArtFileTag> tag = openPictureTag(path);
    for (const char* bytes : {"one", "two", "three"})
        tag->addCoverArt(*block(bytes), mime("image", "png"), COVERARTTYPE_ARTIST);
    P<ICoverArt> picture = tag->getCoverArt(0);
    picture->setType(COVERARTTYPE_BAND);
    picture->setData(*block("changed"));
    picture->setMimeType(mime("image", "gif"));
    EXPECT_EQ(picture->getType(), COVERARTTYPE_BAND);
    tag->removeCoverArt(5);
    EXPECT_EQ(tag->getCoverArtCount(), 3);
    tag->removeCoverArt(1);
    ASSERT_EQ(tag->getCoverArtCount(), 2);
    EXPECT_EQ(bytesOf(tag->getCoverArt(0)->getData()), "one");
    EXPECT_EQ(bytesOf(tag->getCoverArt(1)->getData()), "three");
    tag->save();
    tag->close();
    EXPECT_EQ(bytesOf(picture->getData()), "changed");
    // TagLib stores the first picture of a name apart from the others, so a saved file may
    // give them back in another order.
    tag = openPictureTag(path);
    ASSERT_EQ(tag->getCoverArtCount(), 2);
    std::multiset<std::string> stored;
    for (int i = 0; i < 2; ++i) {
        stored.insert(bytesOf(tag->getCoverArt(i)->getData()));
        EXPECT_EQ(tag->getCoverArt(i)->getType(), COVERARTTYPE_ARTIST);
        EXPECT_EQ(mimeOf(tag->getCoverArt(i)), "image/png");
    }
    EXPECT_EQ(stored, (std::multiset<std::string>{"one", "three"}));
}

TEST(CoverArtOperationsTest, OggWriteBackHitsTheLastIdenticalPicture) {
    REQUIRE_TOOLS("ffmpeg");
    for (const char* extension : {".ogg", ".opus"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        std::string path = folder.file(std::string("a") + extension);
        makeAudio(path);
        P<ICoverArtFileTag> tag = openPictureTag(path);
        tag->addCoverArt(*block("same"), mime("image", "png"), COVERARTTYPE_FRONTCOVER);
        tag->addCoverArt(*block("other"), mime("image", "png"), COVERARTTYPE_FRONTCOVER);
        tag->addCoverArt(*block("same"), mime("image", "png"), COVERARTTYPE_FRONTCOVER);
        tag->getCoverArt(0)->setType(COVERARTTYPE_BACKCOVER);
        EXPECT_EQ(tag->getCoverArt(0)->getType(), COVERARTTYPE_FRONTCOVER);
        EXPECT_EQ(tag->getCoverArt(2)->getType(), COVERARTTYPE_BACKCOVER);
        EXPECT_EQ(bytesOf(tag->getCoverArt(1)->getData()), "other");

        // A picture object whose entry has gone changes nothing.
        P<ICoverArt> stale = tag->getCoverArt(1);
        tag->removeCoverArt(1);
        stale->setData(*block("changed"));
        EXPECT_EQ(bytesOf(stale->getData()), "changed");
        ASSERT_EQ(tag->getCoverArtCount(), 2);
        EXPECT_EQ(bytesOf(tag->getCoverArt(0)->getData()), "same");
        EXPECT_EQ(bytesOf(tag->getCoverArt(1)->getData()), "same");

        P<ICoverArt> second = tag->getCoverArt(1);
        second->setData(*block("new"));
        second->setMimeType(mime("image", "gif"));
        tag->save();
        tag->close();
        tag = openPictureTag(path);
        ASSERT_EQ(tag->getCoverArtCount(), 2);
        EXPECT_EQ(bytesOf(tag->getCoverArt(0)->getData()), "same");
        EXPECT_EQ(bytesOf(tag->getCoverArt(1)->getData()), "new");
        EXPECT_EQ(mimeOf(tag->getCoverArt(1)), "image/gif");
        EXPECT_EQ(tag->getCoverArt(1)->getType(), COVERARTTYPE_BACKCOVER);
    }
}

TEST(ApePictureTest, KeysTypesAndSizes) {
    REQUIRE_TOOLS("python3");
    TempFolder folder;
    std::string path = folder.file("a.ape");
    makeApe(path);
    mutagen("import sys\n"
            "from mutagen.apev2 import APEv2, APEValue, BINARY\n"
            "t = APEv2()\n"
            "t['Cover Art (Front)'] = APEValue(b'ab\\x00' + b'\\x89PNG' + b'x' * 96, BINARY)\n"
            "t['Cover Art (Back)'] = APEValue(b'cover.jpg\\x00hello', BINARY)\n"
            "t['Cover Art (Other Icon)'] = APEValue(b'no zero byte', BINARY)\n"
            "t.save(sys.argv[1])\n",
            {path});
    P<ICoverArtFileTag> tag = openPictureTag(path);
    ASSERT_EQ(tag->getCoverArtCount(), 3);
    // The key list follows the sorted item map.
    P<ICoverArt> back = tag->getCoverArt(0);
    P<ICoverArt> front = tag->getCoverArt(1);
    P<ICoverArt> icon = tag->getCoverArt(2);
    EXPECT_EQ(tag->getCoverArt(3).get(), nullptr);
    EXPECT_EQ(back->getType(), COVERARTTYPE_BACKCOVER);
    EXPECT_EQ(front->getType(), COVERARTTYPE_FRONTCOVER);
    EXPECT_EQ(icon->getType(), COVERARTTYPE_OTHERFILEICON);
    EXPECT_EQ(front->getSize(), 103u);
    EXPECT_EQ(bytesOf(front->getData()).size(), 100u);
    EXPECT_EQ(mimeOf(front), "image/png");
    EXPECT_FALSE(front->isRepaired());
    EXPECT_EQ(mimeOf(back), "image/jpeg");
    EXPECT_TRUE(back->isRepaired());
    // All description, no picture.
    EXPECT_EQ(icon->getData().get(), nullptr);
    EXPECT_EQ(icon->getSize(), 12u);

    back->setData(*block("new bytes"));
    EXPECT_EQ(bytesOf(back->getData()), "new bytes");
    EXPECT_EQ(back->getSize(), 10u);
    icon->setType(COVERARTTYPE_OTHERFILEICON);
    EXPECT_EQ(icon->getType(), COVERARTTYPE_OTHER);

    tag->addCoverArt(*block("first"), mime("image", "png"), COVERARTTYPE_FRONTCOVER);
    tag->addCoverArt(*block("second"), mime("image", "png"), COVERARTTYPE_FRONTCOVER);
    EXPECT_EQ(tag->getCoverArtCount(), 3);
    tag->save();
    tag->close();
    EXPECT_EQ(mutagen("import sys\n"
                      "from mutagen.apev2 import APEv2\n"
                      "t = APEv2(sys.argv[1])\n"
                      "print(sorted((k, bytes(v)) for k, v in t.items()))\n",
                      {path}),
              "[('Cover Art (Back)', b'\\x00new bytes'), ('Cover Art (front)', b'\\x00second'), "
              "('Cover Art (other icn)', b'no zero byte')]\n");
}

TEST(ApePictureTest, TypeFromKey) {
    const std::pair<const char*, CoverArtType> cases[] = {
        {"Cover Art (Front)", COVERARTTYPE_FRONTCOVER},  {"COVER ART (BACK)", COVERARTTYPE_BACKCOVER},
        {"COVER ART(FRONT)", COVERARTTYPE_OTHER},        {"Cover Art (Other Icon)", COVERARTTYPE_OTHERFILEICON},
        {"Cover Art (other icn)", COVERARTTYPE_OTHER},   {"Cover Art (colored fish)", COVERARTTYPE_COLOUREDFISH},
        {"Cover Art ((studio)) ", COVERARTTYPE_RECORDINGLOCATION}, {"Cover Art (nothing)", COVERARTTYPE_OTHER},
        {"Title", COVERARTTYPE_OTHER},
    };
    for (const auto& [key, type] : cases)
        EXPECT_EQ(apetag::coverArtTypeFromKey(key), type) << key;
    EXPECT_EQ(apetag::coverArtKey(COVERARTTYPE_OTHERFILEICON), "Cover Art (other icn)");
    EXPECT_EQ(apetag::coverArtKey(CoverArtType(40)), "Cover Art (other)");
}

namespace {

// Counts the blocks it hands out.
class CCountingMemoryManager : public CObject, public virtual IMemoryManager {
public:
    P<IMemoryBlock> allocate(int32_t size) override {
        ++allocations;
        return make<CMemoryBlock>(size);
    }
    void purge() override {}
    int32_t getCachedAmount() override { return 0; }
    int allocations = 0;
};

} // namespace

TEST(CoverArtOperationsTest, PictureBlocksComeFromTheMemoryManager) {
    REQUIRE_TOOLS("ffmpeg");
    TempFolder folder;
    std::string jpeg = makeJpeg(folder);
    for (const char* extension : {".mp3", ".wma", ".flac", ".ogg", ".opus", ".m4a", ".ape"}) {
        SCOPED_TRACE(extension);
        std::string path = folder.file(std::string("a") + extension);
        if (std::string(extension) == ".ape")
            makeApe(path);
        else
            makeAudio(path);
        P<ICoverArtFileTag> tag = openPictureTag(path);
        P<CCountingMemoryManager> manager = make<CCountingMemoryManager>();
        tag->setMemoryManager(manager);
        tag->addCoverArtFromFile(*fileURI(folder.file("cover.jpg")), COVERARTTYPE_FRONTCOVER);
        int afterAdd = manager->allocations;
        EXPECT_GE(afterAdd, 1);
        P<IMemoryBlock> data = tag->getCoverArt(0)->getData();
        EXPECT_EQ(bytesOf(data), jpeg);
        EXPECT_GT(manager->allocations, afterAdd);
        tag->setMemoryManager(nullptr);
        EXPECT_EQ(bytesOf(tag->getCoverArt(0)->getData()), jpeg);
    }
}

#include "FiletagTestSupport.h"

using namespace filetag;
using namespace filetagtest;
using namespace tessel;

namespace {

// What a standard tool reads back of our title and album artist, one per line.
const char* const kReadBack = R"PY(
import sys, mutagen
from mutagen.apev2 import APEv2
kind, path = sys.argv[1], sys.argv[2]
if kind == '.ape':
    t = APEv2(path); print(str(t['Title'])); print(str(t['Album Artist']))
else:
    f = mutagen.File(path); t = f.tags
    if kind == '.mp3':
        print(t['TIT2'].text[0]); print(t['TPE2'].text[0]); print(f.tags.version[1])
    elif kind == '.wma':
        print(t['Title'][0].value); print(t['WM/AlbumArtist'][0].value)
    elif kind == '.m4a':
        print(t['\xa9nam'][0]); print(t['aART'][0])
    else:
        print(t['title'][0]); print(t['albumartist'][0])
)PY";

struct SFormat {
    const char* extension;
    const char* trackIn;
    const char* trackOut;
    const char* yearIn;
    const char* yearOut;
    bool latin1Only;
    bool albumArtist;
};

const SFormat kFormats[] = {
    {".mp3", "7/12", "7/12", "2004-05-01", "2004-05-01", false, true},
    {".wma", "7/12", "7/12", "2004", "2004", false, true},
    {".wav", "7/12", "7/12", "2004", "2004", true, false},
    {".flac", "7/12", "7/12", "2004-05-01", "2004-05-01", false, true},
    {".ogg", "7/12", "7/12", "2004", "2004", false, true},
    {".opus", "07", "07", "2004", "2004", false, true},
    {".m4a", "7/12", "07/12", "2004", "2004", false, true},
    {".ape", "3/12", "3/12", "1999", "1999", false, true},
};

} // namespace

// All eight fields set, saved, reopened, with text beyond Latin-1; a standard tool reads the
// saved file back.
TEST(RoundTripTest, EveryFormatKeepsTheEightFields) {
    REQUIRE_TOOLS("ffmpeg", "python3");
    const std::string title = "\xC3\x86r\xC3\xB8 \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC"; // Ærø – 東京
    const std::string latin1Title = "\xC3\x86r\xC3\xB8 ? ??";
    for (const SFormat& format : kFormats) {
        SCOPED_TRACE(format.extension);
        TempFolder folder;
        std::string path = folder.file(std::string("song") + format.extension);
        if (std::string(format.extension) == ".ape")
            makeApe(path);
        else
            makeAudio(path);
        {
            P<IFileTag> tag = openTag(path);
            ASSERT_NE(tag.get(), nullptr);
            tag->setTitle(text(title));
            tag->setArtist(text("Artist \xC3\x86"));
            tag->setAlbum(text("Album"));
            tag->setAlbumArtist(text("Band \xE2\x80\x93 X"));
            tag->setTrackNumber(text(format.trackIn));
            tag->setYear(text(format.yearIn));
            tag->setGenre(text("Synthpop"));
            tag->setComment(text("Note \xC3\xA9"));
            tag->save();
            tag->close();
        }
        P<IFileTag> tag = openTag(path);
        EXPECT_EQ(utf8(tag->getTitle()), format.latin1Only ? latin1Title : title);
        EXPECT_EQ(utf8(tag->getArtist()), "Artist \xC3\x86");
        EXPECT_EQ(utf8(tag->getAlbum()), "Album");
        EXPECT_EQ(utf8(tag->getAlbumArtist()), format.albumArtist ? "Band \xE2\x80\x93 X" : "");
        EXPECT_EQ(utf8(tag->getTrackNumber()), format.trackOut);
        EXPECT_EQ(utf8(tag->getYear()), format.yearOut);
        EXPECT_EQ(utf8(tag->getGenre()), "Synthpop");
        EXPECT_EQ(utf8(tag->getComment()), "Note \xC3\xA9");
        tag->close();

        if (format.latin1Only) {
            REQUIRE_TOOLS("exiftool");
            std::string out;
            ASSERT_EQ(run({"exiftool", "-s3", "-charset", "riff=Latin", "-RIFF:Title", "-RIFF:TrackNumber", path}, &out),
                      0);
            EXPECT_EQ(out, latin1Title + "\n7/12\n");
        } else {
            std::string expected = title + "\nBand \xE2\x80\x93 X\n";
            if (std::string(format.extension) == ".mp3")
                expected += "3\n";
            EXPECT_EQ(mutagen(kReadBack, {format.extension, path}), expected);
        }
    }
}

// ffmpeg reads what we wrote in the Ogg containers, whose pages TagLib rewrites, while the
// tag object is still open: all of the save has reached the file.
TEST(RoundTripTest, FfprobeReadsOggAndOpusComments) {
    REQUIRE_TOOLS("ffmpeg", "ffprobe");
    for (const char* extension : {".ogg", ".opus"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        std::string path = folder.file(std::string("a") + extension);
        makeAudio(path);
        P<IFileTag> tag = openTag(path);
        tag->setTitle(text("Ogg title"));
        tag->setTrackNumber(text("4"));
        tag->save();
        std::string out;
        ASSERT_EQ(run({"ffprobe", "-v", "error", "-show_entries", "stream_tags", "-of", "default=nw=1", path},
                      &out),
                  0);
        EXPECT_NE(out.find("TAG:TITLE=Ogg title\n"), std::string::npos) << out;
        EXPECT_NE(out.find("TAG:track=4\n"), std::string::npos) << out;
    }
}

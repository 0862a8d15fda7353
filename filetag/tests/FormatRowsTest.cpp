#include "FiletagTestSupport.h"

#include "filetag/apetag/CAPETag.h"
#include "filetag/id3tag/CID3Tag.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using namespace filetag;
using namespace filetagtest;
using namespace tessel;

namespace {

// The frames and the ID3v1 fields of a saved MP3, as TagLib reads them.
struct SId3Contents {
    std::string trck;
    std::string tdrc;
    std::string tpe2;
    unsigned v1Track = 0;
    unsigned v1Year = 0;
    size_t trckFrames = 0;
};

SId3Contents readId3(const std::string& path) {
    TagLib::MPEG::File file(path.c_str(), false);
    SId3Contents contents;
    TagLib::ID3v2::Tag* v2 = file.ID3v2Tag();
    if (v2) {
        const TagLib::ID3v2::FrameList& trck = v2->frameList("TRCK");
        contents.trckFrames = trck.size();
        if (!trck.isEmpty())
            contents.trck = trck.front()->toString().to8Bit(true);
        if (!v2->frameList("TDRC").isEmpty())
            contents.tdrc = v2->frameList("TDRC").front()->toString().to8Bit(true);
        if (!v2->frameList("TPE2").isEmpty())
            contents.tpe2 = v2->frameList("TPE2").front()->toString().to8Bit(true);
    }
    if (TagLib::ID3v1::Tag* v1 = file.ID3v1Tag()) {
        contents.v1Track = v1->track();
        contents.v1Year = v1->year();
    }
    return contents;
}

void setAndSave(const std::string& path, void (IFileTag::*setter)(const String&), const std::string& value) {
    P<IFileTag> tag = openTag(path);
    ((*tag).*setter)(text(value));
    tag->save();
    tag->close();
}

} // namespace

TEST(Id3TagTest, TrackAndYearGoToBothTags) {
    REQUIRE_TOOLS("ffmpeg");
    TempFolder folder;
    std::string path = folder.file("a.mp3");
    makeAudio(path, {{"album_artist", "Old band"}});

    setAndSave(path, &IFileTag::setTrackNumber, "7/12");
    SId3Contents contents = readId3(path);
    EXPECT_EQ(contents.trck, "7/12");
    EXPECT_EQ(contents.v1Track, 7u);
    EXPECT_EQ(utf8(openTag(path)->getTrackNumber()), "7/12");

    setAndSave(path, &IFileTag::setTrackNumber, "");
    contents = readId3(path);
    EXPECT_EQ(contents.trckFrames, 0u);
    EXPECT_EQ(contents.v1Track, 0u);
    EXPECT_EQ(utf8(openTag(path)->getTrackNumber()), "");

    // ID3v1 gets no number from a date; the save's duplication then fills it from "TDRC".
    setAndSave(path, &IFileTag::setYear, "2004-05-01");
    contents = readId3(path);
    EXPECT_EQ(contents.tdrc, "2004-05-01");
    EXPECT_EQ(contents.v1Year, 2004u);
    EXPECT_EQ(utf8(openTag(path)->getYear()), "2004-05-01");

    EXPECT_EQ(readId3(path).tpe2, "Old band");
    setAndSave(path, &IFileTag::setAlbumArtist, "");
    EXPECT_EQ(readId3(path).tpe2, "");
}

TEST(Id3TagTest, AnId3v1OnlyFileGivesItsTrackButNoYear) {
    REQUIRE_TOOLS("ffmpeg", "id3v2");
    TempFolder folder;
    std::string path = folder.file("a.mp3");
    makeAudio(path, {}, "mp3");
    // ffmpeg writes an ID3v2 header of its own; strip it, then let id3v2 write ID3v1 alone.
    ASSERT_EQ(run({"id3v2", "-D", path}), 0);
    ASSERT_EQ(run({"id3v2", "-1", "-T", "5", "-y", "1999", "-t", "Old title", path}), 0);
    P<IFileTag> tag = openTag(path);
    EXPECT_EQ(utf8(tag->getTitle()), "Old title");
    EXPECT_EQ(utf8(tag->getTrackNumber()), "5");
    EXPECT_EQ(utf8(tag->getYear()), "");
}

TEST(Id3TagTest, GenreNames) {
    P<IArray> names = id3tag::getGenreNames();
    ASSERT_EQ(names->getSize(), 146);
    auto name = [&](int index) { return utf8(String(dynamic_cast<IString*>(names->get(index)))); };
    const std::pair<int, const char*> expected[] = {
        {0, "Blues"},  {79, "Hard Rock"}, {80, "Folk"},        {108, "Primus"}, {109, "Satire"},
        {130, "Indie"}, {131, "BritPop"}, {132, "Polsk Punk"}, {133, "Beat"},   {145, "Synthpop"},
    };
    for (const auto& [index, text] : expected)
        EXPECT_EQ(name(index), text) << index;
    std::vector<std::string> all;
    for (int i = 0; i < names->getSize(); ++i)
        all.push_back(name(i));
    for (const char* spelled : {"Acapella", "Trash Metal", "Jpop"})
        EXPECT_NE(std::find(all.begin(), all.end(), spelled), all.end()) << spelled;
}

TEST(WmaTagTest, TrackAttributes) {
    REQUIRE_TOOLS("ffmpeg", "python3");
    TempFolder folder;
    std::string path = folder.file("a.wma");
    makeAudio(path);
    mutagen("import sys\n"
            "from mutagen.asf import ASF, ASFDWordAttribute\n"
            "f = ASF(sys.argv[1]); f['WM/TrackNumber'] = [ASFDWordAttribute(5)]; f.save()\n",
            {path});
    EXPECT_EQ(utf8(openTag(path)->getTrackNumber()), "5");

    mutagen("import sys\n"
            "from mutagen.asf import ASF\n"
            "f = ASF(sys.argv[1]); del f['WM/TrackNumber']; f['WM/Track'] = ['3/10']; f.save()\n",
            {path});
    EXPECT_EQ(utf8(openTag(path)->getTrackNumber()), "3/10");

    setAndSave(path, &IFileTag::setTrackNumber, "4");
    setAndSave(path, &IFileTag::setAlbumArtist, "");
    EXPECT_EQ(mutagen("import sys\n"
                      "from mutagen.asf import ASF\n"
                      "f = ASF(sys.argv[1])\n"
                      "for k in ('WM/Track', 'WM/TrackNumber', 'WM/AlbumArtist'):\n"
                      "    print(k, [(a.TYPE, a.value) for a in f[k]])\n",
                      {path}),
              "WM/Track [(0, '4')]\nWM/TrackNumber [(0, '4')]\nWM/AlbumArtist [(0, '')]\n");
    EXPECT_EQ(utf8(openTag(path)->getAlbumArtist()), "");
}

TEST(XiphTagTest, TrackAndYearKeys) {
    REQUIRE_TOOLS("ffmpeg", "metaflac");
    TempFolder folder;
    std::string path = folder.file("a.flac");
    makeAudio(path);
    auto tags = [&] {
        std::string out;
        EXPECT_EQ(run({"metaflac", "--export-tags-to=-", path}, &out), 0);
        return out;
    };
    ASSERT_EQ(run({"metaflac", "--remove-all-tags", "--set-tag=TRACKNUM=3", "--set-tag=YEAR=1999", path}), 0);
    P<IFileTag> tag = openTag(path);
    EXPECT_EQ(utf8(tag->getTrackNumber()), "3");
    EXPECT_EQ(utf8(tag->getYear()), "1999");
    // A read adds no key, not even on a save.
    EXPECT_EQ(utf8(tag->getAlbumArtist()), "");
    tag->setTrackNumber(text("4"));
    tag->save();
    tag->close();
    EXPECT_EQ(tags(), "TRACKNUMBER=4\nYEAR=1999\n");

    ASSERT_EQ(run({"metaflac", "--remove-all-tags", "--set-tag=TRACKNUMBER=1", "--set-tag=TRACKNUMBER=2",
                   "--set-tag=DATE=2001", "--set-tag=YEAR=2002", path}),
              0);
    tag = openTag(path);
    EXPECT_EQ(utf8(tag->getTrackNumber()), "1");
    EXPECT_EQ(utf8(tag->getYear()), "2001");
    tag->setTrackNumber(text("5"));
    tag->setYear(text(""));
    tag->save();
    tag->close();
    EXPECT_EQ(tags(), "TRACKNUMBER=5\n");
}

TEST(Mp4TagTest, TrackYearAndAlbumArtist) {
    REQUIRE_TOOLS("ffmpeg", "python3");
    TempFolder folder;
    std::string path = folder.file("a.m4a");
    makeAudio(path);
    const char* readTrack = "import sys\n"
                            "from mutagen.mp4 import MP4\n"
                            "print(MP4(sys.argv[1]).tags.get('trkn'))\n";
    struct Case {
        const char* value;
        const char* stored; // as mutagen prints "trkn"
        const char* read;
    };
    const Case cases[] = {
        {"7", "[(7, 0)]", "07"},     {"7/12", "[(7, 12)]", "07/12"}, {"3/", "[(3, 0)]", "03"},
        {"3/x", "[(3, 0)]", "03"},   {"x3", "None", ""},             {"/5", "None", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setAndSave(path, &IFileTag::setTrackNumber, c.value);
        EXPECT_EQ(mutagen(readTrack, {path}), std::string(c.stored) + "\n");
        EXPECT_EQ(utf8(openTag(path)->getTrackNumber()), c.read);
    }
    mutagen("import sys\n"
            "from mutagen.mp4 import MP4\n"
            "f = MP4(sys.argv[1]); f['trkn'] = [(0, 5)]; f['aART'] = ['A', 'B']; f.save()\n",
            {path});
    P<IFileTag> tag = openTag(path);
    EXPECT_EQ(utf8(tag->getTrackNumber()), "");
    EXPECT_EQ(utf8(tag->getAlbumArtist()), "A, B");
    EXPECT_EQ(utf8(tag->getYear()), "0");
    tag->setYear(text("19x"));
    EXPECT_EQ(utf8(tag->getYear()), "0");
    tag->setYear(text("1987"));
    EXPECT_EQ(utf8(tag->getYear()), "1987");
}

TEST(ApeTagTest, KeysMoveToTheirUsualNamesOnOpen) {
    REQUIRE_TOOLS("python3");
    TempFolder folder;
    std::string path = folder.file("a.ape");
    makeApe(path, {{"TRACKNUMBER", "3/12"},
                   {"DATE", "2001"},
                   {"ALBUMARTIST", "Band"},
                   {"DISCNUMBER", "1"},
                   {"REMIXER", "Mix"},
                   {"Year", "1999"}});
    P<IFileTag> tag = openTag(path);
    EXPECT_EQ(utf8(tag->getTrackNumber()), "3/12");
    EXPECT_EQ(utf8(tag->getAlbumArtist()), "Band");
    // "YEAR" was there already, so "DATE" stays.
    EXPECT_EQ(utf8(tag->getYear()), "1999");
    tag->save();
    tag->close();
    EXPECT_EQ(mutagen("import sys\n"
                      "from mutagen.apev2 import APEv2\n"
                      "print(sorted((k.upper(), str(v)) for k, v in APEv2(sys.argv[1]).items()))\n",
                      {path}),
              "[('ALBUM ARTIST', 'Band'), ('DATE', '2001'), ('DISC', '1'), ('MIXARTIST', 'Mix'), "
              "('TRACK', '3/12'), ('YEAR', '1999')]\n");
    tag = openTag(path);
    tag->setYear(text("20x1"));
    EXPECT_EQ(utf8(tag->getYear()), "");
}

#include "PlaylistTestSupport.h"

#include "playlist/cuesheet/CCueSheet.h"
#include "playlist/cuesheet/CCueSheetFile.h"
#include "playlist/cuesheet/CCueSheetTrack.h"

#include "tessel/CException.h"
#include "tessel/ILogManager.h"

#include <cmath>

using namespace playlisttest;
using namespace playlist::cuesheet;
using tessel::P;
using tessel::String;

namespace {

// Collects the parser's warnings while it lives.
class WarningCapture {
public:
    WarningCapture() : m_sink(tessel::make<CWarningSink>()) { tessel::getLogManager()->addLog(u"CCueSheet", m_sink); }
    ~WarningCapture() { tessel::getLogManager()->removeLog(u"CCueSheet", m_sink); }
    const std::vector<std::string>& messages() const { return m_sink->messages; }

private:
    P<CWarningSink> m_sink;
};

P<CCueSheet> parse(const TempFolder& folder, const std::string& text, bool split = false) {
    writeBytes(folder.file("sheet.cue"), text);
    return tessel::make<CCueSheet>(fileURI(folder.file("sheet.cue")).get(), split);
}

std::string titles(CCueSheet& sheet) {
    std::string all;
    for (int32_t f = 0; f < sheet.getFileCount(); ++f) {
        P<ICueSheetFile> file = sheet.getFile(f);
        all += "[";
        for (int32_t t = 0; t < file->getTrackCount(); ++t)
            all += (t ? "|" : "") + utf8(file->getTrack(t)->getTitle()) + "@" + utf8(file->getTrack(t)->getIndex(1));
        all += "]";
    }
    return all;
}

} // namespace

TEST(CueSheetTimes, ConvertBothWays) {
    EXPECT_EQ("01:15:38", utf8(secondsToCueTime(75.5)));
    EXPECT_EQ("", utf8(secondsToCueTime(-0.5)));
    EXPECT_EQ("01:00:00", utf8(secondsToCueTime(59.995)));
    EXPECT_EQ("00:00:00", utf8(secondsToCueTime(0)));
    EXPECT_EQ("123:04:05", utf8(secondsToCueTime(123 * 60 + 4 + 5 / 75.0)));
    EXPECT_NEAR(75.50666, cueTimeToSeconds(u"01:15:38"), 1e-5);
    EXPECT_EQ(-1, cueTimeToSeconds(u"75:00"));
    EXPECT_EQ(-1, cueTimeToSeconds(u"1:2:3:4"));
    EXPECT_EQ(-1, cueTimeToSeconds(u""));
    EXPECT_EQ(60.0, cueTimeToSeconds(u"01:x:"));
}

TEST(CueSheetParser, ClassifiesLines) {
    struct Case {
        const char* line;
        ECueLineKind kind;
        const char* value;
    } cases[] = {
        {"  TITLE \"Rock 'n' Rollin'\"  ", eCueTitle, "Rock 'n' Rollin"},
        {"REM GENRE \"Jazz\"", eCueGenre, "Jazz"},
        {"REM  DATE   1999", eCueDate, "1999"},
        {"REM COMMENT x y", eCueComment, "x y"},
        {"REM X", eCueOther, ""},
        {"\tTRACK 01 AUDIO", eCueOther, "01 AUDIO"},
        {"track 01 AUDIO", eCueOther, "01 AUDIO"},
        {"TRACK", eCueOther, ""},
        {"", eCueOther, ""},
        {"FILE \"a b.wav\" WAVE", eCueFile, "a b.wav\" WAVE"},
        {"PERFORMER ''", eCuePerformer, ""},
    };
    for (const Case& c : cases) {
        String value;
        EXPECT_EQ(c.kind, CCueSheet::classifyLine(text(c.line), value)) << c.line;
        EXPECT_EQ(c.value, utf8(value)) << c.line;
    }
}

TEST(CueSheetParser, ReadsSectionsTracksAndSheetValues) {
    TempFolder folder;
    WarningCapture warnings;
    P<CCueSheet> sheet = parse(folder,
                               "\xEF\xBB\xBFREM GENRE Jazz\r\nREM DATE 1999\r\nREM DISCID 0A0B0C0D\r\nCATALOG 123\r\n"
                               "PERFORMER \"Band\"\r\nTITLE \"Album\"\r\nSONGWRITER Writer\r\n"
                               "FILE \"a b.wav\" WAVE\r\n"
                               "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    PERFORMER \"Singer\"\r\n"
                               "    INDEX 00 00:00:00\r\n    INDEX 01 00:02:00\r\n"
                               "\tTRACK 02 AUDIO\r\n    TITLE \"Still one\"\r\n"
                               "  track 03 AUDIO\r\n"
                               "  TRACK 04 audio\r\n    TITLE \"Four\"\r\n    INDEX 01 03:00:00\r\n"
                               "  TRACK 05 MODE1/2352\r\n    TITLE \"Data\"\r\n    INDEX 01 04:00:00\r\n"
                               "FILE C:\\Music\\b.mp3 MP3\r\n"
                               "  TRACK 06 AUDIO\r\n    TITLE \"Six\"\r\n    INDEX 01 00:00:00\r\n");
    EXPECT_TRUE(warnings.messages().empty());
    EXPECT_EQ("Album", utf8(sheet->getTitle()));
    EXPECT_EQ("Band", utf8(sheet->getPerformer()));
    EXPECT_EQ("Writer", utf8(sheet->getSongwriter()));
    ASSERT_EQ(2, sheet->getFileCount());
    P<ICueSheetFile> first = sheet->getFile(0);
    EXPECT_EQ("file://" + folder.path() + "/a%20b.wav", uriText(first->getUri()));
    EXPECT_EQ("0A0B0C0D", utf8(first->getDiscId()));
    EXPECT_EQ("123", utf8(first->getCatalog()));
    EXPECT_EQ("file:///C:/Music/b.mp3", uriText(sheet->getFile(1)->getUri()));
    // The tab-indented TRACK line is no keyword, so its title renames track 01; the
    // data track's lines go to track 04.
    EXPECT_EQ("[Still one@00:02:00|Data@04:00:00][Six@00:00:00]", titles(*sheet));
    P<ICueSheetTrack> one = first->getTrack(0);
    EXPECT_TRUE(one->hasPregap());
    EXPECT_EQ(0, one->getStartSeconds());
    EXPECT_EQ("Singer", utf8(one->getPerformer()));
    EXPECT_EQ("Album", utf8(one->getAlbum()));
    EXPECT_EQ("Jazz", utf8(one->getGenre()));
    EXPECT_EQ("1999", utf8(one->getDate()));
    EXPECT_EQ("Writer", utf8(one->getSongwriter()));
    EXPECT_EQ("Band", utf8(first->getTrack(1)->getPerformer()));
    EXPECT_EQ(240, first->getTrack(1)->getStartSeconds());
}

TEST(CueSheetParser, WarnsAndSkipsWhatItCannotUse) {
    TempFolder folder;
    WarningCapture warnings;
    const std::string uri = uriText(fileURI(folder.file("sheet.cue")));
    P<CCueSheet> sheet = parse(folder,
                               "FILE a.wav WAVE\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                               "  TRACK 02 AUDIO\n    TITLE Lost\n"
                               "FILE b.wav WAVE\n  TRACK 01 AUDIO\n    TITLE T\n    INDEX 100 00:00:00\n"
                               "    INDEX x 00:00:00\n    INDEX 01\n    INDEX 01 00:01:00\n"
                               "FILE c.wav WAVE\n");
    EXPECT_EQ((std::vector<std::string>{
                  "Unexpected tag in line: INDEX 01 00:00:00, file: " + uri,
                  "Invalid track index in line: INDEX 100 00:00:00, file: " + uri,
                  "Invalid track index in line: INDEX x 00:00:00, file: " + uri,
                  "Unexpected Index format in line: INDEX 01, file: " + uri,
                  "Unexpected tag in line: , file: " + uri,
              }),
              warnings.messages());
    EXPECT_EQ("[][T@00:01:00][]", titles(*sheet));
}

TEST(CueSheetParser, SplitsIndexesIntoTracks) {
    TempFolder folder;
    const std::string text = "FILE a.wav WAVE\n  TRACK 01 AUDIO\n    TITLE Song\n    INDEX 01 00:00:00\n"
                             "    INDEX 02 03:00:00\nREM Intro\n    INDEX 03 04:00:00\n    TITLE Renamed\n";
    EXPECT_EQ("[Renamed@00:00:00|Song - Intro@03:00:00|Song@04:00:00]", titles(*parse(folder, text, true)));
    P<CCueSheet> whole = parse(folder, text, false);
    EXPECT_EQ("[Renamed@00:00:00]", titles(*whole));
    EXPECT_EQ("03:00:00", utf8(whole->getFile(0)->getTrack(0)->getIndex(2)));
    EXPECT_EQ("04:00:00", utf8(whole->getFile(0)->getTrack(0)->getIndex(3)));
    EXPECT_EQ(4, whole->getFile(0)->getTrack(0)->getIndexCount());
}

TEST(CueSheetParser, MissingFileFails) {
    TempFolder folder;
    EXPECT_NE("no exception",
              failureOf([&] { tessel::make<CCueSheet>(fileURI(folder.file("none.cue")).get(), false); }));
}

TEST(CueSheetModel, TracksAndSections) {
    P<ICueSheetTrack> track = createCueSheetTrackForAlbum(u"Al", u"Pe");
    EXPECT_EQ(2, track->getIndexCount());
    EXPECT_EQ("", utf8(track->getIndex(5)));
    EXPECT_EQ(-1, track->getIndexSeconds(5));
    track->setIndex(-1, u"x");
    track->setIndexSeconds(3, 1.0);
    EXPECT_EQ(4, track->getIndexCount());
    EXPECT_EQ("00:01:00", utf8(track->getIndex(3)));
    track->setStartSeconds(2);
    EXPECT_EQ(2, track->getStartSeconds());
    track->setTitle(u"T");
    P<ICueSheetTrack> bare = track->clone(false);
    EXPECT_EQ(2, bare->getIndexCount());
    EXPECT_EQ("T", utf8(bare->getTitle()));
    EXPECT_EQ("Al", utf8(bare->getAlbum()));
    EXPECT_EQ("00:01:00", utf8(track->clone(true)->getIndex(3)));

    P<ICueSheetFile> file = createCueSheetFileFromPath(u"/music/a.wav");
    EXPECT_EQ("file:///music/a.wav", uriText(file->getUri()));
    file->addTrack(nullptr);
    file->insertTrack(-1, track);
    file->insertTrack(0, nullptr);
    EXPECT_EQ(0, file->getTrackCount());
    file->addNewTrack();
    file->insertTrack(0, track);
    file->insertTrack(9, bare);
    ASSERT_EQ(3, file->getTrackCount());
    EXPECT_EQ(track.get(), file->getTrack(0).get());
    EXPECT_EQ(bare.get(), file->getTrack(2).get());
    EXPECT_FALSE(file->getTrack(3));
    EXPECT_FALSE(file->getTrack(-1));
}

namespace {

P<ICueSheetTrack> newTrack(const char* title, double start, const char* performer = "", const char* album = "") {
    P<ICueSheetTrack> track = createCueSheetTrack();
    track->setTitle(text(title));
    if (start >= 0)
        track->setStartSeconds(start);
    track->setPerformer(text(performer));
    track->setAlbum(text(album));
    return track;
}

} // namespace

TEST(CueSheetWriter, WritesHeaderSectionsAndTracks) {
    TempFolder folder;
    P<CCueSheet> sheet = tessel::make<CCueSheet>();
    P<ICueSheetFile> first = createCueSheetFileFromPath(text(folder.file("one.flac")));
    first->setCatalog(u"0123456789012");
    first->setDiscId(u"ABCD");
    P<ICueSheetTrack> opening = newTrack("Say \"Hi\"", 0, "Band", "Album");
    opening->setGenre(u"Rock");
    opening->setDate(u"2001");
    opening->setIndex(0, u"00:00:00");
    opening->setIndex(3, u"00:30:00");
    first->addTrack(opening);
    first->addTrack(newTrack("Two\r\nlines", 60.5, "Band", "Album"));
    first->addTrack(newTrack("Three", 120, "Other", "Album"));
    sheet->addFile(first);
    P<ICueSheetFile> second = createCueSheetFileFromPath(text(folder.file("sub/two.mp3")));
    second->addTrack(newTrack("Four", 0));
    second->addTrack(newTrack("Five", 10));
    sheet->addFile(second);
    P<ICueSheetFile> third = createCueSheetFileFromPath(u"/x/three.AIFC");
    third->addTrack(newTrack("Six", 0));
    sheet->addFile(third);

    const std::string target = folder.file("out.cue");
    ASSERT_TRUE(sheet->save(fileURI(target), true));
    EXPECT_EQ(uriText(fileURI(target)), uriText(sheet->getUri()));
    EXPECT_EQ("\xEF\xBB\xBF"
              "CATALOG 0123456789012\r\n"
              "REM DISCID ABCD\r\n"
              "REM GENRE Rock\r\n"
              "REM DATE 2001\r\n"
              "TITLE \"Album\"\r\n"
              "FILE \"one.flac\" WAVE\r\n"
              "  TRACK 01 AUDIO\r\n    TITLE \"Say \"Hi\"\"\r\n    PERFORMER \"Band\"\r\n"
              "    INDEX 00 00:00:00\r\n    INDEX 01 00:00:00\r\n    INDEX 02 \r\n    INDEX 03 00:30:00\r\n"
              "  TRACK 02 AUDIO\r\n    TITLE \"Two  lines\"\r\n    PERFORMER \"Band\"\r\n    INDEX 01 01:00:38\r\n"
              "  TRACK 03 AUDIO\r\n    TITLE \"Three\"\r\n    PERFORMER \"Other\"\r\n    INDEX 01 02:00:00\r\n"
              "FILE \"sub/two.mp3\" MP3\r\n"
              "  TRACK 04 AUDIO\r\n    TITLE \"Four\"\r\n    INDEX 01 00:00:00\r\n"
              "  TRACK 05 AUDIO\r\n    TITLE \"Five\"\r\n    INDEX 01 00:10:00\r\n"
              "FILE \"/x/three.AIFC\" AIFF\r\n"
              "  TRACK 06 AUDIO\r\n    TITLE \"Six\"\r\n    INDEX 01 00:00:00\r\n",
              readBytes(target));

    // The sheet's own values come first; a quote inside a title reads back.
    sheet->setPerformer(u"Sheet Band");
    sheet->setTitle(u"Sheet Title");
    sheet->setSongwriter(u"Sheet Writer");
    ASSERT_TRUE(sheet->save(fileURI(target), false));
    const std::string absolute = readBytes(target);
    EXPECT_NE(std::string::npos,
              absolute.find("PERFORMER \"Sheet Band\"\r\nTITLE \"Sheet Title\"\r\nSONGWRITER \"Sheet Writer\"\r\n"
                            "FILE \"" + folder.file("one.flac") + "\" WAVE\r\n"));
    P<CCueSheet> back = tessel::make<CCueSheet>(fileURI(target).get(), false);
    EXPECT_EQ("Sheet Title", utf8(back->getTitle()));
    EXPECT_EQ("Say \"Hi", utf8(back->getFile(0)->getTrack(0)->getTitle()));
    EXPECT_EQ(6, back->getFile(0)->getTrackCount() + back->getFile(1)->getTrackCount() + back->getFile(2)->getTrackCount());
}

TEST(CueSheetWriter, SharedPerformerOnly) {
    TempFolder folder;
    P<CCueSheet> sheet = tessel::make<CCueSheet>();
    P<ICueSheetFile> file = createCueSheetFileFromPath(u"/a.wav");
    file->addTrack(newTrack("A", 0, "Same", "X"));
    file->addTrack(newTrack("B", 1, "Same", "Y"));
    sheet->addFile(file);
    ASSERT_TRUE(sheet->save(fileURI(folder.file("s.cue")), false));
    EXPECT_EQ(0u, readBytes(folder.file("s.cue")).find("\xEF\xBB\xBFPERFORMER \"Same\"\r\nFILE \"/a.wav\" WAVE\r\n"));
}

TEST(CueSheetWriter, FailedSaveLeavesTheTargetAlone) {
    TempFolder folder;
    const std::string target = folder.file("old.cue");
    writeBytes(target, "old sheet");
    P<CCueSheet> empty = tessel::make<CCueSheet>();
    EXPECT_FALSE(empty->save(fileURI(target), false));

    P<CCueSheet> sheet = tessel::make<CCueSheet>();
    P<ICueSheetFile> file = createCueSheetFileFromPath(u"/a.wav");
    file->addTrack(newTrack("Good", 0));
    file->addTrack(newTrack("No index", -1));
    sheet->addFile(file);
    EXPECT_FALSE(sheet->save(fileURI(target), false));
    EXPECT_EQ("old sheet", readBytes(target));
    EXPECT_FALSE(sheet->getUri());

    P<ICueSheetFile> untitled = createCueSheetFileFromPath(u"/a.wav");
    untitled->addTrack(newTrack("", 0));
    P<CCueSheet> other = tessel::make<CCueSheet>();
    other->addFile(untitled);
    EXPECT_FALSE(other->save(fileURI(target), false));
    EXPECT_EQ("old sheet", readBytes(target));
}

namespace {

class CForeignTrack : public tessel::CObject, public virtual ICueSheetTrack {
public:
    bool hasPregap() override { return false; }
    int32_t getIndexCount() override { return 2; }
    String getIndex(int32_t) override { return u"00:00:00"; }
    void setIndex(int32_t, const String&) override {}
    double getIndexSeconds(int32_t) override { return 0; }
    void setIndexSeconds(int32_t, double) override {}
    double getStartSeconds() override { return 0; }
    void setStartSeconds(double) override {}
    String getTitle() override { return u"T"; }
    void setTitle(const String&) override {}
    String getAlbum() override { return u""; }
    void setAlbum(const String&) override {}
    String getPerformer() override { return u""; }
    void setPerformer(const String&) override {}
    String getGenre() override { return u""; }
    void setGenre(const String&) override {}
    String getDate() override { return u""; }
    void setDate(const String&) override {}
    String getSongwriter() override { return u""; }
    void setSongwriter(const String&) override {}
    P<ICueSheetTrack> clone(bool) override { return this; }
};

} // namespace

TEST(CueSheetWriter, ForeignTracksCannotBeWritten) {
    TempFolder folder;
    P<CCueSheet> sheet = tessel::make<CCueSheet>();
    P<ICueSheetFile> file = createCueSheetFileFromPath(u"/a.wav");
    file->addTrack(tessel::make<CForeignTrack>());
    sheet->addFile(file);
    EXPECT_THROW(sheet->save(fileURI(folder.file("x.cue")), false), tessel::CCastError);
    EXPECT_FALSE(exists(folder.file("x.cue")));
}

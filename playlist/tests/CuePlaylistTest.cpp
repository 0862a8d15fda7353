#include "PlaylistTestSupport.h"

#include "playlist/CPlaylistFactory.h"

#include <cstdint>

using namespace playlisttest;
using tessel::P;
using tessel::String;

namespace {

P<playlist::IPlaylist> loadSheet(const TempFolder& folder, const std::string& text) {
    writeBytes(folder.file("list.cue"), text);
    return playlist::getPlaylistFactory()->load(*fileURI(folder.file("list.cue")));
}

// The FILE lines of a written sheet, and how many TRACK lines follow each.
std::string sections(const std::string& sheet) {
    std::string summary;
    size_t at = 0;
    while ((at = sheet.find('\n', at)) != std::string::npos) {
        ++at;
        if (sheet.compare(at, 5, "FILE ") == 0)
            summary += "|" + sheet.substr(at + 5, sheet.find('\r', at) - at - 5) + ":";
        else if (sheet.compare(at, 8, "  TRACK ") == 0)
            summary += "T";
    }
    if (sheet.compare(3, 5, "FILE ") == 0)
        summary = "|" + sheet.substr(8, sheet.find('\r') - 8) + ":" + summary;
    return summary;
}

// A silent 16-bit stereo WAV file of whole seconds at 44.1 kHz.
void writeWav(const std::string& path, int seconds) {
    const uint32_t dataBytes = uint32_t(seconds) * 44100 * 4;
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string bytes = "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + le16(1) + le16(2) + le32(44100) +
                        le32(44100 * 4) + le16(4) + le16(16) + "data" + le32(dataBytes);
    bytes.append(dataBytes, '\0');
    writeBytes(path, bytes);
}

} // namespace

TEST(CuePlaylist, TracksBecomeItemsWithStartsAndDurations) {
    TempFolder folder;
    P<playlist::IPlaylist> list = loadSheet(folder,
                                            "PERFORMER \"Band\"\n"
                                            "FILE \"album.wav\" WAVE\n"
                                            "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                                            "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 00 04:03:00\n"
                                            "    INDEX 01 04:05:38\n"
                                            "  TRACK 03 AUDIO\n    TITLE \"Three\"\n    PERFORMER \"Guest\"\n"
                                            "    INDEX 01 08:32:00\n"
                                            "FILE \"other.wav\" WAVE\n"
                                            "  TRACK 04 AUDIO\n    INDEX 01 00:00:00\n"
                                            "  TRACK 05 AUDIO\n    TITLE \"Five\"\n    INDEX 01 01:00:00\n");
    EXPECT_EQ(3, list->getKind());
    EXPECT_EQ("Band", utf8(list->getPerformer()));
    EXPECT_EQ("", utf8(list->getTitle()));
    ASSERT_EQ(4, list->getItems()->getSize());
    const std::string base = "file://" + folder.path() + "/";
    struct Expected {
        const char* file;
        const char* title;
        double start;
        double duration;
        const char* artist;
    } expected[] = {
        {"album.wav", "One", 0, 243, "Band"},
        {"album.wav", "Two", 243, 269, "Band"},
        {"album.wav", "Three", 512, -1, "Guest"},
        {"other.wav", "Five", 60, -1, "Band"},
    };
    for (int32_t i = 0; i < 4; ++i) {
        playlist::IPlaylistItem* entry = itemAt(*list, i);
        EXPECT_EQ(base + expected[i].file, uriText(entry->getLocation())) << i;
        EXPECT_EQ(expected[i].title, utf8(entry->getTitle())) << i;
        EXPECT_NEAR(expected[i].start, entry->getStart(), 1e-9) << i;
        EXPECT_NEAR(expected[i].duration, entry->getDuration(), 1e-9) << i;
        EXPECT_EQ(expected[i].artist, utf8(entry->getArtist())) << i;
    }
}

TEST(CuePlaylist, StartsAndDurationsFromIndexOne) {
    TempFolder folder;
    P<playlist::IPlaylist> list = loadSheet(folder,
                                            "TITLE \"\"\nFILE a.wav WAVE\n"
                                            "  TRACK 01 AUDIO\n    TITLE A\n    INDEX 01 00:00:00\n"
                                            "  TRACK 02 AUDIO\n    TITLE B\n    INDEX 01 04:05:37\n"
                                            "  TRACK 03 AUDIO\n    TITLE C\n    INDEX 01 08:32:00\n");
    ASSERT_EQ(3, list->getItems()->getSize());
    EXPECT_NEAR(245.5, itemAt(*list, 0)->getDuration(), 1.0 / 75);
    EXPECT_NEAR(266.5, itemAt(*list, 1)->getDuration(), 1.0 / 75);
    EXPECT_EQ(-1, itemAt(*list, 2)->getDuration());
}

TEST(CuePlaylist, SharedAlbumAndArtistNameThePlaylist) {
    TempFolder folder;
    const std::string tracks = "FILE a.wav WAVE\n  TRACK 01 AUDIO\n    TITLE A\n    PERFORMER P\n    INDEX 01 00:00:00\n"
                               "  TRACK 02 AUDIO\n    TITLE B\n    PERFORMER P\n    INDEX 01 00:10:00\n";
    // Without TITLE the album of the tracks is the sheet's remembered TITLE: none here.
    P<playlist::IPlaylist> none = loadSheet(folder, tracks);
    EXPECT_EQ("", utf8(none->getTitle()));
    EXPECT_EQ("P", utf8(none->getPerformer()));

    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    for (const char* name : {"a", "b"}) {
        P<playlist::IPlaylistItem> entry = item(std::string("file:///music/") + name + ".wav", name);
        entry->setAlbum(u"Shared Album");
        list->addItem(entry);
    }
    playlist::getPlaylistFactory()->save(list, *fileURI(folder.file("shared.cue")));
    P<playlist::IPlaylist> back = playlist::getPlaylistFactory()->load(*fileURI(folder.file("shared.cue")));
    EXPECT_EQ("Shared Album", utf8(back->getTitle()));
    EXPECT_EQ("", utf8(back->getPerformer()));
}

TEST(CueFileType, GroupsConsecutiveItemsOfOneFile) {
    TempFolder folder;
    struct Case {
        std::vector<std::pair<const char*, double>> items;
        std::string sections;
    } cases[] = {
        {{{"/m/a.wav", 0}, {"/m/b.mp3", 0}}, "|\"/m/a.wav\" WAVE:T|\"/m/b.mp3\" MP3:T"},
        {{{"/m/a.wav", 0}, {"/m/a.wav", 180}}, "|\"/m/a.wav\" WAVE:TT"},
        {{{"/m/a.wav", 0}, {"/m/b.wav", 0}, {"/m/a.wav", 180}}, "|\"/m/a.wav\" WAVE:T|\"/m/b.wav\" WAVE:T|\"/m/a.wav\" WAVE:T"},
    };
    for (const Case& c : cases) {
        P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
        for (const auto& entry : c.items) {
            P<playlist::IPlaylistItem> added = item(std::string("file://") + entry.first, "");
            added->setStart(entry.second);
            list->addItem(added);
        }
        list->addItem(item("wpd://device/x.wav", "device"));
        const std::string path = folder.file("out.cue");
        std::remove(path.c_str());
        playlist::getPlaylistFactory()->save(list, *fileURI(path));
        const std::string sheet = readBytes(path);
        EXPECT_EQ(c.sections, sections(sheet)) << c.sections;
        EXPECT_EQ(0u, sheet.find("\xEF\xBB\xBF"));
    }
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    list->addItem(item("file:///m/a.wav", ""));
    list->addItem(item("file:///m/a.wav", "Second"));
    itemAt(*list, 1)->setStart(180);
    playlist::getPlaylistFactory()->save(list, *fileURI(folder.file("two.cue")));
    EXPECT_NE(std::string::npos, readBytes(folder.file("two.cue"))
                                     .find("  TRACK 01 AUDIO\r\n    TITLE \"a\"\r\n    INDEX 01 00:00:00\r\n"
                                           "  TRACK 02 AUDIO\r\n    TITLE \"Second\"\r\n    INDEX 01 03:00:00\r\n"));

    P<playlist::IPlaylist> devices = playlist::getPlaylistFactory()->createPlaylist();
    devices->addItem(item("wmd://device/x.wav", "device"));
    playlist::getPlaylistFactory()->save(devices, *fileURI(folder.file("none.cue")));
    EXPECT_FALSE(exists(folder.file("none.cue")));
}

TEST(CueFileType, CueToolsAndShntoolReadWhatWeWrite) {
    if (!haveTool("cueprint") || !haveTool("cuebreakpoints") || !haveTool("shntool"))
        GTEST_SKIP() << "cuetools or shntool is not installed";
    TempFolder folder;
    writeWav(folder.file("tone.wav"), 6);
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    list->setTitle(u"The Album");
    list->setPerformer(u"The Band");
    const char* titles[] = {"First", "Second", "Third"};
    const double starts[] = {0, 1.5, 4};
    for (int i = 0; i < 3; ++i) {
        P<playlist::IPlaylistItem> entry = item(uriText(fileURI(folder.file("tone.wav"))), titles[i]);
        entry->setStart(starts[i]);
        list->addItem(entry);
    }
    const std::string sheet = folder.file("tone.cue");
    playlist::getPlaylistFactory()->save(list, *fileURI(sheet));

    std::string output;
    ASSERT_EQ(0, runTool({"cueprint", "-d", "%T|%P|%N\n", "-t", "%n:%t\n", sheet}, output));
    EXPECT_EQ("The Album|The Band|3\n1:First\n2:Second\n3:Third\n", output);
    ASSERT_EQ(0, runTool({"cuebreakpoints", sheet}, output));
    // Minutes, seconds and CD frames: 1.5 s is 112.5 frames, written as 113.
    EXPECT_EQ("0:01.38\n0:04.00\n", output);

    const std::string parts = folder.file("parts");
    std::filesystem::create_directory(parts);
    ASSERT_EQ(0, runTool({"shntool", "split", "-f", sheet, "-o", "wav", "-d", parts, folder.file("tone.wav")}, output));
    // Each part is a 44-byte header and 2,352 bytes a CD frame: 113, 187 and 150 frames.
    EXPECT_EQ(44u + 113u * 2352, readBytes(parts + "/split-track01.wav").size());
    EXPECT_EQ(44u + 187u * 2352, readBytes(parts + "/split-track02.wav").size());
    EXPECT_EQ(44u + 150u * 2352, readBytes(parts + "/split-track03.wav").size());
}

#include "PlaylistTestSupport.h"

#include "playlist/CPlaylistFactory.h"

using namespace playlisttest;
using tessel::P;

// The sample files (also the fuzz harnesses' seeds) load as their formats say.
TEST(SeedFiles, LoadThroughTheFactory) {
    const std::string seeds = std::string(PLAYLIST_TEST_DATA) + "/seeds/";
    struct Case {
        const char* name;
        int32_t items;
        const char* lastLocation;
        const char* firstTitle;
    } cases[] = {
        {"list.m3u", 3, "file:///home/u/b.mp3", "Artist - Title"},
        {"list.m3u8", 2, "SEEDS/lost.mp3", "Caf\xC3\xA9"},
        {"list.pls", 2, "file://server/share/b.mp3", "A"},
        {"list.wpl", 2, "http://radio.example/live", "A & B"},
        {"list.xspf", 2, "SEEDS/sub/c.mp3", "A"},
        {"Library.xml", 2, "file:///C:/Music/a.mp3", "C"},
        {"list.txt", 2, "SEEDS/sub/b.mp3", "A"},
        {"sheet.cue", 3, "SEEDS/b.mp3", "One"},
    };
    const std::string folder = "file://" + seeds;
    for (const Case& c : cases) {
        P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->load(*fileURI(seeds + c.name));
        ASSERT_TRUE(list) << c.name;
        ASSERT_EQ(c.items, list->getItems()->getSize()) << c.name;
        std::string last = c.lastLocation;
        if (last.compare(0, 6, "SEEDS/") == 0)
            last = folder + last.substr(6);
        EXPECT_EQ(last, uriText(itemAt(*list, c.items - 1)->getLocation())) << c.name;
        EXPECT_EQ(c.firstTitle, utf8(itemAt(*list, 0)->getTitle())) << c.name;
    }
    P<playlist::IPlaylist> sheet = playlist::getPlaylistFactory()->load(*fileURI(seeds + "sheet.cue"));
    EXPECT_EQ("Album", utf8(sheet->getTitle()));
    EXPECT_EQ("Band", utf8(sheet->getPerformer()));
    EXPECT_EQ("Guest", utf8(itemAt(*sheet, 1)->getArtist()));
    EXPECT_NEAR(4 * 60 + 5 + 38 / 75.0, itemAt(*sheet, 1)->getStart(), 1e-9);
}

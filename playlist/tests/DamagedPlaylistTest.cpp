#include "PlaylistTestSupport.h"

#include "playlist/CPlaylistFactory.h"

#include "tessel/CException.h"

#include <cmath>

using namespace playlisttest;
using tessel::P;

// Damaged and hostile files load as far as they make sense or fail with the system's
// exception; extreme numbers stay numbers and write back as plain digits.
TEST(DamagedPlaylists, LoadOrFailCleanly) {
    TempFolder folder;
    const std::string binary("\0\xFF\xFE\x01<\x80\xC3(\r\r\n\t\"'", 15);
    const std::string tabs(100000, '\t');
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a.m3u", binary},
        {"a.m3u8", "#EXTM3U\n#EXTINF:1e999,Huge\nhuge.mp3\n#EXTINF:-1e999,\n#EXTINF:,\n,\n"},
        {"a.pls", binary},
        {"b.pls", "File1=a.mp3\nLength1=1e400\nFile2\nTitle\nLength=-1e400"},
        {"a.wpl", binary},
        {"b.wpl", "<smil><body><seq><media src=\"a.mp3\" duration=\"1e400\"/><media src=\"\"/></seq></body></smil>"},
        {"a.xspf", binary},
        {"b.xspf", "<playlist><trackList><track><location>%zz:/\x01</location><duration>1e400</duration>"
                   "</track></trackList></playlist>"},
        {"a.xml", binary},
        {"b.xml", "<plist><dict><key>Tracks</key><dict><key>1</key><dict><key>Name</key><string/>"
                  "<key>Location</key><string/><key>Total Time</key><integer>1e400</integer></dict></dict>"
                  "<key>Playlists</key><array><dict><key>Playlist Items</key><array><dict><key>Track ID</key>"
                  "<integer>1</integer></dict><dict><key>Track ID</key></dict><string/></array></dict></array>"
                  "</dict></plist>"},
        {"a.txt", binary + "\n" + binary},
        {"b.txt", "header\n" + tabs + "\n" + std::string(26, '\t') + "a.mp3\t\t\t\n"},
        {"a.cue", binary},
        {"b.cue", "FILE\nFILE \"\" WAVE\n  TRACK 01 AUDIO\n  INDEX 01 99999999999:99:99\n  INDEX -5 00:00:00\n"
                  "REM\nREM \nTITLE\nFILE x WAVE\n  TRACK AUDIO\n    INDEX 99 00:00:00 extra\n"},
    };
    for (const Case& c : cases) {
        writeBytes(folder.file(c.name), c.bytes);
        P<playlist::IPlaylist> list;
        try {
            list = playlist::getPlaylistFactory()->load(*fileURI(folder.file(c.name)));
        } catch (const tessel::CException&) {
            continue;
        }
        ASSERT_TRUE(list) << c.name;
        for (int32_t i = 0; i < list->getItems()->getSize(); ++i) {
            const double duration = itemAt(*list, i)->getDuration();
            EXPECT_FALSE(std::isnan(duration)) << c.name;
        }
        for (const char* target : {"out.m3u8", "out.pls", "out.wpl", "out.xspf", "out.xml", "out.txt", "out.cue"})
            playlist::getPlaylistFactory()->save(list, *fileURI(folder.file(target)));
    }
    // Beyond the double range is no duration.
    P<playlist::IPlaylist> huge = playlist::getPlaylistFactory()->load(*fileURI(folder.file("a.m3u8")));
    EXPECT_EQ(-1, itemAt(*huge, 0)->getDuration());
    P<playlist::IPlaylist> pls = playlist::getPlaylistFactory()->load(*fileURI(folder.file("b.pls")));
    EXPECT_EQ(-1, itemAt(*pls, 0)->getDuration());
}

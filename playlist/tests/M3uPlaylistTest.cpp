#include "PlaylistTestSupport.h"

#include "playlist/CM3uFileType.h"
#include "playlist/CM3uPlaylist.h"
#include "playlist/CPlaylistFactory.h"

#include "tessel/CException.h"

using namespace playlisttest;
using tessel::P;
using tessel::String;

namespace {

P<playlist::IPlaylist> loadM3u(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    writeBytes(folder.file(name), bytes);
    return tessel::make<playlist::CM3uPlaylist>(*fileURI(folder.file(name)));
}

struct Expected {
    std::string location;
    std::string title;
    double duration;
};

void expectItems(playlist::IPlaylist& list, const std::vector<Expected>& expected, const std::string& base) {
    ASSERT_EQ(int32_t(expected.size()), list.getItems()->getSize());
    for (size_t i = 0; i < expected.size(); ++i) {
        playlist::IPlaylistItem* entry = itemAt(list, int32_t(i));
        EXPECT_EQ(base + expected[i].location, uriText(entry->getLocation())) << i;
        EXPECT_EQ(expected[i].title, utf8(entry->getTitle())) << i;
        EXPECT_EQ(expected[i].duration, entry->getDuration()) << i;
    }
}

} // namespace

TEST(M3uPlaylist, HeaderDecidesWhetherInformationLinesAreRead) {
    TempFolder folder;
    const std::string base = "file://" + folder.path() + "/";
    // "#EXTM3U " with a trailing blank is no header: every other line is an entry.
    P<playlist::IPlaylist> plain = loadM3u(folder, "plain.m3u", "#EXTM3U \n#EXTINF:12,Song\na.mp3\n");
    EXPECT_EQ(0, plain->getKind());
    expectItems(*plain, {{"%23EXTM3U%20", "", -1}, {"%23EXTINF:12,Song", "", -1}, {"a.mp3", "", -1}}, base);

    // With the header, "#" lines other than "#EXTINF:" are entries too.
    P<playlist::IPlaylist> extended =
        loadM3u(folder, "ext.m3u", "#EXTM3U\n#EXTINF:215,Artist - Title\nsub\\a.mp3\n\n#comment\n#EXTINF:x,T\nb.mp3\n");
    expectItems(*extended,
                {{"sub/a.mp3", "Artist - Title", 215}, {"%23comment", "", -1}, {"b.mp3", "T", -1}}, base);
}

TEST(M3uPlaylist, InformationLinesWithoutEntries) {
    TempFolder folder;
    const std::string base = "file://" + folder.path() + "/";
    // Two in a row: the first one's title becomes a location of its own, with its duration.
    P<playlist::IPlaylist> list = loadM3u(folder, "a.m3u",
                                          "#EXTM3U\n#EXTINF:10,lost.mp3\n#EXTINF:20,Second\nsecond.mp3\n"
                                          "#EXTINF:30\n#EXTINF:40,last.mp3\n");
    expectItems(*list, {{"lost.mp3", "<null>", 10}, {"second.mp3", "Second", 20}, {"last.mp3", "<null>", 40}}, base);
    // "#EXTINF:30" has no comma: no title, so the next information line drops it.
}

TEST(M3uPlaylist, LineEndsReadAlike) {
    TempFolder folder;
    const std::string base = "file://" + folder.path() + "/";
    for (const std::string& end : {std::string("\r\n"), std::string("\n")}) {
        P<playlist::IPlaylist> list =
            loadM3u(folder, "e.m3u", "#EXTM3U" + end + "#EXTINF:5,Fi\rve" + end + "a.mp3" + end + end + "b.mp3");
        expectItems(*list, {{"a.mp3", "Five", 5}, {"b.mp3", "", -1}}, base);
    }
}

TEST(M3uPlaylist, EncodingFollowsExtension) {
    TempFolder folder;
    const std::string base = "file://" + folder.path() + "/";
    P<playlist::IPlaylist> utf8List = loadM3u(folder, "u.M3U8", "#EXTM3U\n#EXTINF:1,Caf\xC3\xA9\n\xC3\xA9.mp3\n");
    expectItems(*utf8List, {{"\xC3\xA9.mp3", "Caf\xC3\xA9", 1}}, base);
    P<playlist::IPlaylist> cpList = loadM3u(folder, "c.m3u", "#EXTM3U\n#EXTINF:1,Caf\xE9 \x80\n\xE9.mp3\n");
    expectItems(*cpList, {{"\xC3\xA9.mp3", "Caf\xC3\xA9 \xE2\x82\xAC", 1}}, base);
    // A byte-order mark decides over the extension.
    P<playlist::IPlaylist> marked = loadM3u(folder, "m.m3u", "\xEF\xBB\xBF#EXTM3U\n#EXTINF:1,\xC3\xA9\na.mp3\n");
    expectItems(*marked, {{"a.mp3", "\xC3\xA9", 1}}, base);
}

TEST(M3uPlaylist, MissingFileFailsTheLoad) {
    TempFolder folder;
    EXPECT_NE("no exception", failureOf([&] { playlist::getPlaylistFactory()->load(*fileURI(folder.file("no.m3u"))); }));
}

TEST(M3uFileType, WritesInformationAndPathLines) {
    TempFolder folder;
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    list->addItem(item("file:///music/a%20b.mp3", "", 212.5));
    list->addItem(item("file:///music/b.mp3", "Title\r\nwith break", 0));
    list->addItem(item("file:///music/folder/", "Folder"));
    list->addItem(item("wpd://device/c.mp3", "Device"));
    list->addItem(item("WMD://device/d.mp3", "Device"));
    list->addItem(item("http://radio.example/live", "Radio", -3));
    list->addItem(item("file:///music/Caf%C3%A9.mp3", "\xE2\x82\xAC \xE2\x86\x92", 1));
    playlist::getPlaylistFactory()->save(list, *fileURI(folder.file("out.m3u")));
    EXPECT_EQ("#EXTM3U\r\n"
              "#EXTINF:213,a b\r\n/music/a b.mp3\r\n"
              "#EXTINF:-1,Title  with break\r\n/music/b.mp3\r\n"
              "#EXTINF:-1,Radio\r\nhttp://radio.example/live\r\n"
              // The code page has no arrow; the text writer leaves it out.
              "#EXTINF:1,\x80 \r\n/music/Caf\xE9.mp3\r\n",
              readBytes(folder.file("out.m3u")));

    playlist::getPlaylistFactory()->save(list, *fileURI(folder.file("out.M3U8")));
    const std::string utf8Text = readBytes(folder.file("out.M3U8"));
    EXPECT_EQ(0u, utf8Text.find("#EXTM3U\r\n"));
    EXPECT_NE(std::string::npos, utf8Text.find("#EXTINF:1,\xE2\x82\xAC \xE2\x86\x92\r\n/music/Caf\xC3\xA9.mp3\r\n"));

    // What we write reads back.
    P<playlist::IPlaylist> back = playlist::getPlaylistFactory()->load(*fileURI(folder.file("out.M3U8")));
    ASSERT_EQ(4, back->getItems()->getSize());
    EXPECT_EQ("file:///music/a%20b.mp3", uriText(itemAt(*back, 0)->getLocation()));
    EXPECT_EQ(213, itemAt(*back, 0)->getDuration());
    EXPECT_EQ("http://radio.example/live", uriText(itemAt(*back, 2)->getLocation()));
}

TEST(M3uFileType, NothingToWrite) {
    TempFolder folder;
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    playlist::getPlaylistFactory()->save(list, *fileURI(folder.file("empty.m3u")));
    EXPECT_FALSE(exists(folder.file("empty.m3u")));
    playlist::getPlaylistFactory()->save(nullptr, *fileURI(folder.file("empty.m3u")));
    EXPECT_FALSE(exists(folder.file("empty.m3u")));

    list->addItem(item("wpd://device/a.mp3", "A"));
    list->addItem(item("file:///music/", "folder"));
    list->addItem(item("file:///music/line%0Abreak.mp3", "injected"));
    writeBytes(folder.file("skipped.m3u"), "old");
    playlist::getPlaylistFactory()->save(list, *fileURI(folder.file("skipped.m3u")));
    EXPECT_EQ("#EXTM3U\r\n", readBytes(folder.file("skipped.m3u")));
}

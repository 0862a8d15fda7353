#include "PlaylistTestSupport.h"

#include "playlist/CPlaylistFactory.h"

using namespace playlisttest;
using tessel::P;

TEST(PlsPlaylist, EntriesInFileOrderWithAdjacentTitleAndLength) {
    TempFolder folder;
    writeBytes(folder.file("a.pls"),
               "[playlist]\r\nNumberOfEntries=9\r\n"
               "File3=c.mp3\r\nTitle3=C\r\nLength3=30\r\n"
               "Title1=Early\r\nFile1=a.mp3\r\nLength1=10.5\r\n"
               "File2=http://radio.example/live\r\nComment=x\r\nTitle2=Late\r\nLength2=20\r\n"
               "File4=\xC3\xA9=.mp3\r\nLength4=x\r\nVersion=2\r\nFile5=/music/e.mp3");
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->load(*fileURI(folder.file("a.pls")));
    EXPECT_EQ(0, list->getKind());
    const std::string base = "file://" + folder.path() + "/";
    struct Expected {
        std::string location;
        std::string title;
        double duration;
    } expected[] = {
        {base + "c.mp3", "C", 30},
        {base + "a.mp3", "", 10.5},
        {"http://radio.example/live", "", -1},
        {base + "\xC3\xA9=.mp3", "", -1},
        {"file:///music/e.mp3", "", -1},
    };
    ASSERT_EQ(5, list->getItems()->getSize());
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].location, uriText(itemAt(*list, i)->getLocation())) << i;
        EXPECT_EQ(expected[i].title, utf8(itemAt(*list, i)->getTitle())) << i;
        EXPECT_EQ(expected[i].duration, itemAt(*list, i)->getDuration()) << i;
    }
}

TEST(PlsFileType, NumbersEntriesByPosition) {
    TempFolder folder;
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    list->addItem(item("file:///music/a%20b.mp3", "A\nB", 212.5));
    list->getItems()->add(playlist::CPlaylistItem::create(nullptr, u"no location"));
    list->addItem(item("wpd://device/c.mp3", "", -1));
    playlist::getPlaylistFactory()->save(list, *fileURI(folder.file("out.pls")));
    EXPECT_EQ("[playlist]\r\nNumberOfEntries=2\r\n"
              "File1=/music/a b.mp3\r\nTitle1=A B\r\nLength1=213\r\n"
              "File3=wpd://device/c.mp3\r\nLength3=-1\r\n"
              "Version=2\r\n",
              readBytes(folder.file("out.pls")));

    P<playlist::IPlaylist> nothing = playlist::getPlaylistFactory()->createPlaylist();
    nothing->getItems()->add(playlist::CPlaylistItem::create(nullptr, u"no location"));
    writeBytes(folder.file("old.pls"), "old");
    playlist::getPlaylistFactory()->save(nothing, *fileURI(folder.file("old.pls")));
    EXPECT_EQ("old", readBytes(folder.file("old.pls")));
    playlist::getPlaylistFactory()->save(nothing, *fileURI(folder.file("new.pls")));
    EXPECT_FALSE(exists(folder.file("new.pls")));
}

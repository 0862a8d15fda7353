#include "PlaylistTestSupport.h"

#include "playlist/CCueFileType.h"
#include "playlist/CM3uFileType.h"
#include "playlist/CPlaylistFactory.h"
#include "playlist/CXspfFileType.h"
#include "playlist/playlistHelpers.h"

#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"

using namespace playlisttest;
using playlist::CPlaylistFactory;
using tessel::P;
using tessel::String;

TEST(PlaylistFactory, RecognisesPlaylistsByExtensionIgnoringCase) {
    P<CPlaylistFactory> factory = playlist::getPlaylistFactory();
    EXPECT_EQ(factory.get(), playlist::getPlaylistFactory().get());
    for (const char* name : {"/m/Party.M3U8", "/m/list.Wpl", "/m/Library.XML", "/m/notes.txt", "/m/a.m3u",
                             "/m/a.xspf", "/m/a.PLS", "/m/a.cue"})
        EXPECT_TRUE(factory->isSupported(*fileURI(name))) << name;
    for (const char* name : {"/m/README", "/m/a.mp3", "/m/a.m3u9", "/m/folder/"})
        EXPECT_FALSE(factory->isSupported(*fileURI(name))) << name;
}

TEST(PlaylistFactory, WithoutExtensionLoadsNothingAndWritesNothing) {
    TempFolder folder;
    P<CPlaylistFactory> factory = playlist::getPlaylistFactory();
    writeBytes(folder.file("list"), "#EXTM3U\n/a.mp3\n");
    EXPECT_FALSE(factory->load(*fileURI(folder.file("list"))));

    P<playlist::IPlaylist> list = factory->createPlaylist();
    list->addItem(item("file:///music/a.mp3", "A"));
    factory->save(list, *fileURI(folder.file("out")));
    EXPECT_FALSE(exists(folder.file("out")));
    factory->save(list, *fileURI(folder.file("out.m3u")));
    EXPECT_TRUE(exists(folder.file("out.m3u")));
}

TEST(PlaylistFactory, FileTypesAnswerTheirNamesAndExtensions) {
    P<playlist::IPlaylistFileType> m3u = tessel::make<playlist::CM3uFileType>();
    EXPECT_EQ(String(u"M3U"), m3u->getName());
    EXPECT_TRUE(m3u->supportsExtension(u"m3u8"));
    EXPECT_TRUE(m3u->supportsExtension(u".M3U"));
    EXPECT_FALSE(m3u->supportsExtension(String()));
    EXPECT_EQ(2, m3u->getExtensionArray()->getSize());
    EXPECT_EQ(2, m3u->getExtensions()->getCount());
    EXPECT_FALSE(m3u->getIconURI());
    EXPECT_TRUE(m3u->getApplicationName()->isEmpty());
    EXPECT_EQ(String(u"XML Shareable Playlist Format"), tessel::make<playlist::CXspfFileType>()->getName());
    EXPECT_EQ(String(u"CUE sheet"), tessel::make<playlist::CCueFileType>()->getName());
}

TEST(PlaylistModel, EmptyPlaylistHasKindThreeAndRefusesFileActions) {
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    EXPECT_EQ(3, list->getKind());
    EXPECT_EQ(0, list->getItems()->getSize());
    EXPECT_TRUE(list->getTitle()->isEmpty());
    EXPECT_FALSE(list->getTitle()->isNull());
    EXPECT_TRUE(list->getPerformer()->isEmpty());
    try {
        list->load(*fileURI("/tmp/x.m3u"));
        FAIL() << "load did not throw";
    } catch (const tessel::CMethodNotImplementedError& error) {
        EXPECT_EQ(String(u"Playlist base does not support any file action."), error.getMethodName());
        EXPECT_NE(std::string::npos, utf8(error.getMessage()).find("Playlist base does not support any file action."));
    }
}

TEST(PlaylistModel, AddAndInsertRefuseItemsWithoutLocationAndTheEnd) {
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    list->addItem(nullptr);
    list->addItem(playlist::CPlaylistItem::create(nullptr, u"none"));
    list->addItem(playlist::CPlaylistItem::create(tessel::make<tessel::CURI>().get(), u"empty"));
    EXPECT_EQ(0, list->getItems()->getSize());

    P<playlist::IPlaylistItem> a = item("file:///a.mp3", "a");
    P<playlist::IPlaylistItem> b = item("file:///b.mp3", "b");
    P<playlist::IPlaylistItem> c = item("file:///c.mp3", "c");
    list->addItem(a);
    list->addItem(b);
    list->insertItem(2, c);  // index equal to the count
    list->insertItem(-1, c);
    list->insertItem(0, nullptr);
    list->insertItem(0, playlist::CPlaylistItem::create(nullptr, u"none"));
    EXPECT_EQ(2, list->getItems()->getSize());
    list->insertItem(1, c);
    ASSERT_EQ(3, list->getItems()->getSize());
    EXPECT_EQ(String(u"a"), itemAt(*list, 0)->getTitle());
    EXPECT_EQ(String(u"c"), itemAt(*list, 1)->getTitle());
    EXPECT_EQ(String(u"b"), itemAt(*list, 2)->getTitle());
}

TEST(PlaylistModel, ItemsKeepCopiesOfTheirLocationsAndStartEmpty) {
    P<tessel::IURI> location = uri("file:///music/a.mp3");
    P<playlist::IPlaylistItem> entry = playlist::CPlaylistItem::create(location, u"A");
    EXPECT_NE(location.get(), entry->getLocation().get());
    EXPECT_EQ("file:///music/a.mp3", uriText(entry->getLocation()));
    EXPECT_EQ(-1.0, entry->getDuration());
    EXPECT_EQ(0.0, entry->getStart());
    EXPECT_TRUE(entry->getAlbum()->isEmpty());
    EXPECT_FALSE(entry->getAlbum()->isNull());
    EXPECT_TRUE(entry->getArtist()->isEmpty());
    EXPECT_EQ(12.5, playlist::CPlaylistItem::create(location, u"A", 12.5)->getDuration());
    P<playlist::IPlaylistItem> fromPath = playlist::CPlaylistItem::createFromPath(u"/music/b c.mp3", u"B");
    EXPECT_EQ("file:///music/b%20c.mp3", uriText(fromPath->getLocation()));
}

TEST(PlaylistHelpers, EntryTextsBecomeLocations) {
    P<tessel::IURI> folder = fileURI("/home/u/Lists/");
    struct Case {
        const char* entry;
        const char* location;
    } cases[] = {
        {"/home/u/a.mp3", "file:///home/u/a.mp3"},
        {"\\Music\\a.mp3", "file:///home/u/Lists/Music/a.mp3"},
        {"a.mp3", "file:///home/u/Lists/a.mp3"},
        {"..\\x\\a.mp3", "file:///home/u/x/a.mp3"},
        {"../x/a b.mp3", "file:///home/u/x/a%20b.mp3"},
        {"C:\\Music\\a.mp3", "file:///C:/Music/a.mp3"},
        {"c:/Music/a.mp3", "file:///c:/Music/a.mp3"},
        {"\\\\server\\share\\a.mp3", "file://server/share/a.mp3"},
        {"//server/share/a.mp3", "file://server/share/a.mp3"},
        {"http://radio.example/stream?x=1", "http://radio.example/stream?x=1"},
        {"wpd://device/a.mp3", "wpd://device/a.mp3"},
        {"100%.mp3", "file:///home/u/Lists/100%25.mp3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.location, uriText(playlist::resolveEntryLocation(text(c.entry), folder))) << c.entry;
    EXPECT_FALSE(playlist::resolveEntryLocation(String(), folder));
    EXPECT_FALSE(playlist::resolveEntryLocation(u"", folder));
    // Without a folder a relative entry stays relative.
    EXPECT_EQ("a.mp3", uriText(playlist::resolveEntryLocation(u"a.mp3", nullptr)));
}

TEST(PlaylistHelpers, PathTextsAndDefaultTitles) {
    EXPECT_TRUE(playlist::uriToPathText(nullptr)->isNull());
    EXPECT_TRUE(playlist::uriToPathText(tessel::make<tessel::CURI>())->isNull());
    EXPECT_EQ("/music/a b.mp3", utf8(playlist::uriToPathText(uri("file:///music/a%20b.mp3"))));
    EXPECT_EQ("http://radio.example/a", utf8(playlist::uriToPathText(uri("http://radio.example/a"))));
    EXPECT_EQ("Song.Name", utf8(playlist::defaultTitle(uri("file:///C:/Music/Song.Name.mp3"))));
    EXPECT_EQ("README", utf8(playlist::defaultTitle(uri("file:///music/README"))));
    EXPECT_EQ("", utf8(playlist::defaultTitle(uri("file:///music/"))));
}

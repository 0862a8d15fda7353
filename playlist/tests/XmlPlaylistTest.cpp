#include "PlaylistTestSupport.h"

#include "playlist/CPlaylistFactory.h"
#include "playlist/CWplPlaylist.h"
#include "playlist/CXspfPlaylist.h"

#include "tessel/CException.h"

using namespace playlisttest;
using tessel::P;
using tessel::String;

namespace {

P<playlist::IPlaylist> loadFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    writeBytes(folder.file(name), bytes);
    return playlist::getPlaylistFactory()->load(*fileURI(folder.file(name)));
}

std::string loadFailure(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    return failureOf([&] { loadFile(folder, name, bytes); });
}

void expectXmllintAccepts(const std::string& path) {
    if (!haveTool("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    std::string output;
    EXPECT_EQ(0, runTool({"xmllint", "--noout", "--nonet", path}, output)) << readBytes(path);
}

P<playlist::IPlaylist> threeItems() {
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    P<playlist::IPlaylistItem> first = item("file:///music/a%20%26%20b.mp3", "A & <B>", 3 * 3600);
    first->setArtist(u"Artist");
    first->setAlbum(u"Album");
    list->addItem(first);
    list->addItem(item("wpd://device/b.mp3", "Device"));
    list->addItem(item("file:///music/c.mp3", ""));
    return list;
}

} // namespace

TEST(WplPlaylist, ReadsMediaOfTheSequence) {
    TempFolder folder;
    P<playlist::IPlaylist> list = loadFile(folder, "list.wpl",
                                           "<?wpl version=\"1.0\"?>\n<smil><head><title>x</title></head><body><seq>"
                                           "<media src=\"..\\Music\\a.mp3\" trackTitle=\"A\" duration=\"215000\"/>"
                                           "<media src=\"C:\\Music\\b.mp3\" duration=\"abc\"/>"
                                           "<other src=\"/abs/c.mp3\" duration=\"-5\"/>"
                                           "<media trackTitle=\"no source\"/>"
                                           "</seq></body></smil>");
    EXPECT_EQ(0, list->getKind());
    ASSERT_EQ(3, list->getItems()->getSize());
    const std::string parent = std::filesystem::path(folder.path()).parent_path().string();
    EXPECT_EQ("file://" + parent + "/Music/a.mp3", uriText(itemAt(*list, 0)->getLocation()));
    EXPECT_EQ("A", utf8(itemAt(*list, 0)->getTitle()));
    EXPECT_EQ(215, itemAt(*list, 0)->getDuration());
    EXPECT_EQ("file:///C:/Music/b.mp3", uriText(itemAt(*list, 1)->getLocation()));
    EXPECT_TRUE(itemAt(*list, 1)->getTitle()->isNull());
    EXPECT_EQ(-1, itemAt(*list, 1)->getDuration());
    EXPECT_EQ("file:///abs/c.mp3", uriText(itemAt(*list, 2)->getLocation()));
    EXPECT_EQ(-1, itemAt(*list, 2)->getDuration());

    EXPECT_EQ(0, loadFile(folder, "empty.wpl", "<smil><body><seq/></body></smil>")->getItems()->getSize());

    // Without an XML declaration the bytes pass through as they are: UTF-8 stays UTF-8.
    P<playlist::IPlaylist> accents = loadFile(folder, "accents.wpl",
                                              "<?wpl version=\"1.0\"?>\n<smil><body><seq><media src=\"/m/Caf\xC3\xA9.mp3\" "
                                              "trackTitle=\"Caf\xC3\xA9 &amp; \xE2\x82\xAC\"/></seq></body></smil>");
    ASSERT_EQ(1, accents->getItems()->getSize());
    EXPECT_EQ("Caf\xC3\xA9 & \xE2\x82\xAC", utf8(itemAt(*accents, 0)->getTitle()));
    EXPECT_EQ("file:///m/Caf\xC3\xA9.mp3", uriText(itemAt(*accents, 0)->getLocation()));
}

TEST(XmlPlaylists, FailuresNameWhatIsMissing) {
    TempFolder folder;
    EXPECT_EQ("No Body Tag found", loadFailure(folder, "a.wpl", "<smil><head/></smil>"));
    EXPECT_EQ("No Seq Element found", loadFailure(folder, "a.wpl", "<smil><body><par/></body></smil>"));
    EXPECT_EQ("No Tracklist Tag found", loadFailure(folder, "a.xspf", "<playlist><title/></playlist>"));
    EXPECT_EQ("Error loading playlist",
              loadFailure(folder, "a.xspf",
                          "<playlist><trackList><track><location>a.mp3</location></track>"
                          "<track><title>no location</title></track></trackList></playlist>"));
    EXPECT_EQ("Error loading playlist",
              loadFailure(folder, "a.xspf",
                          "<playlist><trackList><track><location>a.mp3</location><title/></track>"
                          "</trackList></playlist>"));
    const std::string broken = folder.file("broken.wpl");
    EXPECT_EQ("Error loading playlist: " + uriText(fileURI(broken)), loadFailure(folder, "broken.wpl", "<smil><body>"));
    EXPECT_EQ("Error loading playlist: " + uriText(fileURI(folder.file("none.xspf"))),
              failureOf([&] { playlist::getPlaylistFactory()->load(*fileURI(folder.file("none.xspf"))); }));
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_EQ("Error loading playlist: " + uriText(fileURI(folder.file("deep.wpl"))),
              loadFailure(folder, "deep.wpl", "<smil><body><seq>" + deep));
}

TEST(XspfPlaylist, ReadsTracks) {
    TempFolder folder;
    P<playlist::IPlaylist> list =
        loadFile(folder, "a.xspf",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>"
                 "<track><location>file:///music/Caf%C3%A9.mp3</location><title>Caf\xC3\xA9</title>"
                 "<creator>C</creator><album>Al</album><duration>215000</duration></track>"
                 "<song><location>sub/b.mp3</location><duration>x</duration></song>"
                 "</trackList></playlist>");
    EXPECT_EQ(3, list->getKind());
    ASSERT_EQ(2, list->getItems()->getSize());
    playlist::IPlaylistItem* first = itemAt(*list, 0);
    EXPECT_EQ("file:///music/Caf\xC3\xA9.mp3", uriText(first->getLocation()));
    EXPECT_EQ("Caf\xC3\xA9", utf8(first->getTitle()));
    EXPECT_EQ("C", utf8(first->getArtist()));
    EXPECT_EQ("Al", utf8(first->getAlbum()));
    EXPECT_EQ(215, first->getDuration());
    EXPECT_EQ("file://" + folder.path() + "/sub/b.mp3", uriText(itemAt(*list, 1)->getLocation()));
    EXPECT_TRUE(itemAt(*list, 1)->getTitle()->isNull());
    EXPECT_EQ(-1, itemAt(*list, 1)->getDuration());
}

TEST(WplFileType, WritesReadableSmil) {
    TempFolder folder;
    P<playlist::IPlaylist> list = threeItems();
    list->addItem(item("http://radio.example/live?a=1&b=2", "Radio"));
    const std::string path = folder.file("Party.Mix.wpl");
    playlist::getPlaylistFactory()->save(list, *fileURI(path));
    EXPECT_EQ("<?wpl version=\"1.0\"?>\n"
              "<smil>\n"
              "\t<head>\n"
              "\t\t<meta name=\"ItemCount\" content=\"3\" />\n"
              "\t\t<title>Party.Mix</title>\n"
              "\t</head>\n"
              "\t<body>\n"
              "\t\t<seq>\n"
              "\t\t\t<media src=\"/music/a &amp; b.mp3\" trackTitle=\"A &amp; &lt;B&gt;\" duration=\"10800000\" />\n"
              "\t\t\t<media src=\"/music/c.mp3\" />\n"
              "\t\t\t<media src=\"http://radio.example/live?a=1&amp;b=2\" trackTitle=\"Radio\" />\n"
              "\t\t</seq>\n"
              "\t</body>\n"
              "</smil>\n",
              readBytes(path));
    expectXmllintAccepts(path);

    P<playlist::IPlaylist> back = playlist::getPlaylistFactory()->load(*fileURI(path));
    ASSERT_EQ(3, back->getItems()->getSize());
    EXPECT_EQ("file:///music/a%20&%20b.mp3", uriText(itemAt(*back, 0)->getLocation()));
    EXPECT_EQ("A & <B>", utf8(itemAt(*back, 0)->getTitle()));
    EXPECT_EQ(10800, itemAt(*back, 0)->getDuration());
    EXPECT_EQ("http://radio.example/live?a=1&b=2", uriText(itemAt(*back, 2)->getLocation()));
}

TEST(XspfFileType, WritesFileTracksOnly) {
    TempFolder folder;
    const std::string path = folder.file("Party.Mix.xspf");
    playlist::getPlaylistFactory()->save(threeItems(), *fileURI(path));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<playlist xmlns=\"http://xspf.org/ns/0/\" version=\"1\">\n"
              "\t<title>Party.Mix</title>\n"
              "\t<trackList>\n"
              "\t\t<track>\n"
              "\t\t\t<location>file:///music/a%20%26%20b.mp3</location>\n"
              "\t\t\t<title>A &amp; &lt;B&gt;</title>\n"
              "\t\t\t<creator>Artist</creator>\n"
              "\t\t\t<album>Album</album>\n"
              "\t\t\t<duration>10800000</duration>\n"
              "\t\t</track>\n"
              "\t\t<track>\n"
              "\t\t\t<location>file:///music/c.mp3</location>\n"
              "\t\t</track>\n"
              "\t</trackList>\n"
              "</playlist>\n",
              readBytes(path));
    expectXmllintAccepts(path);
    P<playlist::IPlaylist> back = playlist::getPlaylistFactory()->load(*fileURI(path));
    ASSERT_EQ(2, back->getItems()->getSize());
    EXPECT_EQ("Artist", utf8(itemAt(*back, 0)->getArtist()));
    EXPECT_EQ(10800, itemAt(*back, 0)->getDuration());
}

TEST(XmlFileTypes, NothingWritableLeavesTheTargetAlone) {
    TempFolder folder;
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    list->addItem(item("http://radio.example/live", "Radio"));
    list->addItem(item("wpd://device/a.mp3", "Device"));
    for (const char* name : {"old.xspf", "old.xml"}) {
        writeBytes(folder.file(name), "previous content");
        playlist::getPlaylistFactory()->save(list, *fileURI(folder.file(name)));
        EXPECT_EQ("previous content", readBytes(folder.file(name))) << name;
    }
    P<playlist::IPlaylist> devices = playlist::getPlaylistFactory()->createPlaylist();
    devices->addItem(item("wmd://device/a.mp3", "Device"));
    writeBytes(folder.file("old.wpl"), "previous content");
    playlist::getPlaylistFactory()->save(devices, *fileURI(folder.file("old.wpl")));
    EXPECT_EQ("previous content", readBytes(folder.file("old.wpl")));
    playlist::getPlaylistFactory()->save(devices, *fileURI(folder.file("new.wpl")));
    EXPECT_FALSE(exists(folder.file("new.wpl")));
}

TEST(XmlPlaylists, TextEndingInsideACharacterFailsCleanly) {
    TempFolder folder;
    // Long enough that the text is not kept inside the string object.
    const std::string start = "\xEF\xBB\xBF<playlist><trackList><track><location>";
    for (const char* name : {"cut.xspf", "cut.wpl", "cut.xml"}) {
        for (const char* end : {"\xF0", "\xF0\x9F", "\xE2"}) {
            EXPECT_NE("no exception", loadFailure(folder, name, start + end)) << name;
            EXPECT_NE("no exception", loadFailure(folder, name, start + "<a b=\"" + end)) << name;
        }
    }
}

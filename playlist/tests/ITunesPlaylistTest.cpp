#include "PlaylistTestSupport.h"

#include "playlist/CITunesFileType.h"
#include "playlist/CITunesPlaylist.h"
#include "playlist/CPlaylistFactory.h"

#include "tessel/CException.h"

using namespace playlisttest;
using tessel::P;
using tessel::String;

namespace {

const std::string kHeader =
    "Name\tArtist\tComposer\tAlbum\tGrouping\tGenre\tSize\tTime\tDisc Number\tDisc Count\tTrack Number\t"
    "Track Count\tYear\tDate Modified\tDate Added\tBit Rate\tSample Rate\tVolume Adjustment\tKind\tEqualizer\t"
    "Comments\tPlays\tLast Played\tSkips\tLast Skipped\tMy Rating\tLocation";

P<playlist::IPlaylist> loadFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    writeBytes(folder.file(name), bytes);
    return playlist::getPlaylistFactory()->load(*fileURI(folder.file(name)));
}

std::string library(const std::string& tracks, const std::string& playlists) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Major Version</key><integer>1</integer>" +
           tracks + playlists + "</dict></plist>";
}

std::string track(const std::string& id, const std::string& name, const std::string& location,
                  const std::string& extra = "") {
    return "<key>" + id + "</key><dict><key>Track ID</key><integer>" + id + "</integer><key>Name</key><string>" +
           name + "</string>" + extra + "<key>Location</key><string>" + location + "</string></dict>";
}

std::string entries(std::initializer_list<const char*> ids) {
    std::string text = "<key>Playlist Items</key><array>";
    for (const char* id : ids)
        text += std::string("<dict><key>Track ID</key><integer>") + id + "</integer></dict>";
    return text + "</array>";
}

// A text export line with the given columns filled.
std::string textLine(std::initializer_list<std::pair<int, std::string>> columns, int count = 27) {
    std::vector<std::string> cells(static_cast<size_t>(count));
    for (const auto& column : columns)
        cells[size_t(column.first)] = column.second;
    std::string line;
    for (int i = 0; i < count; ++i)
        line += std::string(i ? "\t" : "") + cells[size_t(i)];
    return line;
}

} // namespace

TEST(ITunesPlaylist, ReadsTheFirstPlaylistOfALibrary) {
    TempFolder folder;
    const std::string tracks =
        "<key>Tracks</key><dict>" +
        track("10", "Local", "file://localhost/C:/Music/a.mp3",
              "<key>Artist</key><string>Art</string><key>Album</key><string>Alb</string>"
              "<key>Total Time</key><integer>215000</integer>") +
        track("11", "Share", "file://localhost//server/share/b.mp3") +
        track("12", "Posix", "file://localhost/home/u/c%20d.mp3", "<key>Total Time</key><integer>x</integer>") +
        track("13", "Web", "http://radio.example/live") +
        "<key>14</key><dict><key>Name</key><string>No location</string></dict>"
        "</dict>";
    const std::string playlists = "<key>Playlists</key><array><dict><key>Name</key><string>First</string>" +
                                  entries({"12", "99", "10", "14", "", "11", "13"}) + "</dict><dict>" +
                                  entries({"10"}) + "</dict></array>";
    P<playlist::IPlaylist> list = loadFile(folder, "Library.XML", library(tracks, playlists));
    EXPECT_EQ(3, list->getKind());
    ASSERT_EQ(4, list->getItems()->getSize());
    EXPECT_EQ("file:///home/u/c%20d.mp3", uriText(itemAt(*list, 0)->getLocation()));
    EXPECT_EQ(-1, itemAt(*list, 0)->getDuration());
    playlist::IPlaylistItem* local = itemAt(*list, 1);
    EXPECT_EQ("file:///C:/Music/a.mp3", uriText(local->getLocation()));
    EXPECT_EQ("Local", utf8(local->getTitle()));
    EXPECT_EQ("Art", utf8(local->getArtist()));
    EXPECT_EQ("Alb", utf8(local->getAlbum()));
    EXPECT_EQ(215, local->getDuration());
    EXPECT_EQ("file://server/share/b.mp3", uriText(itemAt(*list, 2)->getLocation()));
    EXPECT_EQ("http://radio.example/live", uriText(itemAt(*list, 3)->getLocation()));
}

TEST(ITunesPlaylist, FailuresNameWhatIsMissing) {
    TempFolder folder;
    auto failure = [&](const std::string& name, const std::string& bytes) {
        return failureOf([&] { loadFile(folder, name, bytes); });
    };
    EXPECT_EQ("No Body Tag found", failure("a.xml", "<plist><array/></plist>"));
    EXPECT_EQ("No Tracks found", failure("a.xml", library("", "<key>Playlists</key><array/>")));
    EXPECT_EQ("No Playlists found", failure("a.xml", library("<key>Tracks</key><dict/>", "")));
    EXPECT_EQ("Error loading playlist: " + uriText(fileURI(folder.file("b.xml"))), failure("b.xml", "<plist><dict>"));
    EXPECT_EQ("Format not supported",
              failureOf([&] { tessel::make<playlist::CITunesPlaylist>(*fileURI(folder.file("a.plist"))); }));
    EXPECT_EQ("Format not supported", failureOf([&] {
                  tessel::make<playlist::CITunesFileType>()->save(playlist::getPlaylistFactory()->createPlaylist(),
                                                                  *fileURI(folder.file("a.plist")));
              }));
    // A library without playlist entries is an empty playlist.
    EXPECT_EQ(0, loadFile(folder, "c.xml", library("<key>Tracks</key><dict/>", "<key>Playlists</key><array/>"))
                     ->getItems()
                     ->getSize());
}

TEST(ITunesPlaylist, ReadsTheTextExport) {
    TempFolder folder;
    const std::string text = textLine({{0, "Dropped"}, {26, "/music/dropped.mp3"}}) + "\r\n" +
                             textLine({{0, "Song"}, {1, "Art"}, {3, "Alb"}, {7, "215"}, {26, "  sub\\a.mp3 "}}) +
                             "\r\n\r\n" + textLine({{0, "Short"}, {25, "/music/short.mp3"}}, 26) + "\n" +
                             textLine({{0, "No path"}}) + "\n" +
                             textLine({{0, "Abs"}, {7, "x"}, {26, "/music/b.mp3"}}) + "\n";
    P<playlist::IPlaylist> list = loadFile(folder, "notes.TXT", text);
    ASSERT_EQ(2, list->getItems()->getSize());
    playlist::IPlaylistItem* song = itemAt(*list, 0);
    EXPECT_EQ("file://" + folder.path() + "/sub/a.mp3", uriText(song->getLocation()));
    EXPECT_EQ("Song", utf8(song->getTitle()));
    EXPECT_EQ("Art", utf8(song->getArtist()));
    EXPECT_EQ("Alb", utf8(song->getAlbum()));
    EXPECT_EQ(215, song->getDuration());
    EXPECT_EQ("file:///music/b.mp3", uriText(itemAt(*list, 1)->getLocation()));
    EXPECT_EQ(-1, itemAt(*list, 1)->getDuration());
}

namespace {

P<playlist::IPlaylist> mixedItems() {
    P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->createPlaylist();
    P<playlist::IPlaylistItem> first = item("file:///music/a%20b.mp3", "Tab\there", 215.4);
    first->setArtist(u"Line\r\nbreak");
    first->setAlbum(u"Al & bum");
    list->addItem(first);
    list->addItem(item("http://radio.example/live", "Web"));
    list->addItem(item("file:///music/c.mp3", "", 0));
    return list;
}

} // namespace

TEST(ITunesFileType, WritesALibraryThatPlistToolsRead) {
    TempFolder folder;
    const std::string path = folder.file("My List.xml");
    playlist::getPlaylistFactory()->save(mixedItems(), *fileURI(path));
    const std::string written = readBytes(path);
    EXPECT_EQ(0u, written.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE plist PUBLIC "
                               "\"-//Apple Computer//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n"
                               "\t<dict>\n\t\t<key>Major Version</key>\n\t\t<integer>1</integer>\n"));
    EXPECT_NE(std::string::npos, written.find("<string>file://localhost/music/a%20b.mp3</string>"));
    EXPECT_EQ(std::string::npos, written.find("radio.example"));

    // Our export reads back, the track numbers keeping their gap.
    P<playlist::IPlaylist> back = playlist::getPlaylistFactory()->load(*fileURI(path));
    ASSERT_EQ(1, back->getItems()->getSize());  // the third item has no title, so no "Name"
    EXPECT_EQ("file:///music/a%20b.mp3", uriText(itemAt(*back, 0)->getLocation()));
    EXPECT_EQ(215.4, itemAt(*back, 0)->getDuration());

    if (haveTool("python3")) {
        std::string output;
        const std::string script =
            "import plistlib,sys\n"
            "d=plistlib.load(open(sys.argv[1],'rb'))\n"
            "p=d['Playlists'][0]\n"
            "print(d['Major Version'],d['Minor Version'],p['Name'],p['All Items'],"
            "[e['Track ID'] for e in p['Playlist Items']],sorted(d['Tracks']))\n"
            "t=d['Tracks']['1']\n"
            "print(t['Name'],t['Artist'],t['Album'],t['Total Time'],t['Location'])\n"
            "print(sorted(d['Tracks']['3']))\n";
        ASSERT_EQ(0, runTool({"python3", "-c", script, path}, output));
        EXPECT_EQ("1 1 My List True [1, 3] ['1', '3']\n"
                  "Tab\there Line\r\nbreak Al & bum 215400 file://localhost/music/a%20b.mp3\n"
                  "['Location', 'Track ID']\n",
                  output);
    }
    if (!haveTool("plistutil"))
        GTEST_SKIP() << "plistutil is not installed";
    std::string output;
    const std::string converted = folder.file("converted.plist");
    ASSERT_EQ(0, runTool({"plistutil", "-i", path, "-o", converted, "-f", "bin"}, output));
    EXPECT_EQ(0, readBytes(converted).find("bplist00"));
}

TEST(ITunesFileType, WritesTheTextExport) {
    TempFolder folder;
    const std::string path = folder.file("list.txt");
    playlist::getPlaylistFactory()->save(mixedItems(), *fileURI(path));
    EXPECT_EQ(kHeader + "\r\n" +
                  textLine({{0, "Tab here"}, {1, "Line  break"}, {3, "Al & bum"}, {7, "215"}, {10, "1"},
                            {26, "/music/a b.mp3"}}) +
                  "\r\n" + textLine({{10, "3"}, {26, "/music/c.mp3"}}) + "\r\n",
              readBytes(path));
    P<playlist::IPlaylist> back = playlist::getPlaylistFactory()->load(*fileURI(path));
    ASSERT_EQ(2, back->getItems()->getSize());
    EXPECT_EQ("Line  break", utf8(itemAt(*back, 0)->getArtist()));
    EXPECT_EQ(215, itemAt(*back, 0)->getDuration());
    EXPECT_EQ("file:///music/c.mp3", uriText(itemAt(*back, 1)->getLocation()));
}

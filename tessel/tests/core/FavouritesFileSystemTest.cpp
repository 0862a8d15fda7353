#include "CommandOutput.h"
#include "CoreTestText.h"
#include "FakeSchemeFiles.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CFavoritesFileObject.h"
#include "tessel/CFavoritesFileSystem.h"
#include "tessel/CURI.h"
#include "tessel/CXmlValueStore.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IIconFactory.h"
#include "tessel/IString.h"
#include "tessel/win32/CFileSystem.h"
#include "tessel/win32/CWin32IconHandleURI.h"
#include "tessel/win32/iconHandles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace tessel;
namespace fs = std::filesystem;

namespace {

P<IURI> uriOf(const std::string& text) {
    return make<CURI>(fromUTF8(text.c_str()));
}

String str(const std::string& text) {
    return fromUTF8(text.c_str());
}

std::string textOfUri(const P<IURI>& uri) {
    return uri ? textOf(uri->toString()) : std::string("<none>");
}

std::vector<std::string> stringsOf(const P<IConstEnum>& items) {
    std::vector<std::string> texts;
    while (items && items->hasMoreElements()) {
        P<IBase> item = items->next();
        if (auto* uri = dynamic_cast<IURI*>(item.get()))
            texts.push_back(textOf(uri->toString()));
        else
            texts.push_back(textOf(String(dynamic_cast<IString*>(item.get()))));
    }
    return texts;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
bool isGuidText(const std::string& text) {
    const std::string shape = "{........-....-....-....-............}";
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (shape[i] == '.' ? !hex : c != shape[i])
            return false;
    }
    return true;
}

// Names of the entries a cursor walks.
std::vector<std::string> namesOf(const P<IFileObjectCursor>& cursor) {
    std::vector<std::string> names;
    while (cursor && cursor->next())
        names.push_back(textOf(cursor->getName()));
    return names;
}

// A file-system item with icons of its own, as the target's live object.
class CLiveObject : public fakescheme::CFileObject {
public:
    CLiveObject(P<IURI> uri, P<IURI> openIcon, P<IURI> closedIcon)
        : fakescheme::CFileObject(std::move(uri), {"live", "12345"}), m_open(std::move(openIcon)),
          m_closed(std::move(closedIcon)) {}
    P<IURI> getIconURI(bool open) override { return open ? m_open : m_closed; }

private:
    P<IURI> m_open;
    P<IURI> m_closed;
};

// A folder the test hands in as a target.
class CFolderObject : public fakescheme::CFileObject {
public:
    explicit CFolderObject(P<IURI> uri) : fakescheme::CFileObject(std::move(uri), {"folder", ""}) {}
    int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
};

// Claims the "file" URIs under /live/; its objects show the icons "live-open.png" and
// "live-closed.png", except /live/gone, which it cannot find.
class CLiveFiles : public fakescheme::CFileSystem {
public:
    bool isURISupported(const IURI& uri) override { return uri.isScheme(u"file") && path(uri).rfind("/live/", 0) == 0; }
    P<IFileObject> getFileObject(const IURI& uri) override {
        if (path(uri) == "/live/gone")
            return nullptr;
        return make<CLiveObject>(uri.clone(), uriOf("file:///icons/live-open.png"),
                                 uriOf("file:///icons/live-closed.png"));
    }
};

// A home with the four user folders of the desktop and a settings file beside it; the
// global file system manager reaches the folders through the local file system.
class FavouritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/favourites-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_root = pattern;
        m_home = m_root + "/home";
        for (const char* name : {"Pictures", "Music", "Videos", "Documents"})
            fs::create_directories(m_home + "/" + name);
        fs::create_directories(m_root + "/config");
        std::ofstream(m_root + "/config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
                                                            "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                                            "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                                                            "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        setenv("HOME", m_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        m_settings = m_root + "/favourites.xml";
        m_local = win32::createFileSystem();
        m_fake = make<fakescheme::CFileSystem>();
        m_live = make<CLiveFiles>();
    }

    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The settings file as a new store, as the next program run would open it.
    P<IValueStore> openStore() {
        return make<CXmlValueStore>(*uriOf("file://" + m_settings), eValueStoreRead | eValueStoreWrite);
    }

    P<CFavoritesFileSystem> favourites(const P<IValueStore>& store) {
        P<CArray> fileSystems = make<CArray>(10);
        fileSystems->add(m_live.get());
        fileSystems->add(m_local.get());
        fileSystems->add(m_fake.get());
        return make<CFavoritesFileSystem>(fileSystems.get(), store.get());
    }

    // A store past its first start, holding no favourites.
    P<IValueStore> startedStore() {
        P<IValueStore> store = openStore();
        store->storeBool(u"firststart", false);
        return store;
    }

    std::string folderUri(const std::string& name) { return "file://" + m_home + "/" + name + "/"; }

    std::string fileContent() {
        std::ifstream file(m_settings, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::string m_root;
    std::string m_home;
    std::string m_settings;
    std::map<std::string, std::optional<std::string>> m_saved;
    P<IFileSystem> m_local;
    P<fakescheme::CFileSystem> m_fake;
    P<CLiveFiles> m_live;
};

// --- Persistence ---

TEST_F(FavouritesTest, FirstStartAddsTheUserFoldersAndTheNextStartReadsThemBack) {
    // The desktop's own tool names the folders; the list is in name order.
    std::vector<std::string> expected;
    for (const char* kind : {"DOCUMENTS", "MUSIC", "PICTURES", "VIDEOS"})
        expected.push_back("file://" + commandOutput(std::string("xdg-user-dir ") + kind) + "/");
    ASSERT_EQ(expected[2], folderUri("Pictures"));
    {
        P<IValueStore> store = openStore();
        P<CFavoritesFileSystem> first = favourites(store);
        EXPECT_EQ(stringsOf(first->getRootURIs()), expected);
        EXPECT_FALSE(store->loadBool(u"firststart", true));
        std::vector<std::string> sections = stringsOf(store->getSubStoreNames());
        ASSERT_EQ(sections.size(), 4u);
        std::vector<std::string> stored;
        for (const std::string& key : sections) {
            EXPECT_EQ(key.size(), 38u);
            EXPECT_TRUE(isGuidText(key)) << key;
            P<IValueStore> section = store->getSubStore(str(key), eValueStoreRead);
            ASSERT_TRUE(section);
            stored.push_back(textOf(section->loadString(u"uri", u"")));
            EXPECT_FALSE(section->loadBool(u"file", true));
            EXPECT_TRUE(section->hasValue(u"time"));
            EXPECT_TRUE(section->hasValue(u"size"));
            EXPECT_TRUE(section->hasValue(u"attributes"));
        }
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, expected);
    }
    // The sections are in the file, not only in memory.
    EXPECT_EQ(commandOutput("xmllint --xpath 'count(/valuestore/*[@uri or uri])' '" + m_settings + "'"), "4");
    // The folders' names are shown, and a second start adds nothing.
    P<IValueStore> store = openStore();
    P<CFavoritesFileSystem> second = favourites(store);
    EXPECT_EQ(namesOf(second->createFolderCursor(*uriOf("favorites:/"))),
              (std::vector<std::string>{"Documents", "Music", "Pictures", "Videos"}));
    EXPECT_EQ(stringsOf(second->getRootURIs()), expected);
    EXPECT_EQ(stringsOf(store->getSubStoreNames()).size(), 4u);
}

TEST_F(FavouritesTest, TheSameFolderTwiceGivesNoneAndNoSecondSection) {
    P<IValueStore> store = startedStore();
    P<CFavoritesFileSystem> favorites = favourites(store);
    P<IURI> music = uriOf(folderUri("Music"));
    EXPECT_TRUE(favorites->addFavoriteURI(music.get()));
    EXPECT_FALSE(favorites->addFavoriteURI(music.get()));
    EXPECT_EQ(stringsOf(store->getSubStoreNames()).size(), 1u);
    EXPECT_EQ(stringsOf(favorites->getRootURIs()).size(), 1u);
}

TEST_F(FavouritesTest, TargetsNoFileSystemAcceptsAndEmptyURIsGiveNone) {
    P<IValueStore> store = startedStore();
    P<CFavoritesFileSystem> favorites = favourites(store);
    P<fakescheme::CFileObject> elsewhere =
        make<fakescheme::CFileObject>(uriOf("other:/x.txt"), fakescheme::SFile{"x.txt", "x"});
    EXPECT_FALSE(favorites->addFavorite(elsewhere.get(), u"", nullptr, nullptr));
    EXPECT_FALSE(favorites->addFavorite(nullptr, u"", nullptr, nullptr));
    EXPECT_FALSE(favorites->addFavoriteURI(nullptr));
    EXPECT_FALSE(favorites->addFavoriteURI(uriOf("").get()));
    EXPECT_TRUE(stringsOf(store->getSubStoreNames()).empty());
}

TEST_F(FavouritesTest, RemovingDeletesTheSectionAndOtherURIsChangeNothing) {
    P<IValueStore> store = startedStore();
    P<CFavoritesFileSystem> favorites = favourites(store);
    P<IURI> music = uriOf(folderUri("Music"));
    P<IURI> videos = uriOf(folderUri("Videos"));
    favorites->addFavoriteURI(music.get());
    favorites->addFavoriteURI(videos.get());
    const std::string before = fileContent();
    favorites->removeFavorite(*uriOf(folderUri("Pictures")));
    favorites->removeFavorite(*uriOf("fake:/Music/"));
    EXPECT_EQ(fileContent(), before);
    EXPECT_EQ(stringsOf(store->getSubStoreNames()).size(), 2u);

    auto* kept = dynamic_cast<CFavoritesFileObject*>(favorites->getFileObject(*videos).get());
    ASSERT_TRUE(kept);
    favorites->removeFavorite(*music);
    EXPECT_EQ(stringsOf(favorites->getRootURIs()), std::vector<std::string>{folderUri("Videos")});
    EXPECT_EQ(stringsOf(store->getSubStoreNames()), std::vector<std::string>{textOf(kept->getKey())});
    EXPECT_FALSE(favorites->isURISupported(*music));
    // The next run sees the same.
    EXPECT_EQ(stringsOf(favourites(openStore())->getRootURIs()), std::vector<std::string>{folderUri("Videos")});
}

TEST_F(FavouritesTest, SectionsThatCannotBeShownAreLeftOutAndKept) {
    {
        P<IValueStore> store = startedStore();
        store->getSubStore(u"{00000000-0000-0000-0000-000000000001}", eValueStoreWrite)
            ->storeString(u"uri", u"other:/nobody/");
        store->getSubStore(u"{00000000-0000-0000-0000-000000000002}", eValueStoreWrite)
            ->storeString(u"uri", u"::not a uri");
        P<IValueStore> kept = store->getSubStore(u"{00000000-0000-0000-0000-000000000003}", eValueStoreWrite);
        kept->storeString(u"uri", u"fake:/kept.txt");
        kept->storeString(u"name", u"Kept");
        kept->storeBool(u"file", true);
        kept->storeInt64(u"size", 7);
        kept->storeInt64(u"time", 1234567);
        kept->storeInt(u"attributes", 2);
        // Missing values read as empty, 0 and false.
        store->getSubStore(u"{00000000-0000-0000-0000-000000000004}", eValueStoreWrite)
            ->storeString(u"uri", u"fake:/bare/");
    }
    P<IValueStore> store = openStore();
    P<CFavoritesFileSystem> favorites = favourites(store);
    EXPECT_EQ(stringsOf(favorites->getRootURIs()), (std::vector<std::string>{"fake:/bare/", "fake:/kept.txt"}));
    P<IFileObject> kept = favorites->getFileObject(*uriOf("fake:/kept.txt"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(textOf(kept->getName()), "Kept");
    EXPECT_TRUE(kept->isFile());
    EXPECT_EQ(kept->getType(), 0);
    EXPECT_EQ(kept->getSize(), 7);
    EXPECT_EQ(kept->getModifiedTimeMicros(), 1234567);
    EXPECT_EQ(kept->getCreatedTimeMicros(), 1234567);
    EXPECT_EQ(kept->getAccessedTimeMicros(), 1234567);
    EXPECT_EQ(kept->getAttributes(), 2);
    P<IFileObject> bare = favorites->getFileObject(*uriOf("fake:/bare/"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(textOf(bare->getName()), "");
    EXPECT_TRUE(bare->isFolder());
    EXPECT_EQ(bare->getType(), 1);
    EXPECT_EQ(bare->getSize(), 0);
    EXPECT_EQ(stringsOf(store->getSubStoreNames()).size(), 4u);
}

// --- Answers ---

TEST_F(FavouritesTest, TheRootListsByNameAndAFavouriteListsItsTarget) {
    std::ofstream(m_home + "/Music/song.flac") << "x";
    fs::create_directories(m_home + "/Music/Albums");
    P<CFavoritesFileSystem> favorites = favourites(startedStore());
    P<IURI> music = uriOf(folderUri("Music"));
    favorites->addFavorite(m_local->getFileObject(*uriOf(folderUri("Videos"))).get(), u"alpha", nullptr, nullptr);
    favorites->addFavorite(m_local->getFileObject(*music).get(), u"Zebra", nullptr, nullptr);
    favorites->addFavorite(m_fake->getFileObject(*uriOf("fake:/Mango/")).get(), u"Mango", nullptr, nullptr);
    ASSERT_EQ(stringsOf(favorites->getRootURIs()).size(), 2u) << "the fake has no such file";
    m_fake->files["/notes.txt"] = {"notes.txt", "abc"};
    favorites->addFavorite(m_fake->getFileObject(*uriOf("fake:/notes.txt")).get(), u"", nullptr, nullptr);

    P<IFileObjectCursor> root = favorites->createFolderCursor(*uriOf("favorites:/"), u"*.none");
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"Zebra", "alpha", "notes.txt"}));
    EXPECT_FALSE(root->next());

    std::vector<std::string> content = namesOf(favorites->createFolderCursor(*music));
    std::sort(content.begin(), content.end());
    EXPECT_EQ(content, (std::vector<std::string>{"Albums", "song.flac"}));

    // The root cursor's children are the target's entries; no file system, none.
    P<IFileObjectCursor> again = favorites->createFolderCursor(*uriOf("favorites:/"));
    ASSERT_TRUE(again->next());
    EXPECT_EQ(textOf(again->getName()), "Zebra");
    std::vector<std::string> children = namesOf(again->getChildren());
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, content);
    EXPECT_EQ(textOfUri(again->getURI()), folderUri("Music"));
    EXPECT_TRUE(again->isFolder());
}

TEST_F(FavouritesTest, ACursorWithoutACurrentFavouriteRaises) {
    P<CFavoritesFileSystem> favorites = favourites(startedStore());
    P<IFileObjectCursor> cursor = favorites->createFolderCursor(*uriOf("favorites:/"));
    EXPECT_THROW(cursor->getName(), CInvalidArgError);
    EXPECT_FALSE(cursor->next());
    EXPECT_FALSE(cursor->next());
    EXPECT_THROW(cursor->getURI(), CInvalidArgError);
}

TEST_F(FavouritesTest, AFavouritesURIGivesTheFavouriteItself) {
    P<CFavoritesFileSystem> favorites = favourites(startedStore());
    P<IURI> music = uriOf(folderUri("Music"));
    P<IFileObject> added = favorites->addFavorite(m_local->getFileObject(*music).get(), u"My music", nullptr, nullptr);
    ASSERT_TRUE(added);
    EXPECT_TRUE(favorites->isURISupported(*music));
    EXPECT_EQ(favorites->getFileObject(*music).get(), added.get());
    EXPECT_EQ(textOf(favorites->getFileObject(*music)->getName()), "My music");
    EXPECT_TRUE(added->hasSubFolders());
    EXPECT_TRUE(added->isFileSystemAncestor());
    // Other URIs go to the file system that accepts them, or give none.
    P<IURI> pictures = uriOf(folderUri("Pictures"));
    P<IFileObject> local = favorites->getFileObject(*pictures);
    ASSERT_TRUE(local);
    EXPECT_FALSE(dynamic_cast<CFavoritesFileObject*>(local.get()));
    EXPECT_FALSE(favorites->isURISupported(*pictures));
    EXPECT_FALSE(favorites->getFileObject(*uriOf("other:/x")));
}

TEST_F(FavouritesTest, AFavouriteMayStandForAURIOfItsOwn) {
    P<CFavoritesFileSystem> favorites = favourites(startedStore());
    P<IURI> target = uriOf(folderUri("Music"));
    P<IURI> own = uriOf("fake:/shown/");
    P<IURI> icon = uriOf("file:///icons/own.png");
    P<IFileObject> added = favorites->addFavorite(m_local->getFileObject(*target).get(), u"", icon.get(), own.get());
    ASSERT_TRUE(added);
    EXPECT_EQ(textOfUri(added->getURI()), "fake:/shown/");
    EXPECT_EQ(textOf(added->getName()), "Music");
    EXPECT_EQ(textOfUri(added->getIconURI(true)), "file:///icons/own.png");
    EXPECT_EQ(textOfUri(added->getIconURI(false)), "file:///icons/own.png");
}

TEST_F(FavouritesTest, IconsThatOnlyLiveWhileTheProgramRunsComeFromTheTarget) {
    struct SCase {
        const char* stored;
        const char* target;
        const char* open;
        const char* closed;
    };
    const std::vector<SCase> cases = {
        {"winsysicon:5", "file:///live/a/", "file:///icons/live-open.png", "file:///icons/live-closed.png"},
        {"WinSysIcon:5", "file:///live/b/", "file:///icons/live-open.png", "file:///icons/live-closed.png"},
        {"winHandle:/77", "file:///live/c/", "file:///icons/live-open.png", "file:///icons/live-closed.png"},
        {"winhandle:/77", "file:///live/d/", "file:///icons/live-open.png", "file:///icons/live-closed.png"},
        {"WINHANDLE:/77", "file:///live/e/", "file:///icons/live-open.png", "file:///icons/live-closed.png"},
        // A stored picture is kept.
        {"file:///icons/stored.png", "file:///live/f/", "file:///icons/stored.png", "file:///icons/stored.png"},
        // Only local items are asked again.
        {"winsysicon:5", "fake:/g/", "winsysicon:5", "winsysicon:5"},
    };
    P<CFavoritesFileSystem> favorites = favourites(startedStore());
    for (const SCase& item : cases) {
        P<IURI> target = uriOf(item.target);
        P<CFolderObject> object = make<CFolderObject>(target);
        P<IFileObject> favorite = favorites->addFavorite(object.get(), u"t", uriOf(item.stored).get(), nullptr);
        ASSERT_TRUE(favorite) << item.target;
        EXPECT_EQ(textOfUri(favorite->getIconURI(true)), item.open) << item.stored << " " << item.target;
        EXPECT_EQ(textOfUri(favorite->getIconURI(false)), item.closed) << item.stored << " " << item.target;
    }
    // A target that cannot be found any more: the built-in folder icons.
    P<IFileObject> gone = favorites->addFavorite(make<CFolderObject>(uriOf("file:///live/gone")).get(), u"gone",
                                                 uriOf("winsysicon:5").get(), nullptr);
    ASSERT_TRUE(gone);
    EXPECT_EQ(textOfUri(gone->getIconURI(true)), textOfUri(getIconFactory()->getStandardIconURI(4)));
    EXPECT_EQ(textOfUri(gone->getIconURI(false)), textOfUri(getIconFactory()->getStandardIconURI(3)));
    EXPECT_NE(textOfUri(gone->getIconURI(true)), textOfUri(gone->getIconURI(false)));
}

TEST_F(FavouritesTest, AnIconHandleStoredInTheSettingsGivesTheLiveIconAfterARestart) {
    P<IURI> target = uriOf("file:///live/album/");
    {
        P<CFavoritesFileSystem> favorites = favourites(startedStore());
        P<CFolderObject> object = make<CFolderObject>(target);
        P<IURI> handle = win32::makeIconHandleURI(win32::createIcon(win32::SIconImage{}));
        ASSERT_TRUE(favorites->addFavorite(object.get(), u"Album", handle.get(), nullptr));
    }
    P<IValueStore> store = openStore();
    std::vector<std::string> sections = stringsOf(store->getSubStoreNames());
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(textOf(store->getSubStore(str(sections[0]), eValueStoreRead)->loadString(u"iconuri-open", u""))
                  .rfind("winHandle:", 0),
              0u);
    P<CFavoritesFileSystem> favorites = favourites(store);
    EXPECT_EQ(textOfUri(favorites->getFileObject(*target)->getIconURI(false)), "file:///icons/live-closed.png");
}

TEST_F(FavouritesTest, RequestsGoToTheFileSystemThatAcceptsTheURI) {
    P<CFavoritesFileSystem> favorites = favourites(startedStore());
    P<IURI> folder = uriOf("fake:/folder/");
    P<IURI> file = uriOf("fake:/file.txt");
    EXPECT_TRUE(favorites->deleteNonEmptyFolder(*folder, false));
    EXPECT_TRUE(favorites->deleteFolder(*folder, true));
    EXPECT_TRUE(favorites->deleteFile(*file, false));
    EXPECT_TRUE(favorites->createFolder(*folder, false));
    EXPECT_FALSE(favorites->getFileInformation(*file));
    EXPECT_EQ(m_fake->log,
              (std::vector<std::string>{"deleteFolder /folder/", "trashFolder /folder/", "deleteFile /file.txt",
                                        "createFolder /folder/", "getFileInformation /file.txt"}));
    EXPECT_EQ(favorites->getAvailableSpace(*folder), 0);

    // Nothing accepts these: false, none and -1, never an error.
    P<IURI> other = uriOf("other:/x/");
    EXPECT_FALSE(favorites->deleteNonEmptyFolder(*other, false));
    EXPECT_FALSE(favorites->deleteFolder(*other, false));
    EXPECT_FALSE(favorites->deleteFile(*other, false));
    EXPECT_FALSE(favorites->createFolder(*other, false));
    EXPECT_FALSE(favorites->getFileInformation(*other));
    EXPECT_FALSE(favorites->getVolume(*other));
    EXPECT_FALSE(favorites->getStreamFactory(other.get()));
    EXPECT_FALSE(favorites->getStreamFactory(nullptr));
    EXPECT_EQ(favorites->getAvailableSpace(*other), -1);
    EXPECT_EQ(m_fake->log.size(), 5u);

    EXPECT_THROW(favorites->copyFile(*file, *uriOf("fake:/copy.txt"), true, nullptr), CMethodNotImplementedError);
    EXPECT_FALSE(favorites->getURIChain(*folder));
    EXPECT_FALSE(favorites->isVirtualURI(*folder));
}

TEST_F(FavouritesTest, LocalRequestsReachTheLocalFileSystem) {
    P<CFavoritesFileSystem> favorites = favourites(startedStore());
    const std::string doomed = m_home + "/Music/doomed";
    fs::create_directories(doomed + "/inner");
    P<IURI> uri = uriOf("file://" + doomed + "/");
    // Not a whole tree: the folder is not empty and stays.
    EXPECT_THROW(favorites->deleteNonEmptyFolder(*uri, false), CException);
    EXPECT_TRUE(fs::exists(doomed + "/inner"));
    fs::remove(doomed + "/inner");
    EXPECT_TRUE(favorites->deleteNonEmptyFolder(*uri, false));
    EXPECT_FALSE(fs::exists(doomed));

    P<IURI> music = uriOf(folderUri("Music"));
    EXPECT_GT(favorites->getAvailableSpace(*music), 0);
    ASSERT_TRUE(favorites->getVolume(*music));
    EXPECT_TRUE(favorites->isVolumeIDSupported(u"osfs:/"));
    EXPECT_FALSE(favorites->isVolumeIDSupported(u"nothing:"));
    EXPECT_FALSE(favorites->getVolumeByID(u"nothing:"));
    EXPECT_EQ(stringsOf(favorites->getVolumes(u"")).size(), stringsOf(m_local->getVolumes(u"")).size());
}

TEST_F(FavouritesTest, RejectsAMissingStore) {
    P<CArray> fileSystems = make<CArray>(10);
    EXPECT_THROW(make<CFavoritesFileSystem>(fileSystems.get(), nullptr), CInvalidArgError);
}

} // namespace

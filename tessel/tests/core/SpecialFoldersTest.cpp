#include "CoreTestText.h"

#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/ISystem.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "CommandOutput.h"

using namespace tessel;
namespace fs = std::filesystem;

namespace {

// Points HOME, TMPDIR and the XDG folders into a fresh folder and puts them back after.
class SpecialFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/specialfolders-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_root = pattern;
        m_home = m_root + "/home dir";
        fs::create_directories(m_home);
        fs::create_directories(m_root + "/tmp");
        fs::create_directories(m_root + "/config");
        for (const char* name : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        setenv("HOME", m_home.c_str(), 1);
        setenv("TMPDIR", (m_root + "/tmp").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
        m_system = getSystem();
        ASSERT_TRUE(m_system);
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

    void writeUserDirs(const std::string& text) {
        std::ofstream(m_root + "/config/user-dirs.dirs") << text;
    }

    // The local path of a folder URI; "<null>" for none.
    std::string pathOf(const P<IURI>& uri) {
        return uri ? textOf(m_system->toNativePath(*uri, false)) : std::string("<null>");
    }

    std::string m_root;
    std::string m_home;
    std::map<std::string, std::optional<std::string>> m_saved;
    P<ISystem> m_system;
};

TEST_F(SpecialFoldersTest, KindsFollowTheUserDirsFile) {
    const std::string docs = m_root + "/my docs";
    writeUserDirs("# written by a test\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                  "XDG_MUSIC_DIR=\"$HOME/Musik \\\"mit\\\" Zitat\"\n"
                  "  XDG_VIDEOS_DIR = \"$HOME/Filme/\"\n"
                  "XDG_DOCUMENTS_DIR=\"" + docs + "\"\n");
    const struct {
        int32_t kind;
        std::string path;
    } cases[] = {
        {1, m_home + "/Musik \"mit\" Zitat/"},
        {2, m_home + "/Filme/"},
        {3, docs + "/"}, // no pictures folder: the documents stand in
        {0, docs + "/"},
        {4, docs + "/"},
        {5, m_root + "/config/autostart/"},
        {6, docs + "/"},
        {7, docs + "/"},
        {8, docs + "/"},
        {9, m_home + "/"},
        {10, "<null>"},
        {11, "/"},
        {77, docs + "/"},
        {-1, docs + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(pathOf(m_system->getSpecialFolder(c.kind)), c.path);
    }
    EXPECT_EQ(textOf(m_system->getSpecialFolder(11)->toString()), "file:///");
    EXPECT_EQ(pathOf(m_system->getSpecialFolderItem(1)), m_home + "/Musik \"mit\" Zitat/");
    EXPECT_EQ(pathOf(m_system->getSpecialFolderItem(10)), docs + "/");
    EXPECT_EQ(pathOf(m_system->getSpecialFolderItem(11)), docs + "/");
    EXPECT_EQ(pathOf(m_system->getDesktopFolder()), m_home + "/Schreibtisch/");
    EXPECT_EQ(pathOf(m_system->getLocalAppDataFolder()), m_root + "/data/");
    EXPECT_EQ(pathOf(m_system->getWindowsFolder()), "/");

    // The desktop's own reader of the file agrees (its shell would take the quotes off).
    writeUserDirs("XDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_DOCUMENTS_DIR=\"" + docs + "\"\n");
    EXPECT_EQ(pathOf(m_system->getSpecialFolder(1)), m_home + "/Musik/");
    EXPECT_EQ(commandOutput("xdg-user-dir MUSIC") + "/", pathOf(m_system->getSpecialFolder(1)));
    EXPECT_EQ(commandOutput("xdg-user-dir DOCUMENTS") + "/", pathOf(m_system->getSpecialFolder(0)));
}

TEST_F(SpecialFoldersTest, DefaultsWithoutTheFileOrTheVariables) {
    EXPECT_EQ(pathOf(m_system->getSpecialFolder(0)), "<null>");
    EXPECT_EQ(pathOf(m_system->getSpecialFolder(3)), "<null>");
    EXPECT_EQ(pathOf(m_system->getDesktopFolder()), m_home + "/Desktop/");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(pathOf(m_system->getSpecialFolder(5)), m_home + "/.config/autostart/");
    EXPECT_EQ(pathOf(m_system->getLocalAppDataFolder()), m_home + "/.local/share/");
    // A relative variable is ignored, as the desktop rules say.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(pathOf(m_system->getLocalAppDataFolder()), m_home + "/.local/share/");
    fs::create_directories(m_home + "/.config");
    std::ofstream(m_home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME\"\nXDG_MUSIC_DIR=\"relative\"\n";
    EXPECT_EQ(pathOf(m_system->getSpecialFolder(3)), m_home + "/");
    EXPECT_EQ(pathOf(m_system->getSpecialFolder(1)), "<null>");
}

TEST_F(SpecialFoldersTest, CurrentFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(m_home);
    const std::string current = pathOf(m_system->getCurrentFolder());
    fs::current_path(before);
    EXPECT_EQ(current, fs::canonical(m_home).string() + "/");
}

TEST_F(SpecialFoldersTest, TheTemporaryFolderIsPrivate) {
    const std::string expected = m_root + "/tmp/velmora-" + std::to_string(getuid()) + "/";
    EXPECT_EQ(pathOf(m_system->getTempFolder()), expected);
    struct stat status{};
    ASSERT_EQ(lstat(expected.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    // Asked again it is the same folder; an opened-up one of ours is closed again.
    chmod(expected.c_str(), 0755);
    EXPECT_EQ(pathOf(m_system->getTempFolder()), expected);
    ASSERT_EQ(lstat(expected.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    // Without TMPDIR the shared /tmp holds it.
    unsetenv("TMPDIR");
    EXPECT_EQ(pathOf(m_system->getTempFolder()), "/tmp/velmora-" + std::to_string(getuid()) + "/");
}

TEST_F(SpecialFoldersTest, AForeignOrLinkedTemporaryFolderIsRefused) {
    const std::string path = m_root + "/tmp/velmora-" + std::to_string(getuid());
    fs::create_directories(m_root + "/elsewhere");
    fs::create_directory_symlink(m_root + "/elsewhere", path);
    EXPECT_THROW(m_system->getTempFolder(), CFileAccessDeniedError);
    fs::remove(path);

    std::ofstream(path) << "a file";
    EXPECT_THROW(m_system->getTempFolder(), CFileAccessDeniedError);
    fs::remove(path);

    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    const uid_t other = getuid() == 0 ? 65534 : 0;
    if (chown(path.c_str(), other, other) != 0)
        GTEST_SKIP() << "cannot give a folder to another user here";
    try {
        m_system->getTempFolder();
        ADD_FAILURE() << "a folder of another user was taken";
    } catch (const CFileAccessDeniedError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "Access to the file '" + path + "/' was denied.");
    }

    setenv("TMPDIR", (m_root + "/missing").c_str(), 1);
    EXPECT_THROW(m_system->getTempFolder(), CFileNotFoundError);
}

TEST_F(SpecialFoldersTest, TheTrashIsTheRecycleBin) {
    auto* system = dynamic_cast<win32::CSystem*>(m_system.get());
    ASSERT_TRUE(system);
    P<IURI> trash = m_system->toURI(fromUTF8((m_root + "/data/Trash").c_str()));
    P<IURI> folder = m_system->toURI(fromUTF8((m_root + "/data/Trash/").c_str()));
    P<IURI> other = m_system->toURI(fromUTF8((m_root + "/data/Trash/files").c_str()));
    EXPECT_TRUE(system->isRecycleBin(trash.get()));
    EXPECT_TRUE(system->isRecycleBin(folder.get()));
    EXPECT_FALSE(system->isRecycleBin(other.get()));
    EXPECT_TRUE(system->isRecycleBin(make<CURI>(String(u"trash:///")).get()));
    EXPECT_FALSE(system->isRecycleBin(make<CURI>(String(u"http://h/Trash")).get()));
    EXPECT_FALSE(system->isRecycleBin(nullptr));
}

} // namespace

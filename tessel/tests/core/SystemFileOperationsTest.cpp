#include "CommandOutput.h"
#include "CoreTestText.h"
#include "FakeSchemeFiles.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/ICopyFileProgessListener.h"
#include "tessel/win32/CSystem.h"
#include "tessel/win32/localPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

using namespace tessel;
using tessel::win32::CSystem;
using streamtest::readBytes;
using streamtest::writeBytes;
namespace fs = std::filesystem;

namespace {

P<IURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

P<IURI> fileURI(const std::string& path) {
    return win32::toFileURI(path, false);
}

P<IURI> folderURI(const std::string& path) {
    return win32::toFileURI(path, true);
}

std::string pathOf(const P<IURI>& item) {
    return win32::toLocalPath(*item);
}

// A fresh folder under the given root, removed with everything in it at the end.
class Folder {
public:
    explicit Folder(const std::string& root = fs::temp_directory_path().string()) {
        std::string pattern = root + "/tessel-sysfiles-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

class Progress : public CObject, public virtual ICopyFileProgessListener {
public:
    bool onCopyProgress(int64_t done, int64_t total) override {
        calls.emplace_back(done, total);
        return true;
    }
    std::vector<std::pair<int64_t, int64_t>> calls;
};

// A service whose unique names always draw the same number.
class RepeatingSystem : public CSystem {
public:
    int draws = 0;

protected:
    uint32_t drawUniqueNumber() override {
        ++draws;
        return 0xABCDEF01;
    }
};

// The name is the prefix, between `fewest` and `most` characters of the alphabet, then
// the suffix.
bool shapedLike(const std::string& name, const std::string& prefix, const std::string& alphabet, size_t fewest,
                size_t most, const std::string& suffix) {
    if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return middle.size() >= fewest && middle.size() <= most && middle.find_first_not_of(alphabet) == std::string::npos;
}

const std::string kHex = "0123456789ABCDEF";
const std::string kDigits = "0123456789";

std::string nameOf(const P<IURI>& item) {
    return fs::path(win32::toLocalPath(*item)).filename().string();
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A second file system for moves that cross one, or empty when /dev/shm is none.
std::string tmpfsRoot() {
    struct stat shm {};
    struct stat tmp {};
    if (stat("/dev/shm", &shm) != 0 || stat(fs::temp_directory_path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        return {};
    return "/dev/shm";
}

void makeTree(const std::string& root) {
    fs::create_directories(root + "/sub/deeper");
    writeBytes(root + "/a.txt", "alpha");
    writeBytes(root + "/sub/b.bin", std::string(200000, '\x7f'));
    writeBytes(root + "/sub/deeper/c", "");
    fs::create_symlink("../a.txt", root + "/sub/link");
    chmod((root + "/a.txt").c_str(), 0640);
}

class SystemFileOperationsTest : public ::testing::Test {
protected:
    P<CSystem> system = make<CSystem>();
    Folder folder;
};

} // namespace

TEST_F(SystemFileOperationsTest, FileURIsStayLocalOthersGoToTheManager) {
    fakescheme::CRegistration fake;
    fake.fileSystem->files["/dir/song.mp3"] = {"song.mp3", "12345"};
    P<IURI> song = uri(u"fake:/dir/song.mp3");
    EXPECT_TRUE(system->exists(song.get()));
    EXPECT_FALSE(system->isFolder(uri(u"fake:/dir/").get()));
    EXPECT_EQ(system->getFileSize(song.get()), 5u);
    system->getFileInformation(song.get());
    system->copyFile(song.get(), uri(u"fake:/dir/copy.mp3").get(), true);
    EXPECT_TRUE(system->deleteFile(song.get()));
    EXPECT_TRUE(system->deleteFileUndoable(song.get()));
    EXPECT_TRUE(system->deleteFolder(uri(u"fake:/dir/").get()));
    EXPECT_TRUE(system->deleteFolderUndoable(uri(u"fake:/dir/").get()));
    EXPECT_TRUE(system->deleteNonEmptyFolder(uri(u"fake:/dir/").get()));
    system->createFolder(uri(u"fake:/new/").get(), false);
    const std::vector<std::string>& log = fake.fileSystem->log;
    for (const char* expected : {"getFileInformation /dir/song.mp3", "copyFile /dir/song.mp3", "deleteFile /dir/song.mp3",
                                 "trashFile /dir/song.mp3", "deleteFolder /dir/", "trashFolder /dir/",
                                 "deleteNonEmptyFolder /dir/", "createFolder /new/"})
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;

    // "file" URIs never reach the fake, and empty URIs delete nothing.
    const size_t before = log.size();
    const std::string local = folder / "local.txt";
    writeBytes(local, "xyz");
    EXPECT_TRUE(system->exists(fileURI(local).get()));
    EXPECT_TRUE(system->isFolder(folderURI(folder.path()).get()));
    EXPECT_FALSE(system->isFolder(fileURI(local).get()));
    EXPECT_EQ(system->getFileSize(fileURI(local).get()), 3u);
    system->copyFile(fileURI(local).get(), fileURI(folder / "copy.txt").get(), false);
    EXPECT_EQ(readBytes(folder / "copy.txt"), "xyz");
    EXPECT_TRUE(system->deleteFile(fileURI(local).get()));
    EXPECT_FALSE(streamtest::exists(local));
    EXPECT_THROW(system->getFileSize(fileURI(local).get()), CFileNotFoundError);
    system->createFolderPath(folderURI(folder / "p/q/r").get(), false);
    EXPECT_TRUE(fs::is_directory(folder / "p/q/r"));
    P<IURI> empty = make<CURI>();
    EXPECT_FALSE(system->deleteFile(empty.get()));
    EXPECT_FALSE(system->deleteFolder(empty.get()));
    EXPECT_FALSE(system->deleteNonEmptyFolder(empty.get()));
    EXPECT_EQ(log.size(), before);
}

TEST_F(SystemFileOperationsTest, UniqueFilesAndFoldersArePrivateAndNamedByTheFormat) {
    P<IURI> missing = folderURI(folder / "not/yet");
    P<IURI> file = system->createUniqueFile(missing.get(), String(u"tmp"), String(u".dat"));
    const std::string path = pathOf(file);
    EXPECT_TRUE(shapedLike(nameOf(file), "tmp", kHex, 8, 8, ".dat")) << path;
    EXPECT_EQ(fs::path(path).parent_path().string(), folder / "not/yet");
    struct stat data {};
    ASSERT_EQ(stat(path.c_str(), &data), 0);
    EXPECT_EQ(data.st_size, 0);
    EXPECT_EQ(data.st_mode & 07777, 0600u);

    P<IURI> unique = system->createUniqueFolder(folderURI(folder / "parent").get(), String(u"dir"), String(u".x"));
    EXPECT_TRUE(unique->isFolder());
    const std::string folderPath = pathOf(unique);
    EXPECT_TRUE(shapedLike(fs::path(folderPath).parent_path().filename().string(), "dir", kHex, 8, 8, ".x"));
    ASSERT_EQ(stat(folderPath.c_str(), &data), 0);
    EXPECT_TRUE(S_ISDIR(data.st_mode));
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(data.st_mode & 07777, 0777u & ~mask);

    P<IURI> first = system->createTempFile(String(u"t"), String(u".tmp"));
    P<IURI> second = system->createTempFile(String(u"t"), String(u".tmp"));
    P<IURI> temporaryFolder = system->createTempFolder(String(u"f"), String(u""));
    EXPECT_TRUE(streamtest::exists(pathOf(first)));
    EXPECT_TRUE(streamtest::exists(pathOf(second)));
    system->deleteTempFiles();
    EXPECT_FALSE(streamtest::exists(pathOf(first)));
    EXPECT_FALSE(streamtest::exists(pathOf(second)));
    // Folders are not remembered; under the temporary folder they are private.
    ASSERT_EQ(stat(pathOf(temporaryFolder).c_str(), &data), 0);
    EXPECT_TRUE(S_ISDIR(data.st_mode));
    EXPECT_EQ(data.st_mode & 07777, 0700u);
    fs::remove(pathOf(temporaryFolder));
}

TEST_F(SystemFileOperationsTest, ATakenNameGivesUpAfterTenThousandTries) {
    P<RepeatingSystem> repeating = make<RepeatingSystem>();
    P<IURI> here = folderURI(folder.path());
    P<IURI> taken = repeating->createUniqueFile(here.get(), String(u"tmp"), String(u".dat"));
    EXPECT_EQ(fs::path(pathOf(taken)).filename(), "tmpABCDEF01.dat");
    repeating->draws = 0;
    try {
        repeating->createUniqueFile(here.get(), String(u"tmp"), String(u".dat"));
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(textOf(error.getMessage()), "Error creating unique file name. File exists");
    }
    EXPECT_EQ(repeating->draws, 10000);

    repeating->createUniqueFolder(here.get(), String(u"d"), String(u""));
    try {
        repeating->createUniqueFolder(here.get(), String(u"d"), String(u""));
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(textOf(error.getMessage()), "Error creating unique folder name. File exists");
    }
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"dABCDEF01", "tmpABCDEF01.dat"}));
}

TEST_F(SystemFileOperationsTest, MovingAFileKeepsOrReplacesTheTarget) {
    const std::string source = folder / "source.txt";
    const std::string target = folder / "target.txt";
    writeBytes(source, "new");
    writeBytes(target, "old");
    try {
        system->moveFile(fileURI(source).get(), fileURI(target).get(), false);
        FAIL() << "no error";
    } catch (const CFileError& error) {
        const std::string message = textOf(error.getMessage());
        EXPECT_EQ(message, "Error moving file '" + source + "' to '" + target + "'. (Code: " + std::to_string(EEXIST) +
                               ", File exists)");
    }
    EXPECT_EQ(readBytes(source), "new");
    EXPECT_EQ(readBytes(target), "old");

    P<Progress> progress = make<Progress>();
    system->moveFile(fileURI(source).get(), fileURI(target).get(), true, progress.get());
    EXPECT_FALSE(streamtest::exists(source));
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(progress->calls, (std::vector<std::pair<int64_t, int64_t>>{{0, 3}, {3, 3}}));

    EXPECT_THROW(system->moveFile(fileURI(source).get(), fileURI(target).get(), true), CFileNotFoundError);
    EXPECT_THROW(system->moveFile(fileURI(target).get(), uri(u"file://otherhost/x").get(), true), CInvalidArgError);
    EXPECT_EQ(readBytes(target), "new");
}

TEST_F(SystemFileOperationsTest, MovesCrossFileSystems) {
    const std::string shm = tmpfsRoot();
    if (shm.empty())
        GTEST_SKIP() << "no tmpfs apart from the temporary folder";
    Folder memory(shm);

    // A file, with the listener and over an existing target.
    const std::string source = memory / "song.bin";
    const std::string bytes(300000, 'q');
    writeBytes(source, bytes);
    chmod(source.c_str(), 0604);
    writeBytes(folder / "song.bin", "old");
    EXPECT_THROW(system->moveFile(fileURI(source).get(), fileURI(folder / "song.bin").get(), false), CFileError);
    EXPECT_EQ(readBytes(folder / "song.bin"), "old");
    P<Progress> progress = make<Progress>();
    system->moveFile(fileURI(source).get(), fileURI(folder / "song.bin").get(), true, progress.get());
    EXPECT_FALSE(streamtest::exists(source));
    EXPECT_EQ(readBytes(folder / "song.bin"), bytes);
    struct stat data {};
    ASSERT_EQ(stat((folder / "song.bin").c_str(), &data), 0);
    EXPECT_EQ(data.st_mode & 07777, 0604u);
    EXPECT_EQ(progress->calls, (std::vector<std::pair<int64_t, int64_t>>{{0, 300000}, {300000, 300000}}));

    // A tree: the same as the system's own mv makes of a copy of it.
    makeTree(memory / "tree");
    ASSERT_EQ(commandOutput("cp -a '" + (memory / "tree") + "' '" + (memory / "twin") + "' && mv '" +
                            (memory / "twin") + "' '" + (folder / "by-mv") + "' && echo ok"),
              "ok");
    system->moveFolder(folderURI(memory / "tree").get(), folderURI(folder / "ours").get(), false);
    EXPECT_FALSE(fs::exists(memory / "tree"));
    EXPECT_EQ(commandOutput("diff -r --no-dereference '" + (folder / "by-mv") + "' '" + (folder / "ours") +
                            "' && echo same"),
              "same");
    EXPECT_EQ(fs::read_symlink(folder / "ours/sub/link"), "../a.txt");
    ASSERT_EQ(stat((folder / "ours/a.txt").c_str(), &data), 0);
    EXPECT_EQ(data.st_mode & 07777, 0640u);
    // No temporary names are left beside the targets.
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"by-mv", "ours", "song.bin"}));
    EXPECT_TRUE(entries(memory.path()).empty());
}

TEST_F(SystemFileOperationsTest, ReplacingAFolderNeverLosesTheOldTarget) {
    makeTree(folder / "new");
    fs::create_directories(folder / "old");
    writeBytes(folder / "old/keep.txt", "kept");
    EXPECT_THROW(system->moveFolder(folderURI(folder / "new").get(), folderURI(folder / "old").get(), false), CFileError);
    EXPECT_EQ(readBytes(folder / "old/keep.txt"), "kept");

    // Into its own sub-folder: the move fails after the old target went aside.
    fs::create_directories(folder / "new/inner");
    writeBytes(folder / "new/inner/marker", "m");
    try {
        system->moveFolder(folderURI(folder / "new").get(), folderURI(folder / "new/inner").get(), true);
        FAIL() << "no error";
    } catch (const CFileError& error) {
        EXPECT_EQ(textOf(error.getMessage()), "Error moving folder '" + textOf(folderURI(folder / "new")->toString()) +
                                                  "' to '" + textOf(folderURI(folder / "new/inner")->toString()) +
                                                  "'.");
    }
    EXPECT_EQ(readBytes(folder / "new/inner/marker"), "m");
    EXPECT_EQ(entries(folder / "new"), (std::vector<std::string>{"a.txt", "inner", "sub"}));

    system->moveFolder(folderURI(folder / "new").get(), folderURI(folder / "old").get(), true);
    EXPECT_FALSE(fs::exists(folder / "new"));
    EXPECT_FALSE(fs::exists(folder / "old/keep.txt"));
    EXPECT_EQ(readBytes(folder / "old/a.txt"), "alpha");
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"old"}));
}

TEST_F(SystemFileOperationsTest, DeletedTreesLoseTheirLinksButNotWhatTheyPointTo) {
    Folder outside;
    writeBytes(outside / "precious.txt", "keep");

    // The replaced target goes, a read-only folder in it too; the folder its link names stays.
    makeTree(folder / "new");
    fs::create_directories(folder / "old/locked");
    writeBytes(folder / "old/locked/f", "x");
    fs::create_directory_symlink(outside.path(), folder / "old/outside");
    chmod((folder / "old/locked").c_str(), 0555);
    system->moveFolder(folderURI(folder / "new").get(), folderURI(folder / "old").get(), true);
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"old"}));
    EXPECT_EQ(entries(folder / "old"), (std::vector<std::string>{"a.txt", "sub"}));
    EXPECT_EQ(entries(outside.path()), (std::vector<std::string>{"precious.txt"}));

    // A source moved across file systems is deleted the same way.
    const std::string shm = tmpfsRoot();
    if (shm.empty())
        return;
    Folder memory(shm);
    fs::create_directories(memory / "tree/locked");
    writeBytes(memory / "tree/locked/f", "x");
    fs::create_directory_symlink(outside.path(), memory / "tree/outside");
    chmod((memory / "tree/locked").c_str(), 0555);
    system->moveFolder(folderURI(memory / "tree").get(), folderURI(folder / "moved").get(), false);
    EXPECT_TRUE(entries(memory.path()).empty());
    EXPECT_EQ(fs::read_symlink(folder / "moved/outside"), outside.path());
    EXPECT_EQ(readBytes(folder / "moved/locked/f"), "x");
    EXPECT_EQ(entries(outside.path()), (std::vector<std::string>{"precious.txt"}));
    chmod((folder / "moved/locked").c_str(), 0755);
}

TEST_F(SystemFileOperationsTest, LocalCopiesStayInsideTheirFolder) {
    fakescheme::CRegistration fake;
    fake.fileSystem->files["/music/song.mp3"] = {"song.mp3", "tune"};
    fake.fileSystem->files["/x/archive.tar.gz"] = {"archive.tar.gz", "tgz"};
    fake.fileSystem->files["/up"] = {"..", "u"};
    fake.fileSystem->files["/mid"] = {"a/../b", "m"};
    fake.fileSystem->files["/abs"] = {"/etc/x", "e"};
    fake.fileSystem->files["/dot"] = {".", "d"};
    P<IURI> target = folderURI(folder / "copies");

    P<IURI> local = fileURI(folder / "mine.txt");
    P<IURI> same = system->makeLocalCopy(target.get(), local.get(), nullptr);
    ASSERT_TRUE(same);
    EXPECT_NE(same.get(), local.get());
    EXPECT_TRUE(same->equals(*local));
    EXPECT_FALSE(fs::exists(folder / "copies"));

    P<IURI> song = system->makeLocalCopy(target.get(), uri(u"fake:/music/song.mp3").get(), nullptr);
    ASSERT_TRUE(song);
    EXPECT_EQ(pathOf(song), folder / "copies/song.mp3");
    EXPECT_EQ(readBytes(pathOf(song)), "tune");
    P<IURI> again = system->makeLocalCopy(target.get(), uri(u"fake:/music/song.mp3").get(), nullptr);
    EXPECT_TRUE(shapedLike(nameOf(again), "song-", kDigits, 1, 5, ".mp3")) << nameOf(again);
    EXPECT_EQ(readBytes(pathOf(again)), "tune");
    system->makeLocalCopy(target.get(), uri(u"fake:/x/archive.tar.gz").get(), nullptr);
    P<IURI> archive = system->makeLocalCopy(target.get(), uri(u"fake:/x/archive.tar.gz").get(), nullptr);
    EXPECT_TRUE(shapedLike(nameOf(archive), "archive-", kDigits, 1, 5, ".gz")) << nameOf(archive);

    struct Case {
        const char16_t* source;
        const char* name;
    };
    for (const Case& c : {Case{u"fake:/up", "_"}, Case{u"fake:/mid", "a_.._b"}, Case{u"fake:/abs", "_etc_x"},
                          Case{u"fake:/dot", "_"}}) {
        P<IURI> copy = system->makeLocalCopy(target.get(), uri(c.source).get(), nullptr);
        ASSERT_TRUE(copy) << c.name;
        EXPECT_EQ(fs::path(pathOf(copy)).parent_path().string(), folder / "copies") << c.name;
        EXPECT_TRUE(nameOf(copy) == c.name || shapedLike(nameOf(copy), std::string(c.name) + "-", kDigits, 1, 5, ""))
            << pathOf(copy);
    }
    EXPECT_FALSE(system->makeLocalCopy(target.get(), uri(u"fake:/missing").get(), nullptr));
    EXPECT_FALSE(system->makeLocalCopy(target.get(), uri(u"nobody:/x").get(), nullptr));
    EXPECT_THROW(system->makeLocalCopy(uri(u"fake:/music/").get(), uri(u"fake:/music/song.mp3").get(), nullptr),
                 CURITypeNotSupportedError);
}

TEST_F(SystemFileOperationsTest, ACancelledLocalCopyLeavesNoFile) {
    class Listener : public CObject, public virtual ILocalCopyProgressListener {
    public:
        explicit Listener(bool goOn) : m_goOn(goOn) {}
        bool onLocalCopyProgress(const String& name, int64_t read, int64_t total) override {
            calls.push_back(textOf(name) + " " + std::to_string(read) + "/" + std::to_string(total));
            return m_goOn;
        }
        std::vector<std::string> calls;

    private:
        bool m_goOn;
    };
    fakescheme::CRegistration fake;
    fake.fileSystem->files["/big.bin"] = {"big.bin", std::string(100000, 'b')};
    P<IURI> target = folderURI(folder.path());
    P<Listener> stop = make<Listener>(false);
    EXPECT_FALSE(system->makeLocalCopy(target.get(), uri(u"fake:/big.bin").get(), stop.get()));
    EXPECT_EQ(stop->calls, (std::vector<std::string>{"big.bin 65535/100000"}));
    EXPECT_TRUE(entries(folder.path()).empty());
    // Cancelled at the last piece: still nothing.
    fake.fileSystem->files["/small.bin"] = {"small.bin", "tiny"};
    EXPECT_FALSE(system->makeLocalCopy(target.get(), uri(u"fake:/small.bin").get(), stop.get()));
    EXPECT_TRUE(entries(folder.path()).empty());

    P<Listener> goOn = make<Listener>(true);
    P<IURI> copy = system->makeLocalCopy(target.get(), uri(u"fake:/big.bin").get(), goOn.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(goOn->calls, (std::vector<std::string>{"big.bin 65535/100000", "big.bin 100000/100000"}));
    EXPECT_EQ(readBytes(pathOf(copy)).size(), 100000u);
}

TEST_F(SystemFileOperationsTest, WaitingForAFileThatAnotherProcessLocks) {
    const std::string path = folder / "busy.dat";
    writeBytes(path, "x");
    // flock(1) holds the file in a process of its own, which then becomes the sleep.
    pid_t holder = 0;
    {
        std::vector<std::string> arguments{"flock", "--no-fork", "-x", path, "sleep", "30"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawnp(&holder, "flock", nullptr, nullptr, argv.data(), environ), 0);
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const int fd = open(path.c_str(), O_RDONLY);
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        if (held)
            break;
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(system->waitForFileAccess(fileURI(path).get(), 3000, 500, true));
    const auto waited = std::chrono::steady_clock::now() - before;
    // Seven tries with six pauses of 500 ms.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_LT(waited, std::chrono::milliseconds(4500));
    kill(holder, SIGTERM);
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(system->waitForFileAccess(fileURI(path).get(), 3000, 500, true));
    EXPECT_TRUE(system->waitForFileAccess(fileURI(path).get(), 3000, 500, false));
    EXPECT_EQ(readBytes(path), "x");

    const std::string missing = folder / "missing.dat";
    EXPECT_TRUE(system->waitForFileAccess(fileURI(missing).get(), 1000, 100, false));
    EXPECT_FALSE(streamtest::exists(missing));
    EXPECT_FALSE(system->waitForFileAccess(fileURI(missing).get(), 0, 100, true));
    EXPECT_FALSE(system->waitForFileAccess(uri(u"fake:/busy.dat").get(), 1000, 100, false));
    EXPECT_THROW(system->waitForFileAccess(uri(u"file://elsewhere/x").get(), 0, 100, true), CInvalidArgError);
}

TEST_F(SystemFileOperationsTest, FileNamesAndPathsLoseForbiddenCharacters) {
    struct Case {
        const char16_t* text;
        String replacement;
        bool path;
        bool driveColon;
        const char* expected;
    };
    const String null;
    const std::vector<Case> cases{
        {u"a:b", String(u"_"), false, false, "a_b"},
        {u"a:b", null, false, false, "a%3Ab"},
        {u"a:b", String(u""), false, false, "ab"},
        {u"<>:\"/\\|?*\t\n\r", String(u"_"), false, false, "____________"},
        {u"x\x01y\x1fz\x7f", String(u"-"), false, false, "x-y-z-"},
        {u"x\x01\x7f", null, false, false, "x%01%7F"},
        {u"  spaced name  ", String(u"_"), false, false, "spaced name"},
        {u"\u00e9t\u00e9?", null, false, false, "\xc3\xa9t\xc3\xa9%3F"},
        {u"C:/x?y", String(u"_"), true, true, "C:/x_y"},
        {u"C:/x?y", String(u"_"), true, false, "C_/x_y"},
        {u"/C:/a:b", String(u"_"), true, true, "/C:/a_b"},
        {u"a/b:c", null, true, false, "a/b%3Ac"},
    };
    for (const Case& c : cases) {
        const String result = c.path ? system->makeValidPath(String(c.text), c.replacement, c.driveColon)
                                     : system->makeValidFileName(String(c.text), c.replacement);
        EXPECT_EQ(textOf(result), c.expected) << textOf(String(c.text));
    }
}

TEST_F(SystemFileOperationsTest, TargetURIsOfCopiedTrees) {
    struct Case {
        const char16_t* source;
        const char16_t* base;
        const char16_t* target;
        const char* expected;
    };
    const std::vector<Case> cases{
        {u"fake://dev/base/100%25/x%3Fy.mp3", u"fake://dev/base/", u"file:///tmp/t/", "file:///tmp/t/100_/x_3Fy.mp3"},
        {u"fake://dev/base/a/b/c.txt", u"fake://dev/base/", u"file:///tmp/t/", "file:///tmp/t/a/b/c.txt"},
        {u"file:///src/a/b.txt", u"file:///src/", u"file:///dst/", "file:///dst/a/b.txt"},
        {u"fake://d/base/a/b.mp3", u"fake://d/base/", u"wpd://dev/Music/#storage1", "wpd://dev/Music/a/b.mp3#storage1"},
        {u"fake://d/base/a/b.mp3", u"fake://d/base/", u"wmd://dev/Music/#st", "wmd://dev/Music/a/b.mp3#st"},
        // Escaped dots are dots too.
        {u"fake://d/base/%2E%2E/a.txt", u"fake://d/base/", u"wpd://dev/Music/#s", nullptr},
        {u"fake://d/base/x/%2e%2E/%2E%2E/a.txt", u"fake://d/base/", u"file:///dst/", nullptr},
        {u"a/b.txt", nullptr, u"file:///dst/", "file:///dst/a/b.txt"},
        {u"", u"fake://d/base/", u"file:///dst/", nullptr},
        {u"fake://d/base/a.txt", u"fake://d/base", u"file:///dst/", nullptr},
        {u"fake://d/base/a.txt", u"fake://d/base/", u"file:///dst", nullptr},
        {u"fake://d/other/a.txt", u"fake://d/base/", u"file:///dst/", nullptr},
        {u"../a.txt", nullptr, u"file:///dst/", nullptr},
        {u"x/../../a.txt", nullptr, u"wpd://dev/Music/#s", nullptr},
        {u"/etc/passwd", nullptr, u"wpd://dev/Music/", nullptr},
        {u"//host/a.txt", nullptr, u"wpd://dev/Music/", nullptr},
    };
    for (const Case& c : cases) {
        P<IURI> base = c.base ? uri(c.base) : nullptr;
        P<IURI> result = system->getTargetURI(uri(c.source).get(), base.get(), uri(c.target).get());
        const std::string got = result ? textOf(result->toString()) : std::string("null");
        EXPECT_EQ(got, c.expected ? c.expected : "null") << textOf(String(c.source));
    }
}

#include "FreshProcess.h"
#include "StreamTestSupport.h"

#include "tessel/CConstArray.h"
#include "tessel/CFileSystemManager.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/ICopyFileProgessListener.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObject.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IFileTimes.h"
#include "tessel/IIcon.h"
#include "tessel/IStreamFactory.h"
#include "tessel/win32/CFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <utime.h>

using namespace tessel;
using streamtest::TempFolder;
using streamtest::exists;
using streamtest::fileURI;
using streamtest::readBytes;
using streamtest::writeBytes;

namespace {

P<IURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

P<IURI> folderURI(const std::string& path) {
    return fileURI(path.back() == '/' ? path : path + "/");
}

std::string text(const String& value) {
    String utf8 = toUTF8(value);
    return utf8->isEmpty() ? std::string() : std::string(reinterpret_cast<const char*>(utf8->getData()));
}

// A file system that claims one scheme and writes down which of its operations ran.
class CFakeFileSystem : public CObject, public virtual IFileSystem {
public:
    CFakeFileSystem(std::string name, std::vector<std::string>& log, const char16_t* scheme = u"fake")
        : m_name(std::move(name)), m_log(log), m_scheme(scheme) {}

    bool isURISupported(const IURI& uri) override { return uri.isScheme(m_scheme); }
    bool isVolumeIDSupported(const String& id) override { return id->startsWith("fake:"); }
    P<IFileSystemVolume> getVolume(const IURI&) override { return note("getVolume"), nullptr; }
    P<IFileSystemVolume> getVolumeByID(const String&) override { return note("getVolumeByID"), nullptr; }
    P<IConstEnum> getVolumes(const String&) override { return listOf(m_name + "-volume"); }
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override {
        note("addFrailVolumeListener");
        subscriber = listener;
    }
    void addVolumeListener(IFileSystemVolumeListener*) override { note("addVolumeListener"); }
    void removeVolumeListener(IFileSystemVolumeListener* listener) override {
        note("removeVolumeListener");
        if (subscriber == listener)
            subscriber = nullptr;
    }
    int64_t getAvailableSpace(const IURI&) override { return note("getAvailableSpace"), 0; }
    P<IConstEnum> getRootURIs() override { return listOf(m_name + "-root"); }
    P<IConstEnum> getURIChain(const IURI&) override { return note("getURIChain"), nullptr; }
    P<IFileObjectCursor> createFolderCursor(const IURI&, const String&) override {
        return note("createFolderCursor"), nullptr;
    }
    P<IFileObjectCursor> createFolderCursor(const IURI&) override { return note("createFolderCursor"), nullptr; }
    bool isVirtualURI(const IURI&) override { return note("isVirtualURI"), true; }
    P<IFileObject> getFileObject(const IURI&) override { return note("getFileObject"), nullptr; }
    P<IIcon> getIcon() override { return nullptr; }
    P<IStreamFactory> getStreamFactory(IBase*) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI&) override { return note("getFileInformation"), nullptr; }
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override {
        note("copyFile");
        if (copyIsDefault)
            IFileSystem::copyFile(source, destination, overwrite, listener);
    }
    bool deleteFile(const IURI&, bool) override { return note("deleteFile"), true; }
    bool deleteFolder(const IURI&, bool) override { return note("deleteFolder"), true; }
    bool deleteNonEmptyFolder(const IURI&, bool) override { return note("deleteNonEmptyFolder"), true; }
    bool createFolder(const IURI&, bool) override { return note("createFolder"), true; }

    bool copyIsDefault = false;
    IFileSystemVolumeListener* subscriber = nullptr;

private:
    int note(const std::string& operation) {
        m_log.push_back(m_name + "." + operation);
        return 0;
    }
    P<IConstEnum> listOf(const std::string& item) {
        P<CConstArray> array = newConstArray();
        array->add(make<CURI>(String(fromUTF8(item.c_str()))).get());
        return array->getEnum();
    }

    std::string m_name;
    std::vector<std::string>& m_log;
    String m_scheme;
};

class CVolume : public CObject, public virtual IFileSystemVolume {
public:
    String getVolumeID() override { return String(u"fake:1"); }
    String getName() override { return String(u"one"); }
    P<IConstEnum> getRootURIs() override { return nullptr; }
    int64_t getAvailableSpace() override { return 0; }
    String getDeviceLocation() override { return String(u""); }
    String getPhysicalSerialNumber(const IURI&) override { return String(u""); }
};

class CRecordingListener : public CObject, public virtual IFileSystemVolumeListener {
public:
    void onVolumeArrival(IFileSystem& fileSystem, IFileSystemVolume&) override { arrivals.push_back(&fileSystem); }
    void onVolumeRemoval(IFileSystem& fileSystem, IFileSystemVolume&) override { removals.push_back(&fileSystem); }
    std::vector<IFileSystem*> arrivals;
    std::vector<IFileSystem*> removals;
};

class CProgress : public CObject, public virtual ICopyFileProgessListener {
public:
    explicit CProgress(bool goOn) : m_goOn(goOn) {}
    bool onCopyProgress(int64_t done, int64_t total) override {
        calls.emplace_back(done, total);
        return m_goOn;
    }
    std::vector<std::pair<int64_t, int64_t>> calls;

private:
    bool m_goOn;
};

std::vector<std::string> texts(const P<IConstEnum>& items) {
    std::vector<std::string> result;
    while (items->hasMoreElements())
        result.push_back(text(items->next()->toString()));
    return result;
}

P<CFileSystemManager> localManager() {
    P<CFileSystemManager> manager = make<CFileSystemManager>();
    manager->addFileSystem(make<win32::CFileSystem>().get());
    return manager;
}

// The local file system without a copy of its own, so the manager copies through streams.
class CNoCopyFileSystem : public win32::CFileSystem {
public:
    void copyFile(const IURI&, const IURI&, bool, ICopyFileProgessListener*) override {
        throw CMethodNotImplementedError(u"CNoCopyFileSystem::copyFile", this);
    }
};

P<CFileSystemManager> fallbackManager() {
    P<CFileSystemManager> manager = make<CFileSystemManager>();
    manager->addFileSystem(make<CNoCopyFileSystem>().get());
    return manager;
}

// Moves in a fresh process whose trash lies in the data folder (see FreshProcess.h);
// `kind` is "file" or "folder". The exit status: 0 when the move went through.
int moveInFreshProcess(const std::string& dataHome, const char* kind, const std::string& source,
                       const std::string& target, bool overwrite) {
    std::string log = dataHome + ".log";
    int status = runTestInFreshProcess("FileSystemManagerTrashChild.DISABLED_Moves",
                                       {"XDG_DATA_HOME=" + dataHome, std::string("TESSEL_MOVE=") + kind,
                                        "TESSEL_MOVE_SOURCE=" + source, "TESSEL_MOVE_TARGET=" + target,
                                        std::string("TESSEL_MOVE_OVERWRITE=") + (overwrite ? "1" : "0")},
                                       log);
    if (status != 0)
        ADD_FAILURE() << readBytes(log);
    return status;
}

int sh(const std::string& command) {
    return streamtest::runTool({"/bin/sh", "-c", command}, "/dev/null");
}

} // namespace

TEST(FileSystemManager, RoutesByRegistrationOrder) {
    std::vector<std::string> log;
    P<CFileSystemManager> manager = make<CFileSystemManager>();
    P<CFakeFileSystem> earlier = make<CFakeFileSystem>("earlier", log);
    P<CFakeFileSystem> later = make<CFakeFileSystem>("later", log);
    manager->addFileSystem(earlier.get());
    manager->addFileSystem(later.get());
    P<IURI> item = uri(u"fake:/item");

    manager->getFileObject(*item);
    manager->createFolderCursor(*item);
    manager->getURIChain(*item);
    manager->getVolume(*item);
    manager->getAvailableSpace(*item);
    manager->getVolumeByID(String(u"fake:1"));
    manager->getFileInformation(*item);
    manager->deleteFile(*item, false);
    manager->deleteFolder(*item, false);
    manager->deleteNonEmptyFolder(*item, false);
    manager->createFolder(*item, false);
    manager->isVirtualURI(*item);
    std::vector<std::string> expected{
        "later.getFileObject",       "later.createFolderCursor",   "later.getURIChain",
        "later.getVolume",           "later.getAvailableSpace",    "later.getVolumeByID",
        "earlier.getFileInformation", "earlier.deleteFile",        "earlier.deleteFolder",
        "earlier.deleteNonEmptyFolder", "earlier.createFolder",    "earlier.isVirtualURI"};
    EXPECT_EQ(expected, log);

    EXPECT_EQ((std::vector<std::string>{"earlier-volume", "later-volume"}), texts(manager->getVolumes(String(u""))));
    EXPECT_EQ((std::vector<std::string>{"earlier-root", "later-root"}), texts(manager->getRootURIs()));
    EXPECT_FALSE(manager->getIcon());
    EXPECT_FALSE(manager->getStreamFactory(nullptr));
}

TEST(FileSystemManager, UnclaimedURIs) {
    P<CFileSystemManager> manager = localManager();
    P<IURI> other = uri(u"shellid:/abc");
    try {
        manager->getFileObject(*other);
        FAIL() << "no error";
    } catch (const CURITypeNotSupportedError& error) {
        EXPECT_EQ(String(u"This type of URI ('shellid:/abc') is not supported."), error.getMessage());
    }
    EXPECT_FALSE(manager->deleteFile(*other, false));
    EXPECT_FALSE(manager->isURISupported(*other));
    EXPECT_TRUE(manager->isURISupported(*uri(u"file:///tmp/")));
    EXPECT_THROW(manager->createFolder(*other, false), CURITypeNotSupportedError);
    try {
        manager->getVolumeByID(String(u"C:\\"));
        FAIL() << "no error";
    } catch (const CInvalidVolumeIDError& error) {
        EXPECT_EQ(String(u"Invalid volume id: C:\\"), error.getMessage());
        EXPECT_EQ(String(u"Invalid Volume ID Error"), error.getName());
    }
    EXPECT_EQ((std::vector<std::string>{"file:///"}), texts(manager->getRootURIs()));
}

TEST(FileSystemManager, VolumeListenersSubscribeTheManagerWhileAnyIsListed) {
    std::vector<std::string> log;
    P<CFileSystemManager> manager = make<CFileSystemManager>();
    P<CFakeFileSystem> first = make<CFakeFileSystem>("first", log);
    manager->addFileSystem(first.get());
    EXPECT_FALSE(first->subscriber);

    P<CRecordingListener> owned = make<CRecordingListener>();
    P<CRecordingListener> weak = make<CRecordingListener>();
    manager->addVolumeListener(owned.get());
    manager->addFrailVolumeListener(weak.get());
    ASSERT_TRUE(first->subscriber);
    P<CFakeFileSystem> second = make<CFakeFileSystem>("second", log);
    manager->addFileSystem(second.get());
    EXPECT_EQ(first->subscriber, second->subscriber);

    P<CVolume> volume = make<CVolume>();
    second->subscriber->onVolumeArrival(*second, *volume);
    first->subscriber->onVolumeRemoval(*first, *volume);
    ASSERT_EQ(1u, owned->arrivals.size());
    EXPECT_EQ(static_cast<IFileSystem*>(manager.get()), owned->arrivals[0]);
    ASSERT_EQ(1u, weak->removals.size());
    EXPECT_EQ(static_cast<IFileSystem*>(manager.get()), weak->removals[0]);

    manager->removeVolumeListener(owned.get());
    EXPECT_TRUE(first->subscriber);
    manager->removeVolumeListener(weak.get());
    EXPECT_FALSE(first->subscriber);
    EXPECT_FALSE(second->subscriber);
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "first.addFrailVolumeListener"));
}

TEST(FileSystemManager, CopyChecksItsArgumentsFirst) {
    std::vector<std::string> log;
    P<CFileSystemManager> manager = make<CFileSystemManager>();
    manager->addFileSystem(make<CFakeFileSystem>("fake", log).get());
    EXPECT_THROW(manager->copyFile(*uri(u"fake:/a"), *uri(u"fake:/b/"), true, nullptr), CInvalidArgError);
    EXPECT_THROW(manager->copyFile(*uri(u"fake:/a/"), *uri(u"fake:/b"), true, nullptr), CInvalidArgError);
    EXPECT_THROW(manager->copyFile(CURI(), *uri(u"fake:/b"), true, nullptr), CInvalidArgError);
    EXPECT_TRUE(log.empty());
    manager->copyFile(*uri(u"fake:/a"), *uri(u"fake:/b"), true, nullptr);
    EXPECT_EQ((std::vector<std::string>{"fake.copyFile"}), log);
}

TEST(FileSystemManager, FallbackCopyThroughStreams) {
    TempFolder temp;
    std::vector<std::string> log;
    P<CFileSystemManager> manager = fallbackManager();
    // A file system that claims "file" too but has no copy of its own.
    P<CFakeFileSystem> noCopy = make<CFakeFileSystem>("nocopy", log, u"file");
    noCopy->copyIsDefault = true;
    manager->addFileSystem(noCopy.get());

    std::string big(200000, 'x');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26);
    writeBytes(temp.file("src"), big);
    P<CProgress> progress = make<CProgress>(true);
    manager->copyFile(*fileURI(temp.file("src")), *fileURI(temp.file("dst")), false, progress.get());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("nocopy.copyFile", log[0]);
    EXPECT_EQ(big, readBytes(temp.file("dst")));
    ASSERT_EQ(4u, progress->calls.size()); // 64 KiB chunks
    EXPECT_EQ(std::make_pair(int64_t(65536), int64_t(200000)), progress->calls[0]);
    EXPECT_EQ(std::make_pair(int64_t(200000), int64_t(200000)), progress->calls[3]);
    struct stat data {};
    ASSERT_EQ(0, stat(temp.file("dst").c_str(), &data));
    EXPECT_NE(0600u, data.st_mode & 0777u) << "the copy keeps the usual mode, not the temporary one";
}

TEST(FileSystemManager, FallbackCopyEdgeCases) {
    TempFolder temp;
    P<CFileSystemManager> manager = fallbackManager();
    writeBytes(temp.file("src"), "new");
    writeBytes(temp.file("dst"), "old");
    P<IURI> src = fileURI(temp.file("src"));
    P<IURI> dst = fileURI(temp.file("dst"));

    try {
        manager->copyFile(*src, *dst, false, nullptr);
        FAIL() << "no error";
    } catch (const CFileError& error) {
        EXPECT_EQ(String(u"FileError"), error.getName());
        EXPECT_EQ("Error copying file '" + text(src->toString()) + "' to '" + text(dst->toString()) +
                      "'. The file already exists.",
                  text(error.getMessage()));
    }
    EXPECT_EQ("old", readBytes(temp.file("dst")));

    // A listener that stops at once: nothing written, the old file stays, no error.
    P<CProgress> stop = make<CProgress>(false);
    manager->copyFile(*src, *dst, true, stop.get());
    EXPECT_EQ(1u, stop->calls.size());
    EXPECT_EQ("old", readBytes(temp.file("dst")));
    manager->copyFile(*src, *fileURI(temp.file("fresh")), true, stop.get());
    EXPECT_FALSE(exists(temp.file("fresh")));

    // A missing source leaves the destination as it was.
    EXPECT_THROW(manager->copyFile(*fileURI(temp.file("missing")), *dst, true, nullptr), CFileNotFoundError);
    EXPECT_EQ("old", readBytes(temp.file("dst")));

    // An empty source gives an empty destination without a listener call.
    writeBytes(temp.file("empty"), "");
    P<CProgress> quiet = make<CProgress>(true);
    manager->copyFile(*fileURI(temp.file("empty")), *dst, true, quiet.get());
    EXPECT_TRUE(quiet->calls.empty());
    EXPECT_EQ("", readBytes(temp.file("dst")));

    // No temporary file is left behind.
    int entries = 0;
    P<IFileObjectCursor> cursor = manager->createFolderCursor(*folderURI(temp.file("")));
    while (cursor->next())
        ++entries;
    EXPECT_EQ(3, entries); // src, dst, empty
}

TEST(FileSystemManager, ExistenceSizeAndTimes) {
    TempFolder temp;
    P<CFileSystemManager> manager = localManager();
    writeBytes(temp.file("f"), "12345");
    mkdir(temp.file("d").c_str(), 0755);
    struct utimbuf times {};
    times.actime = 946684800;  // 2000-01-01 00:00:00 UTC
    times.modtime = 946684801;
    ASSERT_EQ(0, utime(temp.file("f").c_str(), &times));

    EXPECT_TRUE(manager->fileExists(*fileURI(temp.file("f"))));
    EXPECT_FALSE(manager->folderExists(*fileURI(temp.file("f"))));
    EXPECT_FALSE(manager->fileExists(*fileURI(temp.file("f") + "/")));
    EXPECT_TRUE(manager->folderExists(*folderURI(temp.file("d"))));
    EXPECT_FALSE(manager->fileExists(*fileURI(temp.file("d"))));
    EXPECT_FALSE(manager->fileExists(*fileURI(temp.file("none"))));
    EXPECT_FALSE(manager->fileExists(*uri(u"other:/x")));

    EXPECT_EQ(5, manager->getFileSize(*fileURI(temp.file("f"))));
    EXPECT_THROW(manager->getFileSize(*fileURI(temp.file("d"))), CFileNotFoundError);
    EXPECT_THROW(manager->getFileSize(*fileURI(temp.file("none"))), CFileNotFoundError);

    // 36,524 days from 1900 to 2000, in milliseconds.
    const int64_t y2000 = 36524LL * 86400 * 1000;
    P<IFileTimes> fileTimes = manager->getFileTimes(*fileURI(temp.file("f")));
    EXPECT_EQ(y2000, fileTimes->getLastAccessTimeMillis());
    EXPECT_EQ(y2000 + 1000, fileTimes->getLastWriteTimeMillis());
    EXPECT_TRUE(manager->getFileTimes(*fileURI(temp.file("d"))));
    EXPECT_THROW(manager->getFileTimes(*folderURI(temp.file("d"))), CFileNotFoundError);
}

TEST(FileSystemManager, MoveFileTrashesTheSourceOnlyWhenTheCopyArrived) {
    TempFolder temp;
    std::vector<std::string> log;
    P<CFileSystemManager> manager = localManager();
    writeBytes(temp.file("a"), "A");
    EXPECT_EQ(0, moveInFreshProcess(temp.file("data"), "file", temp.file("a"), temp.file("b"), false));
    EXPECT_EQ("A", readBytes(temp.file("data/Trash/files/a")));
    EXPECT_EQ("A", readBytes(temp.file("b")));
    EXPECT_FALSE(exists(temp.file("a")));

    // A file system whose copy produces nothing: the source stays.
    P<CFakeFileSystem> idle = make<CFakeFileSystem>("idle", log, u"file");
    manager->addFileSystem(idle.get());
    manager->moveFile(*fileURI(temp.file("b")), *fileURI(temp.file("c")), false);
    EXPECT_TRUE(exists(temp.file("b")));

    EXPECT_THROW(manager->moveFile(*fileURI(temp.file("b")), *fileURI(temp.file("./b")), true), CInvalidArgError);
    EXPECT_EQ("A", readBytes(temp.file("b")));
}

TEST(FileSystemManager, MoveFolderMatchesCpAndRefusesNesting) {
    TempFolder temp;
    P<CFileSystemManager> manager = localManager();
    ASSERT_EQ(0, sh("cd '" + temp.file("") + "' && mkdir -p src/sub/deeper src/empty && printf one > src/a.txt && "
                    "printf 'two two' > 'src/sub/b c.txt' && head -c 100000 /dev/urandom > src/sub/deeper/bin && "
                    "cp -a src expected"));

    P<IURI> src = folderURI(temp.file("src"));
    P<IURI> dst = folderURI(temp.file("dst"));
    EXPECT_THROW(manager->moveFolder(*src, *folderURI(temp.file("src/sub")), true), CInvalidArgError);
    EXPECT_THROW(manager->moveFolder(*folderURI(temp.file("src/sub")), *src, true), CInvalidArgError);
    EXPECT_THROW(manager->moveFolder(*src, *src, true), CInvalidArgError);
    EXPECT_THROW(manager->moveFolder(*src, *fileURI(temp.file("dst")), true), CInvalidArgError);

    EXPECT_EQ(0, moveInFreshProcess(temp.file("data"), "folder", temp.file("src"), temp.file("dst"), false));
    EXPECT_FALSE(exists(temp.file("src")));
    EXPECT_EQ(0, sh("diff -r '" + temp.file("expected") + "' '" + temp.file("dst") + "'"));

    // Onto an existing folder: refused without overwrite, replaced with it.
    ASSERT_EQ(0, sh("cd '" + temp.file("") + "' && cp -a expected again && mkdir other && printf x > other/stale"));
    try {
        manager->moveFolder(*folderURI(temp.file("again")), *folderURI(temp.file("other")), false);
        FAIL() << "no error";
    } catch (const CFileError& error) {
        EXPECT_NE(std::string::npos, text(error.getMessage()).find("The folder already exists."));
    }
    EXPECT_TRUE(exists(temp.file("again/a.txt")));
    EXPECT_TRUE(exists(temp.file("other/stale")));
    EXPECT_EQ(0, moveInFreshProcess(temp.file("data"), "folder", temp.file("again"), temp.file("other"), true));
    EXPECT_FALSE(exists(temp.file("other/stale")));
    EXPECT_EQ(0, sh("diff -r '" + temp.file("expected") + "' '" + temp.file("other") + "'"));
}

TEST(LocalFileSystem, CursorCreateFolderAndDeletes) {
    TempFolder temp;
    P<IFileSystem> fileSystem = win32::createFileSystem();
    ASSERT_TRUE(fileSystem->createFolder(*folderURI(temp.file("x/y/z")), true));
    EXPECT_TRUE(fileSystem->createFolder(*folderURI(temp.file("x/y/z")), false));
    EXPECT_THROW(fileSystem->createFolder(*folderURI(temp.file("x/y/z")), true), CError);
    writeBytes(temp.file("x/f.txt"), "f");
    writeBytes(temp.file("x/g.dat"), "g");
    EXPECT_THROW(fileSystem->createFolder(*fileURI(temp.file("x/f.txt")), false), CError);

    std::vector<std::string> names;
    P<IFileObjectCursor> cursor = fileSystem->createFolderCursor(*folderURI(temp.file("x")), String(u"*.txt"));
    while (cursor->next())
        names.push_back(text(cursor->getURI()->toString()));
    EXPECT_EQ((std::vector<std::string>{text(fileURI(temp.file("x/f.txt"))->toString())}), names);
    cursor = fileSystem->createFolderCursor(*fileURI(temp.file("x")));
    int folders = 0, files = 0;
    while (cursor->next()) {
        if (cursor->isFolder()) {
            ++folders;
            EXPECT_TRUE(cursor->getURI()->isFolder());
            EXPECT_TRUE(cursor->getChildren()->next());
        } else {
            ++files;
            EXPECT_THROW(cursor->getChildren(), CError);
        }
    }
    EXPECT_EQ(1, folders);
    EXPECT_EQ(2, files);
    EXPECT_FALSE(fileSystem->createFolderCursor(*folderURI(temp.file("none")))->next());

    chmod(temp.file("x/g.dat").c_str(), 0444);
    P<IFileObject> readOnly = fileSystem->getFileObject(*fileURI(temp.file("x/g.dat")));
    EXPECT_EQ(eFileReadOnly, readOnly->getAttributes());
    EXPECT_FALSE(fileSystem->deleteFile(*fileURI(temp.file("x/none")), false));
    EXPECT_FALSE(fileSystem->deleteFile(*uri(u"http://host/x"), false));
    EXPECT_TRUE(fileSystem->deleteFile(*fileURI(temp.file("x/g.dat")), false));
    EXPECT_THROW(fileSystem->deleteFolder(*folderURI(temp.file("x")), false), CError); // not empty
    chmod(temp.file("x/y").c_str(), 0555);
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*folderURI(temp.file("x")), false));
    EXPECT_FALSE(exists(temp.file("x")));
    EXPECT_THROW(fileSystem->getFileObject(*fileURI(temp.file("x"))), CFileNotFoundError);
}

TEST(LocalFileSystem, UndoableDeleteGoesToTheTrash) {
    TempFolder temp;
    writeBytes(temp.file("victim.txt"), "keep me");
    std::string data = temp.file("data");
    EXPECT_EQ(0, runTestInFreshProcess("FileSystemManagerTrashChild.DISABLED_Deletes",
                                       {"XDG_DATA_HOME=" + data, "TESSEL_DELETE_FOLDER=" + temp.file("")},
                                       temp.file("child.log")))
        << readBytes(temp.file("child.log"));
    EXPECT_FALSE(exists(temp.file("victim.txt")));
    EXPECT_EQ("keep me", readBytes(data + "/Trash/files/victim.txt"));
    std::string info = readBytes(data + "/Trash/info/victim.txt.trashinfo");
    EXPECT_NE(std::string::npos, info.find("[Trash Info]"));
    EXPECT_NE(std::string::npos, info.find("victim.txt"));
}

// The children of the trash tests, run in fresh processes only (see FreshProcess.h).
TEST(FileSystemManagerTrashChild, DISABLED_Moves) {
    std::string kind = freshProcessSetting("TESSEL_MOVE");
    std::string source = freshProcessSetting("TESSEL_MOVE_SOURCE");
    std::string target = freshProcessSetting("TESSEL_MOVE_TARGET");
    bool overwrite = freshProcessSetting("TESSEL_MOVE_OVERWRITE") == "1";
    ASSERT_TRUE(kind == "file" || kind == "folder");
    P<CFileSystemManager> manager = localManager();
    if (kind == "file")
        manager->moveFile(*fileURI(source), *fileURI(target), overwrite);
    else
        manager->moveFolder(*folderURI(source), *folderURI(target), overwrite);
}

TEST(FileSystemManagerTrashChild, DISABLED_Deletes) {
    std::string folder = freshProcessSetting("TESSEL_DELETE_FOLDER");
    ASSERT_FALSE(folder.empty());
    P<IFileSystem> fileSystem = win32::createFileSystem();
    EXPECT_TRUE(fileSystem->deleteFile(*fileURI(folder + "/victim.txt"), true));
    EXPECT_FALSE(fileSystem->deleteFile(*fileURI(folder + "/never.txt"), true));
}

TEST(FileSystemManager, ServiceAccessorRegistersTheLocalFileSystem) {
    P<IFileSystemManager> manager = getFileSystemManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isURISupported(*uri(u"file:///")));
    EXPECT_TRUE(manager->folderExists(*uri(u"file:///tmp/")));
}

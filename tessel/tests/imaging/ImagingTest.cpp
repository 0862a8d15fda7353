#include "CFakeWpdBackend.h"

#include "tessel/CStringInStream.h"
#include "tessel/CURI.h"
#include "tessel/ICopyFileProgessListener.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObject.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IFileSystemVolumeListener.h"
#include "tessel/IIOStream.h"
#include "tessel/IResetableIOStream.h"
#include "tessel/IResetableInStream.h"
#include "tessel/IResetableOutStream.h"
#include "tessel/ISeekableIOStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/ISeekableOutStream.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/imaging/CImagingError.h"
#include "tessel/imaging/IImagingDevice.h"
#include "tessel/imaging/win32/CImaging.h"
#include "tessel/imaging/win32/util.h"
#include "tessel/stringConv.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>

using namespace tessel;
using namespace tessel::imaging;
using namespace tessel::imaging::win32;
using fakewpd::CFakeWpdBackend;

namespace {

const std::u16string kPhone = u"usb#vid_04e8&pid_6860#R58M12345#{6ac27878-a6fa-4155-ba85-f98f491d4f33}";
const std::u16string kStick = u"STORAGE#VOLUME#_??_USBSTOR#{6ac27878-a6fa-4155-ba85-f98f491d4f33}";

std::string utf8(const String& text) {
    if (!text.get() || text->isNull())
        return {};
    String bytes = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

std::string text(const P<IURI>& uri) { return uri ? utf8(uri->toUTF8String()) : std::string("(none)"); }

P<IURI> wpd(const std::u16string& path, const std::u16string& device = kPhone) { return makeWpdUri(path, device); }

std::string decodedPath(const P<IURI>& uri) { return uri ? utf8(fromU16(getDecodedPath(*uri))) : "(none)"; }

// A phone with one storage holding DCIM/Camera/photo.jpg, a nameless object and a file.
class ImagingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        backend = make<CFakeWpdBackend>();
        fakewpd::SDevice& phone = backend->addDevice(kPhone, u"Pixel");
        CFakeWpdBackend::add(phone, u"65537", u"DEVICE", u"Internal storage", true);
        phone.objects[u"65537"].freeSpace = 123456789;
        CFakeWpdBackend::add(phone, u"10", u"65537", u"DCIM", true);
        CFakeWpdBackend::add(phone, u"11", u"10", u"Camera", true);
        CFakeWpdBackend::add(phone, u"12", u"11", u"photo.jpg", false, "jpegdata");
        CFakeWpdBackend::add(phone, u"13", u"65537", std::nullopt, false, "x");
        CFakeWpdBackend::add(phone, u"14", u"65537", u"notes.txt", false, "hello");
        imaging = make<CImaging>(backend, false);
    }

    P<CFakeWpdBackend> backend;
    P<CImaging> imaging;
};

// Paths ---------------------------------------------------------------------------------

TEST_F(ImagingFixture, NamePathsTranslateToIdPathsKeepingTheirSlashes) {
    EXPECT_EQ(decodedPath(imaging->toObjectIdUri(*wpd(u"/Internal storage/DCIM/Camera/"), false)), "/65537/10/11/");
    EXPECT_EQ(decodedPath(imaging->toObjectIdUri(*wpd(u"/Internal storage/DCIM/Camera/photo.jpg"), false)),
              "/65537/10/11/12");
    P<IURI> relative = make<CURI>(String(u"wpd"), String(u"Internal storage/DCIM/Camera"), String(), String(), String(),
                                  String(), fromU16(kPhone));
    P<IURI> translated = imaging->toObjectIdUri(*relative, false);
    ASSERT_TRUE(translated);
    EXPECT_EQ(decodedPath(translated), "65537/10/11");
    EXPECT_EQ(utf8(fromU16(getDeviceId(*translated))), utf8(fromU16(kPhone)));
}

TEST_F(ImagingFixture, IdTokensMatchWithoutReadingNames) {
    backend->valueReads = 0;
    EXPECT_EQ(decodedPath(imaging->toObjectIdUri(*wpd(u"/65537/10/"), false)), "/65537/10/");
    EXPECT_EQ(backend->valueReads, 0);
}

TEST_F(ImagingFixture, UnmatchedTokensGiveTheFallback) {
    P<IURI> missing = wpd(u"/Nowhere/");
    EXPECT_FALSE(imaging->toObjectIdUri(*missing, false));
    EXPECT_EQ(text(imaging->toObjectIdUri(*missing, true)), text(missing));
    // Other schemes, no device and the root are not translated either.
    P<IURI> file = make<CURI>(String(u"file:///tmp/a"));
    EXPECT_FALSE(imaging->toObjectIdUri(*file, false));
    EXPECT_FALSE(imaging->toObjectIdUri(*wpd(u"/", kPhone), false));
    EXPECT_FALSE(imaging->toObjectIdUri(*wpd(u"/DCIM/", u""), false));
    EXPECT_FALSE(imaging->toObjectIdUri(*wpd(u"/DCIM/", u"usb#vid_0000&pid_0000#gone#{x}"), false));
}

TEST_F(ImagingFixture, IdPathsTranslateToNames) {
    EXPECT_EQ(decodedPath(imaging->toNameUri(*wpd(u"/65537/10/11/12"), false)),
              "/Internal storage/DCIM/Camera/photo.jpg");
    EXPECT_EQ(decodedPath(imaging->toNameUri(*wpd(u"/65537/10/"), false)), "/Internal storage/DCIM/");
    // An object without a name has no name path unless the copy is asked for.
    EXPECT_FALSE(imaging->toNameUri(*wpd(u"/65537/13"), false));
    EXPECT_EQ(decodedPath(imaging->toNameUri(*wpd(u"/65537/13"), true)), "/Internal storage/13");
}

TEST(ImagingUtil, ObjectNamesPreferTheStoredFileName) {
    P<CFakeWpdBackend> backend = make<CFakeWpdBackend>();
    fakewpd::SDevice& device = backend->addDevice(kPhone, u"Pixel");
    CFakeWpdBackend::add(device, u"1", u"DEVICE", u"Shown", false);
    device.objects[u"1"].originalFileName = u"stored.mp3";
    P<IWpdConnection> connection;
    ASSERT_EQ(backend->openDevice(kPhone, connection), kSOk);
    EXPECT_TRUE(getObjectName(u"1", connection.get()) == u"stored.mp3");
    EXPECT_TRUE(getObjectName(u"/", connection.get()) == u"/");
    EXPECT_TRUE(getObjectName(u"", connection.get()).empty());
    EXPECT_TRUE(getObjectName(u"99", connection.get()) == u"99");
    EXPECT_TRUE(getObjectName(u"1", nullptr) == u"1");
}

// Devices ------------------------------------------------------------------------------

TEST(ImagingDevices, HiddenStorageDevicesAreLeftOutOfTheCountButReachedByPosition) {
    P<CFakeWpdBackend> backend = make<CFakeWpdBackend>();
    backend->addDevice(kStick, u"Stick");
    backend->addDevice(kPhone, u"Pixel");
    // A device whose only root child is a drive root counts as storage too.
    fakewpd::SDevice& reader = backend->addDevice(u"usb#vid_1111&pid_2222#3#{g}", u"Reader");
    CFakeWpdBackend::add(reader, u"E:\\", u"DEVICE", u"E:\\", true);
    P<CImaging> imaging = make<CImaging>(backend, false);
    EXPECT_EQ(imaging->getDeviceCount(), 1);
    ASSERT_TRUE(imaging->getDevice(0));
    EXPECT_EQ(utf8(imaging->getDevice(0)->getName()), "Pixel");
    ASSERT_TRUE(imaging->getDevice(1));
    EXPECT_EQ(utf8(imaging->getDevice(1)->getName()), "Stick");
    ASSERT_TRUE(imaging->getDevice(2));
    EXPECT_EQ(utf8(imaging->getDevice(2)->getName()), "Reader");
    EXPECT_FALSE(imaging->getDevice(3));
    EXPECT_FALSE(imaging->getDevice(-1));
    imaging->setHideMassStorage(false);
    EXPECT_EQ(imaging->getDeviceCount(), 3);
}

TEST(ImagingDevices, NamesFallBackToDescriptionThenManufacturerAndSerialsComeFromTheId) {
    P<CFakeWpdBackend> backend = make<CFakeWpdBackend>();
    backend->addDevice(kPhone, u"").facts = SWpdDeviceFacts{u"", u"Maker", u"Model X"};
    backend->addDevice(u"a#b", u"").facts = SWpdDeviceFacts{u"", u"Maker", u""};
    P<CImaging> imaging = make<CImaging>(backend, false);
    auto* phone = dynamic_cast<CWpdImagingDevice*>(imaging->getDevice(0).get());
    ASSERT_TRUE(phone);
    EXPECT_EQ(utf8(phone->getName()), "Model X");
    EXPECT_EQ(utf8(phone->getSerialNumber()), "R58M12345");
    EXPECT_EQ(utf8(imaging->getDevice(1)->getName()), "Maker");
    EXPECT_EQ(utf8(dynamic_cast<CWpdImagingDevice*>(imaging->getDevice(1).get())->getSerialNumber()), "");
    EXPECT_TRUE(makeUsbDeviceId(0x04e8, 0x6860, "a&b") ==
                u"usb#vid_04e8&pid_6860#a&b#{6ac27878-a6fa-4155-ba85-f98f491d4f33}");
}

// Notices ------------------------------------------------------------------------------

class CRecorder : public CObject, public virtual IImagingEventListener, public virtual IFileSystemVolumeListener {
public:
    CRecorder(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void onDeviceConnected(const P<IImagingDevice>& device) override {
        m_log.push_back(m_name + " connected " + utf8(device->getName()));
    }
    void onDeviceDisconnected(const P<IImagingDevice>& device) override {
        m_log.push_back(m_name + " disconnected " + utf8(device->getName()));
    }
    void onVolumeArrival(IFileSystem&, IFileSystemVolume& volume) override {
        m_log.push_back(m_name + " volume added " + utf8(volume.getName()));
    }
    void onVolumeRemoval(IFileSystem&, IFileSystemVolume& volume) override {
        m_log.push_back(m_name + " volume removed " + utf8(volume.getName()));
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class ImagingNotices : public ::testing::Test {
protected:
    void SetUp() override {
        backend = make<CFakeWpdBackend>();
        imaging = make<CImaging>(backend, false);
        imaging->setClock([this] { return now; });
        for (const char* name : {"A", "B"})
            imaging->addListener(make<CRecorder>(log, name).get(), true);
        for (const char* name : {"C", "D"})
            imaging->addVolumeListener(make<CRecorder>(log, name).get());
    }
    void plugIn(const std::u16string& id, const std::u16string& name) {
        backend->addDevice(id, name);
        imaging->handleArrival(id);
    }
    void unplug(const std::u16string& id) {
        backend->removeDevice(id);
        imaging->handleRemoval(id);
    }

    P<CFakeWpdBackend> backend;
    P<CImaging> imaging;
    std::vector<std::string> log;
    int64_t now = 1000;
};

TEST_F(ImagingNotices, EventListenersGoBeforeVolumeListenersEachInRegistrationOrder) {
    plugIn(kPhone, u"Pixel");
    EXPECT_EQ(log, (std::vector<std::string>{"A connected Pixel", "B connected Pixel", "C volume added Pixel",
                                             "D volume added Pixel"}));
    log.clear();
    unplug(kPhone);
    EXPECT_EQ(log, (std::vector<std::string>{"A disconnected Pixel", "B disconnected Pixel",
                                             "C volume removed Pixel", "D volume removed Pixel"}));
    EXPECT_EQ(imaging->getDeviceCount(), 0);
}

TEST_F(ImagingNotices, AnArrivalReportedTwiceIsListedOnce) {
    plugIn(kPhone, u"Pixel");
    imaging->handleArrival(kPhone);
    EXPECT_EQ(imaging->getDeviceCount(), 1);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ImagingNotices, HiddenStorageArrivesSilentlyButLeavesWithANotice) {
    plugIn(kStick, u"Stick");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(imaging->getDeviceCount(), 0);
    EXPECT_TRUE(imaging->getDevice(0));
    unplug(kStick);
    EXPECT_EQ(log.front(), "A disconnected Stick");
}

TEST_F(ImagingNotices, DelayedArrivalsWaitHalfASecondAndARemovalCancelsThem) {
    imaging->setDelayedConnectNotification(true);
    plugIn(kPhone, u"Pixel");
    EXPECT_TRUE(log.empty());
    now += 499;
    imaging->onTimer(nullptr);
    EXPECT_TRUE(log.empty());
    now += 1;
    imaging->onTimer(nullptr);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log.front(), "A connected Pixel");

    log.clear();
    const std::u16string other = u"usb#vid_1234&pid_5678#X#{g}";
    plugIn(other, u"Player");
    now += 200;
    unplug(other);
    now += 1000;
    imaging->onTimer(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A disconnected Player", "B disconnected Player",
                                             "C volume removed Player", "D volume removed Player"}));
}

TEST_F(ImagingNotices, SwitchingTheDelayOffDeliversPendingArrivalsInTimeOrder) {
    imaging->setDelayedConnectNotification(true);
    plugIn(kPhone, u"Pixel");
    now += 10;
    plugIn(u"usb#vid_1234&pid_5678#X#{g}", u"Player");
    EXPECT_TRUE(log.empty());
    imaging->setDelayedConnectNotification(false);
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], "A connected Pixel");
    EXPECT_EQ(log[4], "A connected Player");
}

TEST_F(ImagingNotices, UnknownIdsCannotBeAnnounced) {
    try {
        imaging->fireDeviceConnected(u"usb#nothing");
        FAIL() << "no error";
    } catch (const CWpdImagingError& error) {
        EXPECT_EQ(utf8(error.getMessage()).rfind("could not find device with id: usb#nothing", 0), 0u);
        EXPECT_EQ(utf8(error.getName()), "CImaging::fireDeviceConnected");
    }
}

TEST(ImagingTimer, DelayedArrivalsComeFromTheWindowTimerOnTheServiceThread) {
    P<CFakeWpdBackend> backend = make<CFakeWpdBackend>();
    P<CImaging> imaging = make<CImaging>(backend, false);
    std::vector<std::string> log;
    imaging->addListener(make<CRecorder>(log, "A").get(), true);
    imaging->setDelayedConnectNotification(true);
    backend->addDevice(kPhone, u"Pixel");
    const auto start = std::chrono::steady_clock::now();
    // Arrivals reach the service as messages to its window, as the udev monitor posts them.
    imaging->queueDeviceChange(true, kPhone);
    while (log.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        g_main_context_iteration(imaging->getMessageWindow()->getContext(), TRUE);
    ASSERT_EQ(log, std::vector<std::string>{"A connected Pixel"});
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

// Space, folders and deletes -----------------------------------------------------------

TEST_F(ImagingFixture, FoldersReportTheFreeSpaceOfTheirStorage) {
    EXPECT_EQ(imaging->getAvailableSpace(*wpd(u"/Internal storage/DCIM/Camera/")), 123456789);
    EXPECT_EQ(imaging->getAvailableSpace(*wpd(u"/65537/")), 123456789);
    EXPECT_EQ(imaging->getAvailableSpace(*wpd(u"/")), -1);
    EXPECT_EQ(imaging->getAvailableSpace(*wpd(u"/65537/10")), -1);
    EXPECT_EQ(imaging->getAvailableSpace(*wpd(u"/65537/", u"usb#gone")), -1);
    EXPECT_EQ(imaging->getAvailableSpace(*make<CURI>(String(u"file:///tmp/"))), -1);
}

TEST_F(ImagingFixture, FoldersAreCreatedOnceByName) {
    EXPECT_TRUE(imaging->createFolder(*wpd(u"/Internal storage/DCIM/Trip/"), false));
    P<IFileObject> made = imaging->findFileObject(*wpd(u"/Internal storage/DCIM/Trip/"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isFolder());
    EXPECT_EQ(utf8(made->getName()), "Trip");
    EXPECT_FALSE(imaging->createFolder(*wpd(u"/Internal storage/DCIM/Trip/"), false));
    try {
        imaging->createFolder(*wpd(u"/Internal storage/DCIM/Trip/"), true);
        FAIL() << "no error";
    } catch (const CWpdImagingError& error) {
        EXPECT_EQ(utf8(error.getMessage()).rfind("The folder does already exist.", 0), 0u);
    }
    // No parent, a file as parent, or no device.
    EXPECT_FALSE(imaging->createFolder(*wpd(u"/Internal storage/Nowhere/New/"), false));
    EXPECT_FALSE(imaging->createFolder(*wpd(u"/Internal storage/notes.txt/New/"), false));
    EXPECT_FALSE(imaging->createFolder(*wpd(u"/New/", u""), false));
}

TEST_F(ImagingFixture, DeletesCheckTheKindOfTheObject) {
    EXPECT_FALSE(imaging->deleteFile(*wpd(u"/Internal storage/DCIM/"), false));
    EXPECT_FALSE(imaging->deleteFolder(*wpd(u"/Internal storage/notes.txt"), false));
    EXPECT_TRUE(imaging->deleteFile(*wpd(u"/Internal storage/missing.txt"), false));
    EXPECT_TRUE(imaging->deleteFile(*wpd(u"/Internal storage/notes.txt"), false));
    EXPECT_FALSE(backend->devices[kPhone].objects.count(u"14"));
    // A folder with children goes only as a whole.
    EXPECT_THROW(imaging->deleteFolder(*wpd(u"/Internal storage/DCIM/"), false), CWpdImagingError);
    EXPECT_TRUE(imaging->deleteNonEmptyFolder(*wpd(u"/Internal storage/DCIM/"), false));
    EXPECT_FALSE(backend->devices[kPhone].objects.count(u"12"));
    EXPECT_THROW(imaging->getFileInformation(*wpd(u"/65537/")), CMethodNotImplementedError);
}

TEST_F(ImagingFixture, FolderCursorsListChildrenInDeviceOrder) {
    P<IFileObjectCursor> cursor = imaging->createFolderCursor(*wpd(u"/Internal storage/"));
    ASSERT_TRUE(cursor);
    std::vector<std::string> names;
    while (cursor->next())
        names.push_back(utf8(cursor->getName()) + (cursor->isFolder() ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"DCIM/", "", "notes.txt"}));

    cursor = imaging->createFolderCursor(*wpd(u"/"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(decodedPath(cursor->getURI()), "/65537/");
    P<IFileObjectCursor> children = cursor->getChildren();
    ASSERT_TRUE(children && children->next());
    EXPECT_EQ(decodedPath(children->getURI()), "/65537/10/");
    imaging->setUseNameUris(true);
    EXPECT_EQ(decodedPath(children->getURI()), "/Internal storage/DCIM/");

    P<IFileObject> root = imaging->getFileObject(*wpd(u"/"));
    ASSERT_TRUE(root);
    EXPECT_EQ(utf8(root->getName()), "Pixel");
    EXPECT_EQ(root->getSize(), -1);
    EXPECT_EQ(root->getAttributes(), eFileReadOnly);
}

// Copies -------------------------------------------------------------------------------

// Serves "src:" URIs: "src:ok" gives text, "src:broken" fails after the first block.
class CBrokenInStream : public CStringInStream {
public:
    CBrokenInStream() : CStringInStream("0123456789abcdef") {}
    int32_t read(void* buffer, int32_t count) override {
        if (m_reads++ > 0)
            throw CException(String(u"read failed"));
        return CStringInStream::read(buffer, count);
    }

private:
    int m_reads = 0;
};

class CSourceFactory : public CObject, public virtual IStreamFactory {
public:
    P<IInStream> tryCreateInStream(const IURI& uri, int32_t) override {
        if (!uri.isScheme(String(u"src")))
            return nullptr;
        if (utf8(uri.getSchemeSpecificPart()) == "broken")
            return make<CBrokenInStream>();
        return make<CStringInStream>("0123456789abcdef");
    }
    P<IInStream> createInStream(const IURI& uri, int32_t mode) override { return tryCreateInStream(uri, mode); }
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, int32_t) override { return nullptr; }
    P<IResetableInStream> createResetableInStream(const IURI&, int32_t) override { return nullptr; }
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, int32_t) override { return nullptr; }
    P<ISeekableInStream> createSeekableInStream(const IURI&, int32_t) override { return nullptr; }
    P<IOutStream> tryCreateOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IOutStream> createOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableOutStream> createResetableOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableOutStream> createSeekableOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IIOStream> tryCreateIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IIOStream> createIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableIOStream> createResetableIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableIOStream> createSeekableIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
};

class CProgress : public CObject, public virtual ICopyFileProgessListener {
public:
    explicit CProgress(int stopAfter) : m_stopAfter(stopAfter) {}
    bool onCopyProgress(int64_t done, int64_t) override {
        reports.push_back(done);
        return m_stopAfter < 0 || int(reports.size()) < m_stopAfter;
    }
    std::vector<int64_t> reports;

private:
    int m_stopAfter;
};

class ImagingCopy : public ImagingFixture {
protected:
    void SetUp() override {
        ImagingFixture::SetUp();
        sources = make<CSourceFactory>();
        getStreamManager()->addStreamFactory(sources);
    }
    void TearDown() override { getStreamManager()->removeStreamFactory(sources); }
    size_t objectsNamed(const std::u16string& name) {
        size_t count = 0;
        for (const auto& [id, object] : backend->devices[kPhone].objects)
            count += object.name == name ? 1 : 0;
        return count;
    }

    P<IStreamFactory> sources;
};

TEST_F(ImagingCopy, FilesAreCopiedOntoTheDeviceWithProgress) {
    P<CProgress> progress = make<CProgress>(-1);
    imaging->copyFile(*make<CURI>(String(u"src:ok")), *wpd(u"/Internal storage/DCIM/copy.bin"), false, progress.get());
    P<IFileObject> copy = imaging->findFileObject(*wpd(u"/Internal storage/DCIM/copy.bin"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getSize(), 16);
    // The device's block size of four bytes gives four reports.
    EXPECT_EQ(progress->reports, (std::vector<int64_t>{4, 8, 12, 16}));
}

TEST_F(ImagingCopy, StoppedAndFailedCopiesLeaveNoFile) {
    P<CProgress> progress = make<CProgress>(2);
    imaging->copyFile(*make<CURI>(String(u"src:ok")), *wpd(u"/Internal storage/stopped.bin"), false, progress.get());
    EXPECT_EQ(progress->reports.size(), 2u);
    EXPECT_EQ(objectsNamed(u"stopped.bin"), 0u);
    EXPECT_FALSE(imaging->findFileObject(*wpd(u"/Internal storage/stopped.bin")));

    EXPECT_THROW(imaging->copyFile(*make<CURI>(String(u"src:broken")), *wpd(u"/Internal storage/broken.bin"), false,
                                   nullptr),
                 CException);
    EXPECT_EQ(objectsNamed(u"broken.bin"), 0u);
}

TEST_F(ImagingCopy, CopiesCheckTheirUris) {
    EXPECT_THROW(imaging->copyFile(*make<CURI>(String(u"src:ok")), *wpd(u"/Internal storage/"), false, nullptr),
                 CInvalidArgError);
    EXPECT_THROW(imaging->copyFile(*make<CURI>(String(u"src:ok")), *make<CURI>(String(u"file:///tmp/x")), false,
                                   nullptr),
                 CMethodNotImplementedError);
}

TEST_F(ImagingCopy, TheStreamManagerOpensDeviceFilesForWriting) {
    P<IOutStream> out = getStreamManager()->createOutStream(*wpd(u"/Internal storage/written.txt"), 0, 2, false);
    ASSERT_TRUE(out);
    out->write("abc", 3);
    out->close();
    P<IFileObject> written = imaging->findFileObject(*wpd(u"/Internal storage/written.txt"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->getSize(), 3);
    EXPECT_THROW(imaging->getStreamFactory(nullptr)->createIOStream(*wpd(u"/65537/14"), 0, 2, false), CError);
}

// Errors -------------------------------------------------------------------------------

TEST(ImagingErrors, TextsCarryLineAndHResult) {
    CWpdImagingError error(String(u"error creating the portable Device manager"), String(u"CWpdImagingError"),
                           int32_t(0x80040154u), 42, String(u"tessel/src/tessel/imaging/win32/CImaging"));
    EXPECT_EQ(utf8(error.getMessage()),
              "error creating the portable Device managerLine: 42 (tessel/src/tessel/imaging/win32/CImaging)\n"
              "HRESULT = REGDB_E_CLASSNOTREG (-2147221164)");
    const std::pair<uint32_t, const char*> names[] = {{0, "S_OK"},
                                                      {0x80004002u, "E_NOINTERFACE"},
                                                      {0x80004003u, "E_POINTER"},
                                                      {0x80040110u, "CLASS_E_NOAGGREGATION"},
                                                      {0x80004005u, "unknown"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(utf8(String(CWpdImagingError::getHResultName(int32_t(code)))), name);
    EXPECT_THROW(make<CImaging>(P<IWpdBackend>(), false), CWpdImagingError);
}

TEST(ImagingErrors, VolumesCheckTheDeviceOfTheirUri) {
    P<CFakeWpdBackend> backend = make<CFakeWpdBackend>();
    backend->addDevice(kPhone, u"Pixel");
    P<CImaging> imaging = make<CImaging>(backend, false);
    P<IFileSystemVolume> volume = imaging->getVolume(*wpd(u"/"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(utf8(volume->getPhysicalSerialNumber(*wpd(u"/65537/"))), "R58M12345");
    EXPECT_THROW(volume->getPhysicalSerialNumber(*wpd(u"/", u"usb#other#x#y")), CWpdImagingError);
    EXPECT_THROW(imaging->getVolumeByID(String(u"usb#none")), CInvalidVolumeIDError);
    EXPECT_TRUE(imaging->isVolumeIDSupported(fromU16(kPhone)));
}

} // namespace

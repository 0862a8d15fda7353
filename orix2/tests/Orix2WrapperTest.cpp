#include "imageFixtures.h"

#include "orix2/orix2Test.h"
#include "orix2/utils/CAudioDisc.h"
#include "orix2/utils/CDataDisc.h"
#include "orix2/utils/CDataDiscFileObjectCursor.h"
#include "orix2/utils/CDataDiscFileSystem.h"
#include "orix2/utils/CDataInStream.h"
#include "orix2/utils/CMixedDisc.h"
#include "orix2/utils/CORIX.h"
#include "orix2/utils/CORIXException.h"
#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IConstEnum.h"
#include "tessel/IFileTypesManager.h"
#include "tessel/IIconFactory.h"
#include "tessel/IPathes.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <filesystem>

using namespace orix2::utils;
using namespace orix2test;
using tessel::P;
using tessel::String;

namespace {

std::string utf8(const String& text) {
    const String bytes = tessel::toUTF8(text);
    return bytes->isNull() ? std::string()
                           : std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

String text(const std::string& utf8Text) {
    return tessel::fromUTF8(utf8Text.c_str(), int32_t(utf8Text.size()));
}

P<tessel::IURI> fileUri(const std::string& path) {
    return tessel::getPathes()->toURI(text(path));
}

P<tessel::IURI> discUri(const std::string& path) {
    return tessel::make<tessel::CURI>(text("orixdatadisc:" + path));
}

// The process's wrapper with a library handle; the handle of ORIX_Initialize is dropped once
// the wrapper holds its own.
P<CORIX> orix() {
    P<CORIX> wrapper = getORIX();
    if (!wrapper->getHandle()) {
        ORIX_HANDLE handle = ORIX_Initialize(11, 0);
        wrapper->setHandle(handle);
        ORIX_Release(handle);
    }
    return wrapper;
}

P<IDisc> openImage(const std::string& path) {
    P<CProject> project = orix()->createDiscImageProject();
    if (!project || !project->setSourceImageFile(*fileUri(path)))
        return nullptr;
    return project->getVirtualDisc();
}

std::string msf(int64_t frames) {
    char value[16];
    snprintf(value, sizeof(value), "%02d:%02d:%02d", int(frames / 4500), int(frames / 75 % 60), int(frames % 75));
    return value;
}

std::string mixedCue() {
    static const std::string cue = [] {
        const std::string bin = scratchFolder() + "/wrapped.bin";
        writeMode1Bin(xorrisoImage(), bin);
        const std::string data = readFile(bin);
        writeFile(bin, data + audioFrames(300));
        return writeCue("wrapped.cue", "FILE \"wrapped.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                       "  TRACK 02 AUDIO\n    INDEX 01 " + msf(int64_t(data.size() / 2352)) + "\n");
    }();
    return cue;
}

std::string audioCue() {
    static const std::string cue = [] {
        writeFile(scratchFolder() + "/tracks.bin", audioFrames(900));
        return writeCue("tracks.cue", "FILE \"tracks.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                      "  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n  TRACK 03 AUDIO\n    INDEX 01 00:08:00\n"
                                      "  TRACK 04 AUDIO\n    INDEX 01 00:10:00\n");
    }();
    return cue;
}

std::string noVolumeCue() {
    static const std::string cue = [] {
        writeFile(scratchFolder() + "/blank.bin", std::string(2352 * 40, '\0'));
        return writeCue("blank.cue", "FILE \"blank.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    }();
    return cue;
}

P<IDataDisc> sampleDisc() {
    P<IDisc> disc = openImage(xorrisoImage());
    return P<IDataDisc>(tessel::queryCast<IDataDisc>(disc.get()));
}

std::string readAll(tessel::ISeekableInStream& stream) {
    std::string data;
    char buffer[4096];
    for (int32_t done; (done = stream.read(buffer, sizeof(buffer))) > 0;)
        data.append(buffer, size_t(done));
    return data;
}

} // namespace

TEST(Orix2Wrapper, DiscsAreTypedByTheirComponents) {
    P<IDisc> iso = openImage(xorrisoImage());
    ASSERT_TRUE(iso);
    EXPECT_NE(nullptr, dynamic_cast<CDataDisc*>(iso.get()));
    EXPECT_EQ(nullptr, tessel::queryCast<IAudioDisc>(iso.get()));
    EXPECT_TRUE(iso->isVirtual());

    P<IDisc> audio = openImage(audioCue());
    ASSERT_TRUE(audio);
    ASSERT_NE(nullptr, dynamic_cast<CAudioDisc*>(audio.get()));
    EXPECT_EQ(4, tessel::queryCast<IAudioDisc>(audio.get())->getTrackCount());
    EXPECT_EQ(nullptr, tessel::queryCast<IDataDisc>(audio.get()));

    P<IDisc> mixed = openImage(mixedCue());
    ASSERT_TRUE(mixed);
    EXPECT_NE(nullptr, dynamic_cast<CMixedDisc*>(mixed.get()));
    IDataDisc* data = tessel::queryCast<IDataDisc>(mixed.get());
    IAudioDisc* tracks = tessel::queryCast<IAudioDisc>(mixed.get());
    ASSERT_NE(nullptr, data);
    ASSERT_NE(nullptr, tracks);
    EXPECT_EQ(2, tracks->getTrackCount());
    EXPECT_EQ("SAMPLE", utf8(data->getTitle()));
    P<tessel::IFileObjectCursor> cursor = data->createCursor(u"a");
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ("b.txt", utf8(cursor->getName()));
    EXPECT_EQ(mixed->getHandle(), tessel::queryCast<IDisc>(data)->getHandle());

    P<CProject> project = orix()->createDiscImageProject();
    ASSERT_TRUE(project->setSourceImageFile(*fileUri(noVolumeCue())));
    EXPECT_FALSE(project->getVirtualDisc());
}

TEST(Orix2Wrapper, UninitialisedLibraryThrowsBeforeAnyCall) {
    CORIX empty;
    const int64_t handles = orix2LiveHandleCount();
    try {
        empty.createDiscImageProject();
        FAIL() << "no exception";
    } catch (const CORIXException& error) {
        EXPECT_EQ("ORIX not initialized", utf8(error.getMessage()));
        EXPECT_EQ("1", utf8(error.getName()));
        EXPECT_EQ(1, error.getCode());
        const CORIXException copy(error);
        EXPECT_EQ(1, copy.getCode());
        EXPECT_EQ("1", utf8(copy.getName()));
    }
    EXPECT_EQ(handles, orix2LiveHandleCount());
}

TEST(Orix2Wrapper, HandlesAreBackWhereTheyStartedOnceWrappersGo) {
    orix();
    const int64_t handles = orix2LiveHandleCount();
    {
        P<CProject> project = orix()->createDiscImageProject();
        ASSERT_TRUE(project->setSourceImageFile(*fileUri(mixedCue())));
        P<IDisc> disc = project->getVirtualDisc();
        project = nullptr;
        IDataDisc* data = tessel::queryCast<IDataDisc>(disc.get());
        P<tessel::IFileSystem> files = orix()->createFileSystem(data);
        P<tessel::IFileObject> entry = files->getFileObject(*discUri("/a/b.txt"));
        ASSERT_TRUE(entry);
        P<tessel::ISeekableInStream> stream = orix()->openStream(tessel::queryCast<IFileObject>(entry.get()));
        ASSERT_TRUE(stream);
        EXPECT_EQ("hello", readAll(*stream));
        P<tessel::IFileObjectCursor> cursor = files->createFolderCursor(*discUri("/"));
        ASSERT_TRUE(cursor);
        while (cursor->next()) {
            if (cursor->isFolder()) {
                EXPECT_TRUE(cursor->getChildren());
            }
        }
        EXPECT_GT(orix2LiveHandleCount(), handles);
    }
    EXPECT_EQ(handles, orix2LiveHandleCount());
}

TEST(Orix2Wrapper, RefusedImagesKeepTheirUri) {
    const std::string textFile = scratchFolder() + "/x.iso";
    writeFile(textFile, "This is no image.\n");
    const std::string vlm = scratchFolder() + "/x.vlmdisc";
    writeFile(vlm, readFile(xorrisoImage()));
    for (const std::string& path : {textFile, vlm}) {
        P<CProject> project = orix()->createDiscImageProject();
        P<tessel::IURI> uri = fileUri(path);
        EXPECT_FALSE(project->setSourceImageFile(*uri)) << path;
        ASSERT_TRUE(project->getSourceUri()) << path;
        EXPECT_TRUE(project->getSourceUri()->equals(*uri));
        EXPECT_NE(uri.get(), project->getSourceUri().get());
        EXPECT_FALSE(project->getVirtualDisc());
    }
    EXPECT_EQ(ORIX_ERROR_NO_SOURCE_DISC, ORIX_GetLastError());
}

TEST(Orix2Wrapper, CursorPaths) {
    struct SCase {
        const char16_t* path;
        const char16_t* library;
    };
    for (const SCase& c : {SCase{u"/", u"/"}, SCase{u"a", u"a/"}, SCase{u"/a/", u"a/"}, SCase{u"a/c", u"a/c/"},
                           SCase{u"", u"/"}}) {
        EXPECT_EQ(utf8(String(c.library)), utf8(CDataDiscFileObjectCursor::libraryPath(String(c.path))));
    }
}

TEST(Orix2Wrapper, CursorEntries) {
    const std::string file = sampleTree() + "/readme.txt";
    const struct timeval times[2] = {{1300000000, 0}, {981173106, 0}};
    ASSERT_EQ(0, utimes(file.c_str(), times));
    const std::string image = scratchFolder() + "/wrapper-times.iso";
    ASSERT_EQ(0, runProgram({"xorriso", "-as", "mkisofs", "-quiet", "-J", "-r", "-V", "TIMES", "-o", image, sampleTree()}));
    P<IDataDisc> disc(tessel::queryCast<IDataDisc>(openImage(image).get()));
    ASSERT_TRUE(disc);
    P<tessel::IFileSystem> files = orix()->createFileSystem(disc);

    P<tessel::IFileObject> entry = files->getFileObject(*discUri("/readme.txt"));
    ASSERT_TRUE(entry);
    EXPECT_EQ("readme.txt", utf8(entry->getName()));
    EXPECT_TRUE(entry->isFile());
    EXPECT_FALSE(entry->isFolder());
    EXPECT_EQ(0, entry->getType());
    EXPECT_EQ(8, entry->getSize());
    EXPECT_EQ((981173106 + 2208988800LL) * 1000000, entry->getModifiedTimeMicros());
    EXPECT_EQ(tessel::eFileReadOnly, entry->getAttributes());
    EXPECT_EQ("orixdatadisc:/readme.txt", utf8(entry->getURI()->toString()));

    P<tessel::IFileObject> deep = files->getFileObject(*discUri("/a/b.txt"));
    ASSERT_TRUE(deep);
    EXPECT_EQ("b.txt", utf8(deep->getName()));
    EXPECT_EQ("orixdatadisc:/a/b.txt", utf8(deep->getURI()->toString()));
    EXPECT_FALSE(files->getFileObject(*discUri("/a/missing.txt")));

    P<tessel::IFileObject> folder = files->getFileObject(*discUri("/a/"));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isFolder());
    EXPECT_EQ(1, folder->getType());
    EXPECT_EQ("a", utf8(folder->getName()));
    EXPECT_EQ("orixdatadisc:/a/", utf8(folder->getURI()->toString()));
    EXPECT_FALSE(tessel::queryCast<IFileObject>(folder.get())->getSourceUri());

    P<tessel::IFileObject> root = files->getFileObject(*discUri("/"));
    ASSERT_TRUE(root);
    EXPECT_EQ("TIMES", utf8(root->getName()));
    EXPECT_TRUE(root->isFolder());
    EXPECT_EQ("orixdatadisc:/", utf8(root->getURI()->toString()));

    // A cursor from another keeps the disc: below the root its name is still the title.
    P<tessel::IFileObjectCursor> cursor = disc->createCursor(u"/");
    while (cursor->next() && utf8(cursor->getName()) != "a") {
    }
    P<tessel::IFileObjectCursor> children = cursor->getChildren();
    ASSERT_TRUE(children);
    EXPECT_EQ("TIMES", utf8(children->getName()));
    ASSERT_TRUE(children->next());
    EXPECT_EQ("orixdatadisc:/a/b.txt", utf8(children->getURI()->toString()));
    ASSERT_TRUE(children->next());
    EXPECT_EQ("orixdatadisc:/a/c/", utf8(children->getURI()->toString()));
    EXPECT_FALSE(children->next());
}

TEST(Orix2Wrapper, FileSystemOfDiscsAndOtherUris) {
    P<CDataDiscFileSystem> files = tessel::make<CDataDiscFileSystem>(sampleDisc());
    P<CDataDiscFileSystem> empty = tessel::make<CDataDiscFileSystem>(nullptr);
    P<tessel::IURI> local = fileUri(xorrisoImage());

    EXPECT_TRUE(files->handlesUri(*discUri("/a/")));
    EXPECT_FALSE(files->handlesUri(*local));
    EXPECT_FALSE(files->handlesUri(tessel::CURI(String(u"/a/b.txt"))));
    EXPECT_FALSE(files->createFolderCursor(*local));
    EXPECT_FALSE(files->getFileObject(*local));
    EXPECT_THROW(files->getAvailableSpace(*local), tessel::CURITypeNotSupportedError);
    EXPECT_EQ(0, files->getAvailableSpace(*discUri("/")));
    EXPECT_FALSE(files->isVirtualURI(*discUri("/")));

    EXPECT_FALSE(empty->createFolderCursor(*discUri("/")));
    EXPECT_FALSE(empty->getFileObject(*discUri("/a/b.txt")));
    EXPECT_EQ(0, empty->getAvailableSpace(*local));
    EXPECT_TRUE(empty->isVirtualURI(*discUri("/")));
    for (tessel::IFileSystem* system : {static_cast<tessel::IFileSystem*>(files.get()),
                                         static_cast<tessel::IFileSystem*>(empty.get())}) {
        P<tessel::IConstEnum> roots = system->getRootURIs();
        ASSERT_TRUE(roots->hasMoreElements());
        EXPECT_EQ("orixdatadisc:/", utf8(tessel::checkedCast<tessel::IURI>(roots->next().get())->toString()));
        EXPECT_FALSE(roots->hasMoreElements());
        EXPECT_THROW(system->copyFile(*discUri("/readme.txt"), *local, false, nullptr),
                     tessel::CMethodNotImplementedError);
        EXPECT_FALSE(system->deleteFile(*discUri("/readme.txt"), false));
    }

    // The listing with a filter lists like the plain one.
    for (const char* folder : {"/", "/a/", "/a/c/", ""}) {
        P<tessel::IFileObjectCursor> plain = files->createFolderCursor(*discUri(folder));
        P<tessel::IFileObjectCursor> filtered = files->createFolderCursor(*discUri(folder), u"*.none");
        ASSERT_TRUE(plain && filtered) << folder;
        int entries = 0;
        for (bool more = plain->next(); more; more = plain->next(), ++entries) {
            ASSERT_TRUE(filtered->next());
            EXPECT_TRUE(plain->getURI()->equals(*filtered->getURI()));
        }
        EXPECT_FALSE(filtered->next());
        EXPECT_GT(entries, 0) << folder;
    }
}

TEST(Orix2Wrapper, SpaceFailureOfTheLibrary) {
    // A data-disc wrapper over a disc without data: the library cannot tell the space.
    P<IDisc> audio = openImage(audioCue());
    ASSERT_TRUE(audio);
    P<CDataDisc> wrong = tessel::make<CDataDisc>(audio->getHandle(), nullptr);
    P<CDataDiscFileSystem> files = tessel::make<CDataDiscFileSystem>(wrong);
    try {
        files->getAvailableSpace(*discUri("/"));
        FAIL() << "no exception";
    } catch (const tessel::CException& error) {
        EXPECT_EQ("Failed to get available space", utf8(error.getMessage()));
        EXPECT_EQ("", utf8(error.getName()));
    }
    EXPECT_FALSE(files->createFolderCursor(*discUri("/")));
}

TEST(Orix2Wrapper, StreamsReadTheImageFiles) {
    P<tessel::IFileSystem> files = orix()->createFileSystem(sampleDisc());
    for (const char* name : {"a/c/deep.bin", "a/b.txt", "empty.dat", "Gr\xC3\xBC\xC3\x9F" "e.txt"}) {
        P<tessel::IFileObject> entry = files->getFileObject(*discUri(std::string("/") + name));
        ASSERT_TRUE(entry) << name;
        P<tessel::ISeekableInStream> stream = orix()->openStream(tessel::queryCast<IFileObject>(entry.get()));
        ASSERT_TRUE(stream) << name;
        const std::string expected = readFile(sampleTree() + "/" + name);
        EXPECT_EQ(int64_t(expected.size()), stream->getSize());
        EXPECT_TRUE(readAll(*stream) == expected) << name;
        EXPECT_TRUE(stream->isEnd());
        EXPECT_TRUE(stream->getURI()->equals(*tessel::queryCast<IFileObject>(entry.get())->getSourceUri()));
    }
    P<tessel::IFileObject> deep = files->getFileObject(*discUri("/a/c/deep.bin"));
    P<tessel::ISeekableInStream> stream = orix()->openStream(tessel::queryCast<IFileObject>(deep.get()));
    ASSERT_TRUE(stream);
    const std::string expected = readFile(sampleTree() + "/a/c/deep.bin");
    stream->seek(123457);
    char buffer[5000];
    stream->readExactly(buffer, sizeof(buffer));
    EXPECT_EQ(expected.substr(123457, sizeof(buffer)), std::string(buffer, sizeof(buffer)));
    P<tessel::IStreamMarker> marker = stream->createMarker();
    stream->skipExactly(1000);
    EXPECT_EQ(123457 + 5000 + 1000, stream->getPosition());
    stream->resetToMarker(marker);
    EXPECT_EQ(123457 + 5000, stream->getPosition());
    EXPECT_THROW(stream->seekFromEnd(-10), tessel::CMethodNotImplementedError);
    EXPECT_THROW(stream->seekRelative(10), tessel::CMethodNotImplementedError);
    try {
        stream->seek(int64_t(expected.size()) + 1);
        FAIL() << "no exception";
    } catch (const CORIXException& error) {
        EXPECT_EQ("Failed to seek position in stream", utf8(error.getMessage()));
    }
    // A folder has no data.
    EXPECT_FALSE(orix()->openStream(tessel::queryCast<IFileObject>(files->getFileObject(*discUri("/a/")).get())));
}

TEST(Orix2Wrapper, StreamsOfImagesWithOddNames) {
    const std::string odd = scratchFolder() + "/odd dir #1/100% sure? \xC3\xBC&x=1.iso";
    writeFile(odd, readFile(xorrisoImage()));
    P<IDataDisc> disc(tessel::queryCast<IDataDisc>(openImage(odd).get()));
    ASSERT_TRUE(disc);
    P<tessel::IFileObject> entry = orix()->createFileSystem(disc)->getFileObject(*discUri("/a/b.txt"));
    ASSERT_TRUE(entry);
    P<tessel::ISeekableInStream> stream = orix()->openStream(tessel::queryCast<IFileObject>(entry.get()));
    ASSERT_TRUE(stream);
    EXPECT_EQ("hello", readAll(*stream));
}

TEST(Orix2Wrapper, StreamsThatCannotStart) {
    struct SCase {
        std::string uri;
        bool openFirst;
        const char* message;
    };
    P<tessel::IFileObject> entry = orix()->createFileSystem(sampleDisc())->getFileObject(*discUri("/a/b.txt"));
    ASSERT_TRUE(entry);
    const std::string good = utf8(tessel::queryCast<IFileObject>(entry.get())->getSourceUri()->toString());
    const std::string outside = good.substr(0, good.find("&extent=")) + "&extent=99999999:10";
    const int64_t handles = orix2LiveHandleCount();
    // Preparing fails first: a stream whose extent lies outside the image would not open either.
    for (const SCase& c : {SCase{outside, false, "Failed to prepare stream"}, SCase{good, true, "Failed to open stream"}}) {
        ORIX_HANDLE handle = ORIX_CreateDataStreamFromURIW(orix()->getHandle(), reinterpret_cast<const char16_t*>(
                                                               tessel::toTerminatedWChar(text(c.uri))->getData()), 0);
        ASSERT_NE(nullptr, handle);
        if (c.openFirst) {
            ASSERT_EQ(1, ORIX_DataStreamPrepare(handle));
            ASSERT_EQ(1, ORIX_DataStreamOpen(handle));
        }
        try {
            tessel::make<CDataInStream>(handle, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const CORIXException& error) {
            EXPECT_EQ(c.message, utf8(error.getMessage()));
            EXPECT_EQ("1", utf8(error.getName()));
        }
        ORIX_Release(handle);
    }
    EXPECT_EQ(handles, orix2LiveHandleCount());
}

TEST(Orix2Wrapper, TypeNamesAndIcons) {
    P<IDataDisc> disc = sampleDisc();
    P<tessel::IFileSystem> files = orix()->createFileSystem(disc);
    tessel::IFileTypesManager* types = tessel::getFileTypesManager();
    const auto iconText = [](const P<tessel::IURI>& uri) { return uri ? utf8(uri->toString()) : std::string(); };

    P<tessel::IFileObject> folder = files->getFileObject(*discUri("/a/"));
    ASSERT_TRUE(folder);
    P<tessel::IFileType> directory = types->getFileType(u"Directory");
    EXPECT_EQ(directory ? utf8(directory->getName()) : std::string(), utf8(folder->getTypeName()));
    EXPECT_EQ(iconText(tessel::getIconFactory()->getStandardIconURI(4)), iconText(folder->getIconURI(false)));

    P<tessel::IFileObject> file = files->getFileObject(*discUri("/readme.txt"));
    ASSERT_TRUE(file);
    P<tessel::IFileType> textType = types->getFileType(u".txt");
    ASSERT_TRUE(textType) << "the desktop's type database knows no .txt";
    EXPECT_EQ(utf8(textType->getName()), utf8(file->getTypeName()));
    EXPECT_EQ(iconText(textType->getIconURI()), iconText(file->getIconURI(false)));

    P<tessel::IFileObject> root = files->getFileObject(*discUri("/"));
    ASSERT_TRUE(root);
    P<tessel::IFileType> imageType = types->getFileTypeOf(*fileUri(xorrisoImage()));
    if (imageType) {
        EXPECT_EQ(iconText(imageType->getIconURI()), iconText(root->getIconURI(false)));
    } else {
        EXPECT_EQ(iconText(tessel::getIconFactory()->getStandardIconURI(4)), iconText(root->getIconURI(false)));
    }
}

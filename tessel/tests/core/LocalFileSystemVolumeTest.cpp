#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IConstEnum.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObject.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IStreamFactory.h"
#include "tessel/win32/CItemIDList.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/win32/CFileSystem.h"
#include "tessel/win32/CFileSystemVolume.h"

#include "CommandOutput.h"
#include "CoreTestText.h"
#include "StreamTestSupport.h"
#include "VolumeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tessel;
using streamtest::TempFolder;
using streamtest::fileURI;
using streamtest::writeBytes;

namespace {

std::vector<std::string> textsOf(IConstEnum& values) {
    std::vector<std::string> texts;
    while (values.hasMoreElements()) {
        P<IBase> next = values.next();
        IBase* value = next.get();
        if (auto* uri = dynamic_cast<IURI*>(value))
            texts.push_back(textOf(uri->toString()));
        else
            texts.push_back(textOf(String(dynamic_cast<IString*>(value))));
    }
    return texts;
}

std::string rootOf(IFileSystemVolume& volume) {
    return textOf(dynamic_cast<win32::CFileSystemVolume&>(volume).getRoot());
}

class LocalFileSystemVolumeTest : public ::testing::Test {
protected:
    TempFolder temp;
    P<win32::CFileSystem> fileSystem = make<win32::CFileSystem>();
};

TEST_F(LocalFileSystemVolumeTest, APathGivesItsMountPoint) {
    std::filesystem::create_directories(temp.file("d"));
    writeBytes(temp.file("d/f"), "");
    for (const std::string& path : {temp.file("d/f"), temp.file("d") + "/", std::string("/proc/self/"), std::string("/")}) {
        std::string expected = commandOutput("findmnt -n -o TARGET --target '" + path + "'");
        if (expected.back() != '/')
            expected.push_back('/');
        EXPECT_EQ(rootOf(*fileSystem->getVolume(*fileURI(path))), expected) << path;
    }
    EXPECT_THROW(fileSystem->getVolume(*make<CURI>(String(u"shellid:///AAAA"))), CURITypeNotSupportedError);
}

TEST_F(LocalFileSystemVolumeTest, VolumeIDs) {
    EXPECT_TRUE(fileSystem->isVolumeIDSupported(String(u"osfs:/")));
    EXPECT_FALSE(fileSystem->isVolumeIDSupported(String(u"OSFS:/")));
    for (const char16_t* id : {u"C:\\", u"/", u"zip:/"})
        EXPECT_THROW(fileSystem->getVolumeByID(String(id)), CInvalidVolumeIDError) << textOf(String(id));
    EXPECT_EQ(rootOf(*fileSystem->getVolumeByID(String(u"osfs:/"))), "/");

    EXPECT_TRUE(textsOf(*fileSystem->getVolumes(String(u"zip"))).empty());
    EXPECT_TRUE(textsOf(*fileSystem->getVolumes(String(u"FILE"))).empty());
    std::vector<std::string> all = textsOf(*fileSystem->getVolumes(String()));
    EXPECT_EQ(textsOf(*fileSystem->getVolumes(String(u"file"))), all);
    EXPECT_NE(std::find(all.begin(), all.end(), "osfs:/"), all.end());
    for (const std::string& id : all) {
        EXPECT_EQ(id.rfind("osfs:/", 0), 0u) << id;
        EXPECT_EQ(id.back(), '/') << id;
    }
}

TEST_F(LocalFileSystemVolumeTest, AvailableSpaceIsWhatStatvfsTellsTheCaller) {
    std::string path = temp.file("");
    auto statSpace = [&] {
        std::string fields = commandOutput("stat -f -c '%a %S' '" + path + "'");
        return std::stoll(fields.substr(0, fields.find(' '))) * std::stoll(fields.substr(fields.find(' ') + 1));
    };
    const int64_t before = statSpace();
    const int64_t space = fileSystem->getAvailableSpace(*fileURI(path));
    const int64_t after = statSpace();
    volumetest::expectSpaceBetween(space, before, after);
    EXPECT_EQ(fileSystem->getAvailableSpace(*fileURI("/proc/")), 0);
}

TEST_F(LocalFileSystemVolumeTest, RootAndPathURIs) {
    EXPECT_EQ(textsOf(*fileSystem->getRootURIs()), std::vector<std::string>{"file:///"});
    EXPECT_EQ(textsOf(*fileSystem->getURIChain(*make<CURI>(String(u"file:///home/user/x.txt")))),
              (std::vector<std::string>{"file:///", "file:///home/", "file:///home/user/", "file:///home/user/x.txt"}));
    EXPECT_EQ(textsOf(*fileSystem->getURIChain(*make<CURI>(String(u"file:///home/user/")))),
              (std::vector<std::string>{"file:///", "file:///home/", "file:///home/user/"}));
    EXPECT_EQ(textsOf(*fileSystem->getURIChain(*make<CURI>(String(u"file:///")))), std::vector<std::string>{"file:///"});
    EXPECT_THROW(fileSystem->getURIChain(*make<CURI>(String(u"shellid:///AAAA"))), CURITypeNotSupportedError);
}

TEST_F(LocalFileSystemVolumeTest, NoShellNamespace) {
    P<IURI> shell = make<CURI>(String(u"shellid:///AAAA"));
    EXPECT_FALSE(fileSystem->isURISupported(*shell));
    EXPECT_TRUE(fileSystem->isVirtualURI(*shell));
    EXPECT_FALSE(fileSystem->isVirtualURI(*fileURI("/tmp/")));
    EXPECT_THROW(fileSystem->getFileObject(*shell), CURITypeNotSupportedError);
    EXPECT_THROW(fileSystem->createFolderCursor(*shell), CURITypeNotSupportedError);
    P<IFileObject> root = fileSystem->getFileObject(*fileURI("/"));
    EXPECT_THROW(fileSystem->createShellFolderCursor(*root), CMethodNotImplementedError);
    EXPECT_THROW(fileSystem->getSpecialFolderIDList(0), CMethodNotImplementedError);
    EXPECT_THROW(fileSystem->getIDListFromPath(String(u"/")), CMethodNotImplementedError);
    EXPECT_FALSE(win32::CFileSystem::setShellMediaNotifications(true));
    EXPECT_FALSE(fileSystem->getStreamFactory(nullptr));
    writeBytes(temp.file("info"), "x");
    EXPECT_EQ(fileSystem->getFileInformation(*fileURI(temp.file("info")))->getSize(), 1);
}

} // namespace

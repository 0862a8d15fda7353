#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CURI.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IIcon.h"
#include "tessel/IIconFactory.h"
#include "tessel/IURI.h"
#include "tessel/win32/CFileSystem.h"
#include "tessel/win32/CIconFactory.h"
#include "tessel/win32/IWin32Icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace tessel;
using streamtest::TempFolder;
using streamtest::fileURI;
using streamtest::writeBytes;

namespace {

std::shared_ptr<const win32::SIconImage> pixelsOf(IIcon* icon) {
    auto* handled = dynamic_cast<win32::IWin32Icon*>(icon);
    return handled ? win32::getIconImage(handled->getHandle()) : nullptr;
}

TEST(LocalFileSystemIconTest, CursorEntriesCarryTheDesktopIconOfTheirType) {
    TempFolder temp;
    std::filesystem::create_directories(temp.file("f/sub"));
    writeBytes(temp.file("f/notes.txt"), "plain words\n");
    writeBytes(temp.file("f/more.txt"), "more words\n");
    writeBytes(temp.file("f/blob.qqzz-unknown"), std::string("\x01\x02\xff\x00", 4));

    P<IFileSystem> fileSystem = win32::createFileSystem();
    P<IFileObjectCursor> cursor = fileSystem->createFolderCursor(*fileURI(temp.file("f") + "/"), String(u""));
    std::map<std::string, std::string> icons;
    while (cursor->next()) {
        const std::string name = textOf(cursor->getName());
        P<IURI> small = cursor->getIconURI(false);
        ASSERT_TRUE(small) << name;
        EXPECT_TRUE(small->isScheme(u"winsysicon")) << name;
        // Asked again on the same entry, the cursor answers from its cache.
        EXPECT_EQ(cursor->getIconURI(false).get(), small.get()) << name;
        P<IURI> large = cursor->getIconURI(true);
        ASSERT_TRUE(large) << name;
        EXPECT_EQ(cursor->getIconURI(true).get(), large.get()) << name;
        EXPECT_EQ(textOf(small->toString()), textOf(win32::CFileSystem::getShellIcon(*cursor->getURI(), false)->toString()))
            << name;
        icons[name] = textOf(small->toString());
    }
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons["notes.txt"], icons["more.txt"]);
    EXPECT_NE(icons["sub"], icons["notes.txt"]);
    EXPECT_NE(icons["blob.qqzz-unknown"], icons["notes.txt"]);
}

TEST(LocalFileSystemIconTest, ShellIconsOfWhatIsNoLocalItem) {
    EXPECT_FALSE(win32::CFileSystem::getShellIcon(*make<CURI>(String(u"http://example.org/a.txt")), false));
    // A file that is not there is known by its name.
    TempFolder temp;
    P<IURI> missing = win32::CFileSystem::getShellIcon(*fileURI(temp.file("gone.txt")), true);
    writeBytes(temp.file("here.txt"), "words\n");
    P<IURI> present = win32::CFileSystem::getShellIcon(*fileURI(temp.file("here.txt")), true);
    ASSERT_TRUE(missing);
    ASSERT_TRUE(present);
    EXPECT_EQ(textOf(missing->toString()), textOf(present->toString()));
}

TEST(LocalFileSystemIconTest, TheFileSystemHasItsOwnSmallIcon) {
    P<IFileSystem> fileSystem = win32::createFileSystem();
    P<IIcon> icon = fileSystem->getIcon();
    ASSERT_TRUE(icon);
    int32_t width = 0, height = 0;
    icon->getSize(width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    std::shared_ptr<const win32::SIconImage> image = pixelsOf(icon.get());
    ASSERT_TRUE(image);
    std::shared_ptr<const win32::SIconImage> embedded =
        pixelsOf(getIconFactory()->loadIcon(*win32::makeFileSystemIconURI(), 16, 16).get());
    ASSERT_TRUE(embedded);
    EXPECT_EQ(image->rgba, embedded->rgba);
    // A picture on a transparent ground: some pixels opaque, some clear.
    int opaque = 0, clear = 0;
    for (size_t i = 3; i < image->rgba.size(); i += 4) {
        opaque += image->rgba[i] == 255;
        clear += image->rgba[i] == 0;
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
}

} // namespace

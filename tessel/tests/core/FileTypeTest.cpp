#include "CoreTestText.h"

#include "tessel/CURI.h"
#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/win32/CFileType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using tessel::win32::CFileType;

namespace {

std::vector<std::string> extensionsOf(IFileType& type) {
    std::vector<std::string> texts;
    P<IConstEnum> items = type.getExtensions();
    while (items->hasMoreElements())
        texts.push_back(textOf(String(dynamic_cast<IString*>(items->next().get()))));
    return texts;
}

std::string iconOf(IFileType& type) {
    P<IURI> icon = type.getIconURI();
    return icon ? textOf(icon->toString()) : "(none)";
}

} // namespace

TEST(FileTypeTest, IconComesFromTheIndexUnlessThereIsNone) {
    struct Case {
        int32_t index;
        const char* icon;
    };
    const Case cases[] = {{12, "winsysicon:12"}, {0, "winsysicon:0"}, {-1, "iconfile:/usr/share/a.png#3"}};
    for (const Case& c : cases) {
        P<CFileType> type = make<CFileType>(win32::SShellFileInfo{c.index, u"Text Document"});
        P<CURI> stored = make<CURI>(String(u"iconfile:/usr/share/a.png#3"));
        type->setIconURI(stored.get());
        EXPECT_EQ(iconOf(*type), c.icon) << c.index;
        EXPECT_EQ(type->getSystemIconIndex(), c.index);
        EXPECT_EQ(textOf(type->getName()), "Text Document");
    }

    P<CFileType> none = make<CFileType>();
    EXPECT_EQ(iconOf(*none), "(none)");
    none->setSystemIconIndex(7);
    EXPECT_EQ(iconOf(*none), "winsysicon:7");
}

TEST(FileTypeTest, StartsEmptyAndKeepsCopiesOfWhatItIsGiven) {
    P<CFileType> type = make<CFileType>();
    EXPECT_EQ(textOf(type->getName()), "");
    EXPECT_FALSE(type->getName()->isNull());
    EXPECT_EQ(textOf(type->getApplicationName()), "");
    EXPECT_EQ(type->getApplication().get(), nullptr);
    EXPECT_TRUE(extensionsOf(*type).empty());
    EXPECT_FALSE(type->getFlag());
    EXPECT_EQ(type->getPerceivedType(), 0);
    EXPECT_EQ(type->getSystemIconIndex(), -1);

    P<CURI> application = make<CURI>(String(u"file:///usr/bin/gedit"));
    P<CURI> icon = make<CURI>(String(u"winresicon:imageres.dll,-102"));
    type->setName(u"Image Files");
    type->setApplicationName(u"Text Editor");
    type->setApplication(application.get());
    type->setIconURI(icon.get());
    type->setPerceivedType(2);
    type->setGroup(true);
    type->addExtension(u".png");
    type->addExtension(u".JPG");
    application->assign(*make<CURI>(String(u"file:///other")));
    icon->assign(*make<CURI>(String(u"file:///other")));

    EXPECT_EQ(textOf(type->getName()), "Image Files");
    EXPECT_EQ(textOf(type->getApplicationName()), "Text Editor");
    EXPECT_EQ(textOf(type->getApplication()->toString()), "file:///usr/bin/gedit");
    EXPECT_EQ(iconOf(*type), "winresicon:imageres.dll,-102");
    EXPECT_EQ(type->getPerceivedType(), 2);
    EXPECT_TRUE(type->getFlag());
    EXPECT_EQ(extensionsOf(*type), (std::vector<std::string>{".png", ".JPG"}));

    type->setApplication(nullptr);
    type->setIconURI(nullptr);
    EXPECT_EQ(type->getApplication().get(), nullptr);
    EXPECT_EQ(iconOf(*type), "(none)");
}

TEST(FileTypeTest, SeenThroughBothInterfaces) {
    P<CFileType> type = make<CFileType>(win32::SShellFileInfo{3, u"Folder"});
    type->setGroup(true);
    type->setPerceivedType(4);
    IFileType* plain = type.get();
    win32::IWin32FileType* desktop = dynamic_cast<win32::IWin32FileType*>(plain);
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(desktop->getFlag());
    EXPECT_EQ(desktop->getPerceivedType(), 4);
    EXPECT_EQ(iconOf(*plain), "winsysicon:3");
}

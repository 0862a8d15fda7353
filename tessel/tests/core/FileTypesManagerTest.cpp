#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CURI.h"
#include "tessel/IConstEnum.h"
#include "tessel/IFileType.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/win32/CFileTypesManager.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <filesystem>
#include <string>

using namespace tessel;

namespace {

std::string descriptionOf(const char* contentType) {
    gchar* text = g_content_type_get_description(contentType);
    std::string description = text ? text : "";
    g_free(text);
    return description;
}

std::string firstExtensionOf(IFileType& type) {
    P<IConstEnum> extensions = type.getExtensions();
    return extensions->hasMoreElements() ? textOf(String(dynamic_cast<IString*>(extensions->next().get()))) : "";
}

} // namespace

TEST(FileTypesManagerTest, ExtensionsGiveTheDesktopsDescription) {
    P<win32::CFileTypesManager> manager = make<win32::CFileTypesManager>();
    P<IFileType> text = manager->getFileType(u".txt");
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(textOf(text->getName()), descriptionOf("text/plain"));
    EXPECT_FALSE(text->getName()->isEmpty());
    EXPECT_EQ(firstExtensionOf(*text), ".txt");
    // Keys ignore case, so the first spelling asked stays.
    EXPECT_EQ(manager->getFileType(u".TXT").get(), text.get());

    P<IFileType> png = manager->getFileType(u".png");
    ASSERT_NE(png.get(), nullptr);
    EXPECT_EQ(textOf(png->getName()), descriptionOf("image/png"));

    P<IFileType> folder = manager->getFileType(u"Directory");
    ASSERT_NE(folder.get(), nullptr);
    EXPECT_EQ(textOf(folder->getName()), descriptionOf("inode/directory"));
}

TEST(FileTypesManagerTest, UnknownTypesGiveNone) {
    P<win32::CFileTypesManager> manager = make<win32::CFileTypesManager>();
    for (const char16_t* extension : {u".zzqqxx25", u"", u".", u"txt"})
        EXPECT_EQ(manager->getFileType(extension).get(), nullptr) << textOf(extension);
    EXPECT_EQ(manager->getFileTypeOf(*make<CURI>(String(u"http://example.org/a.txt"))).get(), nullptr);
    EXPECT_EQ(manager->getFileTypeOf(*streamtest::fileURI("/nonexistent-25/a.txt")).get(), nullptr);
}

TEST(FileTypesManagerTest, FilesAreTypedByTheirContent) {
    streamtest::TempFolder folder;
    streamtest::writeBytes(folder.file("notes.txt"), "plain words\n");
    P<win32::CFileTypesManager> manager = make<win32::CFileTypesManager>();
    P<IFileType> type = manager->getFileTypeOf(*streamtest::fileURI(folder.file("notes.txt")));
    ASSERT_NE(type.get(), nullptr);
    EXPECT_EQ(textOf(type->getName()), descriptionOf("text/plain"));
    EXPECT_EQ(firstExtensionOf(*type), ".txt");

    P<IFileType> directory = manager->getFileTypeOf(*streamtest::fileURI(folder.file("")));
    ASSERT_NE(directory.get(), nullptr);
    EXPECT_EQ(textOf(directory->getName()), descriptionOf("inode/directory"));
}

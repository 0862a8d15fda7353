// Icons of every URI scheme drawn by the real decoders: wxImage for icon files and the
// desktop's icon theme through wxArtProvider.
#include "tessel/CURI.h"
#include "tessel/IIcon.h"
#include "tessel/IURI.h"
#include "tessel/gui/win32/iconFileDecoder.h"
#include "tessel/gui/win32/themeIconLoader.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CIconFactory.h"
#include "tessel/win32/iconLoader.h"
#include "tessel/win32/systemIcons.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace tessel;

namespace {

class IconFactoryWxTest : public testing::Test {
protected:
    void SetUp() override {
        win32::setThemeIconLoader(&gui::win32::loadThemeIcon);
        win32::setIconFileDecoder(&gui::win32::decodeIconFile);
        m_factory = make<win32::CIconFactory>();
    }
    void TearDown() override {
        win32::setThemeIconLoader(nullptr);
        win32::setIconFileDecoder(nullptr);
    }

    void expectSize(const P<IURI>& uri, int32_t asked, int32_t expected) {
        ASSERT_TRUE(uri);
        P<IIcon> icon = m_factory->loadIcon(*uri, asked, asked);
        int32_t width = 0, height = 0;
        icon->getSize(width, height);
        EXPECT_EQ(width, expected) << utf8(uri->toString());
        EXPECT_EQ(height, expected) << utf8(uri->toString());
    }
    static std::string utf8(const String& text) {
        const String bytes = toUTF8(text);
        return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
    }

    P<win32::CIconFactory> m_factory;
};

} // namespace

TEST_F(IconFactoryWxTest, ThemeIconsOfTheSystemListAndTheStandardIcons) {
    for (int32_t size : {16, 32, 0, 48})
        expectSize(make<CURI>(String(u"winsysicon:7")), size, 16);
    for (int32_t kind : {1, 2, 3, 4, 13})
        expectSize(m_factory->getStandardIconURI(kind), 32, 32);
    expectSize(m_factory->getStandardIconURI(3), 16, 16);
    EXPECT_FALSE(m_factory->tryLoadIcon(*win32::makeSystemIconURI(win32::addSystemIcon({"no-such-icon-25"})), 16, 16));
}

TEST_F(IconFactoryWxTest, ShellIconsOfFoldersAndFiles) {
    char folder[] = "/tmp/tessel-icons-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string text = std::string(folder) + "/notes.txt";
    const std::string unknown = std::string(folder) + "/blob.qqzz25";
    for (const std::string& path : {text, unknown}) {
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(file);
        std::fputs(path == text ? "plain words\n" : "\x01\x02\x03", file);
        std::fclose(file);
    }
    for (const std::string& path : {std::string(folder) + "/", text, unknown}) {
        P<IURI> uri = make<CURI>(String(u"file"), fromUTF8(path.c_str()), String(u""), String(), String(), String(),
                                 String());
        expectSize(win32::makeShellIconURI(*uri, false), 16, 16);
    }
    std::remove(text.c_str());
    std::remove(unknown.c_str());
    rmdir(folder);
}

TEST_F(IconFactoryWxTest, IconFilesAndTheFileSystemIcon) {
    const std::string file = TESSEL_TEST_DATA "/icons/app.ico";
    expectSize(win32::makeIconFileURI(fromUTF8(file.c_str()), 0), 32, 16);
    expectSize(win32::makeFileSystemIconURI(), 32, 16);
}

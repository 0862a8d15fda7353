#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CBase64OutStream.h"
#include "tessel/CException.h"
#include "tessel/CFileCorruptedError.h"
#include "tessel/CStringOutStream.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IIcon.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/win32/CIcon.h"
#include "tessel/win32/CIconFactory.h"
#include "tessel/win32/CWin32IconHandleURI.h"
#include "tessel/win32/iconLoader.h"
#include "tessel/win32/systemIcons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::win32;

namespace {

struct SThemeCall {
    std::string name;
    int32_t size;
};
std::vector<SThemeCall> s_themeCalls;

// Every theme has every icon except those named "missing-...": size × size pixels whose
// red byte is the name's length.
bool fakeThemeLoader(const std::string& name, int32_t size, SIconImage& image) {
    s_themeCalls.push_back({name, size});
    if (name.rfind("missing", 0) == 0)
        return false;
    image.width = image.height = size;
    image.rgba.assign(size_t(size) * size_t(size) * 4, 0xFF);
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        image.rgba[i] = uint8_t(name.size());
    return true;
}

std::vector<std::string> s_decodedFiles;

bool fakeFileDecoder(const std::string& path, int32_t width, int32_t height, SIconImage& image) {
    s_decodedFiles.push_back(path);
    if (!streamtest::exists(path))
        return false;
    image.width = width;
    image.height = height;
    image.rgba.assign(size_t(width) * size_t(height) * 4, 0x22);
    return true;
}

P<IURI> uri(const std::string& text) {
    return make<CURI>(fromUTF8(text.c_str()));
}

std::string textOfURI(IURI& value) {
    return textOf(value.toString());
}

// The icon's pixels as red, green, blue, alpha rows.
SIconImage pixelsOf(IIcon* icon) {
    auto* native = dynamic_cast<IWin32Icon*>(icon);
    if (!native)
        return {};
    std::shared_ptr<const SIconImage> image = getIconImage(native->getHandle());
    return image ? *image : SIconImage{};
}

// An "embeddedresourceicon" URI over the bytes.
P<IURI> embedded(const std::vector<uint8_t>& bytes) {
    P<CStringOutStream> text = make<CStringOutStream>();
    {
        P<CBase64OutStream> base64 = make<CBase64OutStream>(text.get());
        if (!bytes.empty())
            base64->write(bytes.data(), int32_t(bytes.size()));
        base64->flush();
    }
    std::string body = textOf(text->getString());
    body = body.substr(0, body.find('\0'));
    return uri("embeddedresourceicon:" + body);
}

std::vector<uint8_t> header(int32_t width, int32_t height) {
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &width, 4);
    std::memcpy(bytes.data() + 4, &height, 4);
    return bytes;
}

class IconFactoryTest : public testing::Test {
protected:
    void SetUp() override {
        setThemeIconLoader(&fakeThemeLoader);
        setIconFileDecoder(&fakeFileDecoder);
        s_themeCalls.clear();
        s_decodedFiles.clear();
        m_factory = make<CIconFactory>();
    }
    void TearDown() override {
        setThemeIconLoader(nullptr);
        setIconFileDecoder(nullptr);
    }

    std::string loadError(const std::string& text) {
        try {
            m_factory->loadIcon(*uri(text), 16, 16);
        } catch (const CError& error) {
            return textOf(error.getMessage());
        }
        return "(no error)";
    }

    P<CIconFactory> m_factory;
};

} // namespace

TEST_F(IconFactoryTest, SystemIconsAreSmallWhateverTheSizeAsked) {
    for (auto [width, height] : {std::pair{16, 16}, {32, 32}, {0, 0}, {48, 20}}) {
        s_themeCalls.clear();
        P<IIcon> icon = m_factory->tryLoadIcon(*uri("winsysicon:7"), width, height);
        ASSERT_TRUE(icon) << width;
        int32_t w = 0, h = 0;
        icon->getSize(w, h);
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 16);
        ASSERT_EQ(s_themeCalls.size(), 1u);
        EXPECT_EQ(s_themeCalls[0].name, getSystemIconNames(7).at(0));
        EXPECT_EQ(s_themeCalls[0].size, 16);
    }
    EXPECT_THROW(m_factory->tryLoadIcon(*uri("winsysicon:x"), 16, 16), CParseError);
    EXPECT_THROW(m_factory->tryLoadIcon(*uri("WinSysIcon:"), 16, 16), CParseError);
    EXPECT_FALSE(m_factory->tryLoadIcon(*uri("winsysicon:99999"), 16, 16));
    EXPECT_FALSE(m_factory->tryLoadIcon(*uri("winsysicon:-1"), 16, 16));
    EXPECT_EQ(loadError("winsysicon:99999"), "Error loading icon winsysicon:99999");

    // An entry tries its names in order.
    const int32_t entry = addSystemIcon({"missing-first", "second"});
    EXPECT_EQ(addSystemIcon({"missing-first", "second"}), entry);
    s_themeCalls.clear();
    EXPECT_TRUE(m_factory->tryLoadIcon(*makeSystemIconURI(entry), 16, 16));
    ASSERT_EQ(s_themeCalls.size(), 2u);
    EXPECT_EQ(s_themeCalls[1].name, "second");
    EXPECT_EQ(textOfURI(*makeSystemIconURI(entry)), "winsysicon:" + std::to_string(entry));
    EXPECT_FALSE(m_factory->tryLoadIcon(*makeSystemIconURI(addSystemIcon({"missing-only"})), 16, 16));

    // Without the gui area there is no icon theme.
    setThemeIconLoader(nullptr);
    EXPECT_THROW(m_factory->tryLoadIcon(*uri("winsysicon:3"), 16, 16), CMethodNotImplementedError);
}

TEST_F(IconFactoryTest, StandardIconURIs) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "winresicon:shell32.dll,-1"},   {1, "winresicon:imageres.dll,-2"},
        {2, "winresicon:imageres.dll,-15"}, {3, "winresicon:imageres.dll,-5"},
        {4, "winresicon:imageres.dll,-4"},  {7, "winresicon:imageres.dll,-1024"},
        {12, "winresicon:explorer.exe,-101"}, {13, "winresicon:shell32,-1"},
        {-1, "winresicon:shell32,-1"},       {1000, "winresicon:shell32,-1"},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(textOfURI(*m_factory->getStandardIconURI(kind)), text) << kind;
    EXPECT_NE(m_factory->getStandardIconURI(3).get(), m_factory->getStandardIconURI(3).get());
    // Every standard icon loads.
    for (int32_t kind = -1; kind <= 13; ++kind)
        EXPECT_TRUE(m_factory->tryLoadIcon(*m_factory->getStandardIconURI(kind), 32, 32)) << kind;
}

TEST_F(IconFactoryTest, ResourceIconsByModuleAndIndex) {
    struct Case {
        const char* uri;
        int32_t width, height;
        const char* themeName; // null: no icon
        int32_t size;
    };
    const Case cases[] = {
        {"winresicon:imageres.dll,-5", 16, 16, "folder", 16},
        {"winresicon:imageres.dll,-5", 32, 32, "folder", 32},
        {"winresicon:imageres.dll,-5", 16, 48, "folder", 16},
        {"WINRESICON:shell32.dll,-4", 64, 64, "folder", 32},
        {"winresicon:/C:/Windows/System32/imageres.dll,-15", 16, 16, "application-x-executable", 16},
        {"winresicon:shell32.dll", 16, 16, "text-x-generic", 16},
        {"winresicon:shell32.dll,abc", 16, 16, "text-x-generic", 16},
        {"winresicon:shell32.dll,0", 16, 16, "text-x-generic", 16},
        {"winresicon:shell32.dll,7", 16, 16, nullptr, 0},
        {"winresicon:imageres.dll,-99", 16, 16, nullptr, 0},
        {"winresicon:other.dll,-2", 16, 16, nullptr, 0},
        {"winresicon:", 16, 16, nullptr, 0},
    };
    for (const Case& c : cases) {
        s_themeCalls.clear();
        P<IIcon> icon = m_factory->tryLoadIcon(*uri(c.uri), c.width, c.height);
        if (!c.themeName) {
            EXPECT_FALSE(icon) << c.uri;
            continue;
        }
        ASSERT_TRUE(icon) << c.uri;
        ASSERT_FALSE(s_themeCalls.empty());
        EXPECT_EQ(s_themeCalls[0].name, c.themeName) << c.uri;
        const SIconImage image = pixelsOf(icon.get());
        EXPECT_EQ(image.width, c.size) << c.uri;
        EXPECT_EQ(image.height, c.size) << c.uri;
    }
}

TEST_F(IconFactoryTest, IconFilesAndOtherURIs) {
    streamtest::TempFolder folder;
    streamtest::writeBytes(folder.file("app icon.ico"), "not read by the fake");
    P<IURI> location = makeIconFileURI(fromUTF8(folder.file("app icon.ico").c_str()), 3);
    EXPECT_EQ(textOfURI(*location), "iconfile:" + folder.file("app%20icon.ico") + "#3");
    EXPECT_EQ(textOfURI(*makeIconFileURI(u"/usr/share/a.ico", -1)), "iconfile:/usr/share/a.ico#-1");

    // Icon files load at the small size, whatever is asked.
    P<IIcon> icon = m_factory->loadIcon(*location, 48, 48);
    ASSERT_EQ(s_decodedFiles.size(), 1u);
    EXPECT_EQ(s_decodedFiles[0], folder.file("app icon.ico"));
    EXPECT_EQ(pixelsOf(icon.get()).width, 16);
    EXPECT_EQ(pixelsOf(icon.get()).height, 16);

    const std::string missing = "iconfile:" + folder.file("none.ico");
    EXPECT_EQ(loadError(missing), "Error loading icon " + missing);
    s_decodedFiles.clear();
    EXPECT_EQ(loadError("iconfile:relative.ico"), "Error loading icon iconfile:relative.ico");
    EXPECT_TRUE(s_decodedFiles.empty());

    // Any other scheme goes to the icon loader: image files and icon handles.
    P<IIcon> file = m_factory->tryLoadIcon(*streamtest::fileURI(folder.file("app icon.ico")), 32, 32);
    EXPECT_EQ(pixelsOf(file.get()).width, 16);
    SIconImage image;
    image.width = image.height = 2;
    image.rgba.assign(16, 0x7F);
    P<IIcon> handle = m_factory->tryLoadIcon(*makeIconHandleURI(createIcon(image)), 16, 16);
    EXPECT_EQ(pixelsOf(handle.get()).rgba, image.rgba);
    EXPECT_FALSE(m_factory->tryLoadIcon(*uri("http://example.org/a.ico"), 16, 16));
}

TEST_F(IconFactoryTest, EmbeddedIconsRoundTripWithRowsGoingBackwards) {
    // 16 × 16 pixels stored bottom-up: the URI is made from the last row on, with stride -64.
    std::vector<uint8_t> stored(16 * 64);
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = uint8_t(i * 7 + i / 64);
    P<IURI> made = m_factory->createEmbeddedIconURI(stored.data() + 15 * 64, -64, 16);
    EXPECT_TRUE(made->isScheme(u"embeddedresourceicon"));

    P<IIcon> icon = m_factory->loadIcon(*uri(textOfURI(*made)), 32, 32);
    const SIconImage image = pixelsOf(icon.get());
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    for (int row = 0; row < 16; ++row)
        for (int x = 0; x < 16; ++x) {
            const uint8_t* bgra = &stored[size_t(15 - row) * 64 + size_t(x) * 4];
            const uint8_t* rgba = &image.rgba[size_t(row) * 64 + size_t(x) * 4];
            ASSERT_EQ(rgba[0], bgra[2]) << row << "," << x;
            ASSERT_EQ(rgba[1], bgra[1]);
            ASSERT_EQ(rgba[2], bgra[0]);
            ASSERT_EQ(rgba[3], bgra[3]);
        }

    // The same URI is made from the rows stored top-down.
    std::vector<uint8_t> topDown;
    for (int row = 15; row >= 0; --row)
        topDown.insert(topDown.end(), stored.begin() + row * 64, stored.begin() + row * 64 + 64);
    EXPECT_EQ(textOfURI(*m_factory->createEmbeddedIconURI(topDown.data(), 64, 16)), textOfURI(*made));
    // Its bytes: width, height, then the pixels.
    std::vector<uint8_t> expected = header(16, 16);
    expected.insert(expected.end(), topDown.begin(), topDown.end());
    EXPECT_EQ(textOfURI(*embedded(expected)), textOfURI(*made));
}

TEST_F(IconFactoryTest, DamagedEmbeddedIcons) {
    // The data stops inside the pixels.
    std::vector<uint8_t> cut = header(16, 16);
    cut.resize(8 + 16 * 16 * 4 - 10, 0x55);
    EXPECT_THROW(m_factory->tryLoadIcon(*embedded(cut), 16, 16), CEndOfStreamError);
    EXPECT_THROW(m_factory->tryLoadIcon(*embedded({1, 0, 0}), 16, 16), CEndOfStreamError);

    // Sizes that cannot be, or that the data cannot hold.
    const std::pair<int32_t, int32_t> sizes[] = {{0, 16},     {16, 0},        {-16, 16},         {16, -1},
                                                 {1025, 1},   {1, 1025},      {1024, 1024},      {INT32_MAX, 2},
                                                 {65536, 65536}, {INT32_MIN, INT32_MIN}};
    for (const auto& [width, height] : sizes) {
        std::vector<uint8_t> bytes = header(width, height);
        bytes.resize(bytes.size() + 64, 0x10);
        EXPECT_THROW(m_factory->tryLoadIcon(*embedded(bytes), 16, 16), CFileCorruptedError) << width << "x" << height;
    }
    // Text that is no Base64.
    EXPECT_THROW(m_factory->tryLoadIcon(*uri("embeddedresourceicon:@@@@@@@@@@@@"), 16, 16), CParseError);
    // The largest icon allowed.
    std::vector<uint8_t> large = header(1024, 2);
    large.resize(8 + 1024 * 2 * 4, 0x33);
    EXPECT_EQ(pixelsOf(m_factory->loadIcon(*embedded(large), 16, 16).get()).width, 1024);
}

TEST_F(IconFactoryTest, ShellIconsOfFilesAndFolders) {
    streamtest::TempFolder folder;
    streamtest::writeBytes(folder.file("notes.txt"), "plain words\n");
    streamtest::writeBytes(folder.file("blob.qqzz-unknown"), std::string("\x01\x02\xff\x00", 4));
    for (const std::string& path : {folder.file(""), folder.file("notes.txt"), folder.file("blob.qqzz-unknown"),
                                    folder.file("not-there.txt")}) {
        P<IURI> icon = makeShellIconURI(*streamtest::fileURI(path), false);
        ASSERT_TRUE(icon) << path;
        EXPECT_TRUE(icon->isScheme(u"winsysicon")) << path;
        EXPECT_TRUE(m_factory->tryLoadIcon(*icon, 16, 16)) << path;
    }
    // Folders and text files differ.
    EXPECT_FALSE(makeShellIconURI(*streamtest::fileURI(folder.file("")), true)
                     ->equals(makeShellIconURI(*streamtest::fileURI(folder.file("notes.txt")), true).get()));
    EXPECT_FALSE(makeShellIconURI(*uri("http://example.org/a.txt"), false));
}

TEST_F(IconFactoryTest, TheFileSystemIcon) {
    P<IURI> icon = makeFileSystemIconURI();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->isScheme(u"embeddedresourceicon"));
    const SIconImage image = pixelsOf(m_factory->loadIcon(*icon, 16, 16).get());
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    // Transparent above the drive, its green light in row 9.
    EXPECT_EQ(image.rgba[3], 0);
    const uint8_t* light = &image.rgba[(9 * 16 + 12) * 4];
    EXPECT_EQ(std::vector<uint8_t>(light, light + 4), (std::vector<uint8_t>{0x30, 0xC0, 0x30, 0xFF}));
}

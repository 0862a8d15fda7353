#include "tessel/CURI.h"
#include "tessel/gui/services.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CIcon.h"
#include "tessel/win32/iconLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace tessel;
using namespace tessel::win32;

namespace {

// Fixtures made with ImageMagick's convert.
std::string fixture(const char* name) {
    return (std::filesystem::path(TESSEL_TEST_DATA) / "icons" / name).string();
}

P<IURI> fileURI(const std::string& path) {
    return make<CURI>(String(u"file"), fromUTF8(path.c_str()), String(u""), String(), String(), String(), String());
}

// The loaded icon's pixels, owned by a CIcon that destroys the handle.
struct SLoaded {
    P<CIcon> icon;
    std::shared_ptr<const SIconImage> image;
};

SLoaded load(const std::string& path, int32_t width, int32_t height) {
    gui::registerServices();
    const HICON handle = loadIcon(*fileURI(path), width, height, LR_LOADFROMFILE);
    if (!handle)
        return {};
    return {make<CIcon>(handle, true), getIconImage(handle)};
}

std::vector<uint32_t> pixelsOf(const SIconImage& image) {
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        pixels.push_back(uint32_t(image.rgba[i]) << 24 | uint32_t(image.rgba[i + 1]) << 16 |
                         uint32_t(image.rgba[i + 2]) << 8 | image.rgba[i + 3]);
    return pixels;
}

long maxResidentKiB() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(IconFileDecoderTest, PngKeepsEveryPixelAndItsAlpha) {
    SLoaded loaded = load(fixture("rgba4x2.png"), 0, 0);
    ASSERT_NE(loaded.image, nullptr);
    EXPECT_EQ(loaded.image->width, 4);
    EXPECT_EQ(loaded.image->height, 2);
    EXPECT_EQ(pixelsOf(*loaded.image), (std::vector<uint32_t>{0xFF0000FF, 0x00FF00FF, 0x0000FF80, 0x0A141E00,
                                                              0xFFFFFFFF, 0x000000FF, 0xC86432FF, 0x01020340}));
    int32_t width = 0, height = 0;
    loaded.icon->getSize(width, height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
}

TEST(IconFileDecoderTest, ScalesToTheAskedSize) {
    SLoaded loaded = load(fixture("rgba4x2.png"), 8, 4);
    ASSERT_NE(loaded.image, nullptr);
    EXPECT_EQ(loaded.image->width, 8);
    EXPECT_EQ(loaded.image->height, 4);
    EXPECT_EQ(loaded.image->rgba.size(), 8u * 4u * 4u);

    SLoaded icon = load(fixture("app.ico"), SM_CXSMICON, SM_CYSMICON);
    ASSERT_NE(icon.image, nullptr);
    EXPECT_EQ(icon.image->width, 16);
    EXPECT_EQ(icon.image->height, 16);
    EXPECT_EQ(pixelsOf(*icon.image)[0], 0x0080FFFFu);
}

TEST(IconFileDecoderTest, WhatIsNoImageGivesNoIcon) {
    const std::filesystem::path text = std::filesystem::temp_directory_path() / "tessel-icon-not-an-image.png";
    std::ofstream(text) << "not an image";
    EXPECT_EQ(load(text.string(), 16, 16).image, nullptr);
    std::filesystem::remove(text);
    EXPECT_EQ(load(fixture("missing.png"), 16, 16).image, nullptr);
    EXPECT_EQ(load(fixture(""), 16, 16).image, nullptr);
}

TEST(IconFileDecoderTest, HeadersDeclaringHugePicturesAreRefused) {
    EXPECT_EQ(load(fixture("wide5000x10.png"), 16, 16).image, nullptr);
}

// Icons come as ICO, CUR, BMP or PNG (fixtures made with ImageMagick's convert).
TEST(IconFileDecoderTest, EveryIconFormatLoads) {
    const struct {
        const char* name;
        int32_t width, height; // the picture taken when no size is asked
        uint32_t firstPixel;
    } cases[] = {
        {"sizes48-32-16.ico", 48, 48, 0},
        {"cursor32.cur", 32, 32, 0x10C020FF},
        {"solid5x3.bmp", 5, 3, 0xC86432FF},
        {"rgba4x2.png", 4, 2, 0xFF0000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SLoaded own = load(fixture(c.name), 0, 0);
        ASSERT_NE(own.image, nullptr);
        EXPECT_EQ(own.image->width, c.width);
        EXPECT_EQ(own.image->height, c.height);
        if (c.firstPixel) {
            EXPECT_EQ(pixelsOf(*own.image)[0], c.firstPixel);
        }
        SLoaded small = load(fixture(c.name), 16, 16);
        ASSERT_NE(small.image, nullptr);
        EXPECT_EQ(small.image->width, 16);
    }
}

// Other formats never reach a decoder, however well formed: wx's decoders of formats
// without a signature have crashed on files that only looked like theirs.
TEST(IconFileDecoderTest, OtherFormatsGiveNoIcon) {
    for (const char* name : {"photo20x30.jpg", "wide5000x10.gif", "wide5000x10.jpg"})
        EXPECT_EQ(load(fixture(name), 0, 0).image, nullptr) << name;
}

// The damaged files that once crashed the decoder, hung it or made it allocate gigabytes
// give no icon, at once and without growing the process.
TEST(IconFileDecoderTest, DamagedFilesGiveNoIconAtOnce) {
    const std::filesystem::path folder = std::filesystem::path(TAVISTREL_FUZZ_REGRESSIONS) / "icons";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        const long before = maxResidentKiB();
        const auto start = std::chrono::steady_clock::now();
        for (int32_t side : {0, 16})
            EXPECT_EQ(load(entry.path().string(), side, side).image, nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_LT(maxResidentKiB() - before, 64 * 1024);
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

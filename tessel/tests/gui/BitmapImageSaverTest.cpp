#include "ImageTestSupport.h"
#include "RecordingDraw.h"

#include "../core/CommandOutput.h"

#include "tessel/CMemoryIOStream.h"
#include "tessel/CURI.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/gui/CBitmapImageSaver.h"
#include "tessel/gui/CImagePainter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace tessel;
using namespace tessel::gui;

namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// 2 by 3 in R, G, B, A: row y, column x has red 10 * y + x, green 100 + y, blue 200 + x, alpha 50 * y + 25 * x.
P<CRGBAImage> sample() {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            bytes.insert(bytes.end(), {uint8_t(10 * y + x), uint8_t(100 + y), uint8_t(200 + x), uint8_t(50 * y + 25 * x)});
    return imageFrom(formatRGBA(), 2, 3, bytes);
}

class BitmapImageSaverTest : public ::testing::Test {
protected:
    void SetUp() override { registerServices(); }
};

TEST_F(BitmapImageSaverTest, WritesHeaderAndBottomRowFirst) {
    P<CMemoryIOStream> out = make<CMemoryIOStream>();
    P<CBitmapImageSaver> saver = make<CBitmapImageSaver>();
    EXPECT_TRUE(saver->canSave(0, 5, false));
    EXPECT_FALSE(saver->canSave(2, 0, true));
    P<CRGBAImage> image = sample();
    ASSERT_TRUE(saver->trySave(image.get(), out.get(), 0, 0, true));
    P<IMemoryBlock> block = out->getMemoryBlock();
    const std::vector<uint8_t> file(block->getData(), block->getData() + block->getSize());
    ASSERT_EQ(file.size(), 78u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(le32(file, 2), 78u);
    EXPECT_EQ(le32(file, 10), 54u);
    EXPECT_EQ(le32(file, 14), 40u);
    EXPECT_EQ(le32(file, 18), 2u);
    EXPECT_EQ(le32(file, 22), 3u);
    EXPECT_EQ(file[26] | file[27] << 8, 1);
    EXPECT_EQ(file[28] | file[29] << 8, 32);
    EXPECT_EQ(le32(file, 30), 0u);
    EXPECT_EQ(le32(file, 34), 24u);
    EXPECT_EQ(le32(file, 38), 2835u);
    EXPECT_EQ(le32(file, 42), 2835u);
    // The first pixel written is the bottom row's first: blue, green, red, alpha.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.begin() + 58), (std::vector<uint8_t>{200, 102, 20, 100}));
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 70, file.begin() + 74), (std::vector<uint8_t>{200, 100, 0, 0}));
}

TEST_F(BitmapImageSaverTest, PythonImagingReadsOurFile) {
    char folder[] = "/tmp/tessel-bmp-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/sample.bmp";
    {
        std::ofstream stale(path);
        stale << std::string(500, 'x'); // the saver truncates what was there
    }
    P<CRGBAImage> image = sample();
    make<CBitmapImageSaver>()->save(image.get(), CURI(String(("file://" + path).c_str())), 0, 0, false);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).size(), 78u);

    const std::string out = commandOutput(
        "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
        "'); print(im.format, im.size[0], im.size[1], ' '.join('%d,%d,%d' % p[:3] for p in im.convert('RGB').getdata()))\"");
    EXPECT_EQ(out, "BMP 2 3 0,100,200 1,100,201 10,101,200 11,101,201 20,102,200 21,102,201");
    std::remove(path.c_str());
    rmdir(folder);
}

TEST(ImagePainterTest, OwnSizeDrawsOnce) {
    P<IImage> image = imageFrom(formatBGRA(), 4, 3, std::vector<uint8_t>(48, 0));
    P<RecordingDraw> draw = make<RecordingDraw>();
    make<CImagePainter>()->paintImage(draw.get(), CRect{10, 20, 4, 3}, image.get(), 1, 1, 1, 1);
    ASSERT_EQ(draw->calls.size(), 1u);
    EXPECT_EQ(draw->calls[0], (RecordingDraw::Call{"drawImage", {10, 20}, {}, std::nullopt, image.get()}));
}

TEST(ImagePainterTest, NoInsetsStretchTheCentreOnly) {
    P<IImage> image = imageFrom(formatBGRA(), 4, 3, std::vector<uint8_t>(48, 0));
    P<RecordingDraw> draw = make<RecordingDraw>();
    make<CImagePainter>()->paintImage(draw.get(), CRect{10, 20, 40, 30}, image.get(), 0, 0, 0, 0);
    ASSERT_EQ(draw->calls.size(), 1u);
    EXPECT_EQ(draw->calls[0],
              (RecordingDraw::Call{"drawScaledImage", {}, {10, 20, 40, 30}, CRect{0, 0, 4, 3}, image.get()}));
}

TEST(ImagePainterTest, NineSlicesKeepTheirBorders) {
    // 10 by 8, insets left 2, top 1, right 3, bottom 2, into (100, 50, 30, 20).
    P<IImage> image = imageFrom(formatBGRA(), 10, 8, std::vector<uint8_t>(320, 0));
    P<RecordingDraw> draw = make<RecordingDraw>();
    make<CImagePainter>()->paintImage(draw.get(), CRect{100, 50, 30, 20}, image.get(), 2, 1, 3, 2);
    using Call = RecordingDraw::Call;
    IImage* i = image.get();
    const std::vector<Call> expected = {
        {"drawImage", {100, 50}, {}, CRect{0, 0, 2, 1}, i},
        {"drawImage", {127, 50}, {}, CRect{7, 0, 3, 1}, i},
        {"drawImage", {127, 68}, {}, CRect{7, 6, 3, 2}, i},
        {"drawImage", {100, 68}, {}, CRect{0, 6, 2, 2}, i},
        {"drawScaledImage", {}, {100, 51, 2, 17}, CRect{0, 1, 2, 5}, i},
        {"drawScaledImage", {}, {127, 51, 3, 17}, CRect{7, 1, 3, 5}, i},
        {"drawScaledImage", {}, {102, 50, 25, 1}, CRect{2, 0, 5, 1}, i},
        {"drawScaledImage", {}, {102, 68, 25, 2}, CRect{2, 6, 5, 2}, i},
        {"drawScaledImage", {}, {102, 51, 25, 17}, CRect{2, 1, 5, 5}, i},
    };
    EXPECT_EQ(draw->calls, expected);
}

} // namespace

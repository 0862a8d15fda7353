#include "FormatTestSupport.h"

#include "../core/CommandOutput.h"

#include "tessel/gui/format/mng/CMNGLoader.h"
#include "tessel/gui/format/mng/CPNGSaver.h"

#include <zlib.h>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::format::mng;

namespace {

std::string inflated(const std::string& data) {
    std::string out(1 << 16, '\0');
    uLongf length = uLongf(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                         uLong(data.size())),
              Z_OK);
    out.resize(length);
    return out;
}

std::string savedPng(IImage* image) {
    P<CMemoryIOStream> out = make<CMemoryIOStream>();
    make<CPNGSaver>()->save(image, out.get());
    return asString(bytesWritten(out.get()));
}

TEST(PNGSaverTest, ChunksHoldUnfilteredRGBARows) {
    P<CRGBAImage> wide = imageFrom(formatBGRA(), 2, 1, {30, 20, 10, 255, 3, 2, 1, 0});
    const std::string file = savedPng(wide.get());
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const std::vector<Chunk> chunks = chunksOf(file);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, std::string("\0\0\0\x02\0\0\0\x01\x08\x06\0\0\0", 13));
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(inflated(chunks[1].data), std::string("\0\x0a\x14\x1e\xff\x01\x02\x03\x00", 9));
    EXPECT_EQ(chunks[2].type, "IEND");

    P<CRGBAImage> square = imageFrom(formatRGBA(), 2, 2, std::vector<uint8_t>(16, 7));
    const std::vector<Chunk> squareChunks = chunksOf(savedPng(square.get()));
    ASSERT_EQ(squareChunks.size(), 3u);
    const std::string rows = inflated(squareChunks[1].data);
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0], '\0');
    EXPECT_EQ(rows[9], '\0');
}

TEST(PNGSaverTest, ToolsReadOurFileAndSoDoesTheLoader) {
    registerServices();
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            bytes.insert(bytes.end(), {uint8_t(60 * x), uint8_t(80 * y), uint8_t(x + y), uint8_t(255 - 40 * x)});
    P<CRGBAImage> image = imageFrom(formatRGBA(), 4, 3, bytes);
    const std::string file = savedPng(image.get());
    TempFolder folder;
    const std::string path = folder.write("ours.png", file);
    EXPECT_NE(commandOutput("pngcheck -v " + path).find("No errors detected"), std::string::npos);
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                            "'); print(im.mode, im.size, im.getpixel((3, 2)), im.getpixel((1, 0)))\""),
              "RGBA (4, 3) (180, 160, 5, 135) (60, 0, 1, 215)");

    P<IImage> back = make<CMNGLoader>()->asImageLoader()->load(bytesStream(file).get(), nullptr, false);
    P<CRGBAImage> copy = make<CRGBAImage>(back.get(), formatRGBA());
    EXPECT_EQ(bytesOf(copy.get()), bytes);
}

} // namespace

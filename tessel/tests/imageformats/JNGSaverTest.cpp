#include "FormatTestSupport.h"

#include "../core/CommandOutput.h"

#include "tessel/gui/format/mng/CJNGSaver.h"
#include "tessel/gui/format/mng/CMNGError.h"
#include "tessel/gui/format/mng/CMNGLoader.h"

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::format::mng;

namespace {

// The position in an 8 by 8 block of each zig-zag index.
const int kNaturalOrder[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                               41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                               30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// libjpeg's luminance (0) or chrominance (1) table at a quality, in zig-zag order as a
// DQT stores it.
std::vector<int> libjpegTable(int quality, int table) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    std::vector<int> values;
    for (int i = 0; i < DCTSIZE2; ++i)
        values.push_back(info.quant_tbl_ptrs[table]->quantval[kNaturalOrder[i]]);
    jpeg_destroy_compress(&info);
    return values;
}

// The quantisation tables of a JPEG stream, in the order of its DQT segments.
std::vector<std::vector<int>> dqtTables(const std::string& jpeg) {
    std::vector<std::vector<int>> tables;
    size_t at = 2;
    while (at + 4 <= jpeg.size() && uint8_t(jpeg[at]) == 0xFF) {
        const uint8_t marker = uint8_t(jpeg[at + 1]);
        const size_t length = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
        if (marker == 0xDA)
            break;
        if (marker == 0xDB) {
            for (size_t p = at + 4; p + 65 <= at + 2 + length; p += 65) {
                std::vector<int> values;
                for (size_t i = 0; i < 64; ++i)
                    values.push_back(uint8_t(jpeg[p + 1 + i]));
                tables.push_back(values);
            }
        }
        at += 2 + length;
    }
    return tables;
}

P<CRGBAImage> sample() {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            bytes.insert(bytes.end(), {uint8_t(x < 8 ? 220 : 20), uint8_t(40), uint8_t(x < 8 ? 30 : 210),
                                       uint8_t(y < 4 ? 255 : 60)});
    return imageFrom(formatRGBA(), 16, 8, bytes);
}

std::string savedJng(IImage* image, int quality = -1) {
    P<CJNGSaver> saver = make<CJNGSaver>();
    EXPECT_EQ(saver->getQuality(), 90);
    if (quality >= 0)
        saver->setQuality(quality);
    P<CMemoryIOStream> out = make<CMemoryIOStream>();
    saver->save(image, out.get());
    return asString(bytesWritten(out.get()));
}

const Chunk* find(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const Chunk& chunk : chunks)
        if (chunk.type == type)
            return &chunk;
    return nullptr;
}

TEST(JNGSaverTest, HeaderAndChunkOrder) {
    P<CRGBAImage> image = sample();
    const std::string file = savedJng(image.get());
    EXPECT_EQ(file.substr(0, 8), std::string("\x8bJNG\r\n\x1a\n", 8));
    const std::vector<Chunk> chunks = chunksOf(file);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].type, "JHDR");
    EXPECT_EQ(chunks[0].data, std::string("\0\0\0\x10\0\0\0\x08\x0e\x08\x08\0\x08\x08\0\0", 16));
    EXPECT_EQ(chunks[1].type, "JDAA");
    EXPECT_EQ(chunks[2].type, "JDAT");
    EXPECT_EQ(chunks[3].type, "IEND");
}

TEST(JNGSaverTest, QualityChangesTheColourTablesOnly) {
    P<CRGBAImage> image = sample();
    const std::vector<Chunk> standard = chunksOf(savedJng(image.get()));
    const std::vector<std::vector<int>> alpha90 = dqtTables(find(standard, "JDAA")->data);
    const std::vector<std::vector<int>> colour90 = dqtTables(find(standard, "JDAT")->data);
    ASSERT_EQ(alpha90.size(), 1u);
    ASSERT_EQ(colour90.size(), 2u);
    EXPECT_EQ(alpha90[0], libjpegTable(90, 0));
    EXPECT_EQ(colour90[0], libjpegTable(90, 0));
    EXPECT_EQ(colour90[1], libjpegTable(90, 1));

    const std::vector<Chunk> half = chunksOf(savedJng(image.get(), 50));
    EXPECT_EQ(dqtTables(find(half, "JDAA")->data), alpha90);
    const std::vector<std::vector<int>> colour50 = dqtTables(find(half, "JDAT")->data);
    ASSERT_EQ(colour50.size(), 2u);
    EXPECT_EQ(colour50[0], libjpegTable(50, 0));
    EXPECT_EQ(colour50[1], libjpegTable(50, 1));
}

TEST(JNGSaverTest, ReloadsWithSizeAndAlphaAndImageMagickReadsIt) {
    registerServices();
    P<CRGBAImage> image = sample();
    const std::string file = savedJng(image.get());
    P<IImage> back = make<CMNGLoader>()->asImageLoader()->load(bytesStream(file).get(), nullptr, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getSize().width, 16);
    EXPECT_EQ(back->getSize().height, 8);
    for (auto [x, y] : {std::pair{1, 1}, std::pair{12, 6}}) {
        const std::vector<int> expected = pixelAt(image.get(), x, y);
        const std::vector<int> got = pixelAt(back.get(), x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], expected[c], 12) << x << "," << y << " channel " << c;
        EXPECT_NEAR(got[3], expected[3], 3);
    }
    TempFolder folder;
    const std::string path = folder.write("ours.jng", file);
    EXPECT_EQ(commandOutput("identify -format '%m %w %h %A' " + path), "JNG 16 8 True");
}

TEST(JNGSaverTest, QualityOutOfRangeIsRefused) {
    P<CJNGSaver> saver = make<CJNGSaver>();
    EXPECT_THROW(saver->setQuality(101), CInvalidArgError);
    EXPECT_THROW(saver->setQuality(-1), CInvalidArgError);
    EXPECT_EQ(saver->getQuality(), 90);
}

// An output stream that refuses every write.
class CFailingOutStream : public CObject, public virtual IOutStream {
public:
    int64_t getPosition() override { return 0; }
    int64_t getSize() override { return 0; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void write(const void*, int32_t) override { throw CStreamError(String(u"disk full")); }
    int32_t writeSome(const void*, int32_t) override { throw CStreamError(String(u"disk full")); }
    void flush() override {}
};

TEST(JNGSaverTest, FailingStreamGivesTheWriteLine) {
    P<CRGBAImage> image = sample();
    try {
        make<CJNGSaver>()->save(image.get(), make<CFailingOutStream>().get());
        FAIL() << "no error";
    } catch (const CMNGError& e) {
        EXPECT_EQ(text(e.getMessage()), u"CJNGSaver error in line 209");
        EXPECT_NE(e.getCode(), 0);
        EXPECT_EQ(text(e.getName()), u"MNG Error");
    }
}

TEST(JNGSaverTest, LibjpegFailureBecomesAnMNGError) {
    // libjpeg refuses images wider than 65500 pixels.
    P<CRGBAImage> wide = make<CRGBAImage>(CSize{70000, 1}, formatRGBA());
    wide->fill(0, 1.0);
    try {
        savedJng(wide.get());
        FAIL() << "no error";
    } catch (const CMNGError& e) {
        EXPECT_EQ(e.getCode(), 0);
    }
}

} // namespace

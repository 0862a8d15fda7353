#include "FormatTestSupport.h"

#include "../core/CommandOutput.h"

#include "tessel/CFileCorruptedError.h"
#include "tessel/CURIError.h"
#include "tessel/gui/format/jpg/CJPGLoader.h"

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::format::jpg;

namespace {

P<CMemoryIOStream> seekableStream(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

P<IImage> decodeJpeg(const std::string& bytes) {
    return make<CJPGLoader>()->load(bytesStream(bytes, "file:///p/x.jpg").get(), nullptr, false);
}

void expectNear(const std::vector<int>& got, const std::vector<int>& expected, int tolerance) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], tolerance) << "channel " << i;
}

TEST(JPGLoaderTest, DecodesColourIntoTwentyFourBitPixels) {
    P<IImage> image = decodeJpeg(readFixture("color.jpg"));
    ASSERT_EQ(image->getSize().width, 16);
    ASSERT_EQ(image->getSize().height, 16);
    EXPECT_EQ(dynamic_cast<IRGBAImage*>(image.get())->getRGBAPixelFormat()->getBitsPerPixel(), 24);
    expectNear(pixelAt(image.get(), 3, 2), {255, 0, 0, 255}, 8);
    expectNear(pixelAt(image.get(), 12, 13), {0, 0, 255, 255}, 8);
}

TEST(JPGLoaderTest, SeekableStreamsAreCheckedForTheStartMarker) {
    P<CJPGLoader> loader = make<CJPGLoader>();
    const std::string jpeg = readFixture("color.jpg");
    EXPECT_EQ(loader->tryLoad(seekableStream("\xff\xd9" + jpeg.substr(2)).get(), nullptr, false).get(), nullptr);
    // The check reads ahead and returns, so the decoder still sees the start.
    P<IImage> image = loader->tryLoad(seekableStream(jpeg).get(), nullptr, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize().width, 16);
    // Without seeking, libjpeg itself meets the wrong marker.
    EXPECT_THROW(loader->tryLoad(bytesStream("\xff\xd9" + jpeg.substr(2)).get(), nullptr, false), CFileCorruptedError);
}

TEST(JPGLoaderTest, CmykIsConvertedToRgb) {
    P<IImage> image = decodeJpeg(readFixture("cmyk.jpg"));
    EXPECT_EQ(dynamic_cast<IRGBAImage*>(image.get())->getRGBAPixelFormat()->getBitsPerPixel(), 32);
    expectNear(pixelAt(image.get(), 5, 5), {200, 100, 50, 255}, 6);
}

TEST(JPGLoaderTest, GreyscaleGivesEqualChannelsAsPythonImagingReadsThem) {
    P<IImage> image = decodeJpeg(readFixture("gray.jpg"));
    const std::vector<int> pixel = pixelAt(image.get(), 7, 7);
    EXPECT_EQ(pixel[0], pixel[1]);
    EXPECT_EQ(pixel[1], pixel[2]);
    const std::string grey = commandOutput("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" +
                                           fixturePath("gray.jpg") + "').getpixel((7, 7)))\"");
    EXPECT_EQ(std::to_string(pixel[0]), grey);
}

TEST(JPGLoaderTest, DamagedFilesGiveAnErrorNotACrash) {
    const std::string jpeg = readFixture("color.jpg");
    try {
        decodeJpeg(jpeg.substr(0, 40));
        FAIL() << "no error";
    } catch (const CFileCorruptedError& e) {
        EXPECT_EQ(text(e.getMessage()), u"The file '/p/x.jpg' is corrupted.");
    }
    EXPECT_THROW(decodeJpeg(std::string()), CFileCorruptedError);
    EXPECT_THROW(decodeJpeg(std::string("\xff\xd8") + std::string(500, '\x42')), CFileCorruptedError);
    // Cut inside the scan: libjpeg warns, ends the data itself and the rest stays grey.
    P<IImage> cut = decodeJpeg(jpeg.substr(0, jpeg.size() - 12));
    EXPECT_EQ(cut->getSize().width, 16);
    // Every single-byte flip of the headers either decodes or fails cleanly.
    for (size_t at = 2; at < 200 && at < jpeg.size(); ++at) {
        std::string broken = jpeg;
        broken[at] = char(broken[at] ^ 0xA5);
        try {
            decodeJpeg(broken);
        } catch (const CException&) {
        }
    }
}

TEST(JPGLoaderTest, HugeHeaderIsRefusedBeforeAllocating) {
    std::string jpeg = readFixture("color.jpg");
    const size_t sof = jpeg.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    jpeg[sof + 5] = jpeg[sof + 7] = char(0xFD);
    jpeg[sof + 6] = jpeg[sof + 8] = char(0xE8);
    try {
        decodeJpeg(jpeg);
        FAIL() << "no error";
    } catch (const CError& e) {
        EXPECT_EQ(text(e.getMessage()), u"The image is too large.");
    }
}

TEST(JPGLoaderTest, UrisNeedAJpegExtension) {
    registerServices();
    P<CJPGLoader> loader = make<CJPGLoader>();
    const CURI other(String(("file://" + fixturePath("make-fixtures.sh")).c_str()));
    EXPECT_EQ(loader->tryLoad(other, nullptr, false).get(), nullptr);
    EXPECT_THROW(loader->load(other, nullptr, false), CFileFormatNotSupportedError);
    P<IImage> image = loader->load(CURI(String(("file://" + fixturePath("color.jpg")).c_str())), nullptr, false);
    EXPECT_EQ(image->getSize().height, 16);
}

} // namespace

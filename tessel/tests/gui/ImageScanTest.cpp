#include "ImageTestSupport.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/gui/CImageConversionError.h"
#include "tessel/gui/CImageScanConverterManager.h"
#include "tessel/gui/COpacityFactorTable.h"
#include "tessel/gui/CRGBAImageScan.h"
#include "tessel/gui/CRGBAImageScanConverter.h"
#include "tessel/gui/CRGBAImageScanConverterFactory.h"
#include "tessel/gui/CScalingImageScan.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::gui;

namespace {

std::u16string text(const String& s) {
    std::u16string out;
    for (int32_t i = 0; i < s->getLength(); ++i)
        out.push_back(static_cast<char16_t>(s->charAt(i)));
    return out;
}

std::vector<uint8_t> row(IImageScan* scan) {
    const uint8_t* data = scan->getRowData(0);
    return std::vector<uint8_t>(data, data + scan->getRowSize(0));
}

// A pixel layout no converter knows.
class CFakeFormat : public CObject, public virtual IPixelFormat {
public:
    String toString() override { return u"fake format"; }
};

// One row of four bytes in the fake layout.
class CFakeScan : public CObject, public virtual IImageScan {
public:
    CRect getBounds() override { return {0, 0, 1, 1}; }
    P<IPixelFormat> getPixelFormat() override { return m_format; }
    uint8_t* getRowData(int32_t) override { return m_bytes; }
    int64_t getRowSize(int32_t) override { return 4; }
    int32_t getRowIndex() override { return 0; }
    bool nextRow() override { return false; }
    int32_t skipRows(int32_t) override { return 0; }
    void reset() override {}

private:
    P<IPixelFormat> m_format = make<CFakeFormat>();
    uint8_t m_bytes[4] = {};
};

class ImageScanTest : public ::testing::Test {
protected:
    void SetUp() override { registerServices(); }

    // Rows 0 to 4 of width 3, each byte of row y being 10 * y plus the byte's column.
    P<CRGBAImage> numbered() {
        std::vector<uint8_t> bytes;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3 * 4; ++x)
                bytes.push_back(uint8_t(10 * y + x));
        return imageFrom(formatBGRA(), 3, 5, bytes);
    }
};

TEST_F(ImageScanTest, RectangleScanWalksItsRows) {
    P<CRGBAImage> image = numbered();
    const CRect rect{1, 2, 2, 3};
    P<CRGBAImageScan> scan = make<CRGBAImageScan>(image.get(), &rect, true);
    EXPECT_EQ(scan->getRowIndex(), -1);
    EXPECT_EQ(scan->getRowSize(0), 8);
    ASSERT_TRUE(scan->nextRow());
    EXPECT_EQ(scan->getRowData(0), image->getFirstRow() + 2 * 12 + 4);
    ASSERT_TRUE(scan->nextRow());
    ASSERT_TRUE(scan->nextRow());
    EXPECT_FALSE(scan->nextRow());
    EXPECT_EQ(scan->getRowIndex(), 2);
    scan->reset();
    ASSERT_TRUE(scan->nextRow());
    EXPECT_EQ(row(scan)[0], 24);

    EXPECT_EQ(scan->skipRows(5), 2);
    EXPECT_EQ(scan->getRowIndex(), 2);
    EXPECT_EQ(row(scan)[0], 44);
    EXPECT_EQ(scan->skipRows(1), 0);
    EXPECT_EQ(scan->getBounds(), rect);

    const CRect outside{2, 0, 2, 1};
    EXPECT_THROW(make<CRGBAImageScan>(image.get(), &outside, true), CInvalidArgError);
}

TEST_F(ImageScanTest, FlippedImagesScanUpwards) {
    P<CRGBAImage> image = numbered();
    image->flipVertically();
    P<IImageScan> scan = image->createScan(image->getPixelFormat(), nullptr, true, nullptr);
    ASSERT_TRUE(scan->nextRow());
    EXPECT_EQ(row(scan)[0], 40);
}

TEST_F(ImageScanTest, ConvertersMapChannels) {
    P<CRGBAImage> bgra = imageFrom(formatBGRA(), 2, 1, {1, 2, 3, 4, 250, 251, 252, 253});
    P<IImageScan> toRGBA = bgra->createScan(P<IPixelFormat>(make<CRGBAPixelFormat>(formatRGBA())), nullptr, true, nullptr);
    ASSERT_TRUE(toRGBA->nextRow());
    EXPECT_EQ(row(toRGBA), (std::vector<uint8_t>{3, 2, 1, 4, 252, 251, 250, 253}));

    P<CRGBAImage> bgr = imageFrom(formatBGR(), 2, 1, {1, 2, 3, 4, 5, 6});
    P<IImageScan> opaque = bgr->createScan(P<IPixelFormat>(make<CRGBAPixelFormat>(formatBGRA())), nullptr, true, nullptr);
    ASSERT_TRUE(opaque->nextRow());
    EXPECT_EQ(row(opaque), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));

    // Red 8 bits to 5: 255 becomes 31 and 0 stays 0; green 8 to 6: 128 * 63 / 255 becomes 31.
    P<CRGBAImage> rgb = imageFrom(formatRGB(), 2, 1, {255, 128, 0, 0, 255, 255});
    P<IImageScan> narrow =
        rgb->createScan(P<IPixelFormat>(make<CRGBAPixelFormat>(16, 5, 11, 6, 5, 5, 0, 0, 0)), nullptr, true, nullptr);
    ASSERT_TRUE(narrow->nextRow());
    const std::vector<uint8_t> pixels = row(narrow);
    EXPECT_EQ((pixels[0] | pixels[1] << 8), (31 << 11) | (31 << 5) | 0);
    EXPECT_EQ((pixels[2] | pixels[3] << 8), (0 << 11) | (63 << 5) | 31);
}

TEST_F(ImageScanTest, ConverterFollowsItsSource) {
    P<CRGBAImage> image = numbered();
    P<IImageScan> scan =
        image->createScan(P<IPixelFormat>(make<CRGBAPixelFormat>(formatRGBA())), nullptr, true, nullptr);
    EXPECT_EQ(scan->getRowSize(0), 12);
    EXPECT_EQ(scan->skipRows(3), 3);
    EXPECT_EQ(scan->getRowIndex(), 2);
    EXPECT_EQ(row(scan)[2], 20);
    ASSERT_TRUE(scan->nextRow());
    EXPECT_EQ(row(scan)[2], 30);
    scan->reset();
    ASSERT_TRUE(scan->nextRow());
    EXPECT_EQ(row(scan)[2], 0);
}

TEST_F(ImageScanTest, OnlyPlaneZeroExists) {
    P<CRGBAImage> image = numbered();
    P<IImageScan> plain = make<CRGBAImageScan>(image.get(), nullptr, true);
    P<IImageScan> converted = make<CRGBAImageScanConverter>(plain.get(), formatRGBA());
    P<IImageScan> scaled = make<CScalingImageScan>(plain.get(), CSize{4, 4});
    for (IImageScan* scan : {plain.get(), converted.get(), scaled.get()}) {
        scan->nextRow();
        EXPECT_THROW(scan->getRowData(1), CInvalidArgError);
        EXPECT_THROW(scan->getRowSize(1), CInvalidArgError);
    }
}

TEST_F(ImageScanTest, EqualFormatsStillGetAConverter) {
    P<CRGBAImage> image = numbered();
    P<IImageScan> scan = make<CRGBAImageScan>(image.get(), nullptr, true);
    P<IImageScan> converter = getScanConverterManager()->createConverter(scan, image->getPixelFormat());
    EXPECT_NE(dynamic_cast<CRGBAImageScanConverter*>(converter.get()), nullptr);
    // The image itself hands out its own rows for its own format.
    P<IImageScan> own = image->createScan(image->getPixelFormat(), nullptr, true, nullptr);
    EXPECT_NE(dynamic_cast<CRGBAImageScan*>(own.get()), nullptr);
}

TEST_F(ImageScanTest, ConversionErrorsNameBothFormats) {
    P<IImageScan> fake = make<CFakeScan>();
    P<IPixelFormat> bgra = make<CRGBAPixelFormat>(formatBGRA());
    const std::u16string bgraText = text(bgra->toString());
    try {
        convertScan(fake, bgra);
        ADD_FAILURE() << "no error";
    } catch (const CImageConversionError& e) {
        EXPECT_EQ(text(e.getMessage()), u"Error converting image data (No suitable converter could be created from "
                                        u"'fake format' to '" + bgraText + u"'.).");
    }
    try {
        make<CRGBAImageScanConverterFactory>()->createConverter(fake, bgra);
        ADD_FAILURE() << "no error";
    } catch (const CImageConversionError& e) {
        EXPECT_EQ(text(e.getMessage()),
                  u"Error converting image data (Cannot convert from 'fake format' to '" + bgraText + u"'.).");
    }
    EXPECT_EQ(text(CImageConversionError().getMessage()), u"Error converting image data.");
    EXPECT_THROW(make<CRGBAImageScanConverter>(fake.get(), formatBGRA()), CCastError);

    P<CRGBAImage> image = numbered();
    P<IPixelFormat> unknown = make<CFakeFormat>();
    EXPECT_EQ(image->tryCreateScan(unknown, nullptr, true, nullptr).get(), nullptr);
    EXPECT_THROW(image->createScan(unknown, nullptr, true, nullptr), CImageConversionError);
}

TEST_F(ImageScanTest, ManagerAsksTheLastFactoryFirst) {
    P<CImageScanConverterManager> manager = make<CImageScanConverterManager>();
    P<IImageScan> fake = make<CFakeScan>();
    P<IPixelFormat> bgra = make<CRGBAPixelFormat>(formatBGRA());
    EXPECT_EQ(manager->tryCreateConverter(fake, bgra).get(), nullptr);
    P<CRGBAImage> image = numbered();
    P<IImageScan> scan = make<CRGBAImageScan>(image.get(), nullptr, true);
    P<CRGBAImageScanConverterFactory> rgba = make<CRGBAImageScanConverterFactory>();
    manager->addFactory(rgba.get());
    EXPECT_NE(manager->tryCreateConverter(scan, bgra).get(), nullptr);
    manager->removeFactory(rgba.get());
    EXPECT_EQ(manager->tryCreateConverter(scan, bgra).get(), nullptr);
}

TEST_F(ImageScanTest, ScalingTwoRowsToThreeBlendsTheMiddle) {
    P<CRGBAImage> image = imageFrom(formatRGBA(), 1, 2, {0, 0, 0, 0, 200, 100, 50, 255});
    P<IImageScan> source = make<CRGBAImageScan>(image.get(), nullptr, true);
    P<CScalingImageScan> scaled = make<CScalingImageScan>(source.get(), CSize{1, 3});
    EXPECT_EQ(scaled->getBounds(), (CRect{0, 0, 1, 3}));
    ASSERT_TRUE(scaled->nextRow());
    EXPECT_EQ(row(scaled), (std::vector<uint8_t>{0, 0, 0, 0}));
    ASSERT_TRUE(scaled->nextRow());
    EXPECT_EQ(row(scaled), (std::vector<uint8_t>{100, 50, 25, 127}));
    ASSERT_TRUE(scaled->nextRow());
    EXPECT_EQ(row(scaled), (std::vector<uint8_t>{200, 100, 50, 255}));
    EXPECT_FALSE(scaled->nextRow());
    // Back to the top: the source is reset and read again.
    scaled->reset();
    ASSERT_TRUE(scaled->nextRow());
    EXPECT_EQ(row(scaled), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(scaled->skipRows(9), 2);
    EXPECT_EQ(row(scaled), (std::vector<uint8_t>{200, 100, 50, 255}));
}

TEST_F(ImageScanTest, ScalingOnePixelWideRepeatsIt) {
    P<CRGBAImage> image = imageFrom(formatBGR(), 1, 1, {7, 8, 9});
    P<CScalingImageScan> scaled =
        make<CScalingImageScan>(make<CRGBAImageScan>(image.get(), nullptr, true).get(), CSize{10, 1});
    ASSERT_TRUE(scaled->nextRow());
    std::vector<uint8_t> expected;
    for (int i = 0; i < 10; ++i)
        expected.insert(expected.end(), {7, 8, 9});
    EXPECT_EQ(row(scaled), expected);
    EXPECT_EQ(scaled->getRowSize(0), 30);
}

TEST_F(ImageScanTest, ScalingAcrossARowReachesTheLastPixel) {
    P<CRGBAImage> image = imageFrom(formatRGB(), 3, 1, {0, 0, 0, 90, 90, 90, 180, 180, 180});
    P<CScalingImageScan> scaled =
        make<CScalingImageScan>(make<CRGBAImageScan>(image.get(), nullptr, true).get(), CSize{5, 1});
    ASSERT_TRUE(scaled->nextRow());
    const std::vector<uint8_t> out = row(scaled);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3 * 1], 45);
    EXPECT_EQ(out[3 * 2], 90);
    EXPECT_EQ(out[3 * 4], 180);
}

TEST_F(ImageScanTest, EqualSizesPassThrough) {
    P<CRGBAImage> image = numbered();
    const CRect rect{1, 1, 2, 3};
    P<IImageScan> source = make<CRGBAImageScan>(image.get(), &rect, true);
    P<CScalingImageScan> scaled = make<CScalingImageScan>(source.get(), CSize{2, 3});
    EXPECT_EQ(scaled->getBounds(), (CRect{0, 0, 2, 3}));
    ASSERT_TRUE(scaled->nextRow());
    EXPECT_EQ(scaled->getRowData(0), source->getRowData(0));
    EXPECT_EQ(scaled->getPixelFormat().get(), source->getPixelFormat().get());
}

TEST_F(ImageScanTest, ScalingConvertsOtherLayoutsFirst) {
    P<CRGBAImage> narrow = make<CRGBAImage>(CSize{2, 2}, CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0));
    narrow->fill(0x00FFFFFF, 1.0);
    P<CScalingImageScan> scaled =
        make<CScalingImageScan>(make<CRGBAImageScan>(narrow.get(), nullptr, true).get(), CSize{3, 1});
    P<IPixelFormat> working = scaled->getPixelFormat();
    P<CRGBAPixelFormat> rgb = make<CRGBAPixelFormat>(formatRGB());
    EXPECT_TRUE(*rgb == working.get());
    ASSERT_TRUE(scaled->nextRow());
    EXPECT_EQ(row(scaled), std::vector<uint8_t>(9, 255));
}

TEST(OpacityFactorTableTest, FactorsCoverTheByteRange) {
    const COpacityFactorTable& factors = COpacityFactorTable::get();
    EXPECT_EQ(factors[0], 1);
    EXPECT_EQ(factors[128], 32897);
    EXPECT_EQ(factors[255], 65537);
    EXPECT_EQ((200 * factors[255] + 10 * factors[0]) >> 16, 200);
}

} // namespace

#include "ImageTestSupport.h"

#include "tessel/CException.h"
#include "tessel/IAllocationTracker.h"
#include "tessel/IString.h"
#include "tessel/gui/parseColor.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessel;
using namespace tessel::gui;

namespace {

std::u16string text(const String& s) {
    std::u16string out;
    for (int32_t i = 0; i < s->getLength(); ++i)
        out.push_back(static_cast<char16_t>(s->charAt(i)));
    return out;
}

TEST(PixelFormatTest, EqualityGoesByTheNineValues) {
    P<CRGBAPixelFormat> a = make<CRGBAPixelFormat>(formatBGRA());
    P<CRGBAPixelFormat> b = make<CRGBAPixelFormat>(32, 8, 16, 8, 8, 8, 0, 8, 24);
    EXPECT_TRUE(*a == b.get());
    EXPECT_FALSE(*a != b.get());
    P<CRGBAPixelFormat> other = make<CRGBAPixelFormat>(formatRGBA());
    EXPECT_TRUE(*a != other.get());
    P<CRGBAPixelFormat> noAlpha = make<CRGBAPixelFormat>(formatBGRX());
    EXPECT_TRUE(*a != noAlpha.get());
    P<CException> notAFormat = make<CException>(String(u"x"));
    EXPECT_FALSE(*a == notAFormat.get());
    EXPECT_FALSE(*a == nullptr);
}

TEST(PixelFormatTest, TextFormNamesEveryChannel) {
    EXPECT_EQ(text(formatBGRA().toString()),
              u"RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)");
    EXPECT_EQ(formatBGR().getChannelOffset(0), 16);
    EXPECT_THROW(formatBGR().getChannelBits(4), CInvalidArgError);
}

TEST(ParseColorTest, ReadsHashAndSixDigits) {
    EXPECT_EQ(parseColor(u"#00ff00"), 0x0000FF00u);
    EXPECT_EQ(parseColor(u"#102030"), 0x00302010u);
    EXPECT_EQ(parseColor(u"#FFffFF"), 0x00FFFFFFu);
    struct Case {
        const char16_t* input;
        const char16_t* message;
    };
    for (const Case& c : {Case{u"#00FF0", u"Error parsing color value."}, Case{u"00FF00G", u"Error parsing color value."},
                          Case{u"#00FF0G", u"Error parsing color value."}, Case{u"", u"Error parsing color value."},
                          Case{u"#G0FF00", u"Error parsing integer."}, Case{u"#+0FF00", u"Error parsing integer."}}) {
        try {
            parseColor(c.input);
            ADD_FAILURE() << "no error";
        } catch (const CParseError& e) {
            EXPECT_EQ(text(e.getMessage()), std::u16string(c.message));
        }
    }
}

class RGBAImageTest : public ::testing::Test {
protected:
    void SetUp() override { registerServices(); }
};

TEST_F(RGBAImageTest, EmptyImagesHaveNoBuffer) {
    uint8_t memory[16];
    for (const CSize size : {CSize{0, 0}, CSize{5, 0}}) {
        P<CRGBAImage> image = make<CRGBAImage>(memory, size, formatBGRA(), 0, false);
        EXPECT_EQ(image->getBuffer(), nullptr);
        EXPECT_EQ(image->getFirstRow(), nullptr);
        EXPECT_EQ(image->getBufferSize(), 0);
    }
    EXPECT_EQ(make<CRGBAImage>(CSize{0, 3}, formatBGR())->getBufferSize(), 0);
}

TEST_F(RGBAImageTest, StridesAreKeptOrComputed) {
    P<CRGBAImage> computed = make<CRGBAImage>(CSize{3, 2}, formatBGR());
    EXPECT_EQ(computed->getStride(), 9);
    EXPECT_EQ(computed->getBufferSize(), 18);
    EXPECT_EQ(computed->getFirstRow(), computed->getBuffer());

    std::vector<uint8_t> memory(40);
    P<CRGBAImage> wide = make<CRGBAImage>(memory.data(), CSize{3, 2}, formatBGR(), 20, false);
    EXPECT_EQ(wide->getStride(), 20);
    EXPECT_EQ(wide->getBufferSize(), 40);
    P<CRGBAImage> upward = make<CRGBAImage>(memory.data(), CSize{3, 2}, formatBGR(), -20, false);
    EXPECT_EQ(upward->getFirstRow(), memory.data() + 20);
    EXPECT_EQ(upward->getBuffer(), memory.data());
}

TEST_F(RGBAImageTest, FlipTurnsTheStrideAndTwiceRestoresIt) {
    P<CRGBAImage> image = imageFrom(formatBGRA(), 1, 3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3});
    uint8_t* first = image->getFirstRow();
    image->flipVertically();
    EXPECT_EQ(image->getStride(), -4);
    EXPECT_EQ(image->getFirstRow(), first + 8);
    EXPECT_EQ(bytesOf(image), (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(image->getBuffer(), first);
    image->flipVertically();
    EXPECT_EQ(image->getStride(), 4);
    EXPECT_EQ(image->getFirstRow(), first);
}

TEST_F(RGBAImageTest, MirrorSwapsPixelsOfAnySize) {
    P<CRGBAImage> one = imageFrom(formatBGR(), 1, 1, {1, 2, 3});
    one->mirrorHorizontally();
    EXPECT_EQ(bytesOf(one), (std::vector<uint8_t>{1, 2, 3}));
    P<CRGBAImage> two = imageFrom(formatBGR(), 2, 1, {1, 2, 3, 4, 5, 6});
    two->mirrorHorizontally();
    EXPECT_EQ(bytesOf(two), (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
    P<CRGBAImage> three = imageFrom(formatBGRA(), 3, 2, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, //
                                                         4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6});
    three->mirrorHorizontally();
    EXPECT_EQ(bytesOf(three), (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, //
                                                    6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4}));
    P<CRGBAImage> small = imageFrom(CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0), 2, 1, {1, 2, 3, 4});
    small->mirrorHorizontally();
    EXPECT_EQ(bytesOf(small), (std::vector<uint8_t>{3, 4, 1, 2}));
}

TEST_F(RGBAImageTest, FillWritesColourAndAlpha) {
    P<CRGBAImage> image = make<CRGBAImage>(CSize{2, 2}, formatBGRA());
    image->fill(0x00302010, 0.5); // red 0x10, green 0x20, blue 0x30
    std::vector<uint8_t> expected;
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), {0x30, 0x20, 0x10, 127});
    EXPECT_EQ(bytesOf(image), expected);
    EXPECT_FALSE(image->isOpaque());
    image->fill(0x00302010, 1.0);
    EXPECT_EQ(bytesOf(image)[3], 255);
    EXPECT_TRUE(image->isOpaque());

    P<CRGBAImage> plain = make<CRGBAImage>(CSize{1, 1}, formatRGB());
    plain->fill(0x00302010, 0.5);
    EXPECT_EQ(bytesOf(plain), (std::vector<uint8_t>{0x10, 0x20, 0x30}));
    EXPECT_FALSE(plain->isOpaque());
    plain->fill(0x00302010, 1.0);
    EXPECT_TRUE(plain->isOpaque());

    // Narrow channels keep the top bits of each component.
    P<CRGBAImage> rgb565 = make<CRGBAImage>(CSize{1, 1}, CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0));
    rgb565->fill(0x00FF00FF, 1.0);
    EXPECT_EQ(bytesOf(rgb565), (std::vector<uint8_t>{0x1F, 0xF8}));
}

TEST_F(RGBAImageTest, OpacityChangesOnlyAlpha) {
    P<CRGBAImage> image = imageFrom(formatBGRA(), 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    image->setOpacity(0.5);
    EXPECT_EQ(bytesOf(image), (std::vector<uint8_t>{1, 2, 3, 127, 5, 6, 7, 127}));
    EXPECT_FALSE(image->isOpaque());
    EXPECT_FALSE(image->updateOpaque());
    image->setOpacity(1.0);
    EXPECT_TRUE(image->isOpaque());
    EXPECT_TRUE(image->updateOpaque());

    P<CRGBAImage> plain = imageFrom(formatBGRX(), 1, 1, {1, 2, 3, 4});
    plain->setOpacity(0.0);
    EXPECT_EQ(bytesOf(plain), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(plain->updateOpaque());
    plain->setOpaque(false);
    EXPECT_FALSE(plain->isOpaque());
}

TEST_F(RGBAImageTest, ResizeChecksItsModeFirst) {
    P<CRGBAImage> image = imageFrom(formatBGRA(), 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    const uint8_t* buffer = image->getBuffer();
    image->resize(2, 1, 7);
    EXPECT_EQ(image->getBuffer(), buffer);
    try {
        image->resize(3, 1, 7);
        ADD_FAILURE() << "no error";
    } catch (const CError& e) {
        EXPECT_EQ(text(e.getMessage()), u"unknown scaling mode");
    }
    EXPECT_EQ(image->getSize(), (CSize{2, 1}));
    EXPECT_EQ(bytesOf(image), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(RGBAImageTest, ResizeResamplesByMode) {
    const std::vector<uint8_t> pixels = {0, 0, 0, 255, 200, 100, 50, 255};
    P<CRGBAImage> nearest = imageFrom(formatBGRA(), 2, 1, pixels);
    nearest->setOpaque(true);
    nearest->resize(3, 2, 0);
    EXPECT_EQ(nearest->getSize(), (CSize{3, 2}));
    EXPECT_EQ(nearest->getStride(), 12);
    EXPECT_FALSE(nearest->isOpaque());
    EXPECT_EQ(bytesOf(nearest)[4 * 2], 200);
    EXPECT_EQ(bytesOf(nearest)[4 * 1], 0);
    EXPECT_EQ(bytesOf(nearest)[12 + 4 * 2], 200);

    P<CRGBAImage> bilinear = imageFrom(formatBGRA(), 2, 1, pixels);
    bilinear->resize(4, 1, 1);
    EXPECT_EQ(bytesOf(bilinear)[4 * 1], 100);

    P<CRGBAImage> filtered = imageFrom(formatBGRA(), 2, 1, {77, 77, 77, 255, 77, 77, 77, 255});
    filtered->resize(1, 1, 2);
    EXPECT_EQ(bytesOf(filtered), (std::vector<uint8_t>{76, 76, 76, 255}));
}

TEST_F(RGBAImageTest, ResizeOfOtherPixelSizesGoesThroughThirtyTwoBits) {
    // Three bytes a pixel: the four-byte routines must not run over the rows.
    P<CRGBAImage> image = imageFrom(formatBGR(), 3, 3, std::vector<uint8_t>(27, 90));
    image->resize(7, 5, 0);
    EXPECT_EQ(image->getStride(), 21);
    EXPECT_EQ(bytesOf(image), std::vector<uint8_t>(7 * 5 * 3, 90));
    image->resize(2, 2, 1);
    EXPECT_EQ(bytesOf(image), std::vector<uint8_t>(2 * 2 * 3, 90));

    P<CRGBAImage> flipped = imageFrom(formatRGB(), 1, 2, {1, 2, 3, 4, 5, 6});
    flipped->flipVertically();
    flipped->resize(2, 2, 0);
    EXPECT_EQ(bytesOf(flipped), (std::vector<uint8_t>{4, 5, 6, 4, 5, 6, 1, 2, 3, 1, 2, 3}));
}

TEST_F(RGBAImageTest, ResizeReadsUpwardAndPaddedRows) {
    // Rows run upwards in memory after a flip; a caller's stride leaves spare bytes.
    std::vector<uint8_t> memory = {1, 1, 1, 1, 0xEE, 0xEE, 2, 2, 2, 2, 0xEE, 0xEE};
    P<CRGBAImage> image = make<CRGBAImage>(memory.data(), CSize{1, 2}, formatBGRA(), 6, false);
    image->flipVertically();
    for (int32_t mode : {0, 1, 2}) {
        P<CRGBAImage> copy = make<CRGBAImage>(memory.data(), CSize{1, 2}, formatBGRA(), -6, false);
        copy->resize(2, 2, mode);
        const std::vector<uint8_t> out = bytesOf(copy);
        EXPECT_EQ(out[0], mode == 2 ? 1 : 2) << mode; // the filter darkens 2 to 1
        EXPECT_EQ(out[8], mode == 2 ? 0 : 1) << mode;
    }
    image->resize(1, 4, 0);
    EXPECT_EQ(bytesOf(image), (std::vector<uint8_t>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST_F(RGBAImageTest, ResizeOfABorrowedBufferLeavesItToItsOwner) {
    std::vector<uint8_t> memory(8, 9);
    P<CRGBAImage> image = make<CRGBAImage>(memory.data(), CSize{2, 1}, formatBGRA(), 0, false);
    image->resize(1, 1, 0);
    EXPECT_NE(image->getBuffer(), memory.data());
    EXPECT_EQ(bytesOf(image), std::vector<uint8_t>(4, 9));
}

class CountingListener : public CObject, public virtual IAllocationTrackerListener {
public:
    void allocated(int32_t count) override { allocatedBytes += count; }
    void released(int32_t count) override { releasedBytes += count; }
    int64_t allocatedBytes = 0;
    int64_t releasedBytes = 0;
};

TEST_F(RGBAImageTest, BadSizesAreRefusedBeforeAllocating) {
    P<CountingListener> listener = make<CountingListener>();
    getAllocationTracker()->addListener(listener.get());
    EXPECT_THROW(make<CRGBAImage>(CSize{-1, 2}, formatBGRA()), CInvalidArgError);
    EXPECT_THROW(make<CRGBAImage>(CSize{40000, 40000}, formatBGRA()), CError);
    EXPECT_THROW(make<CRGBAImage>(CSize{0x7FFFFFFF, 1}, formatBGRA()), CError);
    P<CRGBAImage> image = make<CRGBAImage>(CSize{2, 2}, formatBGRA());
    EXPECT_THROW(image->resize(70000, 70000, 0), CError);
    EXPECT_EQ(image->getSize(), (CSize{2, 2}));
    // A stride shorter than a row would let the last row run out of the buffer.
    std::vector<uint8_t> memory(16);
    EXPECT_THROW(make<CRGBAImage>(memory.data(), CSize{4, 2}, formatBGRA(), 8, false), CInvalidArgError);
    // A stride so large that stride times height overflows 64 bits.
    for (const int64_t stride : {std::numeric_limits<int64_t>::max() / 2, std::numeric_limits<int64_t>::min()})
        EXPECT_THROW(make<CRGBAImage>(memory.data(), CSize{1, 3}, formatBGRA(), stride, false), CError);
    EXPECT_THROW(make<CRGBAImage>(CSize{1, 1}, CRGBAPixelFormat(64, 16, 0, 16, 16, 16, 32, 16, 48)), CInvalidArgError);
    getAllocationTracker()->removeListener(listener.get());
    EXPECT_EQ(listener->allocatedBytes, 16); // only the 2 by 2 image
}

TEST_F(RGBAImageTest, TrackerHearsOfEveryOwnBuffer) {
    P<CountingListener> listener = make<CountingListener>();
    getAllocationTracker()->addListener(listener.get());
    {
        P<CRGBAImage> image = make<CRGBAImage>(CSize{3, 2}, formatBGRA());
        EXPECT_EQ(listener->allocatedBytes, 24);
        image->resize(1, 1, 0);
        std::vector<uint8_t> memory(8);
        P<CRGBAImage> borrowed = make<CRGBAImage>(memory.data(), CSize{2, 1}, formatBGRA(), 0, false);
    }
    getAllocationTracker()->removeListener(listener.get());
    EXPECT_EQ(listener->allocatedBytes, 28);
    EXPECT_EQ(listener->releasedBytes, 28);
}

TEST_F(RGBAImageTest, CopiesConvertIntoTheirFormat) {
    P<CRGBAImage> source = imageFrom(formatBGRA(), 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    P<CRGBAImage> copy = make<CRGBAImage>(static_cast<IImage*>(source.get()), formatRGB());
    EXPECT_EQ(bytesOf(copy), (std::vector<uint8_t>{3, 2, 1, 7, 6, 5}));
    P<IImageScan> scan = source->createScan(source->getPixelFormat(), nullptr, true, nullptr);
    P<CRGBAImage> fromScan = make<CRGBAImage>(scan.get(), formatBGRA());
    EXPECT_EQ(bytesOf(fromScan), bytesOf(source));
    P<IBase> owner = make<CException>(String(u"owner"));
    source->setPixelOwner(owner);
    source->setAttachment(owner);
    EXPECT_EQ(source->getPixelOwner().get(), owner.get());
    EXPECT_EQ(source->getAttachment().get(), owner.get());
}

} // namespace

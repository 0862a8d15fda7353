#include "ImageTestSupport.h"

#include "../core/CommandOutput.h"

#include "tessel/CException.h"
#include "tessel/gui/CRGBAImageScan.h"
#include "tessel/gui/blendScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace tessel;
using namespace tessel::gui;

namespace {

// A scan over the rows of a 32-bit RGBA image holding the given bytes.
P<IImageScan> scanOf(int32_t width, int32_t height, const std::vector<uint8_t>& bytes) {
    P<CRGBAImage> image = imageFrom(formatRGBA(), width, height, bytes);
    return make<CRGBAImageScan>(image.get(), nullptr, false);
}

std::vector<uint8_t> pixels(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out;
    for (uint32_t v : values)
        for (int k = 0; k < 4; ++k)
            out.push_back(uint8_t(v >> (8 * k)));
    return out;
}

// One pixel of source over one pixel of destination.
std::vector<uint8_t> blendOne(uint32_t source, uint32_t destination, double opacity, bool destinationOpaque,
                              bool sourceOpaque) {
    std::vector<uint8_t> to = pixels({destination});
    P<IImageScan> scan = scanOf(1, 1, pixels({source}));
    EXPECT_TRUE(blendScan(to.data(), 4, scan.get(), 0, 1, 1, opacity, destinationOpaque, sourceOpaque));
    return to;
}

TEST(ScanBlendingTest, OpaqueSourceIsCopiedExactly) {
    // Two rows of three pixels; columns 1 and 2 go into a destination whose rows are
    // 12 bytes apart, so the 4 bytes after each written row must stay as they were.
    const std::vector<uint8_t> source = pixels({0x01020304, 0x7F102030, 0x00405060, 0xFFAABBCC, 0x80000000, 0x12345678});
    std::vector<uint8_t> to(24, 0xEE);
    P<IImageScan> scan = scanOf(3, 2, source);
    EXPECT_TRUE(blendScan(to.data(), 12, scan.get(), 1, 2, 2, 1.0, false, true));
    std::vector<uint8_t> expected(24, 0xEE);
    std::copy(source.begin() + 4, source.begin() + 12, expected.begin());
    std::copy(source.begin() + 16, source.begin() + 24, expected.begin() + 12);
    EXPECT_EQ(to, expected);
}

TEST(ScanBlendingTest, TransparentSourceKeepsAnOpaqueDestination) {
    for (uint32_t destination : {0xFF000000u, 0xFFFFFFFFu, 0xFF804020u, 0x00C0FF01u}) {
        for (uint32_t source : {0x00000000u, 0x00FFFFFFu, 0x00123456u}) {
            for (double opacity : {1.0, 0.5}) {
                const std::vector<uint8_t> to = blendOne(source, destination, opacity, true, false);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(to[c], (destination >> (8 * c)) & 0xFF, 1) << std::hex << destination << " " << source;
                EXPECT_EQ(to[3], 255);
            }
        }
    }
}

TEST(ScanBlendingTest, OpaqueSourceOverAnyDestinationGivesTheSource) {
    // Without the source-opaque flag the full formulas run; alpha 255 still keeps the source.
    for (uint32_t destination : {0x00000000u, 0x80FFFFFFu, 0xFF804020u})
        for (bool destinationOpaque : {true, false})
            EXPECT_EQ(blendOne(0xFF0A80F0u, destination, 1.0, destinationOpaque, false), pixels({0xFF0A80F0u}));
}

TEST(ScanBlendingTest, CompositingAlphaFollowsTheFormula) {
    const struct {
        uint32_t source;
        uint32_t destination;
        uint8_t alpha;
    } cases[] = {
        {0x00000000u, 0x00000000u, 1},   // the shift by 8 leaves 1 over a transparent destination
        {0x00FFFFFFu, 0x00FFFFFFu, 1},
        {0x00000000u, 0xFF102030u, 255},
        {0x80000000u, 0x80000000u, 192}, // 255 - (127 * 127 >> 8)
        {0xFF000000u, 0x00000000u, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blendOne(c.source, c.destination, 1.0, false, false)[3], c.alpha) << std::hex << c.source;
    // Colours over a transparent destination carry only the source's share.
    EXPECT_EQ(blendOne(0x00FFFFFFu, 0x00FFFFFFu, 1.0, false, false), pixels({0x01000000u}));
}

TEST(ScanBlendingTest, OpacityScalesTheSourceAlpha) {
    for (bool destinationOpaque : {true, false}) {
        for (bool sourceOpaque : {true, false}) {
            // 200 x 0.5 is 100; 255 x 0.5 is 127 after truncation.
            EXPECT_EQ(blendOne(0xC8F08010u, 0x80204080u, 0.5, destinationOpaque, sourceOpaque),
                      blendOne(0x64F08010u, 0x80204080u, 1.0, destinationOpaque, false));
            EXPECT_EQ(blendOne(0xFFF08010u, 0x80204080u, 0.5, destinationOpaque, sourceOpaque),
                      blendOne(0x7FF08010u, 0x80204080u, 1.0, destinationOpaque, false));
        }
    }
    std::vector<uint8_t> to = pixels({0xFF204080u});
    P<IImageScan> scan = scanOf(1, 1, pixels({0xFFF08010u}));
    EXPECT_TRUE(blendScanOverOpaque(to.data(), 4, scan.get(), 0, 1, 1, 0.0));
    EXPECT_EQ(to, pixels({0xFF204080u}));
}

TEST(ScanBlendingTest, ShortScanAnswersFalseAfterItsRows) {
    for (bool sourceOpaque : {true, false}) {
        std::vector<uint8_t> to(12, 0xEE);
        P<IImageScan> scan = scanOf(1, 2, pixels({0xFF010203u, 0xFF040506u}));
        EXPECT_FALSE(blendScan(to.data(), 4, scan.get(), 0, 1, 3, 1.0, true, sourceOpaque));
        std::vector<uint8_t> expected = pixels({0xFF010203u, 0xFF040506u});
        expected.resize(12, 0xEE);
        EXPECT_EQ(to, expected);
    }
}

TEST(ScanBlendingTest, NegativeStrideWritesUpwards) {
    std::vector<uint8_t> to(8, 0);
    P<IImageScan> scan = scanOf(1, 2, pixels({0xFF000001u, 0xFF000002u}));
    EXPECT_TRUE(blendScan(to.data() + 4, -4, scan.get(), 0, 1, 2, 1.0, true, true));
    EXPECT_EQ(to, pixels({0xFF000002u, 0xFF000001u}));
}

TEST(ScanBlendingTest, BadArgumentsAreRefused) {
    std::vector<uint8_t> to(64, 0);
    P<IImageScan> scan = scanOf(2, 2, std::vector<uint8_t>(16, 0));
    EXPECT_THROW(blendScan(to.data(), 8, nullptr, 0, 1, 1, 1.0, true, true), CInvalidArgError);
    EXPECT_THROW(blendScan(to.data(), 8, scan.get(), -1, 1, 1, 1.0, true, true), CInvalidArgError);
    EXPECT_THROW(blendScan(to.data(), 8, scan.get(), 0, -1, 1, 1.0, true, true), CInvalidArgError);
    EXPECT_THROW(blendScan(to.data(), 8, scan.get(), 0, 1, -1, 1.0, true, true), CInvalidArgError);
    EXPECT_THROW(blendScan(to.data(), 8, scan.get(), 0, 1, 1, 1.5, true, false), CInvalidArgError);
    EXPECT_THROW(blendScan(to.data(), 8, scan.get(), 0, 1, 1, std::nan(""), true, false), CInvalidArgError);
    // Columns 1 and 2 of a 2-pixel row would read past it.
    for (bool destinationOpaque : {true, false}) {
        for (bool sourceOpaque : {true, false}) {
            P<IImageScan> fresh = scanOf(2, 2, std::vector<uint8_t>(16, 0));
            EXPECT_THROW(blendScan(to.data(), 8, fresh.get(), 1, 2, 1, 1.0, destinationOpaque, sourceOpaque),
                         CInvalidArgError);
        }
    }
}

// Random pixels blended onto an opaque destination, compared with Python Imaging's
// alpha_composite; the opacity is applied to the source alpha beforehand on both sides.
TEST(ScanBlendingTest, MatchesPythonImagingOverOpaqueDestinations) {
    constexpr int32_t kWidth = 32;
    constexpr int32_t kHeight = 16;
    std::mt19937 random(30);
    std::vector<uint8_t> source(kWidth * kHeight * 4);
    std::vector<uint8_t> destination(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = uint8_t(random());
        destination[i] = (i % 4 == 3) ? 255 : uint8_t(random());
    }
    source[3] = 0, source[7] = 255, source[11] = 1, source[15] = 254; // the extremes at least once

    char folder[] = "/tmp/tessel-blend-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/pixels";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(source.data()), std::streamsize(source.size()));
        out.write(reinterpret_cast<const char*>(destination.data()), std::streamsize(destination.size()));
    }

    for (double opacity : {1.0, 0.6}) {
        std::ostringstream script;
        script << "import sys; from PIL import Image; d = open(sys.argv[1], 'rb').read(); n = " << kWidth * kHeight * 4
               << "; s = Image.frombytes('RGBA', (" << kWidth << ", " << kHeight << "), d[:n]); "
               << "t = Image.frombytes('RGBA', (" << kWidth << ", " << kHeight << "), d[n:]); "
               << "r, g, b, a = s.split(); a = a.point(lambda v: int(v * " << opacity << ")); "
               << "s = Image.merge('RGBA', (r, g, b, a)); "
               << "print(Image.alpha_composite(t, s).tobytes().hex())";
        const std::string hex = commandOutput("/usr/bin/python3 -c \"" + script.str() + "\" " + path);
        ASSERT_EQ(hex.size(), source.size() * 2) << hex;

        std::vector<uint8_t> to = destination;
        P<IImageScan> scan = scanOf(kWidth, kHeight, source);
        ASSERT_TRUE(blendScan(to.data(), kWidth * 4, scan.get(), 0, kWidth, kHeight, opacity, true, false));
        int mismatches = 0;
        for (size_t i = 0; i < to.size(); ++i) {
            const int expected = std::stoi(hex.substr(i * 2, 2), nullptr, 16);
            if (std::abs(int(to[i]) - expected) > 1 && ++mismatches <= 5)
                ADD_FAILURE() << "byte " << i << " at opacity " << opacity << ": " << int(to[i]) << " against "
                              << expected;
        }
        EXPECT_EQ(mismatches, 0);
    }
    std::remove(path.c_str());
    rmdir(folder);
}

} // namespace

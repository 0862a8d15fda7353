#include "tessel/gui/resample.h"

#include "../core/CommandOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

using namespace tessel::gui;

namespace {

// A 32-bit pixel buffer with its rows next to each other.
struct Pixels {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> bytes;

    Pixels(int32_t w, int32_t h, uint8_t value = 0) : width(w), height(h), bytes(size_t(w) * h * 4, value) {}
    int32_t stride() const { return width * 4; }
    uint8_t* at(int32_t x, int32_t y) { return bytes.data() + (int64_t(y) * width + x) * 4; }
    void set(int32_t x, int32_t y, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        uint8_t* p = at(x, y);
        p[0] = b0, p[1] = b1, p[2] = b2, p[3] = b3;
    }
};

using Routine = void (*)(const uint8_t*, int32_t, int32_t, int32_t, uint8_t*, int32_t, int32_t, int32_t, int32_t,
                         int32_t);

void run(Routine routine, Pixels& from, Pixels& to) {
    routine(from.bytes.data(), from.width, from.height, from.stride(), to.bytes.data(), 0, 0, to.width, to.height,
            to.stride());
}

// Column x of the source marked by its index in byte 0.
Pixels columnMarked(int32_t width, int32_t height) {
    Pixels p(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.set(x, y, uint8_t(x), uint8_t(y), 0, 255);
    return p;
}

TEST(ResampleTest, NearestPutsTheEndsOnTheEnds) {
    Pixels from = columnMarked(4, 2);
    Pixels to(7, 3);
    run(&resampleNearest, from, to);
    // Step 3 * 65536 / 6 = 0.5 a column.
    const uint8_t expected[7] = {0, 0, 1, 1, 2, 2, 3};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(to.at(x, y)[0], expected[x]) << x << "," << y;
    EXPECT_EQ(to.at(0, 0)[1], 0);
    EXPECT_EQ(to.at(0, 2)[1], 1); // the last row on the last row
}

TEST(ResampleTest, NearestReachesTheLastPixelWhenSizesDoNotDivide) {
    Pixels from = columnMarked(2, 2);
    Pixels to(4, 4);
    run(&resampleNearest, from, to);
    EXPECT_EQ(to.at(3, 0)[0], 1);
    EXPECT_EQ(to.at(0, 3)[1], 1);
    EXPECT_EQ(to.at(2, 2)[0], 0);
    Pixels many(70001, 1);
    run(&resampleNearest, from, many); // a rounded-up step must not pass the last pixel
    EXPECT_EQ(many.at(70000, 0)[0], 1);
}

TEST(ResampleTest, WidthOneTakesTheFirstColumn) {
    for (Routine routine : {&resampleNearest, &resampleBilinear}) {
        Pixels from = columnMarked(5, 1);
        from.set(0, 0, 40, 50, 60, 70);
        Pixels to(1, 1, 0xEE);
        run(routine, from, to);
        EXPECT_EQ(std::vector<uint8_t>(to.bytes.begin(), to.bytes.end()), (std::vector<uint8_t>{40, 50, 60, 70}));
    }
}

TEST(ResampleTest, BilinearBlendsColoursAndKeepsTheUpperLeftAlpha) {
    Pixels from(2, 1);
    from.set(0, 0, 0, 0, 0, 255);
    from.set(1, 0, 200, 100, 50, 0);
    Pixels to(4, 1);
    run(&resampleBilinear, from, to);
    // Step 2 / 4 = half a column: weights 0, 128, 0, 128 over columns 0, 0, 1, 1.
    EXPECT_EQ(to.at(1, 0)[0], 100);
    EXPECT_EQ(to.at(1, 0)[1], 50);
    EXPECT_EQ(to.at(1, 0)[2], 25);
    EXPECT_EQ(to.at(1, 0)[3], 255); // hard edge: alpha of the left neighbour
    EXPECT_EQ(to.at(2, 0)[3], 0);
    EXPECT_EQ(to.at(3, 0)[0], 200); // the right neighbour is clamped to the last column
}

TEST(ResampleTest, FilteredKeepsAUniformPictureOneStepDarker) {
    struct Case {
        int32_t fromW, fromH, toW, toH;
    };
    for (const Case c : {Case{8, 8, 3, 5}, Case{3, 3, 11, 7}, Case{5, 5, 5, 5}, Case{1, 1, 6, 4}, Case{6, 2, 2, 9}}) {
        for (int v = 0; v < 256; ++v) {
            const uint8_t value = uint8_t(v);
            Pixels from(c.fromW, c.fromH, value);
            for (int32_t y = 0; y < c.fromH; ++y)
                for (int32_t x = 0; x < c.fromW; ++x)
                    from.at(x, y)[3] = 255;
            Pixels to(c.toW, c.toH, 0xAB);
            run(&resampleFiltered, from, to);
            const uint8_t darker = value == 0 || value == 255 ? value : uint8_t(value - 1);
            for (int32_t y = 0; y < c.toH; ++y)
                for (int32_t x = 0; x < c.toW; ++x) {
                    ASSERT_EQ(to.at(x, y)[0], darker) << c.fromW << "x" << c.fromH << "->" << c.toW << "x" << c.toH
                                                      << " value " << int(value) << " at " << x << "," << y;
                    ASSERT_EQ(to.at(x, y)[3], 255);
                }
        }
    }
}

TEST(ResampleTest, FilteredChoosesLanczosOnlyWhenEnlargingBothWays) {
    // Equal size runs the Lanczos kernel, which blurs a one-pixel line.
    Pixels line(5, 5, 0);
    for (int32_t y = 0; y < 5; ++y)
        line.set(2, y, 255, 255, 255, 255);
    Pixels same(5, 5);
    run(&resampleFiltered, line, same);
    EXPECT_GT(same.at(1, 2)[0], 0);
    EXPECT_LT(same.at(2, 2)[0], 255);

    // Halving the width while doubling the height averages areas in both directions:
    // every destination row covers half a source row, so rows repeat unblended.
    Pixels rows(4, 2);
    for (int32_t x = 0; x < 4; ++x) {
        rows.set(x, 0, 10, 10, 10, 255);
        rows.set(x, 1, 200, 200, 200, 255);
    }
    Pixels tall(2, 4);
    run(&resampleFiltered, rows, tall);
    for (int32_t x = 0; x < 2; ++x) {
        EXPECT_EQ(tall.at(x, 0)[0], 9);
        EXPECT_EQ(tall.at(x, 1)[0], 9);
        EXPECT_EQ(tall.at(x, 2)[0], 199);
        EXPECT_EQ(tall.at(x, 3)[0], 199);
    }
}

TEST(ResampleTest, FilteredEnlargementReadsTheLastColumn) {
    Pixels from(4, 1, 0);
    from.set(3, 0, 255, 255, 255, 255);
    Pixels to(8, 1);
    run(&resampleFiltered, from, to);
    EXPECT_GT(to.at(7, 0)[0], 200);
    EXPECT_EQ(to.at(0, 0)[0], 0);
}

TEST(ResampleTest, EmptyDestinationsAreLeftAlone) {
    Pixels from = columnMarked(3, 3);
    std::vector<uint8_t> guard(16, 0x5A);
    for (Routine routine : {&resampleNearest, &resampleBilinear, &resampleFiltered}) {
        routine(from.bytes.data(), 3, 3, 12, guard.data(), 0, 0, 4, 0, 16);
        routine(from.bytes.data(), 3, 3, 12, guard.data(), 0, 0, 0, 1, 16);
        EXPECT_EQ(guard, std::vector<uint8_t>(16, 0x5A));
    }
}

TEST(ResampleTest, WideSourcesStayInsideTheirRows) {
    // 70000 << 16 does not fit in 32 bits; the steps and positions must not wrap.
    Pixels from = columnMarked(70000, 2);
    from.set(69999, 0, 0xC1, 0xC2, 0xC3, 0xC4);
    from.set(69999, 1, 0xC1, 0xC2, 0xC3, 0xC4);
    Pixels nearest(2, 1);
    run(&resampleNearest, from, nearest);
    EXPECT_EQ(nearest.at(1, 0)[0], 0xC1);
    Pixels bilinear(3, 2);
    run(&resampleBilinear, from, bilinear);
    EXPECT_EQ(bilinear.at(1, 0)[0], uint8_t(23333 & 0xFF)); // column 70000 / 3
    Pixels filtered(7, 1);
    run(&resampleFiltered, from, filtered);
    EXPECT_EQ(filtered.at(0, 0)[3], 255);
    EXPECT_LT(filtered.at(6, 0)[3], 255); // the marked last column takes part
}

TEST(ResampleTest, TallPicturesComeOutWholeFromTheRowLoop) {
    Pixels from = columnMarked(3, 200);
    Pixels to(3, 200);
    run(&resampleNearest, from, to);
    EXPECT_EQ(to.bytes, from.bytes);
    run(&resampleBilinear, from, to);
    EXPECT_EQ(to.bytes, from.bytes);
}

TEST(ResampleTest, TablesMatchPython) {
    const std::string linear = commandOutput("/usr/bin/python3 -c \"print(' '.join(repr((i/255)**2.2) for i in range(256)))\"");
    std::istringstream in(linear);
    const float* table = getLinearisationTable();
    for (int i = 0; i < 256; ++i) {
        double value = -1;
        ASSERT_TRUE(in >> value) << i;
        EXPECT_EQ(table[i], static_cast<float>(value)) << i;
    }
    const std::string encoded =
        commandOutput("/usr/bin/python3 -c \"print(' '.join(str(int((j/200000)**(1/2.2)*255)) for j in range(200001)))\"");
    std::istringstream codes(encoded);
    const uint8_t* encode = getEncodingTable();
    int mismatches = 0;
    for (int j = 0; j <= 200000; ++j) {
        int value = -1;
        ASSERT_TRUE(codes >> value) << j;
        mismatches += encode[j] != value;
    }
    EXPECT_EQ(mismatches, 0);
    for (int j = 200001; j < 250000; ++j)
        ASSERT_EQ(encode[j], 255) << j;
}

} // namespace

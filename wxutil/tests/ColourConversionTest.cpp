#include "wxutil/colourConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace wxutil;

namespace {

std::vector<uint8_t> solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb(size_t(width) * height * 4);
    for (size_t i = 0; i < rgb.size(); i += 4) {
        rgb[i] = b;
        rgb[i + 1] = g;
        rgb[i + 2] = r;
        rgb[i + 3] = 255;
    }
    return rgb;
}

// A smooth picture, so that chroma filters of other tools agree within rounding.
std::vector<uint8_t> gradient(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(40 + x * 150 / width);
            p[1] = uint8_t(30 + y * 180 / height);
            p[2] = uint8_t(200 - (x + y) * 120 / (width + height));
            p[3] = 255;
        }
    return rgb;
}

size_t chromaBytes(int width, int height) { return size_t((width + 1) / 2) * ((height + 1) / 2); }

} // namespace

TEST(ColourConversion, WhiteAndBlackAtTheStudioRangeLimits) {
    struct Case {
        uint8_t value;
        uint8_t luma;
        uint8_t back;
    };
    for (const Case c : {Case{255, 235, 254}, Case{0, 16, 0}}) {
        const auto rgb = solid(4, 2, c.value, c.value, c.value);
        std::vector<uint8_t> luma(8), chroma(4);
        ASSERT_TRUE(rgbToNv12(4, 2, rgb.data(), luma.data(), chroma.data()));
        for (uint8_t y : luma)
            EXPECT_EQ(y, c.luma);
        for (uint8_t u : chroma)
            EXPECT_EQ(u, 128);
        std::vector<uint8_t> back(32);
        ASSERT_TRUE(nv12ToRgb(4, 2, luma.data(), chroma.data(), back.data()));
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i], i % 4 == 3 ? 255 : c.back) << i;
    }
}

TEST(ColourConversion, NeighboursShareOneChromaSample) {
    std::vector<uint8_t> rgb = {0, 0, 255, 255, 255, 0, 0, 255}; // red, blue (BGRA)
    rgb.insert(rgb.end(), rgb.begin(), rgb.end());                // same second row
    std::vector<uint8_t> luma(4), cb(1), cr(1);
    ASSERT_TRUE(rgbToI420(2, 2, rgb.data(), luma.data(), cb.data(), cr.data()));
    EXPECT_NE(luma[0], luma[1]);
    std::vector<uint8_t> back(16);
    ASSERT_TRUE(i420ToRgb(2, 2, luma.data(), cb.data(), cr.data(), back.data()));
    // One chroma for both: the red-minus-blue difference is the same in both pixels
    // up to the luma difference's own contribution, and both are purple-ish.
    const int diff0 = int(back[2]) - int(back[0]);
    const int diff1 = int(back[6]) - int(back[4]);
    EXPECT_NEAR(diff0, diff1, 2);
    EXPECT_GT(back[2], back[1]);
    EXPECT_GT(back[6], back[5]);
}

TEST(ColourConversion, OddSizesWriteEveryByteAndNothingOutside) {
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{5, 3}, std::pair{4, 3},
                                       std::pair{3, 4}, std::pair{7, 7}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const auto rgb = solid(width, height, 200, 100, 50);
        // Exact-size buffers, so ASan sees any write outside; a marker sees unwritten bytes.
        std::vector<uint8_t> luma(size_t(width) * height, 7);
        std::vector<uint8_t> nv(2 * chromaBytes(width, height), 7);
        std::vector<uint8_t> cb(chromaBytes(width, height), 7), cr(chromaBytes(width, height), 7);
        ASSERT_TRUE(rgbToNv12(width, height, rgb.data(), luma.data(), nv.data()));
        uint8_t expectedY = luma[0];
        for (uint8_t y : luma)
            EXPECT_EQ(y, expectedY);
        for (size_t i = 0; i < nv.size(); ++i)
            EXPECT_EQ(nv[i], nv[i % 2]) << i;
        ASSERT_TRUE(rgbToI420(width, height, rgb.data(), luma.data(), cb.data(), cr.data()));
        for (size_t i = 0; i < cb.size(); ++i) {
            EXPECT_EQ(cb[i], nv[0]);
            EXPECT_EQ(cr[i], nv[1]);
        }
        std::vector<uint8_t> back(size_t(width) * height * 4, 7);
        ASSERT_TRUE(i420ToRgb(width, height, luma.data(), cb.data(), cr.data(), back.data()));
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_NEAR(back[i], i % 4 == 3 ? 255 : rgb[i], 3) << i;
        std::vector<uint8_t> back2(back.size(), 7);
        ASSERT_TRUE(nv12ToRgb(width, height, luma.data(), nv.data(), back2.data()));
        EXPECT_EQ(back, back2);
    }
}

TEST(ColourConversion, LargePicturesSplitOverThreadsGiveTheSameResult) {
    const int width = 640, height = 482;
    const auto rgb = gradient(width, height);
    std::vector<uint8_t> luma(size_t(width) * height), nv(2 * chromaBytes(width, height));
    ASSERT_TRUE(rgbToNv12(width, height, rgb.data(), luma.data(), nv.data()));
    // Row by row through the small path.
    for (int y = 0; y + 1 < height; y += 40) {
        std::vector<uint8_t> l(2 * size_t(width));
        std::vector<uint8_t> c(static_cast<size_t>(width));
        ASSERT_TRUE(rgbToNv12(width, 2, rgb.data() + size_t(y & ~1) * width * 4, l.data(), c.data()));
        EXPECT_TRUE(std::equal(l.begin(), l.end(), luma.begin() + size_t(y & ~1) * width));
        EXPECT_TRUE(std::equal(c.begin(), c.end(), nv.begin() + size_t(y / 2) * width));
    }
}

TEST(ColourConversion, PackedYuv422ToRgb) {
    const uint8_t packed[] = {16, 128, 235, 128, 81, 240, 81, 90}; // black, white; red-ish pair
    uint8_t rgb[16];
    ASSERT_TRUE(packedYuv422ToRgb(2, 2, packed, rgb));
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[3], 255);
    EXPECT_EQ(rgb[4], 255);
    EXPECT_EQ(rgb[5], 255);
    EXPECT_EQ(rgb[6], 255);
    EXPECT_GT(rgb[8], 200); // red first
    EXPECT_LT(rgb[10], 30);
}

TEST(ColourConversion, HsvRoundTripAndAgainstPythonColorsys) {
    double h, s, v;
    ASSERT_TRUE(rgbToHsv(0, 255, 0, &h, &s, &v));
    EXPECT_DOUBLE_EQ(h, 1.0 / 3);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(v, 1);
    uint8_t r, g, b;
    ASSERT_TRUE(hsvToRgb(h, s, v, &r, &g, &b));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    ASSERT_TRUE(rgbToHsv(90, 90, 90, &h, &s, &v));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_DOUBLE_EQ(v, 90 / 255.0);

    if (std::system("python3 -c 'import colorsys' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 missing";
    const int colours[][3] = {{255, 0, 0}, {12, 200, 99}, {250, 250, 10}, {1, 2, 3}, {200, 10, 240}, {0, 0, 255}};
    std::string script = "import colorsys\n";
    for (const auto& c : colours)
        script += "print('%.9f %.9f %.9f' % colorsys.rgb_to_hsv(" + std::to_string(c[0]) + "/255," +
                  std::to_string(c[1]) + "/255," + std::to_string(c[2]) + "/255))\n";
    const std::string path = testing::TempDir() + "hsv_check.py";
    std::ofstream(path) << script;
    FILE* pipe = popen(("python3 " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (const auto& c : colours) {
        double ph, ps, pv;
        ASSERT_EQ(std::fscanf(pipe, "%lf %lf %lf", &ph, &ps, &pv), 3);
        ASSERT_TRUE(rgbToHsv(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), &h, &s, &v));
        EXPECT_NEAR(h, ph, 1e-6) << c[0] << "," << c[1] << "," << c[2];
        EXPECT_NEAR(s, ps, 1e-6);
        EXPECT_NEAR(v, pv, 1e-6);
        ASSERT_TRUE(hsvToRgb(h, s, v, &r, &g, &b));
        EXPECT_NEAR(r, c[0], 1);
        EXPECT_NEAR(g, c[1], 1);
        EXPECT_NEAR(b, c[2], 1);
    }
    pclose(pipe);
}

TEST(ColourConversion, AgreesWithFfmpegOnBt601) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg missing";
    const int width = 64, height = 48;
    const auto rgb = gradient(width, height);
    const std::string in = testing::TempDir() + "cc_in.bgra";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    for (const std::string format : {"nv12", "yuv420p"}) {
        SCOPED_TRACE(format);
        const std::string out = testing::TempDir() + "cc_out." + format;
        const std::string command = "ffmpeg -loglevel error -y -f rawvideo -pix_fmt bgra -s 64x48 -i " + in +
                                    " -sws_flags area+accurate_rnd -color_range tv -colorspace bt470bg -pix_fmt " +
                                    format + " -f rawvideo " + out;
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream file(out, std::ios::binary);
        const std::vector<uint8_t> theirs((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(theirs.size(), size_t(width) * height * 3 / 2);
        std::vector<uint8_t> ours(theirs.size());
        uint8_t* luma = ours.data();
        uint8_t* chroma = luma + width * height;
        if (format == "nv12")
            ASSERT_TRUE(rgbToNv12(width, height, rgb.data(), luma, chroma));
        else
            ASSERT_TRUE(rgbToI420(width, height, rgb.data(), luma, chroma, chroma + width * height / 4));
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
        EXPECT_LE(worst, 2);
    }
}

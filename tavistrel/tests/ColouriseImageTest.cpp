#include "SkinTestSupport.h"

#include "kilnsrc/ColouriseImage.h"
#include "tessel/cast.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/services.h"

#include <cstring>

#include <cmath>
#include <sstream>

using namespace kiln;
using namespace kilntest;
using tessel::gui::CRGBAImage;
using tessel::gui::CRGBAPixelFormat;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << c.r << "," << c.g << "," << c.b;
}

Rgb colourise(int r, int g, int b, unsigned hue) {
    uint8_t out[3];
    ColouriseColour(r, g, b, out[0], out[1], out[2], hue);
    return {out[0], out[1], out[2]};
}

TEST(ColouriseImageTest, KnownColours) {
    EXPECT_EQ(colourise(255, 0, 0, 120), (Rgb{0, 255, 0}));
    EXPECT_EQ(colourise(255, 0, 0, 240), (Rgb{0, 0, 255}));
    for (unsigned hue : {0u, 10u, 170u, 350u}) {
        EXPECT_EQ(colourise(0, 0, 0, hue), (Rgb{0, 0, 0}));
        EXPECT_EQ(colourise(128, 128, 128, hue), (Rgb{128, 128, 128}));
        EXPECT_EQ(colourise(255, 255, 255, hue), (Rgb{255, 255, 255}));
    }
}

// Python's colorsys with the same rounding, over a spread of colours and every hue the
// editors use. Where colorsys lands within a hair of a half, either neighbour is right:
// it computes h * 6 from hue / 360 and may differ from hue / 60 in the last bit.
TEST(ColouriseImageTest, AgreesWithPythonColorsys) {
    std::vector<Rgb> colours;
    for (int r = 0; r < 256; r += 51)
        for (int g = 3; g < 256; g += 84)
            for (int b = 7; b < 256; b += 62)
                colours.push_back({r, g, b});
    std::ostringstream script;
    script << "import colorsys\ncolours=[";
    for (const Rgb& c : colours)
        script << "(" << c.r << "," << c.g << "," << c.b << "),";
    script << "]\nfor hue in range(0,360,10):\n"
              "  for r,g,b in colours:\n"
              "    m=max(r,g,b); s=0.0 if m==0 else (m-min(r,g,b))/m\n"
              "    print(*['%.12f' % x for x in colorsys.hsv_to_rgb(hue/360.0,s,float(m))])\n";
    bool ok = false;
    const std::string output = run({"python3", "-c", script.str()}, &ok);
    ASSERT_TRUE(ok);
    std::istringstream lines(output);
    int compared = 0;
    for (unsigned hue = 0; hue < 360; hue += 10) {
        for (const Rgb& c : colours) {
            double expected[3];
            ASSERT_TRUE(lines >> expected[0] >> expected[1] >> expected[2]);
            const Rgb actual = colourise(c.r, c.g, c.b, hue);
            const int got[3] = {actual.r, actual.g, actual.b};
            for (int i = 0; i < 3; ++i) {
                const int rounded = int(expected[i] + 0.5);
                const bool atHalf = std::abs(expected[i] - std::floor(expected[i]) - 0.5) < 1e-9;
                if (got[i] != rounded && !(atHalf && got[i] == rounded - 1))
                    ADD_FAILURE() << "hue " << hue << " colour " << c << ": " << actual << " vs " << expected[i];
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, int(colours.size()) * 36 * 3);
}

TEST(ColouriseImageTest, ImagesKeepAlphaAndGetANewBuffer) {
    const CRGBAPixelFormat& working = WorkingPixelFormat();
    tessel::P<CRGBAImage> source = tessel::make<CRGBAImage>(tessel::gui::CSize{2, 2}, working, 12);
    const uint8_t pixels[2][8] = {{255, 0, 0, 0, 40, 40, 40, 200}, {0, 0, 0, 255, 255, 0, 0, 128}};
    for (int y = 0; y < 2; ++y)
        std::memcpy(source->getFirstRow() + y * 12, pixels[y], 8);
    tessel::P<tessel::gui::IImage> result = ColouriseImage(120, source.get());
    ASSERT_TRUE(result);
    ASSERT_NE(result.get(), static_cast<tessel::gui::IImage*>(source.get()));
    auto* rgba = tessel::queryCast<tessel::gui::IRGBAImage>(result.get());
    ASSERT_TRUE(rgba);
    const uint8_t* row0 = rgba->getFirstRow();
    const uint8_t* row1 = row0 + rgba->getStride();
    // An alpha-0 pixel is recoloured too, its alpha kept.
    EXPECT_EQ(std::vector<int>(row0, row0 + 8), (std::vector<int>{0, 255, 0, 0, 40, 40, 40, 200}));
    EXPECT_EQ(std::vector<int>(row1, row1 + 8), (std::vector<int>{0, 0, 0, 255, 0, 255, 0, 128}));
    // The input is unchanged.
    EXPECT_EQ(source->getFirstRow()[0], 255);
    EXPECT_FALSE(ColouriseImage(10, nullptr));
}

TEST(ColouriseImageTest, ConvertToRgba32KeepsWorkingImagesAndConvertsOthers) {
    // The program registers the image services at start; converting scans need them.
    tessel::gui::registerServices();
    tessel::P<CRGBAImage> working = tessel::make<CRGBAImage>(tessel::gui::CSize{1, 1}, WorkingPixelFormat());
    EXPECT_EQ(ConvertToRgba32(working.get()).get(), static_cast<tessel::gui::IImage*>(working.get()));

    tessel::P<CRGBAPixelFormat> bgra = CreateRgbaPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    tessel::P<CRGBAImage> source = tessel::make<CRGBAImage>(tessel::gui::CSize{1, 1}, *bgra);
    const uint8_t bytes[4] = {30, 20, 10, 99}; // blue, green, red, alpha
    std::memcpy(source->getFirstRow(), bytes, 4);
    tessel::P<tessel::gui::IImage> converted = ConvertToRgba32(source.get());
    ASSERT_NE(converted.get(), static_cast<tessel::gui::IImage*>(source.get()));
    auto* rgba = tessel::queryCast<tessel::gui::IRGBAImage>(converted.get());
    ASSERT_TRUE(rgba);
    EXPECT_TRUE(WorkingPixelFormat().equals(*rgba->getRGBAPixelFormat()));
    EXPECT_EQ(std::vector<int>(rgba->getFirstRow(), rgba->getFirstRow() + 4), (std::vector<int>{10, 20, 30, 99}));
    EXPECT_FALSE(ConvertToRgba32(nullptr));

    // A copy in the working format, as the editors take it; the cast finds the class.
    tessel::P<CRGBAImage> copy = CreateRgbaImage(source.get(), WorkingPixelFormat(), 0);
    EXPECT_EQ(copy->getFirstRow()[0], 10);
    EXPECT_EQ(tessel::castToCRGBAPixelFormat(bgra.get(), true), bgra.get());
    EXPECT_FALSE(tessel::castToCRGBAPixelFormat(copy.get(), true));
}

TEST(ColouriseImageTest, HsvToRgbTruncatesGreysAndRoundsColours) {
    uint8_t r, g, b;
    HsvToRgb(200, 0.0, 99.9, r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{99, 99, 99}));
    HsvToRgb(60, 0.5, 101, r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{101, 101, 51}));
    // Past 360 degrees the last case holds; values outside 0-255 stay at its ends.
    HsvToRgb(1e12, 1.0, 255, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    HsvToRgb(0, 0.0, 300, r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{255, 255, 255}));
    HsvToRgb(0, 0.0, -4, r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{0, 0, 0}));
}

} // namespace

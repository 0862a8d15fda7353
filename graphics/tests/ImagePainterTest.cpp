#include "GraphicsTestSupport.h"

#include "graphics/CImagePainter.h"
#include "graphics/TEffectDC.h"
#include "graphics/TEffectGraphicsContext.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace graphics;
using graphicstest::clearedBitmap;

namespace {

// The 10 x 10 fixture drawn by ImageMagick: 3-pixel corners, edges and a 4 x 4 centre,
// one colour each.
const std::map<std::string, std::string> regionColours = {
    {"tl", "#ff0000"}, {"t", "#00ffff"}, {"tr", "#00ff00"}, {"l", "#ffffff"}, {"c", "#0000ff"},
    {"r", "#808080"},  {"bl", "#ff00ff"}, {"b", "#ff8000"}, {"br", "#ffff00"}};

wxBitmap makeFixture(const graphicstest::TempFolder& folder) {
    const std::string path = folder.file("nine.png");
    const int status = graphicstest::runTool(
        {"convert", "-size", "10x10", "xc:#0000ff", "-fill", "#ff0000", "-draw", "rectangle 0,0 2,2", "-fill",
         "#00ffff", "-draw", "rectangle 3,0 6,2", "-fill", "#00ff00", "-draw", "rectangle 7,0 9,2", "-fill", "#ffffff",
         "-draw", "rectangle 0,3 2,6", "-fill", "#808080", "-draw", "rectangle 7,3 9,6", "-fill", "#ff00ff", "-draw",
         "rectangle 0,7 2,9", "-fill", "#ff8000", "-draw", "rectangle 3,7 6,9", "-fill", "#ffff00", "-draw",
         "rectangle 7,7 9,9", "-type", "TrueColor", "PNG24:" + path});
    if (status != 0)
        return wxNullBitmap;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return wxNullBitmap;
    return wxBitmap(image);
}

// The colours at the given points of a PNG, as PIL reads them ("#rrggbb" each).
std::vector<std::string> pilColours(const std::string& path, const std::vector<wxPoint>& points) {
    std::ostringstream script;
    script << "from PIL import Image\nim = Image.open('" << path << "').convert('RGB')\n";
    script << "for p in [";
    for (const wxPoint& p : points)
        script << "(" << p.x << "," << p.y << "),";
    script << "]:\n    print('#%02x%02x%02x' % im.getpixel(p))\n";
    std::string output;
    if (graphicstest::runTool({"/usr/bin/python3", "-c", script.str()}, &output) != 0)
        return {};
    std::vector<std::string> colours;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        colours.push_back(line);
    return colours;
}

bool haveTools() {
    return graphicstest::haveTool("/usr/bin/convert") && graphicstest::haveTool("/usr/bin/python3");
}

struct Probe {
    wxPoint at;
    const char* region;
};

void expectRegions(const wxBitmap& painted, const graphicstest::TempFolder& folder, const std::vector<Probe>& probes) {
    const std::string path = folder.file("painted.png");
    ASSERT_TRUE(painted.SaveFile(path, wxBITMAP_TYPE_PNG));
    std::vector<wxPoint> points;
    for (const Probe& p : probes)
        points.push_back(p.at);
    const std::vector<std::string> colours = pilColours(path, points);
    ASSERT_EQ(colours.size(), probes.size());
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(colours[i], regionColours.at(probes[i].region))
            << "at " << probes[i].at.x << "," << probes[i].at.y << " (" << probes[i].region << ")";
}

// Records what a painter asks to draw.
class RecordingPainter : public CImagePainter {
public:
    RecordingPainter() : CImagePainter(0) {}
    void drawUnscaled(const wxRect& target, const wxBitmap&, const wxRect* source, bool) override {
        unscaled.push_back({target, source ? *source : wxRect()});
    }
    void drawStretched(const wxRect& target, const wxBitmap&, const wxRect* source, bool) override {
        stretched.push_back({target, source ? *source : wxRect()});
    }
    std::vector<std::pair<wxRect, wxRect>> unscaled, stretched;
};

} // namespace

TEST(ImagePainter, NineSliceKeepsCornersAndStretchesTheCentre) {
    if (!haveTools())
        GTEST_SKIP() << "ImageMagick or Python is missing";
    graphicstest::TempFolder folder;
    const wxBitmap fixture = makeFixture(folder);
    ASSERT_TRUE(fixture.IsOk());
    wxBitmap target = clearedBitmap(40, 20);
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(target);
        tessel::P<CImagePainterDC> painter = tessel::make<CImagePainterDC>(&dc, wxIMAGE_QUALITY_NEAREST);
        painter->paint(SRect(0, 0, 40, 20), fixture, SBox(3.0, 3.0, 3.0, 3.0), 1.0);
    }
    expectRegions(target, folder,
                  {{{0, 0}, "tl"},   {{2, 2}, "tl"},   {{39, 0}, "tr"}, {{37, 2}, "tr"}, {{39, 19}, "br"},
                   {{37, 17}, "br"}, {{0, 19}, "bl"},  {{2, 17}, "bl"}, {{3, 3}, "c"},   {{36, 16}, "c"},
                   {{20, 10}, "c"},  {{3, 0}, "t"},    {{36, 2}, "t"},  {{0, 3}, "l"},   {{2, 16}, "l"},
                   {{39, 10}, "r"},  {{20, 19}, "b"}});
}

TEST(ImagePainter, OverlapReachesIntoTheCorners) {
    if (!haveTools())
        GTEST_SKIP() << "ImageMagick or Python is missing";
    graphicstest::TempFolder folder;
    const wxBitmap fixture = makeFixture(folder);
    ASSERT_TRUE(fixture.IsOk());
    wxBitmap target = clearedBitmap(40, 20);
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(target);
        tessel::P<CImagePainterDC> painter = tessel::make<CImagePainterDC>(&dc, wxIMAGE_QUALITY_NEAREST);
        painter->overlap = 1;
        painter->paint(SRect(0, 0, 40, 20), fixture, SBox(3.0, 3.0, 3.0, 3.0), 1.0);
    }
    expectRegions(target, folder, {{{2, 2}, "c"}, {{37, 17}, "c"}, {{1, 1}, "tl"}, {{2, 0}, "t"}, {{0, 2}, "l"}});
}

TEST(ImagePainter, SmallerTargetsShrinkTheBitmapFirst) {
    if (!haveTools())
        GTEST_SKIP() << "ImageMagick or Python is missing";
    graphicstest::TempFolder folder;
    const wxBitmap fixture = makeFixture(folder);
    ASSERT_TRUE(fixture.IsOk());
    RecordingPainter recording;
    recording.paint(SRect(0, 0, 6, 6), fixture, SBox(3.0, 3.0, 3.0, 3.0), 1.0);
    // Shrunk to 6 x 6 with borders of 1 (3 * 6 / 10, truncated).
    ASSERT_EQ(recording.unscaled.size(), 4u);
    EXPECT_EQ(recording.unscaled[0].second, wxRect(0, 0, 1, 1));
    EXPECT_EQ(recording.unscaled[2].first.GetPosition(), wxPoint(5, 5));
    ASSERT_EQ(recording.stretched.size(), 5u);
    EXPECT_EQ(recording.stretched[4].second, wxRect(1, 1, 4, 4));

    wxBitmap target = clearedBitmap(6, 6);
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(target);
        tessel::P<CImagePainterDC> painter = tessel::make<CImagePainterDC>(&dc, wxIMAGE_QUALITY_NEAREST);
        painter->paint(SRect(0, 0, 6, 6), fixture, SBox(3.0, 3.0, 3.0, 3.0), 1.0);
    }
    expectRegions(target, folder, {{{0, 0}, "tl"}, {{5, 0}, "tr"}, {{5, 5}, "br"}, {{0, 5}, "bl"}, {{3, 3}, "c"}});
}

TEST(ImagePainter, BordersBeyondTheBitmapStayInside) {
    const wxBitmap small = clearedBitmap(4, 4, *wxRED);
    RecordingPainter recording;
    recording.paint(SRect(0, 0, 40, 40), small, SBox(3.0, 3.0, 3.0, 3.0), 1.0);
    for (const auto& [target, source] : recording.unscaled) {
        EXPECT_GE(source.x, 0);
        EXPECT_LE(source.GetRight(), 3);
        EXPECT_LE(source.GetBottom(), 3);
        EXPECT_GT(source.width, 0);
    }
    for (const auto& [target, source] : recording.stretched)
        EXPECT_TRUE(wxRect(0, 0, 4, 4).Contains(source)) << source.x << "," << source.width;
    // And really drawing it does not read outside the bitmap.
    wxBitmap target = clearedBitmap(40, 40);
    TEffectDC<wxMemoryDC, wxBitmap&> dc(target);
    tessel::P<CImagePainterDC> painter = tessel::make<CImagePainterDC>(&dc, wxIMAGE_QUALITY_NEAREST);
    painter->paint(SRect(0, 0, 40, 40), small, SBox(3.0, 3.0, 3.0, 3.0), 1.0);
}

TEST(ImagePainter, TilingCutsTheLastColumnAndRow) {
    RecordingPainter recording;
    recording.paintAt(SRect(0, 0, 40, 20), clearedBitmap(16, 16));
    ASSERT_EQ(recording.unscaled.size(), 6u);
    EXPECT_EQ(recording.unscaled[2].first, wxRect(32, 0, 8, 16));
    EXPECT_EQ(recording.unscaled[2].second, wxRect(0, 0, 8, 16));
    EXPECT_EQ(recording.unscaled[3].first, wxRect(0, 16, 16, 4));
    EXPECT_EQ(recording.unscaled[5].second, wxRect(0, 0, 8, 4));
    RecordingPainter none;
    none.paintAt(SRect(0, 0, 40, 20), wxNullBitmap);
    EXPECT_TRUE(none.unscaled.empty());
}

TEST(ImagePainter, TileModeRepeatsTopAndBottomEdges) {
    RecordingPainter recording;
    recording.mode = 1;
    recording.paint(SRect(0, 0, 40, 20), clearedBitmap(10, 10), SBox(3.0, 3.0, 3.0, 3.0), 1.0);
    // Corners plus the top and bottom edges tiled at the part's own width: 34 / 4 -> 9 each.
    EXPECT_EQ(recording.unscaled.size(), 4u + 9u + 9u);
    EXPECT_EQ(recording.stretched.size(), 3u); // left and right edges and the centre
    EXPECT_EQ(recording.unscaled[4].first, wxRect(3, 0, 4, 3));
    EXPECT_EQ(recording.unscaled[12].first, wxRect(35, 0, 2, 3));
}

TEST(ImagePainter, NoBordersDrawOnce) {
    RecordingPainter recording;
    recording.paint(SRect(0, 0, 10, 10), clearedBitmap(10, 10), SBox(), 1.0);
    recording.paint(SRect(0, 0, 20, 10), clearedBitmap(10, 10), SBox(), 1.0);
    EXPECT_EQ(recording.unscaled.size(), 1u);
    EXPECT_EQ(recording.stretched.size(), 1u);
}

TEST(ImagePainterContext, PaintsThroughTheGraphicsContextAndRestoresItsState) {
    wxBitmap target = clearedBitmap(30, 20);
    {
        wxMemoryDC memory(target);
        TEffectDC<wxGCDC, wxMemoryDC&> dc(memory);
        tessel::P<TEffectGraphicsContext> gc = dc.createGraphicsContext();
        tessel::P<CImagePainterContext> painter = tessel::make<CImagePainterContext>(gc.get());
        const wxInterpolationQuality before = gc->graphicsContext->GetInterpolationQuality();
        painter->paint(SRect(0, 0, 20, 10), clearedBitmap(5, 5, *wxRED), SBox(), 1.0);
        painter->paintAt(SRect(0, 10, 30, 10), clearedBitmap(4, 4, *wxGREEN));
        EXPECT_EQ(gc->graphicsContext->GetInterpolationQuality(), before);
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(graphicstest::pixel(image, 10, 5), *wxRED);
    EXPECT_EQ(graphicstest::pixel(image, 29, 19), *wxGREEN);
    EXPECT_EQ(graphicstest::pixel(image, 25, 5), *wxBLACK);
}

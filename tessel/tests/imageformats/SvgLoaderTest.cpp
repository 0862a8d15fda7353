#include "FormatTestSupport.h"

#include "../core/CommandOutput.h"

#include "tessel/CValueList.h"
#include "tessel/gui/format/svg/CSvgLoader.h"

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::format::svg;

namespace {

const std::string kDrawing = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                             "<rect x='0' y='0' width='100' height='50' fill='#ff0000'/></svg>";
const std::string kEmpty = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'></svg>";

P<CValueList> box(int32_t width, int32_t height) {
    P<CValueList> options = make<CValueList>(true);
    options->setInt(String(u"width"), width);
    options->setInt(String(u"height"), height);
    return options;
}

std::string rsvgSize(const std::string& svgPath, const std::string& arguments, TempFolder& folder) {
    const std::string png = folder.path("out.png");
    commandOutput("rsvg-convert " + arguments + " -o " + png + " " + svgPath);
    return commandOutput("identify -format '%w %h' " + png);
}

TEST(SvgLoaderTest, FitsTheDrawingIntoTheBoxAsRsvgConvertDoes) {
    P<CSvgLoader> loader = make<CSvgLoader>();
    TempFolder folder;
    const std::string path = folder.write("drawing.svg", kDrawing);

    P<IImage> natural = loader->load(bytesStream(kDrawing, "file:///d/a.svg").get(), nullptr, false);
    EXPECT_EQ(natural->getSize().width, 100);
    EXPECT_EQ(natural->getSize().height, 50);
    EXPECT_EQ(rsvgSize(path, "", folder), "100 50");

    P<IImage> fitted = loader->load(bytesStream(kDrawing, "file:///d/a.svg").get(), box(300, 300).get(), false);
    EXPECT_EQ(fitted->getSize().width, 300);
    EXPECT_EQ(fitted->getSize().height, 150);
    EXPECT_EQ(rsvgSize(path, "-a -w 300 -h 300", folder), "300 150");

    // Zero or less keeps the drawing's own size on that side.
    P<IImage> wide = loader->load(bytesStream(kDrawing, "file:///d/a.svg").get(), box(0, 25).get(), false);
    EXPECT_EQ(wide->getSize().width, 50);
    EXPECT_EQ(wide->getSize().height, 25);

    // Inside the drawing the colour is red and opaque, not premultiplied.
    EXPECT_EQ(pixelAt(fitted.get(), 150, 75), (std::vector<int>{255, 0, 0, 255}));
}

TEST(SvgLoaderTest, DrawingsWithoutShapesAreNotImages) {
    P<CSvgLoader> loader = make<CSvgLoader>();
    for (const std::string& bytes : {kEmpty, std::string("not xml at all"), std::string()}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(loader->tryLoad(bytesStream(bytes, "file:///d/a.svg").get(), nullptr, false).get(), nullptr);
        try {
            loader->load(bytesStream(bytes, "file:///d/a.svg").get(), nullptr, false);
            FAIL() << "no error";
        } catch (const CError& e) {
            EXPECT_EQ(text(e.getMessage()), u"could not parse svg image");
        }
    }
}

TEST(SvgLoaderTest, DrawingsBeyondTheImageBoundAreRefused) {
    // Sizes past 32 bits must neither wrap into a small box nor reach the rasteriser.
    P<CSvgLoader> loader = make<CSvgLoader>();
    for (const char* size : {"width='1e10' height='50'", "width='1e12' height='1e12'", "width='40000' height='10'"}) {
        SCOPED_TRACE(size);
        const std::string drawing = std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + size +
                                    "><rect x='0' y='0' width='10' height='10' fill='#ff0000'/></svg>";
        try {
            loader->load(bytesStream(drawing, "file:///d/a.svg").get(), nullptr, false);
            FAIL() << "no error";
        } catch (const CError& e) {
            EXPECT_EQ(text(e.getMessage()), u"The image is too large.");
        }
        EXPECT_EQ(loader->tryLoad(bytesStream(drawing, "file:///d/a.svg").get(), nullptr, false).get(), nullptr);
    }
    // Fitted into a box, the same drawing is an ordinary image.
    const std::string wide = "<svg xmlns='http://www.w3.org/2000/svg' width='1e10' height='1e9'>"
                             "<rect x='0' y='0' width='1e10' height='1e9' fill='#ff0000'/></svg>";
    P<IImage> fitted = loader->load(bytesStream(wide, "file:///d/a.svg").get(), box(100, 100).get(), false);
    EXPECT_EQ(fitted->getSize().width, 100);
    EXPECT_EQ(fitted->getSize().height, 10);
}

TEST(SvgLoaderTest, OnlySvgUrisAreTried) {
    registerServices();
    P<CSvgLoader> loader = make<CSvgLoader>();
    EXPECT_EQ(loader->tryLoad(bytesStream(kDrawing, "file:///d/a.png").get(), nullptr, false).get(), nullptr);
    TempFolder folder;
    const std::string path = folder.write("drawing.svg", kDrawing);
    P<IImage> image = loader->tryLoad(CURI(String(("file://" + path).c_str())), box(20, 20).get(), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize().width, 20);
    EXPECT_EQ(image->getSize().height, 10);
    const std::string other = folder.write("drawing.txt", kDrawing);
    EXPECT_EQ(loader->tryLoad(CURI(String(("file://" + other).c_str())), nullptr, false).get(), nullptr);
}

} // namespace

#include "FreeImageTestSupport.h"

#include "freeimage/CError.h"
#include "freeimage/CFreeImageWriter.h"

#include "tessel/CURI.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"

#include <FreeImage.h>

#include <cstring>

using namespace freeimage;
using namespace freeimage::test;

namespace {

class WriterTest : public FreeImageTest {
protected:
    // 6 x 4 pixels: left half blue, right half red; with `alpha` the pixel (1, 1) has 254.
    tessel::P<tessel::gui::CRGBAImage> picture(bool alpha, uint8_t alphaValue = 254) {
        tessel::gui::CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
        tessel::P<tessel::gui::CRGBAImage> image = tessel::make<tessel::gui::CRGBAImage>(tessel::gui::CSize{6, 4}, format);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                const uint32_t word = x < 3 ? 0xFF0000FFu : 0xFFFF0000u;
                std::memcpy(image->getFirstRow() + image->getStride() * y + x * 4, &word, 4);
            }
        if (alpha)
            image->getFirstRow()[image->getStride() + 4 + 3] = alphaValue;
        image->setOpaque(!alpha);
        return image;
    }
    tessel::P<tessel::IURI> uri(const std::string& file) {
        return tessel::make<tessel::CURI>(tessel::fromUTF8(("file://" + file).c_str()));
    }
    std::string identify(const std::string& format, const std::string& file) {
        return run("identify -format '" + format + "' '" + file + "' 2>&1");
    }
};

TEST_F(WriterTest, AnUnknownExtensionFailsWithThePath) {
    tessel::P<IFreeImageWriter> writer = factory->createWriter();
    const std::string target = path("picture.qqq");
    try {
        writer->saveImage(picture(false).get(), *uri(target));
        FAIL() << "saved";
    } catch (const CError& e) {
        EXPECT_EQ(std::string(e.getMessage()), target);
    }
    EXPECT_EQ(utf8(writer->getLastError()), "Exception @ saveImage for " + target + "\nFile extension not supported.");
    EXPECT_TRUE(logged("File extension not supported."));
    EXPECT_FALSE(std::filesystem::exists(target));
    // The writer stays usable, and the lock free.
    try {
        writer->saveImage(picture(false).get(), *uri(path("after.png")));
    } catch (const CError&) {
        FAIL() << utf8(writer->getLastError());
    }
    EXPECT_EQ(identify("%m", path("after.png")), "PNG");
}

TEST_F(WriterTest, FilesGetTheirFormatAtItsFirstDepth) {
    struct Case {
        const char* name;
        bool alpha;
        const char* format;
        const char* channels;
        bool savedAlpha;
    };
    const Case cases[] = {
        {"alpha.png", true, "PNG", "srgba", true},
        {"photo.jpg", false, "JPEG", "srgb", false},
        {"photo.jpeg", true, "JPEG", "srgb", false},
        {"screen.bmp", true, "BMP", "srgba", true},
        {"palette.gif", false, "GIF", "srgb", false},
        {"scan.tif", false, "TIFF", "srgba", true},
    };
    tessel::P<IFreeImageWriter> writer = factory->createWriter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path(c.name);
        try {
            writer->saveImage(picture(c.alpha).get(), *uri(target));
        } catch (const CError&) {
            ADD_FAILURE() << utf8(writer->getLastError());
            continue;
        }
        const std::string facts = identify("%m %wx%h %[channels] %z", target);
        EXPECT_EQ(facts.substr(0, facts.find(' ')).rfind(c.format, 0), 0u) << facts;
        EXPECT_EQ(facts.substr(facts.find(' ')), std::string(" 6x4 ") + c.channels + " 8");
        const std::string verbose = run("identify -verbose '" + target + "'");
        EXPECT_NE(verbose.find(std::string("Format: ") + c.format), std::string::npos) << verbose;
        EXPECT_EQ(verbose.find("    alpha: ") != std::string::npos, c.savedAlpha) << verbose;
        // The colours come back where they were.
        const std::string pixels = run("/usr/bin/convert '" + target +
                                       "' -format '%[fx:int(255*p{0,3}.r+0.5)] %[fx:int(255*p{0,3}.b+0.5)] "
                                       "%[fx:int(255*p{5,0}.r+0.5)] %[fx:int(255*p{5,0}.b+0.5)]' info:");
        int values[4] = {-1, -1, -1, -1};
        std::sscanf(pixels.c_str(), "%d %d %d %d", &values[0], &values[1], &values[2], &values[3]);
        EXPECT_LE(values[0], 8) << pixels;
        EXPECT_GE(values[1], 247) << pixels;
        EXPECT_GE(values[2], 247) << pixels;
        EXPECT_LE(values[3], 8) << pixels;
    }
    EXPECT_NE(run("identify -verbose '" + path("photo.jpg") + "'").find("Quality: 90"), std::string::npos);
    // GIF takes 8 bits at most: a palette.
    EXPECT_NE(run("identify -verbose '" + path("palette.gif") + "'").find("Colormap entries:"), std::string::npos);
    EXPECT_EQ(identify("%Q", path("photo.jpg")), "90");
}

TEST_F(WriterTest, AnExistingFileKeepsTheFormatOfItsContent) {
    const std::string file = path("really-png.jpg");
    run("/usr/bin/convert -size 2x2 xc:green 'png:" + file + "'");
    ASSERT_EQ(identify("%m", file), "PNG");
    tessel::P<IFreeImageWriter> writer = factory->createWriter();
    writer->saveImage(picture(false).get(), *uri(file));
    EXPECT_EQ(identify("%m %wx%h", file), "PNG 6x4");
}

TEST_F(WriterTest, TransparencyIsMarkedOnlyWhereAlphaIsBelowFull) {
    tessel::P<CFreeImageWriter> writer = tessel::make<CFreeImageWriter>(nullptr, log.get());
    struct Case {
        bool alpha;
        uint8_t value;
        bool transparent;
    };
    for (const Case& c : {Case{false, 0, false}, Case{true, 254, true}, Case{true, 255, false}}) {
        int64_t bytes = 0;
        FIBITMAP* bitmap = writer->imageToBitmap(picture(c.alpha, c.value).get(), &bytes);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bytes, 6 * 4 * 4);
        EXPECT_EQ(FreeImage_IsTransparent(bitmap) != 0, c.transparent);
        EXPECT_EQ(FreeImage_GetBPP(bitmap), 32u);
        // FreeImage's first scan line is the bottom row; the top-left pixel is blue.
        const uint8_t* top = FreeImage_GetScanLine(bitmap, 3);
        EXPECT_EQ(top[0], 255);
        EXPECT_EQ(top[2], 0);
        EXPECT_EQ(top[3], 255);
        FreeImage_Unload(bitmap);
    }
}

TEST_F(WriterTest, SavedPicturesReadBackAlike) {
    tessel::P<IFreeImageWriter> writer = factory->createWriter();
    const std::string target = path("round.png");
    writer->saveImage(picture(true).get(), *uri(target));
    tessel::P<IFreeImageReader> reader = factory->createReader(tessel::fromUTF8(target.c_str()), nullptr);
    reader->open(true);
    const Pixels out = copyOut(reader.get(), 4);
    ASSERT_EQ(out.width, 6);
    EXPECT_EQ(out.at(1, 1)[3], 254);
    EXPECT_EQ(out.at(0, 0)[0], 255);
    EXPECT_EQ(out.at(5, 3)[2], 255);
}

} // namespace

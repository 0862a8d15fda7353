#include "FreeImageTestSupport.h"

#include "freeimage/CError.h"
#include "freeimage/CFreeImageReader.h"

#include "tessel/CMemoryManager.h"
#include "tessel/ILogManager.h"
#include "tessel/gui/IRGBAImage.h"

#include <FreeImage.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace freeimage;
using namespace freeimage::test;

namespace {

class ReaderTest : public FreeImageTest {
protected:
    // Left half blue, right half red.
    std::string twoColour(const std::string& name, int32_t width = 40, int32_t height = 20, bool trueColour = false) {
        if (trueColour) {
            const std::string file = twoColour("palette-" + name, width, height);
            run("/usr/bin/convert '" + file + "' -type TrueColor 'png24:" + path(name) + "'");
            return path(name);
        }
        return magick("-size " + std::to_string(width) + "x" + std::to_string(height) + " xc:red -fill blue -draw 'rectangle 0,0 " +
                          std::to_string(width / 2 - 1) + "," + std::to_string(height - 1) + "'",
                      name);
    }
    void setOrientation(const std::string& file, int value) {
        run("exiftool -q -overwrite_original -Orientation=" + std::to_string(value) + " -n '" + file + "'");
    }
    // ImageMagick's upright, resized picture as blue, green, red, alpha bytes.
    Pixels reference(const std::string& file, int32_t width, int32_t height) {
        Pixels out;
        const std::string size = run("/usr/bin/convert '" + file + "' -auto-orient -resize " + std::to_string(width) +
                                     "x" + std::to_string(height) + " -format '%w %h' info:");
        std::sscanf(size.c_str(), "%d %d", &out.width, &out.height);
        const std::string raw = path("reference.bgra");
        run("/usr/bin/convert '" + file + "' -auto-orient -resize " + std::to_string(width) + "x" +
            std::to_string(height) + " -depth 8 'bgra:" + raw + "'");
        out.bytes = bytesOf(raw);
        return out;
    }
};

bool isBlue(const uint8_t* p) {
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}
bool isRed(const uint8_t* p) {
    return p[0] < 60 && p[1] < 60 && p[2] > 200;
}

TEST_F(ReaderTest, LayoutPlacesThePictureInTheAskedSize) {
    const std::string small = twoColour("small.png", 100, 50);
    struct Case {
        const char* name;
        int32_t targetWidth, targetHeight;
        bool enlarge, fit, setTarget;
        int32_t width, height;
        SImageRect rect;
    };
    const Case cases[] = {
        {"no target", 0, 0, true, false, false, 100, 50, {0, 0, 100, 50}},
        {"fit off", 400, 400, true, false, true, 100, 50, {0, 0, 100, 50}},
        {"fit without enlarge", 400, 400, false, true, true, 400, 400, {150, 175, 250, 225}},
        {"fit with enlarge", 400, 400, true, true, true, 400, 400, {0, 100, 400, 300}},
        {"reduced", 50, 50, false, true, true, 50, 50, {0, 12, 50, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tessel::P<IFreeImageReader> r = reader(small);
        if (c.setTarget)
            r->setTargetSize(c.targetWidth, c.targetHeight, c.enlarge, c.fit);
        r->open(true);
        EXPECT_EQ(r->getWidth(), c.width);
        EXPECT_EQ(r->getHeight(), c.height);
        EXPECT_EQ(r->getImageRect(), c.rect);
        EXPECT_EQ(r->getFullWidth(), 100);
        EXPECT_EQ(r->getFullHeight(), 50);
        const Pixels out = copyOut(r.get(), 4);
        // The picture fills its rectangle: blue on the left, red on the right.
        EXPECT_TRUE(isBlue(out.at(c.rect.left + 1, (c.rect.top + c.rect.bottom) / 2)));
        EXPECT_TRUE(isRed(out.at(c.rect.right - 2, (c.rect.top + c.rect.bottom) / 2)));
        r->close();
    }
}

TEST_F(ReaderTest, CropTakesFractionsOfThePicture) {
    const std::string large = twoColour("large.png", 1000, 500, true);
    for (bool alpha : {true, false}) {
        tessel::P<IFreeImageReader> r = reader(large);
        r->setCropRect(0.5, 0, 0.5, 1);
        r->open(alpha);
        EXPECT_EQ(r->getWidth(), 500);
        EXPECT_EQ(r->getHeight(), 500);
        const Pixels out = copyOut(r.get(), alpha ? 4 : 3);
        EXPECT_TRUE(isRed(out.at(0, 0)));
        EXPECT_TRUE(isRed(out.at(499, 499)));
    }
}

TEST_F(ReaderTest, ACropOutsideThePictureIsCutToItIn32BitsAndFailsIn24) {
    const std::string file = twoColour("crop.png", 40, 20, true);
    tessel::P<IFreeImageReader> r = reader(file);
    r->setCropRect(0.5, 0.5, 1, 1);
    r->open(true);
    EXPECT_EQ(r->getWidth(), 40);
    const Pixels out = copyOut(r.get(), 4);
    EXPECT_TRUE(isRed(out.at(0, 0)));
    r->close();

    tessel::P<IFreeImageReader> narrow = reader(file);
    narrow->setCropRect(0.5, 0.5, 1, 1);
    narrow->open(false);
    std::vector<uint8_t> buffer(size_t(narrow->getWidth()) * 3 * narrow->getHeight());
    EXPECT_THROW(narrow->copyPixels(buffer.data(), narrow->getWidth() * 3), CError);
    EXPECT_NE(utf8(narrow->getLastError()).find("openInt: Crop failed for file://" + file), std::string::npos);
}

TEST_F(ReaderTest, AJpegWithASizeRequestKeepsItsFullSize) {
    const std::string file = twoColour("large.jpg", 1000, 500);
    tessel::P<IFreeImageReader> r = reader(file);
    r->setTargetSize(100, 100, false, true);
    r->open(true);
    EXPECT_EQ(r->getFullWidth(), 1000);
    EXPECT_EQ(r->getFullHeight(), 500);
    EXPECT_EQ(r->getImageRect(), (SImageRect{0, 25, 100, 75}));
    const Pixels out = copyOut(r.get(), 4);
    EXPECT_TRUE(isBlue(out.at(10, 50)));
    EXPECT_TRUE(isRed(out.at(90, 50)));
}

TEST_F(ReaderTest, ExifOrientationTurnsThePictureUpright) {
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool missing";
    struct Case {
        int exif;
        int32_t code;
        // Where the blue half ends up, at 300 x 300 with fit and enlarge.
        int32_t blueX, blueY, redX, redY;
        SImageRect rect;
    };
    const Case cases[] = {
        {6, 2, 150, 40, 150, 260, {75, 0, 225, 300}},
        {3, 3, 260, 150, 40, 150, {0, 75, 300, 225}},
        {8, 4, 150, 260, 150, 40, {75, 0, 225, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exif);
        const std::string file = twoColour("turned" + std::to_string(c.exif) + ".jpg");
        setOrientation(file, c.exif);
        tessel::P<IFreeImageReader> r = reader(file);
        r->setTargetSize(300, 300, true, true);
        r->setBorderAlpha(7);
        r->open(true);
        EXPECT_EQ(r->getOrientation(), c.code);
        EXPECT_EQ(r->getImageRect(), c.rect);
        const Pixels out = copyOut(r.get(), 4);
        EXPECT_TRUE(isBlue(out.at(c.blueX, c.blueY)));
        EXPECT_TRUE(isRed(out.at(c.redX, c.redY)));
        const uint8_t* border = out.at(0, 0) == out.at(c.rect.left, c.rect.top) ? out.at(299, 299) : out.at(0, 0);
        EXPECT_EQ(border[0], 0);
        EXPECT_EQ(border[1], 0);
        EXPECT_EQ(border[2], 0);
        EXPECT_EQ(border[3], 7);

        // ImageMagick turns and scales the same picture alike.
        const Pixels expected = reference(file, 300, 300);
        ASSERT_EQ(expected.width, c.rect.right - c.rect.left);
        ASSERT_EQ(expected.height, c.rect.bottom - c.rect.top);
        ASSERT_EQ(expected.bytes.size(), size_t(expected.width) * expected.height * 4);
        double difference = 0;
        for (int32_t y = 0; y < expected.height; ++y)
            for (int32_t x = 0; x < expected.width; ++x)
                for (int channel = 0; channel < 3; ++channel)
                    difference += std::abs(int(expected.at(x, y)[channel]) -
                                           int(out.at(c.rect.left + x, c.rect.top + y)[channel]));
        EXPECT_LT(difference / (double(expected.width) * expected.height * 3), 12.0);
    }
}

TEST_F(ReaderTest, OtherOrientationsCountAsUpright) {
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool missing";
    for (int value : {0, 1, 5, 9}) {
        SCOPED_TRACE(value);
        const std::string file = twoColour("o" + std::to_string(value) + ".jpg");
        if (value)
            setOrientation(file, value);
        tessel::P<IFreeImageReader> r = reader(file);
        r->open(true);
        EXPECT_EQ(r->getOrientation(), 1);
        EXPECT_EQ(r->getWidth(), 40);
        EXPECT_EQ(r->getHeight(), 20);
    }
}

TEST_F(ReaderTest, ExifTextsGiveDateAndModel) {
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool missing";
    const std::string both = twoColour("both.jpg");
    run("exiftool -q -overwrite_original '-DateTimeOriginal=2020:01:02 03:04:05' '-ModifyDate=2021:06:07 08:09:10' "
        "'-Model=Camera X' '" + both + "'");
    const std::string plain = twoColour("plain.jpg");
    run("exiftool -q -overwrite_original '-ModifyDate=2021:06:07 08:09:10' '" + plain + "'");
    const std::string none = twoColour("none.jpg");

    tessel::P<IFreeImageReader> r = reader(both);
    r->openOnlyMetadata();
    EXPECT_EQ(utf8(r->getDateTime()), "2020:01:02 03:04:05");
    EXPECT_EQ(utf8(r->getModel()), "Camera X");
    EXPECT_EQ(r->getWidth(), 40);
    r = reader(plain);
    r->open(true);
    EXPECT_EQ(utf8(r->getDateTime()), "2021:06:07 08:09:10");
    EXPECT_EQ(utf8(r->getModel()), "");
    r = reader(none);
    r->open(true);
    EXPECT_EQ(utf8(r->getDateTime()), "");
}

TEST_F(ReaderTest, PixelSizesFollowSourceAndAlphaRequest) {
    struct Case {
        const char* name;
        const char* arguments;
        int32_t withoutAlpha, withAlpha;
    };
    const Case cases[] = {
        {"rgb.png", "-size 8x4 xc:red -type TrueColor png24:", 3, 4},
        {"grey.png", "-size 8x4 xc:gray50 -type Grayscale png8:", 4, 4},
        {"deep.png", "-size 8x4 xc:red png48:", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string args = c.arguments;
        const size_t colon = args.rfind(' ');
        run("/usr/bin/convert " + args.substr(0, colon) + " '" + args.substr(colon + 1) + path(c.name) + "'");
        for (bool alpha : {false, true}) {
            tessel::P<IFreeImageReader> r = reader(path(c.name));
            r->open(alpha);
            const int32_t expected = alpha ? c.withAlpha : c.withoutAlpha;
            tessel::P<tessel::gui::IRGBAPixelFormat> format = r->getPixelFormat();
            EXPECT_EQ(format->getBitsPerPixel(), expected * 8);
            EXPECT_EQ(format->getAlphaBits(), expected == 4 ? 8 : 0);
            EXPECT_EQ(format->getRedOffset(), 16);
            EXPECT_EQ(format->getBlueOffset(), 0);
            const Pixels out = copyOut(r.get(), expected);
            if (std::string(c.name) != "grey.png") {
                EXPECT_TRUE(isRed(out.at(3, 2)));
            } else {
                EXPECT_NEAR(out.at(3, 2)[0], 127, 2);
            }
        }
    }
}

TEST_F(ReaderTest, CreateImageHoldsWhatCopyPixelsWrites) {
    const std::string file = twoColour("image.png", 100, 50, true);
    for (bool alpha : {true, false}) {
        tessel::P<IFreeImageReader> r = reader(file);
        r->setTargetSize(64, 64, true, true);
        r->open(alpha);
        const int32_t bpp = alpha ? 4 : 3;
        const Pixels copied = copyOut(r.get(), bpp);
        tessel::P<tessel::gui::IImage> image = r->createImage();
        tessel::gui::IRGBAImage* rgba = dynamic_cast<tessel::gui::IRGBAImage*>(image.get());
        ASSERT_TRUE(rgba);
        EXPECT_EQ(image->getSize(), (tessel::gui::CSize{64, 64}));
        EXPECT_EQ(image->isOpaque(), !alpha);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                ASSERT_EQ(std::memcmp(rgba->getFirstRow() + rgba->getStride() * y + x * bpp, copied.at(x, y), size_t(bpp)),
                          0);
    }
}

TEST(BilinearScaleTest, EndsFallOnTheSourcesEnds) {
    // A gradient of 5 x 3 pixels, each byte distinct.
    std::vector<uint8_t> source(5 * 3 * 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i * 4);
    const uint8_t* rows[3] = {source.data(), source.data() + 20, source.data() + 40};
    for (auto [dw, dh] : {std::pair{11, 7}, std::pair{3, 2}, std::pair{1, 1}}) {
        SCOPED_TRACE(dw);
        std::vector<uint8_t> out(size_t(dw) * dh * 4, 0xEE);
        CFreeImageReader::scaleBilinear(rows, 5, 3, out.data(), dw * 4, dw, dh);
        EXPECT_EQ(std::memcmp(out.data(), source.data(), 4), 0);
        if (dw > 1 && dh > 1) {
            EXPECT_EQ(std::memcmp(out.data() + (size_t(dh) * dw - 1) * 4, source.data() + 14 * 4, 4), 0);
        }
    }
    // Halfway between two pixels gives their mean.
    std::vector<uint8_t> twice(3 * 4);
    const uint8_t pair[8] = {0, 100, 200, 255, 100, 200, 0, 255};
    const uint8_t* pairRows[1] = {pair};
    CFreeImageReader::scaleBilinear(pairRows, 2, 1, twice.data(), 12, 3, 1);
    EXPECT_EQ(twice[4], 50);
    EXPECT_EQ(twice[5], 150);
    EXPECT_EQ(twice[6], 100);
}

TEST(BilinearScaleTest, AOnePixelWideSourceStretches) {
    const uint8_t column[3 * 4] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    const uint8_t* rows[3] = {column, column + 4, column + 8};
    std::vector<uint8_t> out(4 * 5 * 4);
    CFreeImageReader::scaleBilinear(rows, 1, 3, out.data(), 16, 4, 5);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(std::memcmp(out.data() + x * 4, column, 4), 0);
        EXPECT_EQ(std::memcmp(out.data() + 4 * 16 + x * 4, column + 8, 4), 0);
    }
    EXPECT_EQ(out[2 * 16], 50);
}

TEST_F(ReaderTest, AnEmptyMemoryBlockLoadsNothing) {
    tessel::P<IFreeImageReader> r = factory->createReader(static_cast<const void*>(""), 0);
    try {
        r->open(true);
        FAIL() << "opened";
    } catch (const CError& e) {
        EXPECT_STREQ(e.getMessage(), "Memory block (0 bytes)");
        EXPECT_STREQ(e.what(), "Memory block (0 bytes)");
        EXPECT_EQ(e.getCode(), 0);
    }
}

TEST_F(ReaderTest, MemoryBlocksDecodeLikeFiles) {
    const std::vector<uint8_t> bytes = bytesOf(twoColour("memory.png", 30, 10));
    tessel::P<IFreeImageReader> r = factory->createReader(bytes.data(), int64_t(bytes.size()));
    r->open(false);
    EXPECT_EQ(r->getWidth(), 30);
    const Pixels out = copyOut(r.get(), 4);
    EXPECT_TRUE(isBlue(out.at(2, 5)));
    EXPECT_TRUE(isRed(out.at(28, 5)));
    EXPECT_EQ(dynamic_cast<CFreeImageReader*>(r.get())->describeSource(),
              "Memory block (" + std::to_string(bytes.size()) + " bytes)");
}

TEST_F(ReaderTest, UnreadableFilesFailWithTheirDescription) {
    {
        std::ofstream(path("notes.txt")) << "just some text\n";
        tessel::P<IFreeImageReader> r = reader(path("notes.txt"));
        try {
            r->open(true);
            FAIL() << "opened";
        } catch (const CError& e) {
            EXPECT_EQ(std::string(e.getMessage()), "file://" + path("notes.txt"));
        }
    }
    {
        // A cut PNG: FreeImage's own complaint names the file.
        std::vector<uint8_t> bytes = bytesOf(twoColour("whole.png", 300, 200, true));
        bytes.resize(bytes.size() / 2);
        std::ofstream(path("broken.png"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
        tessel::P<IFreeImageReader> r = reader(path("broken.png"));
        EXPECT_THROW(r->open(true), CError);
        const std::string error = utf8(r->getLastError());
        EXPECT_NE(error.find(" @ file://" + path("broken.png") + " (PNG)"), std::string::npos) << error;
        EXPECT_TRUE(logged(" @ file://" + path("broken.png")));
    }
    // A reader that failed holds no lock: another thread can still read.
    std::thread other([&] {
        tessel::P<IFreeImageReader> r = reader(twoColour("after.png"));
        r->open(true);
        EXPECT_EQ(r->getWidth(), 40);
    });
    other.join();
}

TEST_F(ReaderTest, ContentWithoutSignatureLoadsByExtension) {
    const std::string file = magick("-size 16x8 xc:white -fill black -draw 'rectangle 0,0 7,7'", "mark.wbmp");
    ASSERT_EQ(FreeImage_GetFileType(file.c_str(), 0), FIF_UNKNOWN);
    tessel::P<IFreeImageReader> r = reader(file);
    r->open(true);
    EXPECT_EQ(r->getWidth(), 16);
    const Pixels out = copyOut(r.get(), 4);
    EXPECT_EQ(out.at(2, 2)[0], 0);
    EXPECT_EQ(out.at(12, 2)[0], 255);

    // Without a name FreeImage knows, the first bytes tell the type, read into a block of
    // the memory manager when one is given.
    std::filesystem::copy_file(twoColour("real.png"), path("picture.unknown"));
    r = reader(path("picture.unknown"));
    r->open(true);
    EXPECT_EQ(r->getWidth(), 40);
    tessel::P<tessel::CMemoryManager> memory = tessel::make<tessel::CMemoryManager>(20);
    r = factory->createReader(tessel::fromUTF8(path("picture.unknown").c_str()), memory.get());
    r->open(false);
    EXPECT_EQ(r->getWidth(), 40);
    const std::u16string wide = u"/picture.unknown";
    r = factory->createReader((tessel::wideStringFromUTF8(folder) + wide).c_str(), nullptr);
    r->open(false);
    EXPECT_EQ(r->getHeight(), 20);
}

TEST_F(ReaderTest, AHeaderClaimingTooManyPixelsIsRefused) {
    // A PNG whose header says 20000 x 20000 pixels, followed by almost nothing.
    const std::string file = path("huge.png");
    run("python3 -c \"import struct, zlib, sys\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
        "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 20000, 20000, 8, 2, 0, 0, 0))"
        " + chunk(b'IDAT', zlib.compress(b'\\x00' * 10)) + chunk(b'IEND', b''))\" '" + file + "'");
    tessel::P<IFreeImageReader> r = reader(file);
    EXPECT_THROW(r->open(true), CError);
    EXPECT_NE(utf8(r->getLastError()).find("openInt: Picture of 20000 x 20000 pixels too large for file://" + file),
              std::string::npos)
        << utf8(r->getLastError());
    const std::vector<uint8_t> bytes = bytesOf(file);
    ASSERT_GT(bytes.size(), 40u);
    r = factory->createReader(bytes.data(), int64_t(bytes.size()));
    EXPECT_THROW(r->open(false), CError);
    // Its size can still be read.
    r->openOnlyMetadata();
    EXPECT_EQ(r->getFullWidth(), 20000);
}

TEST_F(ReaderTest, ATooShortLineDistanceWritesNothing) {
    tessel::P<IFreeImageReader> r = reader(twoColour("short.png"));
    r->open(true);
    const int32_t lineDistance = 39 * 4;
    std::vector<uint8_t> buffer(size_t(lineDistance) * 20, 0xAB);
    r->copyPixels(buffer.data(), lineDistance);
    EXPECT_TRUE(logged("The given buffer has a line distance of 39 pixels of 4 bytes each. Expected are 40 pixels."));
    for (uint8_t byte : buffer)
        ASSERT_EQ(byte, 0xAB);
}

TEST_F(ReaderTest, ANegativeLineDistanceWritesUpwards) {
    tessel::P<IFreeImageReader> r = reader(twoColour("up.png", 40, 20));
    r->setRotation(2);
    r->open(true);
    ASSERT_EQ(r->getWidth(), 20);
    ASSERT_EQ(r->getHeight(), 40);
    std::vector<uint8_t> buffer(20 * 4 * 40);
    r->copyPixels(buffer.data() + 20 * 4 * 39, -20 * 4);
    // Turned clockwise, the blue half is on top; written upwards it lands at the end.
    EXPECT_TRUE(isRed(buffer.data()));
    EXPECT_TRUE(isBlue(buffer.data() + 20 * 4 * 39));
}

TEST_F(ReaderTest, AnOpenReaderHoldsTheLockUntilItCloses) {
    const std::string file = twoColour("locked.png");
    tessel::P<IFreeImageReader> first = reader(file);
    first->open(true);
    std::atomic<bool> opened{false};
    std::thread other([&] {
        tessel::P<IFreeImageReader> second = reader(file);
        second->open(true);
        opened = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(opened);
    first->close();
    other.join();
    EXPECT_TRUE(opened);

    // A reader let go while open gives the lock back too.
    first->open(true);
    first = nullptr;
    std::thread third([&] {
        tessel::P<IFreeImageReader> r = reader(file);
        r->open(true);
    });
    third.join();
}

TEST_F(ReaderTest, FreeImageMessagesOutsideAnyReaderGoToTheProcessLog) {
    std::vector<uint8_t> bytes = bytesOf(twoColour("whole.png", 300, 200, true));
    bytes.resize(bytes.size() / 2);
    const std::string file = path("cut.png");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    tessel::P<RecordingLog> processLog = tessel::make<RecordingLog>();
    tessel::getLogManager()->addLog(u"CFreeImageFactory", processLog.get());
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, file.c_str(), 0);
    tessel::getLogManager()->removeLog(u"CFreeImageFactory", processLog.get());
    if (bitmap)
        FreeImage_Unload(bitmap);
    ASSERT_FALSE(processLog->entries.empty());
    EXPECT_EQ(processLog->entries[0].level, 2);
    EXPECT_EQ(processLog->entries[0].component, "CFreeImageFactory");
    EXPECT_NE(processLog->entries[0].message.find(" in PNG"), std::string::npos) << processLog->entries[0].message;
}

TEST_F(ReaderTest, SupportedExtensionsFollowFreeImage) {
    tessel::P<tessel::CArray> all = factory->getSupportedExtensions(false);
    tessel::P<tessel::CArray> writable = factory->getSupportedExtensions(true);
    auto has = [](tessel::CArray* list, const std::string& extension) {
        for (int32_t i = 0; i < list->getSize(); ++i)
            if (utf8(tessel::String(dynamic_cast<tessel::IString*>(list->get(i)))) ==
                extension)
                return true;
        return false;
    };
    EXPECT_TRUE(has(all.get(), "png"));
    EXPECT_TRUE(has(writable.get(), "png"));
    EXPECT_TRUE(has(all.get(), "jpeg"));
    EXPECT_LT(writable->getSize(), all->getSize());
    for (int format = 0; format < FreeImage_GetFIFCount(); ++format) {
        if (FreeImage_FIFSupportsWriting(FREE_IMAGE_FORMAT(format)))
            continue;
        const std::string list = FreeImage_GetFIFExtensionList(FREE_IMAGE_FORMAT(format));
        const std::string first = list.substr(0, list.find(','));
        EXPECT_TRUE(has(all.get(), first)) << first;
        EXPECT_FALSE(has(writable.get(), first)) << first;
    }
}

TEST_F(ReaderTest, TheProcessWideFactoryIsOne) {
    tessel::P<IFreeImageFactory> first = getFreeImageFactory();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), getFreeImageFactory().get());
}

} // namespace

#include "FormatTestSupport.h"

#include "tessel/CFileCorruptedError.h"
#include "tessel/CURIError.h"
#include "tessel/CValueList.h"
#include "tessel/gui/format/gif/CGIFImageLoader.h"

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::format::gif;

namespace {

using Rgb = std::array<uint8_t, 3>;

// Writes GIF files for the cases; codes are literals with a clear code before the table
// would widen them.
struct GifSpec {
    int width = 1;
    int height = 1;
    std::vector<Rgb> globalTable;
    uint8_t background = 0;
    bool control = false;
    uint8_t controlFlags = 0;
    uint8_t transparentIndex = 0;
    std::vector<Rgb> localTable;
    bool interlaced = false;
    int minCodeSize = 2;
    std::vector<int> indices; // in stream order
    size_t blockSize = 255;
    std::vector<std::pair<int, int>> extraCodes; // appended before the end code
};

int tableBits(size_t entries) {
    int bits = 1;
    while ((size_t(1) << bits) < entries)
        ++bits;
    return bits;
}

std::string buildGif(const GifSpec& spec) {
    std::string out = "GIF89a";
    auto u8 = [&](int v) { out.push_back(char(uint8_t(v))); };
    auto u16 = [&](int v) {
        u8(v & 0xFF);
        u8(v >> 8);
    };
    auto table = [&](const std::vector<Rgb>& colors) {
        for (const Rgb& c : colors)
            out.append(reinterpret_cast<const char*>(c.data()), 3);
    };
    u16(spec.width);
    u16(spec.height);
    u8(spec.globalTable.empty() ? 0 : 0x80 | (tableBits(spec.globalTable.size()) - 1));
    u8(spec.background);
    u8(0);
    table(spec.globalTable);
    out += "\x21\xfe\x05hello";
    u8(0);
    if (spec.control) {
        out += "\x21\xf9\x04";
        u8(spec.controlFlags);
        u16(10);
        u8(spec.transparentIndex);
        u8(0);
    }
    out += "\x2c";
    u16(0);
    u16(0);
    u16(spec.width);
    u16(spec.height);
    u8((spec.localTable.empty() ? 0 : 0x80 | (tableBits(spec.localTable.size()) - 1)) | (spec.interlaced ? 0x40 : 0));
    table(spec.localTable);
    u8(spec.minCodeSize);

    const int clear = 1 << spec.minCodeSize;
    const int width = spec.minCodeSize + 1;
    std::vector<std::pair<int, int>> codes;
    const int perClear = (1 << spec.minCodeSize) - 2;
    for (size_t i = 0; i < spec.indices.size(); ++i) {
        if (i % size_t(perClear) == 0)
            codes.push_back({clear, width});
        codes.push_back({spec.indices[i], width});
    }
    codes.insert(codes.end(), spec.extraCodes.begin(), spec.extraCodes.end());
    codes.push_back({clear + 1, width});
    std::string data;
    uint64_t bits = 0;
    int count = 0;
    for (auto [code, w] : codes) {
        bits |= uint64_t(code) << count;
        count += w;
        while (count >= 8) {
            data.push_back(char(uint8_t(bits)));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        data.push_back(char(uint8_t(bits)));
    for (size_t at = 0; at < data.size(); at += spec.blockSize) {
        const std::string block = data.substr(at, spec.blockSize);
        u8(int(block.size()));
        out += block;
    }
    u8(0);
    out += "\x3b";
    return out;
}

const std::vector<Rgb> kFour = {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{9, 9, 9}};

P<IImage> decodeGif(const std::string& bytes, const std::string& uri = "file:///p/x.gif") {
    return make<CGIFImageLoader>()->load(bytesStream(bytes, uri).get(), nullptr, false);
}

std::vector<int> rgba(const Rgb& c, int alpha = 255) {
    return {c[0], c[1], c[2], alpha};
}

const std::vector<int> kClear = {0, 0, 0, 0};

TEST(GIFImageLoaderTest, DecodesPixelsAcrossSubBlocks) {
    GifSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.globalTable = kFour;
    spec.indices = {0, 1, 2, 3, 2, 1};
    spec.blockSize = 1; // every code spans a block boundary
    P<IImage> image = decodeGif(buildGif(spec));
    ASSERT_EQ(image->getSize().width, 3);
    ASSERT_EQ(image->getSize().height, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pixelAt(image.get(), i % 3, i / 3), rgba(kFour[size_t(spec.indices[size_t(i)])])) << i;
}

TEST(GIFImageLoaderTest, InterlacedRowsComeInFourPasses) {
    std::vector<Rgb> colors;
    for (int i = 0; i < 16; ++i)
        colors.push_back(Rgb{uint8_t(i * 10), uint8_t(i), 0});
    GifSpec spec;
    spec.height = 10;
    spec.globalTable = colors;
    spec.minCodeSize = 4;
    spec.interlaced = true;
    // Each row's index is its row number, in the order the passes deliver the rows.
    spec.indices = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    P<IImage> image = decodeGif(buildGif(spec));
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(pixelAt(image.get(), 0, y), rgba(colors[size_t(y)])) << y;

    // ImageMagick's interlaced file: row y is grey 20 * y + 10.
    P<IImage> made = make<CGIFImageLoader>()->load(fixtureStream("interlaced.gif").get(), nullptr, false);
    ASSERT_EQ(made->getSize().height, 10);
    for (int y = 0; y < 10; ++y) {
        const uint8_t grey = uint8_t(20 * y + 10);
        EXPECT_EQ(pixelAt(made.get(), 2, y), rgba(Rgb{grey, grey, grey})) << y;
    }
}

TEST(GIFImageLoaderTest, LocalTableAndItsCodeSizeReplaceTheGlobalOnes) {
    std::vector<Rgb> local;
    for (int i = 0; i < 16; ++i)
        local.push_back(Rgb{uint8_t(100 + i), 50, 25});
    GifSpec spec;
    spec.width = 2;
    spec.globalTable = {Rgb{1, 1, 1}, Rgb{2, 2, 2}};
    spec.localTable = local;
    spec.background = 0;
    spec.minCodeSize = 4;
    spec.indices = {9, 15};
    P<IImage> image = decodeGif(buildGif(spec));
    EXPECT_EQ(pixelAt(image.get(), 0, 0), rgba(local[9]));
    EXPECT_EQ(pixelAt(image.get(), 1, 0), rgba(local[15]));
}

TEST(GIFImageLoaderTest, GifbuildsLocalTableShowsTheBackgroundIndexAsTransparent) {
    P<IImage> image = make<CGIFImageLoader>()->load(fixtureStream("local-table.gif").get(), nullptr, false);
    ASSERT_EQ(image->getSize().width, 3);
    EXPECT_EQ(pixelAt(image.get(), 0, 0), kClear);
    EXPECT_EQ(pixelAt(image.get(), 1, 0), rgba(Rgb{40, 50, 60}));
    EXPECT_EQ(pixelAt(image.get(), 2, 0), rgba(Rgb{70, 80, 90}));
    EXPECT_EQ(pixelAt(image.get(), 0, 1), rgba(Rgb{100, 110, 120}));
    EXPECT_EQ(pixelAt(image.get(), 2, 1), rgba(Rgb{40, 50, 60}));
}

TEST(GIFImageLoaderTest, TransparencyRules) {
    struct Case {
        const char* name;
        bool control;
        uint8_t flags;
        bool local;
        std::vector<bool> transparent; // of indices 0, 1, 2, 3
    };
    // Index 1 is the control block's transparent index; index 2 the background.
    const std::vector<Case> cases = {
        {"control block with bit 0", true, 0x01, false, {false, true, false, false}},
        {"control block without bit 0", true, 0x00, true, {false, false, false, false}},
        {"no control block, no local table", false, 0, false, {false, false, false, false}},
        {"no control block, local table", false, 0, true, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifSpec spec;
        spec.width = 4;
        spec.globalTable = kFour;
        spec.background = 2;
        spec.control = c.control;
        spec.controlFlags = c.flags;
        spec.transparentIndex = 1;
        if (c.local)
            spec.localTable = kFour;
        spec.indices = {0, 1, 2, 3};
        P<IImage> image = decodeGif(buildGif(spec));
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixelAt(image.get(), x, 0), c.transparent[size_t(x)] ? kClear : rgba(kFour[size_t(x)])) << x;
    }
}

TEST(GIFImageLoaderTest, DamagedFilesRaiseTheirErrors) {
    GifSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.globalTable = kFour;
    spec.indices = {0, 1, 2, 3};
    const std::string good = buildGif(spec);
    try {
        decodeGif("GIX89a" + good.substr(6), "file:///pics/bad.gif");
        FAIL() << "no error";
    } catch (const CFileCorruptedError& e) {
        EXPECT_EQ(text(e.getMessage()), u"The file '/pics/bad.gif' is corrupted.");
    }
    EXPECT_THROW(decodeGif(good.substr(0, 13)), CFileCorruptedError);
    EXPECT_THROW(decodeGif(good.substr(0, 13 + 12)), CFileCorruptedError);

    GifSpec few = spec;
    few.indices = {0, 1, 2};
    EXPECT_THROW(decodeGif(buildGif(few)), CEndOfStreamError);
    // The data stop in the middle of the image.
    EXPECT_THROW(decodeGif(good.substr(0, good.size() - 4)), CEndOfStreamError);

    GifSpec wild = spec;
    wild.indices = {0};
    wild.extraCodes = {{7, 3}}; // beyond the next table entry
    EXPECT_THROW(decodeGif(buildGif(wild)), CFileCorruptedError);

    GifSpec bare = spec;
    bare.globalTable.clear();
    EXPECT_THROW(decodeGif(buildGif(bare)), CFileCorruptedError);
}

TEST(GIFImageLoaderTest, HugeHeaderIsRefusedBeforeAllocating) {
    GifSpec spec;
    spec.width = 65535;
    spec.height = 65535;
    spec.globalTable = kFour;
    spec.indices = {0};
    try {
        decodeGif(buildGif(spec));
        FAIL() << "no error";
    } catch (const CError& e) {
        EXPECT_EQ(text(e.getMessage()), u"The image is too large.");
    }
}

TEST(GIFImageLoaderTest, OtherExtensionsNeedTheOption) {
    registerServices();
    GifSpec spec;
    spec.globalTable = kFour;
    spec.indices = {3};
    TempFolder folder;
    const std::string path = folder.write("picture.img", buildGif(spec));
    const CURI uri(String(("file://" + path).c_str()));
    P<CGIFImageLoader> loader = make<CGIFImageLoader>();
    EXPECT_EQ(loader->tryLoad(uri, nullptr, false).get(), nullptr);
    EXPECT_EQ(loader->load(uri, nullptr, false).get(), nullptr);
    P<CValueList> options = make<CValueList>(true);
    options->setBool(String(u"tessel.gui.CGIFImageLoader.ignoreExtension"), true);
    P<IImage> image = loader->tryLoad(uri, options.get(), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAt(image.get(), 0, 0), rgba(kFour[3]));
    EXPECT_TRUE(loader->load(uri, options.get(), false));

    EXPECT_EQ(loader->tryLoad(bytesStream(buildGif(spec), "file:///a/b.png").get(), nullptr, false).get(), nullptr);
    EXPECT_THROW(loader->load(bytesStream(buildGif(spec), "file:///a/b.png").get(), nullptr, false),
                 CFileFormatNotSupportedError);
}

} // namespace

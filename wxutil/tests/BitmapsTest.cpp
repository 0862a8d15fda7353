#include "wxutil/bitmaps.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CObject.h"
#include "tessel/IPathes.h"
#include "tessel/IURI.h"
#include "tessel/IValueList.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IBaseSkinProvider.h"
#include "tessel/gui/IImageLoader.h"
#include "tessel/gui/IImageManager.h"
#include "tessel/gui/format/mng/CMNGLoader.h"
#include "tessel/gui/format/svg/CSvgLoader.h"
#include "tessel/stringConv.h"
#include "wxutil/wxStrings.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

using namespace wxutil;

namespace {

// Makes a picture of whatever size it is asked for (or a fixed one) and records the asks.
class SizedLoader : public tessel::CObject, public virtual tessel::gui::IImageLoader {
public:
    std::vector<wxSize> asked;
    wxSize fixed{0, 0};
    bool fail = false;

    tessel::P<tessel::gui::IImage> tryLoad(tessel::IInStream*, tessel::IValueList*, bool) override { return nullptr; }
    tessel::P<tessel::gui::IImage> tryLoad(const tessel::IURI& uri, tessel::IValueList* options, bool flag) override {
        return load(uri, options, flag);
    }
    tessel::P<tessel::gui::IImage> load(tessel::IInStream*, tessel::IValueList*, bool) override {
        throw tessel::CError(u"not by stream");
    }
    tessel::P<tessel::gui::IImage> load(const tessel::IURI&, tessel::IValueList* options, bool) override {
        const wxSize size(options->getInt(u"width", -1), options->getInt(u"height", -1));
        asked.push_back(size);
        if (fail)
            throw tessel::CError(u"cannot read");
        const wxSize made = fixed.x > 0 ? fixed : size;
        auto image = tessel::make<tessel::gui::CRGBAImage>(tessel::gui::CSize{made.x, made.y},
                                                           tessel::gui::CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24));
        image->fill(0x0000ff, 1.0); // red
        return image;
    }
    tessel::P<tessel::IConstEnum> getExtensions() override {
        return tessel::make<tessel::CArray>(1)->getConstEnum();
    }
};

// Answers module files from a folder of its own and records what it was asked.
class FolderSkin : public tessel::CObject, public virtual tessel::gui::IBaseSkinProvider {
public:
    std::string root;
    std::vector<std::string> asked;

    tessel::P<tessel::IURI> getModuleFile(const tessel::String& module, const tessel::String& file) override {
        const std::string path = root + "/" + toUtf8(toWx(module)) + "/" + toUtf8(toWx(file));
        asked.push_back(toUtf8(toWx(module)) + "/" + toUtf8(toWx(file)));
        if (!std::filesystem::exists(path))
            return nullptr;
        return tessel::getPathes()->toURI(tessel::fromUTF8(path.c_str()));
    }
};

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/wxutil-bitmaps-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::string& path() const { return m_path; }
    void writePng(const std::string& name, int width, int height, const wxColour& colour) const {
        std::filesystem::create_directories(std::filesystem::path(m_path + "/" + name).parent_path());
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(m_path + "/" + name), wxBITMAP_TYPE_PNG));
    }

private:
    std::string m_path;
};

wxColour pixelOf(const wxBitmap& bitmap, int x, int y) {
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

} // namespace

TEST(Bitmaps, FitRectangle) {
    struct Case {
        wxSize content, area;
        wxRect expected;
    } cases[] = {
        {{400, 200}, {100, 100}, {0, 25, 100, 50}},
        {{200, 400}, {100, 100}, {25, 0, 50, 100}},
        {{10, 10}, {100, 50}, {25, 0, 50, 50}},
        {{0, 10}, {100, 50}, {0, 0, 0, 0}},
        {{10, 10}, {100, -1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitRectangle(c.content, c.area), c.expected);
        EXPECT_EQ(fitRectangleXY(c.content.x, c.content.y, c.area.x, c.area.y), c.expected);
    }
}

TEST(Bitmaps, LoadAtSizeAsksLargerForSmallSizes) {
    struct Case {
        wxSize wanted, asked;
    } cases[] = {{{16, 16}, {64, 64}}, {{50, 200}, {100, 400}}, {{100, 100}, {100, 100}}, {{19, 300}, {76, 1200}}};
    for (const Case& c : cases) {
        tessel::P<SizedLoader> loader = tessel::make<SizedLoader>();
        std::unique_ptr<wxBitmap> bitmap(loadBitmapAtSize("file:///x.svg", c.wanted.x, c.wanted.y, loader));
        ASSERT_EQ(loader->asked.size(), 1u);
        EXPECT_EQ(loader->asked[0], c.asked);
        ASSERT_TRUE(bitmap && bitmap->IsOk());
        EXPECT_EQ(bitmap->GetSize(), c.wanted);
        EXPECT_EQ(pixelOf(*bitmap, c.wanted.x / 2, c.wanted.y / 2), wxColour(255, 0, 0));
    }
    // At 100 x 100 the loaded picture is not rescaled, whatever its size.
    tessel::P<SizedLoader> loader = tessel::make<SizedLoader>();
    loader->fixed = wxSize(120, 90);
    std::unique_ptr<wxBitmap> unscaled(loadBitmapAtSize("file:///x.svg", 100, 100, loader));
    EXPECT_EQ(unscaled->GetSize(), wxSize(120, 90));
}

TEST(Bitmaps, LoadFailureGivesABlackPlaceholder) {
    tessel::P<SizedLoader> loader = tessel::make<SizedLoader>();
    loader->fail = true;
    std::unique_ptr<wxBitmap> bitmap(loadBitmapAtSize("file:///missing.png", 24, 12, loader));
    ASSERT_TRUE(bitmap && bitmap->IsOk());
    EXPECT_EQ(bitmap->GetSize(), wxSize(24, 12));
    EXPECT_EQ(pixelOf(*bitmap, 3, 3), *wxBLACK);
    std::unique_ptr<wxBitmap> tiny(loadBitmapAtSize("file:///missing.png", 0, -3, loader));
    EXPECT_EQ(tiny->GetSize(), wxSize(1, 1));
}

TEST(Bitmaps, LoadThroughTheImageManagerReadsRealFiles) {
    // The loaders a wx editor registers at start.
    static const bool registered = [] {
        tessel::getImageManager()->addLoader(tessel::make<tessel::gui::format::mng::CMNGLoader>().get());
        tessel::getImageManager()->addLoader(tessel::make<tessel::gui::format::svg::CSvgLoader>().get());
        return true;
    }();
    ASSERT_TRUE(registered);
    TempFolder folder;
    folder.writePng("real.png", 40, 30, wxColour(0, 0, 255));
    {
        std::FILE* svg = std::fopen((folder.path() + "/real.svg").c_str(), "w");
        std::fputs("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                   "<rect width='10' height='10' fill='#00ff00'/></svg>", svg);
        std::fclose(svg);
    }
    struct Case {
        const char* name;
        wxColour colour;
    } cases[] = {{"real.png", wxColour(0, 0, 255)}, {"real.svg", wxColour(0, 255, 0)}};
    for (const Case& c : cases) {
        tessel::P<tessel::IURI> uri =
            tessel::getPathes()->toURI(tessel::fromUTF8((folder.path() + "/" + c.name).c_str()));
        std::unique_ptr<wxBitmap> bitmap(loadBitmapAtSize(toWx(uri->toString()), 20, 15));
        ASSERT_TRUE(bitmap && bitmap->IsOk());
        EXPECT_EQ(bitmap->GetSize(), wxSize(20, 15)) << c.name;
        EXPECT_EQ(pixelOf(*bitmap, 10, 7), c.colour) << c.name;
    }
}

TEST(Bitmaps, SkinManagerCachesPerNameAndSize) {
    TempFolder folder;
    folder.writePng("x.png", 64, 64, wxColour(0, 255, 0));
    tessel::P<CSkinManager> skins = tessel::make<CSkinManager>();
    skins->setFolder(wxString::FromUTF8(folder.path()));
    wxBitmap* big = skins->getScaledBitmap("x.png", wxSize(32, 32));
    wxBitmap* small = skins->getScaledBitmap("x.png", wxSize(16, 16));
    wxBitmap* plain = skins->getScaledBitmap("x.png");
    ASSERT_TRUE(big && small && plain);
    EXPECT_EQ(big->GetSize(), wxSize(32, 32));
    EXPECT_EQ(small->GetSize(), wxSize(16, 16));
    EXPECT_EQ(plain->GetSize(), wxSize(64, 64));
    EXPECT_EQ(skins->getScaledBitmap("x.png", wxSize(32, 32)), big);
    EXPECT_NE(big, small);

    // A missing file is not cached: once it exists it is found.
    EXPECT_EQ(skins->getScaledBitmap("later.png"), nullptr);
    folder.writePng("later.png", 8, 8, *wxRED);
    ASSERT_NE(skins->getScaledBitmap("later.png"), nullptr);

    // An unreadable file gives a cached invalid bitmap.
    { std::FILE* f = std::fopen((folder.path() + "/broken.png").c_str(), "w"); std::fputs("no png", f); std::fclose(f); }
    wxBitmap* broken = skins->getScaledBitmap("broken.png");
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsOk());
}

TEST(Bitmaps, SkinOverridesOnlyWhereTheDefaultFileExists) {
    TempFolder folder;
    TempFolder skinRoot;
    folder.writePng("a.png", 8, 8, wxColour(0, 255, 0));
    skinRoot.writePng("isobrowser/a.png", 8, 8, wxColour(255, 0, 255));
    skinRoot.writePng("isobrowser/b.png", 8, 8, wxColour(255, 0, 255));
    tessel::P<FolderSkin> skin = tessel::make<FolderSkin>();
    skin->root = skinRoot.path();
    tessel::P<CSkinManager> skins = tessel::make<CSkinManager>();
    skins->setFolder(wxString::FromUTF8(folder.path()));
    ASSERT_NE(skins->getScaledBitmap("a.png"), nullptr);
    EXPECT_EQ(pixelOf(*skins->getScaledBitmap("a.png"), 1, 1), wxColour(0, 255, 0));

    skins->setSkinProvider(skin, "isobrowser"); // empties the cache
    wxBitmap* skinned = skins->getScaledBitmap("a.png");
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(pixelOf(*skinned, 1, 1), wxColour(255, 0, 255));
    EXPECT_EQ(skins->getScaledBitmap("b.png"), nullptr); // only in the skin
    EXPECT_EQ(skin->asked, std::vector<std::string>{"isobrowser/a.png"});
}

TEST(Bitmaps, BlankAlphaAndFlatten) {
    EXPECT_EQ(makeBlankBitmap(0, 5, 10), nullptr);
    EXPECT_EQ(makeBlankBitmap(5, -1, 10), nullptr);
    std::unique_ptr<wxBitmap> blank(makeBlankBitmap(4, 3, 77));
    ASSERT_TRUE(blank);
    const wxImage blankImage = blank->ConvertToImage();
    ASSERT_TRUE(blankImage.HasAlpha());
    EXPECT_EQ(blankImage.GetAlpha(2, 2), 77);
    EXPECT_EQ(blankImage.GetRed(2, 2), 0);

    wxImage image(2, 1);
    image.InitAlpha();
    image.SetAlpha(0, 0, 30);
    image.SetAlpha(1, 0, 250);
    capAlpha(image, 255);
    EXPECT_EQ(image.GetAlpha(0, 0), 30);
    EXPECT_EQ(image.GetAlpha(1, 0), 250);
    capAlpha(image, 100);
    EXPECT_EQ(image.GetAlpha(0, 0), 30);
    EXPECT_EQ(image.GetAlpha(1, 0), 100);
    wxImage opaque(2, 2);
    capAlpha(opaque, 40);
    EXPECT_EQ(opaque.GetAlpha(1, 1), 40);

    wxBitmap flat;
    flattenBitmap(flat, *blank, wxColour(10, 20, 30));
    EXPECT_EQ(flat.GetSize(), wxSize(4, 3));
    EXPECT_EQ(flat.GetDepth(), 24);
}

TEST(Bitmaps, ResizeImageKeepsColourAndGivesAlpha) {
    wxImage image(40, 20);
    image.SetRGB(wxRect(0, 0, 40, 20), 200, 100, 50);
    resizeImage(image, wxSize(10, 30));
    EXPECT_EQ(image.GetSize(), wxSize(10, 30));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(5, 15), 255);
    EXPECT_NEAR(image.GetRed(5, 15), 200, 2);
    EXPECT_NEAR(image.GetGreen(5, 15), 100, 2);
}

TEST(Bitmaps, TextBitmapsHaveHardEdgesAndGlow) {
    const wxFont font(wxFontInfo(18).Bold());
    std::unique_ptr<wxBitmap> text(makeTextBitmap(font, *wxRED, 200, "Ab\nCd"));
    ASSERT_TRUE(text && text->IsOk());
    const wxImage image = text->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    std::set<int> alphas;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        alphas.insert(image.GetAlpha()[i]);
    EXPECT_EQ(alphas, (std::set<int>{0, 200}));

    std::unique_ptr<wxBitmap> plain(makeTextBitmap(font, *wxRED, 255, "Ab"));
    std::unique_ptr<wxBitmap> outlined(makeOutlinedTextBitmap(font, 255, "Ab"));
    ASSERT_TRUE(outlined && outlined->IsOk());
    EXPECT_EQ(outlined->GetSize(), plain->GetSize() + wxSize(2, 2));
    // Grey outline around black text, both fully opaque.
    const wxImage edges = outlined->ConvertToImage();
    int outline = 0, ink = 0;
    for (int y = 0; y < edges.GetHeight(); ++y)
        for (int x = 0; x < edges.GetWidth(); ++x) {
            if (edges.GetAlpha(x, y) != 255)
                continue;
            outline += edges.GetRed(x, y) == 200 && edges.GetGreen(x, y) == 200;
            ink += edges.GetRed(x, y) == 0 && edges.GetGreen(x, y) == 0;
        }
    EXPECT_GT(outline, 10);
    EXPECT_GT(ink, 10);

    wxBitmap* textBitmap = nullptr;
    wxBitmap* glowBitmap = nullptr;
    makeGlowTextBitmaps(font, "Glow", *wxWHITE, *wxBLUE, 2.0, textBitmap, glowBitmap);
    std::unique_ptr<wxBitmap> t(textBitmap), g(glowBitmap);
    ASSERT_TRUE(textBitmap && glowBitmap);
    EXPECT_EQ(textBitmap->GetSize(), glowBitmap->GetSize());
    const wxImage glow = glowBitmap->ConvertToImage();
    int lit = 0;
    for (int y = 0; y < glow.GetHeight(); ++y)
        for (int x = 0; x < glow.GetWidth(); ++x)
            if (glow.GetAlpha(x, y) > 0) {
                ++lit;
                EXPECT_EQ(glow.GetBlue(x, y), 255);
                EXPECT_EQ(glow.GetRed(x, y), 0);
            }
    EXPECT_GT(lit, 20);
}

TEST(Bitmaps, RoundedCornersAreTransparent) {
    wxImage image(40, 40);
    image.SetRGB(wxRect(0, 0, 40, 40), 10, 200, 10);
    std::unique_ptr<wxBitmap> rounded(makeRoundedBitmap(wxBitmap(image), 10));
    const wxImage result = rounded->ConvertToImage();
    ASSERT_TRUE(result.HasAlpha());
    EXPECT_EQ(result.GetAlpha(0, 0), 0);
    EXPECT_EQ(result.GetAlpha(20, 20), 255);
    EXPECT_EQ(result.GetGreen(20, 20), 200);
}

TEST(Bitmaps, ProgramIconIsThePngBesideTheProgram) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "icon");
    setProgramIcon(frame); // no icon file: the window keeps its icon
    EXPECT_FALSE(frame->GetIcon().IsOk());
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    const std::string icon = std::string(self, size_t(length)) + ".png";
    wxImage image(32, 32);
    image.SetRGB(wxRect(0, 0, 32, 32), 0, 0, 200);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(icon), wxBITMAP_TYPE_PNG));
    setProgramIcon(frame);
    std::filesystem::remove(icon);
    ASSERT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(frame->GetIcon().GetWidth(), 32);
    frame->Destroy();
}

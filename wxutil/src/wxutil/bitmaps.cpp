#include "wxutil/bitmaps.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CValueList.h"
#include "tessel/IPathes.h"
#include "tessel/ISystem.h"
#include "tessel/IURI.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IBaseSkinProvider.h"
#include "tessel/gui/IImageManager.h"
#include "tessel/gui/IRGBAImage.h"
#include "tessel/gui/resample.h"
#include "wxutil/wxStrings.h"

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/icon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace wxutil {

namespace {

struct STextMeasure {
    int width = 0;
    int height = 0;
    int lineHeight = 0;
    wxArrayString lines;
};

STextMeasure measure(const wxFont& font, const wxString& text) {
    STextMeasure result;
    wxBitmap probe(1, 1, 24);
    wxMemoryDC dc(probe);
    dc.SetFont(font);
    dc.GetMultiLineTextExtent(text, &result.width, &result.height, &result.lineHeight);
    result.lines = wxSplit(text, '\n', '\0');
    if (result.lines.empty())
        result.lines.Add(wxString());
    return result;
}

// Black bitmap of the size (at least 1 x 1) on which `draw` paints.
template <class F> wxImage paint(int width, int height, const wxFont& font, F&& draw) {
    wxBitmap bitmap(std::max(width, 1), std::max(height, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetBackgroundMode(wxTRANSPARENT);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

void drawLines(wxDC& dc, const wxArrayString& lines, int x, int y, int lineHeight) {
    for (size_t k = 0; k < lines.size(); ++k)
        dc.DrawText(lines[k], x, y + int(k) * lineHeight);
}

// Alpha from the mask's red channel, hard-edged, capped at maxAlpha.
wxBitmap* withMaskAlpha(wxImage& colour, const wxImage& mask, unsigned char maxAlpha) {
    colour.InitAlpha();
    unsigned char* alpha = colour.GetAlpha();
    const unsigned char* maskData = mask.GetData();
    const size_t count = size_t(colour.GetWidth()) * colour.GetHeight();
    for (size_t i = 0; i < count; ++i)
        alpha[i] = maskData[3 * i] >= 128 ? maxAlpha : 0;
    return new wxBitmap(colour, 32);
}

wxBitmap* placeholder(int width, int height) {
    wxImage image(std::max(width, 1), std::max(height, 1), true);
    image.InitAlpha();
    std::memset(image.GetAlpha(), 255, size_t(image.GetWidth()) * image.GetHeight());
    return new wxBitmap(image, 32);
}

// Pixels of 32 bits, blue in the lowest byte and alpha in the highest.
const tessel::gui::CRGBAPixelFormat& bgraFormat() {
    static const tessel::gui::CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

wxImage imageOfBgra(const uint8_t* pixels, int width, int height, int64_t stride) {
    wxImage image(width, height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + y * stride;
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            rgb[3 * i] = row[4 * x + 2];
            rgb[3 * i + 1] = row[4 * x + 1];
            rgb[3 * i + 2] = row[4 * x];
            alpha[i] = row[4 * x + 3];
        }
    }
    return image;
}

} // namespace

wxBitmap* makeOutlinedTextBitmap(const wxFont& font, unsigned char maxAlpha, const wxString& text) {
    return makeOutlinedTextBitmapColoured(font, maxAlpha, text, *wxBLACK, wxColour(200, 200, 200));
}

wxBitmap* makeOutlinedTextBitmapColoured(const wxFont& font, unsigned char maxAlpha, const wxString& text,
                                         const wxColour& textColour, const wxColour& outlineColour) {
    const STextMeasure m = measure(font, text);
    const int width = m.width + 2;
    const int height = m.height + 2;
    wxImage colour = paint(width, height, font, [&](wxDC& dc) {
        dc.SetTextForeground(outlineColour);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                drawLines(dc, m.lines, i, j, m.lineHeight);
        dc.SetTextForeground(textColour);
        drawLines(dc, m.lines, 1, 1, m.lineHeight);
    });
    const wxImage mask = paint(width, height, font, [&](wxDC& dc) {
        dc.SetTextForeground(*wxWHITE);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                drawLines(dc, m.lines, i, j, m.lineHeight);
    });
    return withMaskAlpha(colour, mask, maxAlpha);
}

wxBitmap* makeTextBitmap(const wxFont& font, const wxColour& textColour, unsigned char maxAlpha, const wxString& text) {
    const STextMeasure m = measure(font, text);
    wxImage colour = paint(m.width, m.height, font, [&](wxDC& dc) {
        dc.SetTextForeground(textColour);
        drawLines(dc, m.lines, 1, 1, m.lineHeight);
    });
    const wxImage mask = paint(m.width, m.height, font, [&](wxDC& dc) {
        dc.SetTextForeground(*wxWHITE);
        drawLines(dc, m.lines, 1, 1, m.lineHeight);
    });
    return withMaskAlpha(colour, mask, maxAlpha);
}

void makeGlowTextBitmaps(const wxFont& font, const wxString& text, const wxColour& textColour,
                         const wxColour& glowColour, double glowFactor, wxBitmap*& textBitmap, wxBitmap*& glowBitmap) {
    const STextMeasure m = measure(font, text);
    const int width = m.width + 10;
    const int height = m.height + 10;
    const auto drawText = [&](wxDC& dc) {
        dc.SetTextForeground(textColour);
        drawLines(dc, m.lines, 5, 5, m.lineHeight);
    };
    wxImage image = paint(width, height, font, drawText);
    const wxImage coverage = paint(width, height, font, drawText);
    image.InitAlpha();
    const size_t count = size_t(width) * height;
    for (size_t i = 0; i < count; ++i)
        image.GetAlpha()[i] = coverage.GetData()[3 * i];
    textBitmap = new wxBitmap(image, 32);
    wxImage glow = image.Blur(2);
    if (!glow.HasAlpha())
        glow.InitAlpha();
    unsigned char* rgb = glow.GetData();
    unsigned char* alpha = glow.GetAlpha();
    for (size_t i = 0; i < count; ++i) {
        if (alpha[i] == 0)
            continue;
        rgb[3 * i] = glowColour.Red();
        rgb[3 * i + 1] = glowColour.Green();
        rgb[3 * i + 2] = glowColour.Blue();
        alpha[i] = static_cast<unsigned char>(std::min(255.0, std::floor(alpha[i] * glowFactor)));
    }
    glowBitmap = new wxBitmap(glow, 32);
}

wxBitmap* makeRoundedBitmap(const wxBitmap& bitmap, double radius) {
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    wxImage mask = paint(width, height, wxNullFont, [&](wxDC& dc) {
        dc.SetBrush(wxBrush(wxColour(255, 0, 255)));
        dc.SetPen(wxPen(wxColour(255, 0, 255)));
        dc.DrawRoundedRectangle(0, 0, width, height, radius);
    });
    wxImage image = bitmap.ConvertToImage();
    image.InitAlpha();
    const size_t count = size_t(width) * height;
    for (size_t i = 0; i < count; ++i)
        image.GetAlpha()[i] = mask.GetData()[3 * i];
    return new wxBitmap(image, 32);
}

wxBitmap* makeBlankBitmap(int width, int height, unsigned char alpha) {
    if (width <= 0 || height <= 0)
        return nullptr;
    wxImage image(width, height, true);
    image.InitAlpha();
    std::memset(image.GetAlpha(), alpha, size_t(width) * height);
    return new wxBitmap(image, 32);
}

void flattenBitmap(wxBitmap& result, const wxBitmap& source, const wxColour& background) {
    const bool opaque = background.Alpha() == 255;
    result.Create(source.GetWidth(), source.GetHeight(), opaque ? 24 : 32);
    wxMemoryDC dc(result);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.DrawBitmap(source, 0, 0, source.GetMask() != nullptr);
}

void resizeImage(wxImage& image, const wxSize& size) {
    if (!image.IsOk() || size.x <= 0 || size.y <= 0)
        return;
    if (!image.HasAlpha()) {
        image.InitAlpha();
        std::memset(image.GetAlpha(), 255, size_t(image.GetWidth()) * image.GetHeight());
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    std::vector<uint8_t> source(size_t(width) * height * 4);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        source[4 * i] = rgb[3 * i + 2];
        source[4 * i + 1] = rgb[3 * i + 1];
        source[4 * i + 2] = rgb[3 * i];
        source[4 * i + 3] = alpha[i];
    }
    std::vector<uint8_t> target(size_t(size.x) * size.y * 4, 0);
    tessel::gui::resampleFiltered(source.data(), width, height, width * 4, target.data(), 0, 0, size.x, size.y,
                                  size.x * 4);
    image = imageOfBgra(target.data(), size.x, size.y, int64_t(size.x) * 4);
}

wxBitmap* loadBitmapAtSize(const wxString& uri, int width, int height, tessel::gui::IImageLoader* loader) {
    try {
        int loadWidth = width;
        int loadHeight = height;
        if (width < 20 || height < 20)
            loadWidth = width * 4, loadHeight = height * 4;
        else if (width < 100 || height < 100)
            loadWidth = width * 2, loadHeight = height * 2;
        const bool enlarged = loadWidth != width || loadHeight != height;
        tessel::P<tessel::CValueList> options = tessel::make<tessel::CValueList>(false);
        options->setInt(u"width", loadWidth);
        options->setInt(u"height", loadHeight);
        tessel::P<tessel::gui::IImageLoader> source(loader);
        if (!source)
            source = tessel::getImageManager();
        const tessel::CURI location(toTesselString(uri));
        tessel::P<tessel::gui::IImage> loaded = source->load(location, options, false);
        tessel::P<tessel::gui::IRGBAImage> rgba(dynamic_cast<tessel::gui::IRGBAImage*>(loaded.get()));
        if (!rgba)
            throw tessel::CCastError(loaded.get(), typeid(tessel::gui::IRGBAImage));
        tessel::gui::CRGBAImage pixels(rgba.get(), bgraFormat());
        const tessel::gui::CSize size = pixels.getSize();
        if (size.width <= 0 || size.height <= 0)
            return placeholder(width, height);
        wxImage image = imageOfBgra(pixels.getFirstRow(), size.width, size.height, pixels.getStride());
        if (enlarged)
            image.Rescale(std::max(width, 1), std::max(height, 1), wxIMAGE_QUALITY_HIGH);
        return new wxBitmap(image, 32);
    } catch (const tessel::CException&) {
        return placeholder(width, height);
    }
}

void capAlpha(wxImage& image, unsigned char maxAlpha) {
    if (!image.IsOk())
        return;
    const size_t count = size_t(image.GetWidth()) * image.GetHeight();
    if (!image.HasAlpha()) {
        image.InitAlpha();
        std::memset(image.GetAlpha(), 255, count);
    }
    if (maxAlpha == 255)
        return;
    unsigned char* alpha = image.GetAlpha();
    for (size_t i = 0; i < count; ++i)
        alpha[i] = std::min(alpha[i], maxAlpha);
}

wxRect fitRectangle(const wxSize& content, const wxSize& area) {
    return fitRectangleXY(content.x, content.y, area.x, area.y);
}

wxRect fitRectangleXY(int contentWidth, int contentHeight, int areaWidth, int areaHeight) {
    if (contentWidth <= 0 || contentHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return wxRect(0, 0, 0, 0);
    const double scale = std::min(double(areaWidth) / contentWidth, double(areaHeight) / contentHeight);
    const int width = static_cast<int>(std::floor(contentWidth * scale + 0.5));
    const int height = static_cast<int>(std::floor(contentHeight * scale + 0.5));
    return wxRect((areaWidth - width) / 2, (areaHeight - height) / 2, width, height);
}

void setProgramIcon(wxTopLevelWindow* window) {
    if (!window)
        return;
    try {
        tessel::P<tessel::IURI> executable = tessel::getSystem()->getExecutableURI();
        if (!executable)
            return;
        wxFileName file(toWx(tessel::getPathes()->toNativePath(*executable, false)));
        file.SetExt("png");
        if (!file.FileExists())
            return;
        wxLogNull quiet;
        wxImage image(file.GetFullPath(), wxBITMAP_TYPE_PNG);
        if (!image.IsOk())
            return;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        window->SetIcon(icon);
    } catch (const tessel::CException&) {
    }
}

// ---- CSkinManager ----

CSkinManager::CSkinManager() {
    // Image handlers are process-wide: they are added when missing and stay for others.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}

CSkinManager::~CSkinManager() { clearCaches(); }

void CSkinManager::setFolder(const wxString& path) { m_folder = path; }

void CSkinManager::setSkinProvider(tessel::gui::IBaseSkinProvider* provider, const wxString& moduleName) {
    m_skinProvider = provider;
    m_moduleName = moduleName;
    clearCaches();
}

void CSkinManager::clearCaches() {
    m_bitmaps.clear();
    m_cache2.clear();
    m_cache3.clear();
}

wxBitmap* CSkinManager::getScaledBitmap(const wxString& name, const wxSize& size) {
    const bool sized = size.x > 0 && size.y > 0;
    const wxString key = sized ? wxString::Format("%s-%d-%d", name, size.x, size.y) : name;
    const auto cached = m_bitmaps.find(key);
    if (cached != m_bitmaps.end())
        return cached->second.get();
    wxString file = wxFileName(m_folder, name).GetFullPath();
    if (!wxFileExists(file))
        return nullptr;
    if (m_skinProvider) {
        try {
            tessel::P<tessel::IURI> skinned =
                m_skinProvider->getModuleFile(toTesselString(m_moduleName), toTesselString(name));
            if (skinned)
                file = toWx(tessel::getPathes()->toNativePath(*skinned, false));
        } catch (const tessel::CException&) {
        }
    }
    wxLogNull quiet; // an unreadable file gives an invalid bitmap, not a message
    std::unique_ptr<wxBitmap> bitmap;
    if (!sized) {
        bitmap = std::make_unique<wxBitmap>(file, wxBITMAP_TYPE_ANY);
    } else {
        wxImage image(file, wxBITMAP_TYPE_ANY);
        if (image.IsOk()) {
            image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
            bitmap = std::make_unique<wxBitmap>(image);
        } else {
            bitmap = std::make_unique<wxBitmap>();
        }
    }
    wxBitmap* result = bitmap.get();
    m_bitmaps[key] = std::move(bitmap);
    return result;
}

} // namespace wxutil

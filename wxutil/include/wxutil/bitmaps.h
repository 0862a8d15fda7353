#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/toplevel.h>

#include <map>
#include <memory>

namespace tessel::gui {
class IBaseSkinProvider;
class IImageLoader;
} // namespace tessel::gui

// Bitmaps for the wx editors. Functions returning a wxBitmap pointer give it to the
// caller, who deletes it.
namespace wxutil {

// Text bitmaps with alpha; the text may hold several lines separated by "\n". Edges
// are hard: the text is drawn antialiased and its coverage thresholded at half.
wxBitmap* makeOutlinedTextBitmap(const wxFont& font, unsigned char maxAlpha, const wxString& text);
wxBitmap* makeOutlinedTextBitmapColoured(const wxFont& font, unsigned char maxAlpha, const wxString& text,
                                         const wxColour& textColour, const wxColour& outlineColour);
wxBitmap* makeTextBitmap(const wxFont& font, const wxColour& textColour, unsigned char maxAlpha, const wxString& text);
void makeGlowTextBitmaps(const wxFont& font, const wxString& text, const wxColour& textColour,
                         const wxColour& glowColour, double glowFactor, wxBitmap*& textBitmap, wxBitmap*& glowBitmap);

wxBitmap* makeRoundedBitmap(const wxBitmap& bitmap, double radius);
// Black with a uniform alpha; null when a side is 0 or less.
wxBitmap* makeBlankBitmap(int width, int height, unsigned char alpha);
// The source drawn over the background colour; 24 bits when that colour is opaque.
void flattenBitmap(wxBitmap& result, const wxBitmap& source, const wxColour& background);
// High-quality resampling in place.
void resizeImage(wxImage& image, const wxSize& size);
// An image file through the image manager (or the given loader), vector images rendered
// for the size. Never fails: a load failure gives a black placeholder of the size.
wxBitmap* loadBitmapAtSize(const wxString& uri, int width, int height, tessel::gui::IImageLoader* loader = nullptr);
// Limits every pixel's opacity; an image without alpha gets full opacity first.
void capAlpha(wxImage& image, unsigned char maxAlpha);
// The largest centred rectangle of the content's proportions inside the area.
wxRect fitRectangle(const wxSize& content, const wxSize& area);
wxRect fitRectangleXY(int contentWidth, int contentHeight, int areaWidth, int areaHeight);
// The program's own PNG icon beside the executable ("<name>.png"); without one the
// window keeps its icon.
void setProgramIcon(wxTopLevelWindow* window);

// An editor's cache of named bitmaps from its image folder, which the current skin may
// override per module. Bitmaps stay owned by the cache.
class CSkinManager : public tessel::CObject {
public:
    CSkinManager();
    ~CSkinManager() override;

    void setFolder(const wxString& path);
    const wxString& getFolder() const { return m_folder; }
    void setSkinProvider(tessel::gui::IBaseSkinProvider* provider, const wxString& moduleName);
    void clearCaches();
    // Null when the editor's own file of that name is missing.
    wxBitmap* getScaledBitmap(const wxString& name, const wxSize& size = wxSize(0, 0));

private:
    wxString m_folder;
    tessel::P<tessel::gui::IBaseSkinProvider> m_skinProvider;
    wxString m_moduleName;
    std::map<wxString, std::unique_ptr<wxBitmap>> m_bitmaps;
    std::map<wxString, std::unique_ptr<wxObject>> m_cache2;
    std::map<wxString, std::unique_ptr<wxObject>> m_cache3;
};

} // namespace wxutil

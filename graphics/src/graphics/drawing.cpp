#include "graphics/drawing.h"

#include "graphics/TEffectDC.h"

#include <algorithm>
#include <cmath>
#include <wx/image.h>

namespace graphics {

wxColour scaleColour(const wxColour& colour, double factor) {
    auto scale = [factor](unsigned char v) {
        return static_cast<unsigned char>(std::clamp(int(v * factor), 0, 255));
    };
    return wxColour(scale(colour.Red()), scale(colour.Green()), scale(colour.Blue()), 255);
}

void paintBrush(const SBrush& brush, wxDC& dc, const SRect& rect) {
    switch (brush.style) {
    case 0:
        dc.GradientFillLinear(rect.toWxRect(), brush.firstColour, brush.secondColour, wxDOWN);
        break;
    case 2: {
        dc.GradientFillLinear(wxRect(int(rect.x), int(rect.y), int(rect.width), int(rect.height * 0.5)),
                              scaleColour(brush.firstColour, 1.2), brush.firstColour, wxDOWN);
        dc.GradientFillLinear(wxRect(int(rect.x), int(rect.height * 0.5 + rect.y), int(rect.width),
                                     int(rect.height * 0.5)),
                              brush.secondColour, scaleColour(brush.secondColour, 0.8), wxDOWN);
        break;
    }
    case 1: {
        const int w = int(rect.width), h = int(rect.height);
        if (w <= 0 || h <= 0)
            return;
        wxBitmap pattern(w, h);
        {
            TEffectDC<wxMemoryDC, wxBitmap&> effect(pattern);
            bool rowStartsSecond = true;
            for (int y = 0; y < rect.height; y += 8) {
                bool second = rowStartsSecond;
                for (int x = 0; x < rect.width; x += 8) {
                    const wxColour& colour = second ? brush.secondColour : brush.firstColour;
                    effect.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
                    effect.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
                    effect.DrawRectangle(x, y, 8, 8);
                    second = !second;
                }
                rowStartsSecond = !rowStartsSecond;
            }
        }
        dc.DrawBitmap(pattern, int(rect.x), int(rect.y), false);
        break;
    }
    default:
        break;
    }
}

wxBitmap* bitmapWithAlphaFromMask(const wxBitmap& bitmap, const wxBitmap& mask, int maximumAlpha) {
    wxImage image = bitmap.ConvertToImage();
    const wxImage maskImage = mask.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    const int w = std::min(image.GetWidth(), maskImage.GetWidth());
    const int h = std::min(image.GetHeight(), maskImage.GetHeight());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetAlpha(x, y, static_cast<unsigned char>(std::min(maximumAlpha, int(maskImage.GetRed(x, y)))));
    return new wxBitmap(image);
}

wxBitmap* bitmapWithAlphaOf(const wxBitmap& bitmap, const wxBitmap& alphaSource) {
    wxImage image = bitmap.ConvertToImage();
    const wxImage source = alphaSource.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    if (source.HasAlpha()) {
        const int w = std::min(image.GetWidth(), source.GetWidth());
        const int h = std::min(image.GetHeight(), source.GetHeight());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.SetAlpha(x, y, source.GetAlpha(x, y));
    }
    return new wxBitmap(image);
}

wxFont fontWithoutAntialiasing(const wxFont& font) {
    return font;
}

wxPen penForWidthMm(wxDC& dc, const wxPen& pen, double widthMm) {
    if (isNearlyZero(widthMm, 0.0001))
        return pen;
    const double pixelsPerMm = dc.GetPPI().x * 0.03937007874015748;
    return wxPen(pen.GetColour(), int(std::floor(pixelsPerMm * widthMm + 0.5)), pen.GetStyle());
}

void drawTagLabel(wxDC& dc, const wxString& text, bool highlighted, int x, int y) {
    const wxString label = highlighted ? text + "*" : text;
    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                      highlighted ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_LIGHT, false, "Arial"));
    dc.SetTextForeground(highlighted ? *wxRED : wxColour(128, 128, 128));
    const wxSize extent = dc.GetTextExtent(label);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, extent.x + 4, extent.y + 1);
    dc.DrawText(label, x + 2, y + 1);
}

void drawTextInRect(wxDC& dc, const wxString& text, const SRect& rect, int alignment) {
    const wxSize extent = dc.GetTextExtent(text);
    const double w = extent.x, h = extent.y;
    double x = rect.x;
    if (alignment == wxALIGN_RIGHT)
        x = rect.x + rect.width - w;
    else if (alignment == wxALIGN_CENTRE)
        x = (rect.width - w) * 0.5 + rect.x;
    const double y = (rect.height - h) * 0.5 + rect.y;
    if (rect.width > w && rect.height > h)
        dc.DrawText(text, int(x), int(y));
}

} // namespace graphics

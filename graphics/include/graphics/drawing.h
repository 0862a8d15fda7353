#pragma once

// Small drawing functions shared by elements, views and skins.
#include "graphics/geometry.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

namespace graphics {

wxColour scaleColour(const wxColour& colour, double factor);
void paintBrush(const SBrush& brush, wxDC& dc, const SRect& rect);
wxBitmap* bitmapWithAlphaFromMask(const wxBitmap& bitmap, const wxBitmap& mask, int maximumAlpha);
wxBitmap* bitmapWithAlphaOf(const wxBitmap& bitmap, const wxBitmap& alphaSource);
// A copy of the font. wx fonts carry no antialiasing setting: effect DCs in mask mode draw
// their text without antialiasing themselves.
wxFont fontWithoutAntialiasing(const wxFont& font);
wxPen penForWidthMm(wxDC& dc, const wxPen& pen, double widthMm);
void drawTagLabel(wxDC& dc, const wxString& text, bool highlighted, int x, int y);
void drawTextInRect(wxDC& dc, const wxString& text, const SRect& rect, int alignment);

} // namespace graphics

#include "graphics/TEffectDC.h"

#include <cairo.h>
#include <cmath>
#include <unicode/uchar.h>
#include <vector>
#include <wx/image.h>
#include <wx/tokenzr.h>

namespace graphics {

wxColour toGreyscale(const wxColour& colour, double weightRed, double weightGreen, double weightBlue,
                     unsigned char alpha) {
    const auto g = static_cast<unsigned char>(
        int(colour.Red() * weightRed + colour.Green() * weightGreen + colour.Blue() * weightBlue + 0.5) & 0xff);
    return wxColour(g, g, g, alpha);
}

namespace {

wxColour greyOf(const wxColour& colour) {
    return toGreyscale(colour, 0.299, 0.587, 0.114, 255);
}

const wxColour white(255, 255, 255, 255);

// The lines of a text, empty ones left out.
wxArrayString linesOf(const wxString& text) {
    return wxStringTokenize(text, "\n", wxTOKEN_STRTOK);
}

} // namespace

void drawTextLines(wxDC& dc, const wxString& text, int x, int y) {
    for (const wxString& line : linesOf(text)) {
        dc.DrawText(line, x, y);
        y += dc.GetTextExtent(line).GetHeight();
    }
}

CEffectDCImpl::CEffectDCImpl(wxDC* owner, const wxMemoryDC& dc) : wxGCDCImpl(owner, dc) {}

CEffectDCImpl::CEffectDCImpl(wxDC* owner, const wxWindowDC& dc) : wxGCDCImpl(owner, dc) {}

void CEffectDCImpl::SetBrush(const wxBrush& brush) {
    if (brushLocked)
        return;
    if (maskMode)
        wxGCDCImpl::SetBrush(wxBrush(white, brush.IsOk() ? brush.GetStyle() : wxBRUSHSTYLE_SOLID));
    else if (greyscale && brush.IsOk())
        wxGCDCImpl::SetBrush(wxBrush(greyOf(brush.GetColour()), brush.GetStyle()));
    else
        wxGCDCImpl::SetBrush(brush);
}

void CEffectDCImpl::SetPen(const wxPen& pen) {
    if (penLocked)
        return;
    if (maskMode)
        wxGCDCImpl::SetPen(pen.IsOk() ? wxPen(white, pen.GetWidth(), pen.GetStyle()) : wxPen(white));
    else if (greyscale && pen.IsOk())
        wxGCDCImpl::SetPen(wxPen(greyOf(pen.GetColour()), pen.GetWidth(), pen.GetStyle()));
    else
        wxGCDCImpl::SetPen(pen);
}

void CEffectDCImpl::SetTextForeground(const wxColour& colour) {
    if (maskMode)
        wxGCDCImpl::SetTextForeground(white);
    else if (greyscale)
        wxGCDCImpl::SetTextForeground(greyOf(colour));
    else
        wxGCDCImpl::SetTextForeground(wxColour(colour.Red(), colour.Green(), colour.Blue(), 255));
}

void CEffectDCImpl::SetFont(const wxFont& font) {
    if (fontCaching) {
        const wxString description = font.IsOk() ? font.GetNativeFontInfoDesc() : wxString();
        if (description == m_cachedFont)
            return;
        m_cachedFont = description;
    }
    ++m_appliedFonts;
    wxGCDCImpl::SetFont(font);
}

void CEffectDCImpl::setFontCaching(bool on) {
    fontCaching = on;
    if (on)
        m_cachedFont = GetFont().IsOk() ? GetFont().GetNativeFontInfoDesc() : wxString();
}

void CEffectDCImpl::lockBrush(const wxBrush* brush) {
    brushLocked = brush != nullptr;
    if (brush)
        wxGCDCImpl::SetBrush(*brush);
}

void CEffectDCImpl::lockPen(const wxPen* pen) {
    penLocked = pen != nullptr;
    if (pen)
        wxGCDCImpl::SetPen(*pen);
}

void CEffectDCImpl::setMaskMode(bool on) {
    maskMode = on;
    if (!on)
        return;
    SetTextForeground(white);
    SetBrush(wxBrush(white, wxBRUSHSTYLE_SOLID));
    SetPen(wxPen(white, 1, wxPENSTYLE_SOLID));
}

void CEffectDCImpl::DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask) {
    if (!maskMode || !bitmap.IsOk()) {
        wxGCDCImpl::DoDrawBitmap(bitmap, x, y, useMask);
        return;
    }
    const wxImage image = bitmap.ConvertToImage();
    const int w = image.GetWidth(), h = image.GetHeight();
    if (image.HasMask()) {
        wxImage silhouette(w, h, false);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const unsigned char v = image.IsTransparent(px, py, 128) ? 0 : 255;
                silhouette.SetRGB(px, py, v, v, v);
            }
        wxGCDCImpl::DoDrawBitmap(wxBitmap(silhouette), x, y, useMask);
    } else if (image.HasAlpha()) {
        wxImage silhouette(w, h, false);
        silhouette.InitAlpha();
        const unsigned char* alpha = image.GetAlpha();
        unsigned char* rgb = silhouette.GetData();
        unsigned char* outAlpha = silhouette.GetAlpha();
        for (long i = 0; i < long(w) * h; ++i) {
            rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = alpha[i];
            outAlpha[i] = alpha[i];
        }
        wxGCDCImpl::DoDrawBitmap(wxBitmap(silhouette), x, y, useMask);
    } else {
        SetBrush(wxBrush(white, wxBRUSHSTYLE_SOLID));
        SetPen(wxPen(white, 1, wxPENSTYLE_SOLID));
        DoDrawRectangle(x, y, w, h);
    }
}

// Text for masks has hard edges: grey glyph edges would become half-transparent pixels.
// wx fonts cannot carry this, so the cairo context's font options do.
void CEffectDCImpl::drawPlainText(const wxString& text, wxCoord x, wxCoord y) {
    wxGraphicsContext* gc = GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!maskMode || !cr) {
        wxGCDCImpl::DoDrawText(text, x, y);
        return;
    }
    cairo_font_options_t* previous = cairo_font_options_create();
    cairo_get_font_options(cr, previous);
    cairo_font_options_t* hard = cairo_font_options_copy(previous);
    cairo_font_options_set_antialias(hard, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, hard);
    wxGCDCImpl::DoDrawText(text, x, y);
    cairo_set_font_options(cr, previous);
    cairo_font_options_destroy(hard);
    cairo_font_options_destroy(previous);
}

void CEffectDCImpl::DoDrawText(const wxString& text, wxCoord x, wxCoord y) {
    if (!circularText) {
        drawPlainText(text, x, y);
        return;
    }
    if (circularFinished)
        return;
    const CircularTextState state =
        drawCircularTextStep(text, int(circleCentre.x), int(circleCentre.y), radius, angle, arcPosition, lineHeight);
    radius = state.radius;
    lineHeight = state.lineHeight;
    angle = state.angle;
    arcPosition = state.arcPosition;
    circularFinished = state.finished;
}

namespace {

bool isRightToLeft(wxUniChar c) {
    const UCharDirection direction = u_charDirection(UChar32(c.GetValue()));
    return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

} // namespace

wxString reorderRightToLeft(const wxString& text) {
    std::vector<wxUniChar> characters(text.begin(), text.end());
    size_t i = 0;
    while (i < characters.size()) {
        if (!isRightToLeft(characters[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < characters.size() && isRightToLeft(characters[end]))
            ++end;
        std::reverse(characters.begin() + long(i), characters.begin() + long(end));
        i = end;
    }
    wxString result;
    result.reserve(characters.size());
    for (wxUniChar c : characters)
        result += c;
    return result;
}

CircularTextState CEffectDCImpl::drawCircularTextStep(const wxString& text, int cx, int cy, double outerRadius,
                                                      double startAngle, double arc, double height) {
    CircularTextState state{outerRadius, height, startAngle, arc, false};
    if (outerRadius < 15) {
        state.finished = true;
        return state;
    }
    if (circularDirection == 1) {
        wxCoord w = 0, h = 0;
        DoGetTextExtent("Q", &w, &h);
        state.lineHeight = h;
    }
    const double twoPi = 2 * M_PI;
    double r = state.radius - state.lineHeight;
    double x = std::cos(state.angle) * r + cx;
    double y = std::sin(state.angle) * r + cy;
    const double k = twoPi / (twoPi * r);
    const wxString ordered = reorderRightToLeft(text);
    for (wxUniChar c : ordered) {
        const wxString character(c);
        wxCoord w = 0, h = 0;
        DoGetTextExtent(character, &w, &h);
        double rotation = 270 - state.angle * 57.29577951308232;
        if (circularDirection == 1)
            rotation += 180;
        DoDrawRotatedText(character, wxCoord(std::floor(x)), wxCoord(std::floor(y)), rotation);
        double step = w * 1.1 * k;
        if (circularDirection == 1)
            step = -step;
        state.arcPosition += step;
        state.angle += step;
        if (state.angle > twoPi)
            state.angle -= twoPi;
        else if (state.angle < 0)
            state.angle += twoPi;
        const double limit = 6.126105674500097;
        if (state.arcPosition > limit || state.arcPosition < -limit) {
            state.arcPosition += state.arcPosition > 0 ? -twoPi : twoPi;
            const double inner = state.radius - h;
            if (inner <= 0) {
                state.finished = true;
                break;
            }
            state.radius = inner;
        }
        r = state.radius - state.lineHeight;
        x = std::cos(state.angle) * r + cx;
        y = std::sin(state.angle) * r + cy;
    }
    return state;
}

void CEffectDCImpl::drawTextWithHalo(const wxString& text, int x, int y, const wxColour& textColour,
                                     const wxColour& haloColour) {
    SetTextForeground(haloColour);
    const wxArrayString lines = linesOf(text);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            int lineY = y + dy;
            for (const wxString& line : lines) {
                DoDrawText(line, x + dx, lineY);
                wxCoord w = 0, h = 0;
                DoGetTextExtent(line, &w, &h);
                lineY += h;
            }
        }
    SetTextForeground(textColour);
    drawTextLines(*GetOwner(), text, x, y);
}

} // namespace graphics

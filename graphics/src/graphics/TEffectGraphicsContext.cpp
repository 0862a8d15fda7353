#include "graphics/TEffectGraphicsContext.h"

#include "graphics/TEffectDC.h"

#include <wx/image.h>

namespace graphics {

TEffectGraphicsContext::TEffectGraphicsContext(wxGraphicsContext* context, IEffectDC* effectDC, bool mask)
    : graphicsContext(context), dc(effectDC), maskMode(mask) {}

tessel::P<TEffectGraphicsContext> createEffectGraphicsContext(wxDC& dc, IEffectDC* effects) {
    return tessel::make<TEffectGraphicsContext>(dc.GetGraphicsContext(), effects, effects->isMaskMode());
}

void TEffectGraphicsContext::DrawBitmap(const wxBitmap& bitmap, double x, double y, double w, double h) {
    if (!bitmap.IsOk() || !graphicsContext)
        return;
    if (!maskMode) {
        graphicsContext->DrawBitmap(bitmap, x, y, w, h);
        return;
    }
    const wxImage image = bitmap.ConvertToImage();
    const int iw = image.GetWidth(), ih = image.GetHeight();
    if (image.HasAlpha()) {
        wxImage silhouette(iw, ih, false);
        silhouette.InitAlpha();
        std::fill(silhouette.GetData(), silhouette.GetData() + long(iw) * ih * 3, 255);
        std::copy(image.GetAlpha(), image.GetAlpha() + long(iw) * ih, silhouette.GetAlpha());
        graphicsContext->DrawBitmap(wxBitmap(silhouette), x, y, w, h);
    } else if (!image.HasMask()) {
        graphicsContext->SetBrush(wxBrush(wxColour(255, 255, 255), wxBRUSHSTYLE_SOLID));
        graphicsContext->SetPen(wxPen(wxColour(255, 255, 255), 1, wxPENSTYLE_SOLID));
        graphicsContext->DrawRectangle(x - 1, y - 1, w, h);
    } else {
        wxImage silhouette(iw, ih, false);
        silhouette.InitAlpha();
        for (int py = 0; py < ih; ++py)
            for (int px = 0; px < iw; ++px) {
                const bool clear = image.IsTransparent(px, py, 128);
                const unsigned char v = clear ? 0 : 255;
                silhouette.SetRGB(px, py, v, v, v);
                silhouette.SetAlpha(px, py, v);
            }
        graphicsContext->DrawBitmap(wxBitmap(silhouette), x, y, w, h);
    }
}

wxGraphicsMatrix TEffectGraphicsContext::CreateMatrix(double a, double b, double c, double d, double tx, double ty) {
    return graphicsContext->CreateMatrix(a, b, c, d, tx, ty);
}

wxGraphicsMatrix TEffectGraphicsContext::GetTransform() {
    return graphicsContext->GetTransform();
}

void TEffectGraphicsContext::PushState() {
    graphicsContext->PushState();
}

void TEffectGraphicsContext::PopState() {
    graphicsContext->PopState();
}

void TEffectGraphicsContext::SetTransform(const wxGraphicsMatrix& matrix) {
    graphicsContext->SetTransform(matrix);
}

void* TEffectGraphicsContext::GetNativeContext() {
    return graphicsContext->GetNativeContext();
}

void TEffectGraphicsContext::Clip(double x, double y, double w, double h) {
    graphicsContext->Clip(x, y, w, h);
}

void TEffectGraphicsContext::ResetClip() {
    graphicsContext->ResetClip();
}

void TEffectGraphicsContext::SetFont(const wxFont& font, const wxColour& colour) {
    const wxColour text = maskMode ? wxColour(colour.Alpha(), colour.Alpha(), colour.Alpha(), 255)
                                   : wxColour(colour.Red(), colour.Green(), colour.Blue(), 255);
    graphicsContext->SetFont(font, text);
}

} // namespace graphics

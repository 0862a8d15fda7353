#pragma once

#include "graphics/geometry.h"

#include "tessel/CObject.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

namespace graphics {

class TEffectGraphicsContext;

// Puts a bitmap into a rectangle unscaled, stretched, tiled or as a nine-slice frame whose
// corners keep their size. All in whole pixels; every source part stays inside the bitmap.
class CImagePainter : public tessel::CObject {
public:
    explicit CImagePainter(int resizeQuality);

    virtual void paint(const SRect& target, const wxBitmap& bitmap, const SBox& borders, double factor);
    virtual void paintAt(const SRect& target, const wxBitmap& bitmap);
    // borders: x left, y top, width right, height bottom.
    virtual void paintScaled(const wxRect& target, const wxBitmap& bitmap, const wxRect& borders, double factor);
    virtual void paintTiled(const wxRect& target, const wxBitmap& bitmap);
    virtual void drawUnscaled(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool flag) = 0;
    virtual void drawStretched(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool flag) = 0;
    virtual void paintByMode(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool flag);
    virtual void paintPart(const wxRect& target, const wxBitmap& bitmap, const wxRect* source);

    int mode = 0; // 0 stretch, 1 tile
    int overlap = 0;
    int resizeQuality;
};

class CImagePainterDC : public CImagePainter {
public:
    CImagePainterDC(wxDC* dc, int resizeQuality);

    void drawUnscaled(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool flag) override;
    void drawStretched(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool flag) override;

private:
    void draw(const wxRect& target, const wxSize& size, const wxBitmap& bitmap, const wxRect* source);

    wxDC* m_dc;
};

// Paints through an effect graphics context, without smoothing; pictures without borders
// are interpolated in high quality, nine-slice frames with nearest neighbours.
class CImagePainterContext : public CImagePainter {
public:
    explicit CImagePainterContext(TEffectGraphicsContext* context);

    void paint(const SRect& target, const wxBitmap& bitmap, const SBox& borders, double factor) override;
    void paintAt(const SRect& target, const wxBitmap& bitmap) override;
    void drawUnscaled(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool flag) override;
    void drawStretched(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool flag) override;

private:
    TEffectGraphicsContext* m_context;
};

} // namespace graphics

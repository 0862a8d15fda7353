#include "graphics/CImagePainter.h"

#include "graphics/TEffectGraphicsContext.h"

#include <algorithm>
#include <optional>

namespace graphics {

namespace {

// The part of the source inside the bitmap; none when nothing of it is left.
std::optional<wxRect> clipped(const wxRect& source, int bw, int bh) {
    if (source.width <= 0 || source.height <= 0)
        return std::nullopt;
    const wxRect part = source.Intersect(wxRect(0, 0, bw, bh));
    if (part.width <= 0 || part.height <= 0)
        return std::nullopt;
    return part;
}

} // namespace

CImagePainter::CImagePainter(int quality) : resizeQuality(quality) {}

void CImagePainter::paint(const SRect& target, const wxBitmap& bitmap, const SBox& borders, double factor) {
    paintScaled(target.toWxRect(), bitmap,
                wxRect(int(borders.left), int(borders.top), int(borders.right), int(borders.bottom)), factor);
}

void CImagePainter::paintAt(const SRect& target, const wxBitmap& bitmap) {
    paintTiled(target.toWxRect(), bitmap);
}

void CImagePainter::paintScaled(const wxRect& target, const wxBitmap& source, const wxRect& borders, double) {
    if (!source.IsOk())
        return;
    const int tx = target.x, ty = target.y, tw = target.width, th = target.height;
    int L = borders.x, U = borders.y, R = borders.width, D = borders.height;
    wxBitmap bitmap = source;
    int bw = bitmap.GetWidth(), bh = bitmap.GetHeight();
    if (L == 0 && U == 0 && R == 0 && D == 0) {
        if (bw == tw && bh == th)
            drawUnscaled(target, bitmap, nullptr, true);
        else
            drawStretched(target, bitmap, nullptr, true);
        return;
    }
    if ((tw < bw || th < bh) && tw > 0 && th > 0) {
        wxImage image = bitmap.ConvertToImage();
        const double aspect = double(image.GetWidth()) / image.GetHeight();
        const int cw = std::min(image.GetWidth(), tw);
        const int ch = std::min(image.GetHeight(), th);
        const wxSize size = aspect > 1 ? wxSize(int(ch * aspect), ch) : wxSize(cw, int(cw / aspect));
        if (size.x <= 0 || size.y <= 0)
            return;
        image.Rescale(size.x, size.y, wxImageResizeQuality(resizeQuality));
        bitmap = wxBitmap(image);
        L = int(L * double(size.x) / bw);
        R = int(R * double(size.x) / bw);
        U = int(U * double(size.y) / bh);
        D = int(D * double(size.y) / bh);
        bw = size.x;
        bh = size.y;
    }
    const wxRect C(L, U, bw - R - L, bh - D - U);
    const int cl = C.x, ct = C.y, cr = bw - C.x - C.width, cb = bh - C.y - C.height;
    auto corner = [&](const wxRect& part, int x, int y) {
        if (part.width <= 0 || part.height <= 0)
            return;
        if (auto inside = clipped(part, bw, bh))
            drawUnscaled(wxRect(x, y, inside->width, inside->height), bitmap, &*inside, false);
    };
    corner(wxRect(0, 0, cl, ct), tx, ty);
    corner(wxRect(C.x + C.width, 0, cr, ct), tx + tw - cr, ty);
    corner(wxRect(C.x + C.width, C.y + C.height, cr, cb), tx + tw - cr, ty + th - cb);
    corner(wxRect(0, C.y + C.height, cl, cb), tx, ty + th - cb);

    const int v = overlap;
    auto part = [&](const wxRect& src, const wxRect& dst, bool byMode) {
        if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0)
            return;
        auto inside = clipped(src, bw, bh);
        if (!inside)
            return;
        if (byMode)
            paintByMode(dst, bitmap, &*inside, false);
        else
            drawStretched(dst, bitmap, &*inside, false);
    };
    const int middleHeight = (th - cb) - ct + 2 * v;
    const int middleWidth = (tw - cr) - cl + 2 * v;
    part(wxRect(0, C.y, cl, C.height), wxRect(tx, ty + ct - v, cl, middleHeight), false);
    part(wxRect(C.x + C.width, C.y, cr, C.height), wxRect(tx + tw - cr, ty + ct - v, cr, middleHeight), false);
    part(wxRect(C.x, 0, C.width, ct), wxRect(tx + cl - v, ty, middleWidth, ct), true);
    part(wxRect(C.x, C.y + C.height, C.width, cb), wxRect(tx + cl - v, ty + th - cb, middleWidth, cb), true);
    part(C, wxRect(tx + cl - v, ty + ct - v, middleWidth, middleHeight), false);
}

void CImagePainter::paintTiled(const wxRect& target, const wxBitmap& bitmap) {
    if (!bitmap.IsOk())
        return;
    const int bw = bitmap.GetWidth(), bh = bitmap.GetHeight();
    if (bw <= 0 || bh <= 0)
        return;
    const int right = target.x + target.width, bottom = target.y + target.height;
    for (int y = target.y; y < bottom; y += bh)
        for (int x = target.x; x < right; x += bw) {
            const wxRect source(0, 0, std::min(bw, right - x), std::min(bh, bottom - y));
            drawUnscaled(wxRect(x, y, source.width, source.height), bitmap, &source, false);
        }
}

void CImagePainter::paintByMode(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool flag) {
    if (mode == 0)
        drawStretched(target, bitmap, source, flag);
    else if (mode == 1)
        paintPart(target, bitmap, source);
}

void CImagePainter::paintPart(const wxRect& target, const wxBitmap& bitmap, const wxRect* source) {
    if (!bitmap.IsOk())
        return;
    const wxBitmap part = source ? bitmap.GetSubBitmap(*source) : bitmap;
    const int pw = part.GetWidth(), ph = part.GetHeight();
    if (pw <= 0 || ph <= 0)
        return;
    const int right = target.x + target.width;
    for (int x = target.x; x < right; x += pw) {
        const wxRect piece(0, 0, std::min(pw, right - x), ph);
        drawUnscaled(wxRect(x, target.y, piece.width, piece.height), part, &piece, false);
    }
}

CImagePainterDC::CImagePainterDC(wxDC* dc, int quality) : CImagePainter(quality), m_dc(dc) {}

void CImagePainterDC::draw(const wxRect& target, const wxSize& size, const wxBitmap& bitmap, const wxRect* source) {
    if (size.x <= 0 || size.y <= 0)
        return;
    const wxBitmap part = source ? bitmap.GetSubBitmap(*source) : bitmap;
    if (part.GetWidth() == size.x && part.GetHeight() == size.y) {
        m_dc->DrawBitmap(part, target.x, target.y, true);
        return;
    }
    wxImage image = part.ConvertToImage();
    image.Rescale(size.x, size.y, wxImageResizeQuality(resizeQuality));
    m_dc->DrawBitmap(wxBitmap(image), target.x, target.y, true);
}

void CImagePainterDC::drawUnscaled(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool) {
    draw(target, source ? source->GetSize() : bitmap.GetSize(), bitmap, source);
}

void CImagePainterDC::drawStretched(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool) {
    draw(target, target.GetSize(), bitmap, source);
}

CImagePainterContext::CImagePainterContext(TEffectGraphicsContext* context) : CImagePainter(0), m_context(context) {}

namespace {

// Saves what PushState leaves out (wx keeps the interpolation outside the cairo state).
class CPainterState {
public:
    CPainterState(TEffectGraphicsContext* context, wxInterpolationQuality quality) : m_context(context) {
        wxGraphicsContext* gc = context->graphicsContext;
        m_antialias = gc->GetAntialiasMode();
        m_interpolation = gc->GetInterpolationQuality();
        context->PushState();
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
        gc->SetInterpolationQuality(quality);
    }
    ~CPainterState() {
        m_context->PopState();
        m_context->graphicsContext->SetAntialiasMode(m_antialias);
        m_context->graphicsContext->SetInterpolationQuality(m_interpolation);
    }
    CPainterState(const CPainterState&) = delete;
    CPainterState& operator=(const CPainterState&) = delete;

private:
    TEffectGraphicsContext* m_context;
    wxAntialiasMode m_antialias;
    wxInterpolationQuality m_interpolation;
};

} // namespace

void CImagePainterContext::paint(const SRect& target, const wxBitmap& bitmap, const SBox& borders, double factor) {
    if (!m_context || !m_context->graphicsContext) {
        CImagePainter::paint(target, bitmap, borders, factor);
        return;
    }
    CPainterState state(m_context, borders.isZero() ? wxINTERPOLATION_BEST : wxINTERPOLATION_NONE);
    CImagePainter::paint(target, bitmap, borders, factor);
}

void CImagePainterContext::paintAt(const SRect& target, const wxBitmap& bitmap) {
    if (!m_context || !m_context->graphicsContext) {
        CImagePainter::paintAt(target, bitmap);
        return;
    }
    CPainterState state(m_context, wxINTERPOLATION_NONE);
    CImagePainter::paintAt(target, bitmap);
}

void CImagePainterContext::drawUnscaled(const wxRect& target, const wxBitmap& bitmap, const wxRect* source,
                                        bool flag) {
    const wxSize size = source ? source->GetSize() : bitmap.GetSize();
    drawStretched(wxRect(target.GetPosition(), size), bitmap, source, flag);
}

void CImagePainterContext::drawStretched(const wxRect& target, const wxBitmap& bitmap, const wxRect* source, bool) {
    if (!m_context || !bitmap.IsOk())
        return;
    const wxBitmap part = source ? bitmap.GetSubBitmap(*source) : bitmap;
    m_context->DrawBitmap(part, target.x, target.y, target.width, target.height);
}

} // namespace graphics

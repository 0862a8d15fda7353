#include "tessel/gui/win32/CDCDrawBase.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/gui/COpacityFactorTable.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/CScalingImageScan.h"
#include "tessel/gui/CTextTools.h"
#include "tessel/gui/ITextRunSource.h"
#include "tessel/gui/win32/CFont.h"
#include "tessel/gui/win32/drawSupport.h"
#include "tessel/gui/win32/fontSupport.h"
#include "tessel/win32/IWin32Icon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tessel::gui::win32 {

namespace {

int32_t toInt(double value) {
    return int32_t(std::clamp(value, double(std::numeric_limits<int32_t>::min() / 2),
                              double(std::numeric_limits<int32_t>::max() / 2)));
}

CRect rectOf(double x1, double y1, double x2, double y2) {
    const int32_t left = toInt(std::floor(x1));
    const int32_t top = toInt(std::floor(y1));
    return {left, top, std::max(0, toInt(std::ceil(x2)) - left), std::max(0, toInt(std::ceil(y2)) - top)};
}

CRect offsetRect(const CRect& rect, const CPoint& by) {
    return shiftRect(rect, by.x, by.y);
}

CRect minusOrigin(const CRect& rect, const CPoint& origin) {
    return shiftRect(rect, -int64_t(origin.x), -int64_t(origin.y));
}

void copyStack(const TSimpleArray<CRect>& from, TSimpleArray<CRect>& to) {
    to.clear();
    for (int32_t i = 0; i < from.getCount(); ++i)
        to.add(from[i]);
}

IWin32Font* win32Font(IFont* font) {
    return checkedCast<IWin32Font>(font);
}

} // namespace

int32_t saturate(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void checkScaledWidth(const CRect& destination, const char* method) {
    if (destination.width > kWidestScaledImage)
        throw CInvalidArgError(String("destination"), String(method));
}

const CRGBAPixelFormat& pixelFormatWithAlpha() {
    static const CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

void forEachLinePoint(const CPoint& from, const CPoint& to, const CRect& limit,
                      const std::function<void(const CPoint&)>& visit) {
    const int64_t dx = int64_t(to.x) - from.x;
    const int64_t dy = int64_t(to.y) - from.y;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const double stepX = n > 0 ? double(dx) / double(n) : 0.0;
    const double stepY = n > 0 ? double(dy) / double(n) : 0.0;
    // Only the steps that can land within the limit are walked, so a line of any length
    // costs no more than the limit is wide or high.
    double first = 0;
    double last = double(n);
    auto narrow = [&](double start, double step, int32_t low, int32_t extent) {
        const double lo = double(low) - 1.0;
        const double hi = double(low) + double(extent) + 1.0;
        if (step == 0.0) {
            if (start < lo || start > hi)
                last = -1;
            return;
        }
        double a = (lo - start) / step;
        double b = (hi - start) / step;
        if (a > b)
            std::swap(a, b);
        first = std::max(first, std::floor(a));
        last = std::min(last, std::ceil(b));
    };
    narrow(from.x, stepX, limit.left, limit.width);
    narrow(from.y, stepY, limit.top, limit.height);
    if (limit.width <= 0 || limit.height <= 0 || last < first)
        return;
    for (int64_t i = int64_t(first); i <= int64_t(last); ++i) {
        const double x = from.x + stepX * double(i);
        const double y = from.y + stepY * double(i);
        // Rounded down from the half, so that coordinates left of or above 0 do not fold onto 0.
        const CPoint point{int32_t(std::floor(x + 0.5)), int32_t(std::floor(y + 0.5))};
        if (contains(limit, point))
            visit(point);
    }
}

cairo_surface_t* createPixelSurface(int32_t width, int32_t height, bool alpha) {
    cairo_surface_t* surface =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw CError(String("Error creating a GDI object of type 'DIBSection'"));
    }
    return surface;
}

void copyScanInto(cairo_surface_t* surface, IImageScan* scan, int32_t firstColumn, bool premultiply,
                  double opacity) {
    cairo_surface_flush(surface);
    const int32_t width = cairo_image_surface_get_width(surface);
    const int32_t height = cairo_image_surface_get_height(surface);
    const int64_t stride = cairo_image_surface_get_stride(surface);
    uint8_t* row = cairo_image_surface_get_data(surface);
    const COpacityFactorTable& f = COpacityFactorTable::get();
    const int64_t needed = (int64_t(firstColumn) + width) * 4;
    for (int32_t y = 0; y < height && scan->nextRow(); ++y, row += stride) {
        if (scan->getRowSize(0) < needed)
            throw CInvalidArgError(String("scan"), String("tessel::gui::win32::copyScanInto"), scan);
        const uint8_t* from = scan->getRowData(0) + int64_t(firstColumn) * 4;
        if (!premultiply) {
            std::memcpy(row, from, size_t(width) * 4);
            continue;
        }
        uint8_t* to = row;
        for (int32_t x = 0; x < width; ++x, from += 4, to += 4) {
            const int32_t a = opacity == 1.0 ? from[3] : int32_t(from[3] * opacity);
            const uint32_t factor = uint32_t(f[a]);
            for (int c = 0; c < 3; ++c)
                to[c] = uint8_t((from[c] * factor) >> 16);
            to[3] = uint8_t(a);
        }
    }
    cairo_surface_mark_dirty(surface);
}

CDCDrawBase::CDCDrawBaseState::CDCDrawBaseState(uint32_t color, double opacityFactor, double opacity, IFont* font,
                                                const CPoint& origin, const TSimpleArray<CRect>& clipStack)
    : m_color(color), m_opacityFactor(opacityFactor), m_opacity(opacity), m_font(font), m_origin(origin) {
    copyStack(clipStack, m_clipStack);
}

CDCDrawBase::CDCDrawBase() = default;

CDCDrawBase::~CDCDrawBase() {
    releaseContext();
}

void CDCDrawBase::releaseContext() {
    if (m_pango) {
        g_object_unref(m_pango);
        m_pango = nullptr;
    }
    if (!m_hdc)
        return;
    // The context goes back to its owner as it came.
    cairo_restore(m_hdc);
    if (m_ownsDC)
        cairo_destroy(m_hdc);
    m_hdc = nullptr;
}

void CDCDrawBase::attachDC(HDC hdc, void* window, bool owns) {
    if (!hdc || cairo_status(hdc) != CAIRO_STATUS_SUCCESS)
        throw CInvalidArgError(String("hdc"), String("tessel::gui::win32::CDCDrawBase::attachDC"), this);
    P<IFont> font = make<CFont>(getDefaultGuiFont(), hdc, false);
    if (m_hdc && m_hdc != hdc)
        releaseContext();
    else if (m_hdc)
        cairo_restore(m_hdc);
    cairo_save(hdc);
    cairo_get_matrix(hdc, &m_baseMatrix);

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(hdc, &x1, &y1, &x2, &y2);
    const CRect clipBox = rectOf(x1, y1, x2, y2);
    m_baseClip.clear();
    cairo_rectangle_list_t* rects = cairo_copy_clip_rectangle_list(hdc);
    if (rects->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < rects->num_rectangles; ++i) {
            const cairo_rectangle_t& r = rects->rectangles[i];
            m_baseClip.push_back(rectOf(r.x, r.y, r.x + r.width, r.y + r.height));
        }
    }
    cairo_rectangle_list_destroy(rects);
    if (m_baseClip.empty())
        m_baseClip.push_back(clipBox);

    m_clipStack.clear();
    m_clipStack.add(clipBox);
    m_currentClip = clipBox;
    m_window = window;
    m_ownsDC = owns;
    m_dcFromWindow = window != nullptr;
    m_hdc = hdc;
    m_origin = {};

    cairo_set_antialias(hdc, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(hdc, CAIRO_OPERATOR_OVER);
    m_color = 0;
    double red = 0, green = 0, blue = 0, alpha = 0;
    if (cairo_pattern_get_rgba(cairo_get_source(hdc), &red, &green, &blue, &alpha) == CAIRO_STATUS_SUCCESS)
        m_color = uint32_t(std::lround(red * 255)) | uint32_t(std::lround(green * 255)) << 8 |
                  uint32_t(std::lround(blue * 255)) << 16;
    m_font = font;
    m_opacityFactor = 1.0;
    m_opacity = 1.0;
    applyOpacity(1.0);
    if (!m_pango)
        m_pango = pango_cairo_create_context(hdc);
}

void CDCDrawBase::requireContext() const {
    if (!m_hdc)
        throw CError(String("The drawing surface has no device context."));
}

void CDCDrawBase::setSourceColor() {
    cairo_set_source_rgb(m_hdc, double(m_color & 0xFF) / 255.0, double((m_color >> 8) & 0xFF) / 255.0,
                         double((m_color >> 16) & 0xFF) / 255.0);
}

void CDCDrawBase::applyMatrix() {
    cairo_set_matrix(m_hdc, &m_baseMatrix);
    cairo_translate(m_hdc, m_origin.x, m_origin.y);
}

void CDCDrawBase::fillRects(const std::vector<CRect>& rects) {
    requireContext();
    cairo_new_path(m_hdc);
    bool any = false;
    // Cut to the clip first: cairo's fixed-point coordinates do not reach far-off pixels.
    const CRect visible = minusOrigin(m_currentClip, m_origin);
    for (const CRect& whole : rects) {
        const CRect rect = intersect(whole, visible);
        if (rect.width <= 0 || rect.height <= 0)
            continue;
        cairo_rectangle(m_hdc, rect.left, rect.top, rect.width, rect.height);
        any = true;
    }
    if (!any)
        return;
    setSourceColor();
    cairo_fill(m_hdc);
}

void CDCDrawBase::ellipsePath(double left, double top, double width, double height) {
    cairo_new_path(m_hdc);
    cairo_save(m_hdc);
    cairo_translate(m_hdc, left + width / 2, top + height / 2);
    cairo_scale(m_hdc, width / 2, height / 2);
    cairo_arc(m_hdc, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(m_hdc);
}

PangoLayout* CDCDrawBase::createLayout(const String& text) {
    requireContext();
    pango_cairo_update_context(m_hdc, m_pango);
    return createTextLayout(m_pango, win32Font(m_font)->getHFONT(), text);
}

void CDCDrawBase::paintPixels(const CRect& destination, cairo_surface_t* pixels) {
    cairo_new_path(m_hdc);
    cairo_set_source_surface(m_hdc, pixels, destination.left, destination.top);
    cairo_rectangle(m_hdc, destination.left, destination.top, destination.width, destination.height);
    cairo_fill(m_hdc);
}

template <class Direct, class Blend> void CDCDrawBase::bracket(const CRect& bounds, Direct direct, Blend blend) {
    if (m_opacityByte == 0)
        return;
    if (beginDirect(bounds)) {
        direct();
        endDirect(bounds);
    } else {
        blend();
    }
}

void CDCDrawBase::drawIconDirect(const CPoint& position, IIcon* icon) {
    requireContext();
    P<CRGBAImage> image = iconImage(icon);
    if (!image)
        return;
    const CSize size = image->getSize();
    P<IImageScan> scan = image->createScan(image->getRGBAPixelFormat().get(), nullptr, false, nullptr);
    cairo_surface_t* pixels = createPixelSurface(size.width, size.height, true);
    try {
        copyScanInto(pixels, scan.get(), 0, true, 1.0);
        paintPixels({position.x, position.y, size.width, size.height}, pixels);
    } catch (...) {
        cairo_surface_destroy(pixels);
        throw;
    }
    cairo_surface_destroy(pixels);
}

void CDCDrawBase::applyOpacity(double effective) {
    m_effective = effective;
    m_complement = 1.0 - effective;
    m_opacityByte = int32_t(effective * 255.0);
    m_complementByte = 255 - m_opacityByte;
}

void CDCDrawBase::selectClip(const CRect& rect) {
    if (rect == m_currentClip)
        return;
    m_currentClip = rect;
    if (!m_hdc)
        return;
    cairo_set_matrix(m_hdc, &m_baseMatrix);
    cairo_reset_clip(m_hdc);
    cairo_new_path(m_hdc);
    for (const CRect& base : m_baseClip)
        cairo_rectangle(m_hdc, base.left, base.top, base.width, base.height);
    cairo_clip(m_hdc);
    cairo_rectangle(m_hdc, rect.left, rect.top, rect.width, rect.height);
    cairo_clip(m_hdc);
    applyMatrix();
}

bool CDCDrawBase::beginDirect(const CRect&) {
    return m_opacityByte == 255;
}

void CDCDrawBase::endDirect(const CRect&) {}

void CDCDrawBase::setColor(uint32_t color) {
    m_color = color & 0xFFFFFF;
}

uint32_t CDCDrawBase::getColor() {
    return m_color;
}

void CDCDrawBase::setOpacity(double opacity) {
    m_opacity = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    applyOpacity(m_opacityFactor * m_opacity);
}

double CDCDrawBase::getOpacity() {
    return m_opacity;
}

void CDCDrawBase::multiplyOpacity(double factor) {
    const double product = m_opacityFactor * factor;
    m_opacityFactor = std::isnan(product) ? 0.0 : std::clamp(product, 0.0, 1.0);
    applyOpacity(m_opacity * m_opacityFactor);
}

void CDCDrawBase::setFont(IFont* font) {
    if (!font)
        throw CInvalidArgError(String("font"), String("tessel::gui::win32::CDCDrawBase::setFont"), this);
    win32Font(font);
    m_font = font;
}

P<IFont> CDCDrawBase::getFont() {
    return m_font;
}

void CDCDrawBase::translateOrigin(const CPoint& offset) {
    m_origin.x = saturate(int64_t(m_origin.x) + offset.x);
    m_origin.y = saturate(int64_t(m_origin.y) + offset.y);
    if (m_hdc)
        applyMatrix();
}

void CDCDrawBase::pushClip(const CRect& rect) {
    const CRect clip = intersect(offsetRect(rect, m_origin), m_currentClip);
    m_clipStack.add(clip);
    m_currentClip = clip;
    if (!m_hdc)
        return;
    cairo_new_path(m_hdc);
    const CRect logical = minusOrigin(clip, m_origin);
    cairo_rectangle(m_hdc, logical.left, logical.top, logical.width, logical.height);
    cairo_clip(m_hdc);
}

void CDCDrawBase::popClip() {
    if (m_clipStack.getCount() < 2)
        return;
    m_clipStack.removeAt(m_clipStack.getCount() - 1);
    selectClip(m_clipStack[m_clipStack.getCount() - 1]);
}

void CDCDrawBase::setClip(const CRect& rect) {
    const int32_t count = m_clipStack.getCount();
    if (count <= 1) {
        pushClip(rect);
        return;
    }
    m_clipStack[count - 1] = intersect(offsetRect(rect, m_origin), m_clipStack[count - 2]);
    selectClip(m_clipStack[count - 1]);
}

CRect CDCDrawBase::getClip() {
    if (m_clipStack.getCount() == 0)
        return {};
    return minusOrigin(m_clipStack[m_clipStack.getCount() - 1], m_origin);
}

P<IDrawState> CDCDrawBase::saveState() {
    return make<CDCDrawBaseState>(m_color, m_opacityFactor, m_opacity, m_font.get(), m_origin, m_clipStack);
}

void CDCDrawBase::restoreState(IDrawState* state) {
    IDCDrawBaseState* saved = checkedCast<IDCDrawBaseState>(state);
    if (!saved)
        throw CInvalidArgError(String("state"), String("tessel::gui::win32::CDCDrawBase::restoreState"), this);
    P<IFont> font = saved->getFont();
    if (font)
        win32Font(font);
    setColor(saved->getColor());
    m_opacityFactor = saved->getOpacityFactor();
    setOpacity(saved->getOpacity());
    if (font)
        setFont(font);
    const CPoint& origin = saved->getOrigin();
    const int64_t dx = int64_t(origin.x) - m_origin.x;
    const int64_t dy = int64_t(origin.y) - m_origin.y;
    if (dx == int32_t(dx) && dy == int32_t(dy)) {
        translateOrigin({int32_t(dx), int32_t(dy)});
    } else {
        // A move beyond 32 bits goes in two steps.
        const CPoint half{int32_t(dx / 2), int32_t(dy / 2)};
        translateOrigin(half);
        translateOrigin({int32_t(dx - half.x), int32_t(dy - half.y)});
    }
    copyStack(saved->getClipStack(), m_clipStack);
    if (m_clipStack.getCount() > 0)
        selectClip(m_clipStack[m_clipStack.getCount() - 1]);
}

int32_t CDCDrawBase::getTextWidth(const String& text) {
    return getTextExtent(text).width;
}

CSize CDCDrawBase::getTextExtent(const String& text) {
    PangoLayout* layout = createLayout(text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return {width, height};
}

void CDCDrawBase::drawPixel(const CPoint& point) {
    bracket({point.x, point.y, 1, 1}, [&] { fillRects({{point.x, point.y, 1, 1}}); }, [&] { blendPixel(point); });
}

void CDCDrawBase::drawLine(const CPoint& from, const CPoint& to) {
    const CRect bounds{std::min(from.x, to.x), std::min(from.y, to.y),
                       saturate(std::llabs(int64_t(to.x) - from.x) + 1), saturate(std::llabs(int64_t(to.y) - from.y) + 1)};
    bracket(
        bounds,
        [&] {
            if (from.x == to.x || from.y == to.y) {
                // Cut to the clip in 64 bits: the line may be longer than a rectangle holds.
                const CRect visible = minusOrigin(m_currentClip, m_origin);
                const int64_t left = std::max<int64_t>(std::min(from.x, to.x), visible.left);
                const int64_t right = std::min<int64_t>(std::max(from.x, to.x), int64_t(visible.left) + visible.width - 1);
                const int64_t top = std::max<int64_t>(std::min(from.y, to.y), visible.top);
                const int64_t bottom = std::min<int64_t>(std::max(from.y, to.y), int64_t(visible.top) + visible.height - 1);
                if (left <= right && top <= bottom)
                    fillRects({{int32_t(left), int32_t(top), int32_t(right - left + 1), int32_t(bottom - top + 1)}});
                return;
            }
            std::vector<CRect> points;
            forEachLinePoint(from, to, minusOrigin(m_currentClip, m_origin),
                             [&](const CPoint& p) { points.push_back({p.x, p.y, 1, 1}); });
            fillRects(points);
        },
        [&] { blendLine(from, to); });
}

void CDCDrawBase::drawRect(const CRect& rect) {
    bracket(rect, [&] { fillRects(frameOf(rect)); }, [&] { blendRect(rect); });
}

void CDCDrawBase::fillRect(const CRect& rect) {
    bracket(rect, [&] { fillRects({rect}); }, [&] { blendFillRect(rect); });
}

void CDCDrawBase::drawEllipse(const CRect& rect, int32_t penWidth) {
    bracket(
        rect,
        [&] {
            requireContext();
            if (rect.width <= 0 || rect.height <= 0)
                return;
            const int32_t pen = std::max(1, penWidth);
            if (rect.width <= pen || rect.height <= pen) {
                fillRects({rect});
                return;
            }
            // The pen stays inside the rectangle, as the outline of a filled one of this size.
            ellipsePath(rect.left + pen / 2.0, rect.top + pen / 2.0, rect.width - pen, rect.height - pen);
            setSourceColor();
            cairo_set_line_width(m_hdc, pen);
            cairo_stroke(m_hdc);
        },
        [&] { blendEllipse(rect, penWidth); });
}

void CDCDrawBase::fillEllipse(const CRect& rect) {
    bracket(
        rect,
        [&] {
            requireContext();
            if (rect.width <= 0 || rect.height <= 0)
                return;
            ellipsePath(rect.left, rect.top, rect.width, rect.height);
            setSourceColor();
            cairo_fill(m_hdc);
        },
        [&] { blendFillEllipse(rect); });
}

void CDCDrawBase::drawText(const CPoint& position, const String& text) {
    if (m_opacityByte == 0)
        return;
    const CSize extent = getTextExtent(text);
    bracket(
        {position.x, position.y, extent.width, extent.height},
        [&] {
            PangoLayout* layout = createLayout(text);
            cairo_new_path(m_hdc);
            cairo_move_to(m_hdc, position.x, position.y);
            setSourceColor();
            pango_cairo_show_layout(m_hdc, layout);
            g_object_unref(layout);
        },
        [&] { blendText(position, text); });
}

void CDCDrawBase::drawTextAligned(const CRect& rect, const String& text, double horizontal, double vertical,
                                  bool clip) {
    const CSize extent = getTextExtent(text);
    const int32_t x = rect.left + int32_t((rect.width - extent.width) * horizontal);
    const int32_t y = rect.top + int32_t((rect.height - extent.height) * vertical);
    if (clip)
        pushClip(rect);
    try {
        drawText({x, y}, text);
    } catch (...) {
        if (clip)
            popClip();
        throw;
    }
    if (clip)
        popClip();
}

String CDCDrawBase::fitText(const String& text, int32_t width) {
    if (getTextWidth(text) <= width)
        return text;
    const String ellipsis(u"\u2026");
    const int32_t ellipsisWidth = getTextWidth(ellipsis);
    for (int32_t n = text->getLength(); n >= 1; --n) {
        const String candidate = text->slice(0, n);
        if (getTextWidth(candidate) + ellipsisWidth < width)
            return candidate->append(ellipsis);
    }
    return String(u"");
}

CSize CDCDrawBase::measureTextBlock(const String& text, int32_t width, int32_t* lineCount, IBase* styleSource,
                                    double lineSpacing) {
    int32_t widest = 0;
    int32_t height = 0;
    const int32_t lines = make<CTextTools>(this)->measureText(text, queryCast<ITextRunSource>(styleSource), width,
                                                              lineSpacing, &widest, &height);
    if (lineCount)
        *lineCount = lines;
    return {widest, height};
}

void CDCDrawBase::drawTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                                IBase* styleSource, double lineSpacing) {
    if (beginDirect(rect)) {
        make<CTextTools>(this)->drawText(this, rect, text, queryCast<ITextRunSource>(styleSource), lineSpacing,
                                         horizontal, vertical, clip);
        endDirect(rect);
    } else {
        blendTextBlock(rect, text, horizontal, vertical, clip, styleSource, lineSpacing);
    }
}

void CDCDrawBase::drawImage(const CPoint& position, IImage* image, const CRect* source, bool flag) {
    if (m_opacityByte == 0)
        return;
    requireContext();
    if (!image)
        throw CInvalidArgError(String("image"), String("tessel::gui::win32::CDCDrawBase::drawImage"), this);
    const CSize size = image->getSize();
    CRect from = source ? *source : CRect{0, 0, size.width, size.height};
    const CRect visible = minusOrigin(m_currentClip, m_origin);
    if (visible.width <= 0 || visible.height <= 0)
        return;
    const CRect placed{position.x, position.y, from.width, from.height};
    const CRect destination = intersect(placed, visible);
    if (destination.width <= 0 || destination.height <= 0)
        return;
    from = {saturate(int64_t(from.left) + destination.left - placed.left),
            saturate(int64_t(from.top) + destination.top - placed.top), destination.width, destination.height};
    const bool opaque = image->isOpaque() && m_opacityByte == 255;
    // A surface without alpha ignores the alpha byte, so one format serves both paths.
    CRGBAPixelFormat format(pixelFormatWithAlpha());
    P<IImageScan> scan = image->createScan(&format, &from, flag, nullptr);
    cairo_surface_t* pixels = createPixelSurface(destination.width, destination.height, !opaque);
    try {
        copyScanInto(pixels, scan.get(), 0, !opaque, m_opacityByte == 255 ? 1.0 : m_effective);
        paintPixels(destination, pixels);
    } catch (...) {
        cairo_surface_destroy(pixels);
        throw;
    }
    cairo_surface_destroy(pixels);
}

void CDCDrawBase::drawScaledImage(const CRect& destination, IImage* image, const CRect* source, bool flag) {
    if (m_opacityByte == 0)
        return;
    requireContext();
    if (!image)
        throw CInvalidArgError(String("image"), String("tessel::gui::win32::CDCDrawBase::drawScaledImage"), this);
    const CSize size = image->getSize();
    const CRect from = source ? *source : CRect{0, 0, size.width, size.height};
    if (from.width == destination.width && from.height == destination.height) {
        drawImage({destination.left, destination.top}, image, &from, flag);
        return;
    }
    if (destination.width <= 0 || destination.height <= 0)
        return;
    checkScaledWidth(destination, "tessel::gui::win32::CDCDrawBase::drawScaledImage");
    // Only the visible part of the scaled picture is made; the clip would hide the rest.
    const CRect visible = intersect(destination, minusOrigin(m_currentClip, m_origin));
    if (visible.width <= 0 || visible.height <= 0)
        return;
    const bool opaque = image->isOpaque() && m_opacityByte == 255;
    // A surface without alpha ignores the alpha byte, so one format serves both paths.
    CRGBAPixelFormat format(pixelFormatWithAlpha());
    P<IImageScan> scan = image->createScan(&format, &from, flag, nullptr);
    P<IImageScan> scaled = make<CScalingImageScan>(scan.get(), CSize{destination.width, destination.height});
    scaled->skipRows(visible.top - destination.top);
    cairo_surface_t* pixels = createPixelSurface(visible.width, visible.height, !opaque);
    try {
        copyScanInto(pixels, scaled.get(), visible.left - destination.left, !opaque,
                     m_opacityByte == 255 ? 1.0 : m_effective);
        paintPixels(visible, pixels);
    } catch (...) {
        cairo_surface_destroy(pixels);
        throw;
    }
    cairo_surface_destroy(pixels);
}

void CDCDrawBase::drawIcon(const CPoint& position, IIcon* icon) {
    if (m_opacityByte == 0)
        return;
    if (!icon)
        throw CInvalidArgError(String("icon"), String("tessel::gui::win32::CDCDrawBase::drawIcon"), this);
    checkedCast<tessel::win32::IWin32Icon>(icon);
    int32_t width = 0;
    int32_t height = 0;
    icon->getSize(width, height);
    const CRect bounds{position.x, position.y, width, height};
    if (beginDirect(bounds)) {
        CDCDrawBase::drawIconDirect(position, icon);
        endDirect(bounds);
    } else {
        drawIconDirect(position, icon);
    }
}

void CDCDrawBase::flush() {}

HDC CDCDrawBase::getHDC() {
    return m_hdc;
}

std::vector<CRect> frameOf(const CRect& rect) {
    if (rect.width <= 0 || rect.height <= 0)
        return {};
    const int32_t right = saturate(int64_t(rect.left) + rect.width - 1);
    const int32_t bottom = saturate(int64_t(rect.top) + rect.height - 1);
    std::vector<CRect> edges{{rect.left, rect.top, rect.width, 1}};
    if (rect.height > 1)
        edges.push_back({rect.left, bottom, rect.width, 1});
    if (rect.height > 2) {
        edges.push_back({rect.left, saturate(int64_t(rect.top) + 1), 1, rect.height - 2});
        if (rect.width > 1)
            edges.push_back({right, saturate(int64_t(rect.top) + 1), 1, rect.height - 2});
    }
    return edges;
}

} // namespace tessel::gui::win32

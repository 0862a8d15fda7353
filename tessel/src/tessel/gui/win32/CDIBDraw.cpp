#include "tessel/gui/win32/CDIBDraw.h"

#include "tessel/CException.h"
#include "tessel/cast.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CScalingImageScan.h"
#include "tessel/gui/blendScan.h"
#include "tessel/gui/win32/drawSupport.h"
#include "tessel/win32/IWin32Icon.h"

#include <algorithm>
#include <cmath>

namespace tessel::gui::win32 {

namespace {

CRect offsetRect(const CRect& rect, const CPoint& by) {
    return shiftRect(rect, by.x, by.y);
}

bool isEmpty(const CRect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

// Per channel, 255 where the colour's channel is dark and 0 where it is light.
uint32_t contrastOf(uint32_t color) {
    uint32_t contrast = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        if (((color >> shift) & 0xFF) < 128)
            contrast |= 0xFFu << shift;
    }
    return contrast;
}

} // namespace

CDIBDraw::CDIBDraw(int32_t width, int32_t height) {
    m_bitmap = make<CWin32Bitmap>(width, height);
    cairo_t* context = cairo_create(m_bitmap->getHBITMAP());
    if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(context);
        throw CError(String("Error creating a GDI object of type 'Memory Device Context'"));
    }
    try {
        P<CRGBAImage> image =
            make<CRGBAImage>(m_bitmap->getPixels(), CSize{width, height}, pixelFormatWithAlpha(), int64_t(width) * 4, false);
        image->fill(0, 1.0);
        image->setPixelOwner(m_bitmap.get());
        image->setAttachment(m_bitmap.get());
        m_image = image;
        m_width = width;
        m_height = height;
        attachDC(context, nullptr, true);
    } catch (...) {
        if (getHDC() != context)
            cairo_destroy(context);
        throw;
    }
}

CDIBDraw::~CDIBDraw() {
    releaseContext();
}

P<IRGBAImage> CDIBDraw::getImage() {
    return m_image;
}

P<IImage> CDIBDraw::getSurfaceImage() {
    return m_image;
}

P<IWin32Bitmap> CDIBDraw::getBitmap() {
    return m_bitmap;
}

bool CDIBDraw::beginDirect(const CRect&) {
    return m_image->isOpaque() && opacityByte() == 255;
}

void CDIBDraw::endDirect(const CRect& bounds) {
    const CRect device = intersect(offsetRect(bounds, origin()), {0, 0, m_width, m_height});
    if (isEmpty(device))
        return;
    cairo_surface_flush(m_bitmap->getHBITMAP());
    uint8_t* row = m_image->getFirstRow() + m_image->getStride() * device.top + int64_t(device.left) * 4;
    for (int32_t y = 0; y < device.height; ++y, row += m_image->getStride()) {
        for (int32_t x = 0; x < device.width; ++x)
            row[x * 4 + 3] = 255;
    }
    cairo_surface_mark_dirty(m_bitmap->getHBITMAP());
}

CRect CDIBDraw::visibleDeviceRect(const CRect& logical) const {
    return intersect(intersect(offsetRect(logical, origin()), {0, 0, m_width, m_height}), currentClip());
}

void CDIBDraw::blendDeviceRect(const CRect& device) {
    if (isEmpty(device))
        return;
    cairo_surface_flush(m_bitmap->getHBITMAP());
    const uint32_t color = getColor();
    const double e = effectiveOpacity();
    const double keep = opacityComplement();
    // Bytes in memory are blue, green, red, alpha; the colour has red in its low byte.
    const double source[3] = {double((color >> 16) & 0xFF) * e, double((color >> 8) & 0xFF) * e,
                              double(color & 0xFF) * e};
    uint8_t* row = m_image->getFirstRow() + m_image->getStride() * device.top + int64_t(device.left) * 4;
    for (int32_t y = 0; y < device.height; ++y, row += m_image->getStride()) {
        uint8_t* pixel = row;
        for (int32_t x = 0; x < device.width; ++x, pixel += 4) {
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t(std::clamp(int32_t(source[c] + pixel[c] * keep), 0, 255));
        }
    }
    cairo_surface_mark_dirty(m_bitmap->getHBITMAP());
}

void CDIBDraw::blendPixel(const CPoint& point) {
    blendDeviceRect(visibleDeviceRect({point.x, point.y, 1, 1}));
}

void CDIBDraw::blendFillRect(const CRect& rect) {
    blendDeviceRect(visibleDeviceRect(rect));
}

void CDIBDraw::blendLine(const CPoint& from, const CPoint& to) {
    const CRect& clip = currentClip();
    forEachLinePoint(from, to, shiftRect(clip, -int64_t(origin().x), -int64_t(origin().y)),
                     [this](const CPoint& point) { drawPixel(point); });
}

void CDIBDraw::blendRect(const CRect& rect) {
    // An outline one pixel high or wide is blended once, not once for each of its edges.
    if (isEmpty(rect))
        return;
    const int32_t right = saturate(int64_t(rect.left) + rect.width - 1);
    const int32_t bottom = saturate(int64_t(rect.top) + rect.height - 1);
    blendLine({rect.left, rect.top}, {right, rect.top});
    if (rect.height > 1)
        blendLine({rect.left, bottom}, {right, bottom});
    if (rect.height > 2) {
        blendLine({rect.left, rect.top + 1}, {rect.left, bottom - 1});
        if (rect.width > 1)
            blendLine({right, rect.top + 1}, {right, bottom - 1});
    }
}

bool CDIBDraw::prepareMask(const CRect& bounds, uint32_t color) {
    if (!m_mask)
        m_mask = make<CDIBDraw>(m_width, m_height);
    const CRect visible = intersect(bounds, shiftRect({0, 0, m_width, m_height}, -int64_t(origin().x), -int64_t(origin().y)));
    if (isEmpty(visible))
        return false;
    m_maskState = m_mask->saveState();
    m_mask->getImage()->setOpaque(true);
    m_mask->setOpacity(1.0);
    m_mask->setColor(contrastOf(color));
    m_mask->translateOrigin(origin());
    m_mask->fillRect(visible);
    m_mask->pushClip(getClip());
    m_mask->setColor(color);
    return true;
}

void CDIBDraw::composeMask(const CRect& bounds, uint32_t color, bool smooth) {
    const CRect device = intersect(offsetRect(bounds, origin()), {0, 0, m_width, m_height});
    if (isEmpty(device)) {
        m_mask->restoreState(m_maskState.get());
        return;
    }
    P<IRGBAImage> mask = m_mask->getImage();
    cairo_surface_flush(m_mask->m_bitmap->getHBITMAP());
    const uint32_t blue = (color >> 16) & 0xFF;
    const int32_t d = blue < 128 ? 255 : 0;
    const double k = 255.0 / (double(blue) - d);
    uint8_t* row = mask->getFirstRow() + mask->getStride() * device.top + int64_t(device.left) * 4;
    for (int32_t y = 0; y < device.height; ++y, row += mask->getStride()) {
        uint8_t* pixel = row;
        for (int32_t x = 0; x < device.width; ++x, pixel += 4) {
            const int32_t b = pixel[0];
            if (!smooth) {
                pixel[3] = b != d ? 255 : 0;
            } else if (b == d) {
                pixel[3] = 0;
            } else {
                pixel[3] = uint8_t(std::clamp(int32_t((b - d) * k), 0, 255));
                pixel[0] = uint8_t(blue);
                pixel[1] = uint8_t((color >> 8) & 0xFF);
                pixel[2] = uint8_t(color & 0xFF);
            }
        }
    }
    cairo_surface_mark_dirty(m_mask->m_bitmap->getHBITMAP());
    mask->setOpaque(false);
    // The mask lies over this surface pixel for pixel, so its area is blended in place, as
    // drawImage would, with this surface's opacity and clip.
    try {
        const CRect destination = intersect(device, currentClip());
        if (opacityByte() != 0 && !isEmpty(destination)) {
            CRGBAPixelFormat format(pixelFormatWithAlpha());
            P<IImageScan> scan = mask->createScan(&format, &destination, false, nullptr);
            blendScanAt(destination, scan.get(), 0, false);
        }
    } catch (...) {
        m_mask->restoreState(m_maskState.get());
        throw;
    }
    m_mask->restoreState(m_maskState.get());
}

void CDIBDraw::blendEllipse(const CRect& rect, int32_t penWidth) {
    const uint32_t color = getColor();
    if (!prepareMask(rect, color))
        return;
    try {
        m_mask->drawEllipse(rect, penWidth);
    } catch (...) {
        m_mask->restoreState(m_maskState.get());
        throw;
    }
    composeMask(rect, color, false);
}

void CDIBDraw::blendFillEllipse(const CRect& rect) {
    const uint32_t color = getColor();
    if (!prepareMask(rect, color))
        return;
    try {
        m_mask->fillEllipse(rect);
    } catch (...) {
        m_mask->restoreState(m_maskState.get());
        throw;
    }
    composeMask(rect, color, false);
}

void CDIBDraw::blendText(const CPoint& position, const String& text) {
    const uint32_t color = getColor();
    const CSize extent = getTextExtent(text);
    const CRect bounds{position.x, position.y, extent.width, extent.height};
    if (!prepareMask(bounds, color))
        return;
    try {
        m_mask->setFont(getFont().get());
        m_mask->drawText(position, text);
    } catch (...) {
        m_mask->restoreState(m_maskState.get());
        throw;
    }
    composeMask(bounds, color, true);
}

void CDIBDraw::blendTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                              IBase* styleSource, double lineSpacing) {
    const uint32_t color = getColor();
    if (!prepareMask(rect, color))
        return;
    try {
        m_mask->setFont(getFont().get());
        m_mask->drawTextBlock(rect, text, horizontal, vertical, clip, styleSource, lineSpacing);
    } catch (...) {
        m_mask->restoreState(m_maskState.get());
        throw;
    }
    composeMask(rect, color, true);
}

void CDIBDraw::blendScanAt(const CRect& destination, IImageScan* scan, int32_t firstColumn, bool sourceOpaque) {
    cairo_surface_flush(m_bitmap->getHBITMAP());
    uint8_t* start = m_image->getFirstRow() + m_image->getStride() * destination.top + int64_t(destination.left) * 4;
    blendScan(start, m_image->getStride(), scan, firstColumn, destination.width, destination.height,
              effectiveOpacity(), m_image->isOpaque(), sourceOpaque);
    cairo_surface_mark_dirty(m_bitmap->getHBITMAP());
}

void CDIBDraw::drawImage(const CPoint& position, IImage* image, const CRect* source, bool flag) {
    if (opacityByte() == 0)
        return;
    if (!image)
        throw CInvalidArgError(String("image"), String("tessel::gui::win32::CDIBDraw::drawImage"), this);
    const CSize size = image->getSize();
    CRect from = source ? *source : CRect{0, 0, size.width, size.height};
    const CRect placed = offsetRect({position.x, position.y, from.width, from.height}, origin());
    const CRect destination = intersect(placed, currentClip());
    if (isEmpty(destination))
        return;
    from = {saturate(int64_t(from.left) + destination.left - placed.left),
            saturate(int64_t(from.top) + destination.top - placed.top), destination.width, destination.height};
    CRGBAPixelFormat format(pixelFormatWithAlpha());
    P<IImageScan> scan = image->createScan(&format, &from, flag, nullptr);
    blendScanAt(destination, scan.get(), 0, image->isOpaque());
}

void CDIBDraw::drawScaledImage(const CRect& destination, IImage* image, const CRect* source, bool flag) {
    if (opacityByte() == 0)
        return;
    if (!image)
        throw CInvalidArgError(String("image"), String("tessel::gui::win32::CDIBDraw::drawScaledImage"), this);
    const CSize size = image->getSize();
    const CRect from = source ? *source : CRect{0, 0, size.width, size.height};
    if (from.width == destination.width && from.height == destination.height) {
        drawImage({destination.left, destination.top}, image, &from, flag);
        return;
    }
    if (isEmpty(currentClip()) || isEmpty(destination))
        return;
    checkScaledWidth(destination, "tessel::gui::win32::CDIBDraw::drawScaledImage");
    const CRect device = offsetRect(destination, origin());
    const CRect visible = intersect(device, currentClip());
    if (isEmpty(visible))
        return;
    CRGBAPixelFormat format(pixelFormatWithAlpha());
    P<IImageScan> scan = image->createScan(&format, &from, flag, nullptr);
    P<IImageScan> scaled = make<CScalingImageScan>(scan.get(), CSize{destination.width, destination.height});
    scaled->skipRows(visible.top - device.top);
    blendScanAt(visible, scaled.get(), visible.left - device.left, image->isOpaque());
}

void CDIBDraw::drawIconDirect(const CPoint& position, IIcon* icon) {
    P<CRGBAImage> image = iconImage(icon);
    if (!image)
        return;
    const CSize size = image->getSize();
    const CRect placed = offsetRect({position.x, position.y, size.width, size.height}, origin());
    const CRect destination = intersect(placed, currentClip());
    if (isEmpty(destination))
        return;
    const CRect part{destination.left - placed.left, destination.top - placed.top, destination.width,
                     destination.height};
    CRGBAPixelFormat format(pixelFormatWithAlpha());
    P<IImageScan> scan = image->createScan(&format, &part, false, nullptr);
    cairo_surface_flush(m_bitmap->getHBITMAP());
    uint8_t* start = m_image->getFirstRow() + m_image->getStride() * destination.top + int64_t(destination.left) * 4;
    // An icon is drawn whole whatever the opacity.
    blendScan(start, m_image->getStride(), scan.get(), 0, destination.width, destination.height, 1.0,
              m_image->isOpaque(), false);
    cairo_surface_mark_dirty(m_bitmap->getHBITMAP());
}

P<CRGBAImage> iconImage(IIcon* icon) {
    tessel::win32::IWin32Icon* win32Icon = checkedCast<tessel::win32::IWin32Icon>(icon);
    if (!win32Icon)
        throw CInvalidArgError(String("icon"), String("tessel::gui::win32::iconImage"));
    std::shared_ptr<const tessel::win32::SIconImage> pixels = tessel::win32::getIconImage(win32Icon->getHandle());
    if (!pixels || pixels->width <= 0 || pixels->height <= 0)
        return nullptr;
    // The icon's bytes are red, green, blue, alpha; the surface's blue, green, red, alpha.
    P<CRGBAImage> image = make<CRGBAImage>(CSize{pixels->width, pixels->height}, pixelFormatWithAlpha());
    const uint8_t* from = pixels->rgba.data();
    for (int32_t y = 0; y < pixels->height; ++y) {
        uint8_t* to = image->getFirstRow() + image->getStride() * y;
        for (int32_t x = 0; x < pixels->width; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    image->setOpaque(false);
    return image;
}

namespace {

// Over pixels that are all transparent the picture itself is the result; it is copied, and
// what it leaves transparent stays 0 (compositing would leave an alpha of 1 there).
P<CWin32Bitmap> bitmapOf(IImage* image) {
    const CSize size = image->getSize();
    P<CDIBDraw> surface = make<CDIBDraw>(size.width, size.height);
    P<IRGBAImage> pixels = surface->getImage();
    CRGBAPixelFormat format(pixelFormatWithAlpha());
    P<IImageScan> scan = image->createScan(&format, nullptr, true, nullptr);
    cairo_surface_flush(surface->getBitmap()->getHBITMAP());
    blendScan(pixels->getFirstRow(), pixels->getStride(), scan.get(), 0, size.width, size.height, 1.0, false, true);
    for (int32_t y = 0; y < size.height; ++y) {
        uint8_t* pixel = pixels->getFirstRow() + pixels->getStride() * y;
        for (int32_t x = 0; x < size.width; ++x, pixel += 4) {
            if (pixel[3] == 0)
                pixel[0] = pixel[1] = pixel[2] = 0;
        }
    }
    pixels->setOpaque(false);
    cairo_surface_mark_dirty(surface->getBitmap()->getHBITMAP());
    return P<CWin32Bitmap>(checkedCast<CWin32Bitmap>(surface->getBitmap().get()));
}

} // namespace

P<CWin32Bitmap> makeBitmapFromIcon(IIcon* icon) {
    if (!icon)
        throw CInvalidArgError(String("icon"), String("tessel::gui::win32::makeBitmapFromIcon"));
    P<CRGBAImage> image = iconImage(icon);
    if (!image)
        throw CError(String("Error creating a GDI object of type 'DIBSection'"));
    return bitmapOf(image.get());
}

P<CWin32Bitmap> makeBitmapFromImage(IImage* image) {
    if (!image)
        throw CInvalidArgError(String("image"), String("tessel::gui::win32::makeBitmapFromImage"));
    return bitmapOf(image);
}

} // namespace tessel::gui::win32

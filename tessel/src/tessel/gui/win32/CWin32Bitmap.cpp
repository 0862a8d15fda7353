#include "tessel/gui/win32/CWin32Bitmap.h"

#include "tessel/CException.h"
#include "tessel/gui/CRGBAImage.h"

#include <cairo.h>

#include <new>

namespace tessel::gui::win32 {

namespace {

// cairo's image surfaces hold no more than this in either direction.
constexpr int32_t kLargestSide = 32767;

[[noreturn]] void notImplemented() {
    throw CException(String("Not implemented"));
}

[[noreturn]] void sectionError() {
    throw CError(String("Error creating a GDI object of type 'DIBSection'"));
}

} // namespace

CWin32Bitmap::CWin32Bitmap(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
        int64_t(width) * height * 4 > CRGBAImage::kMaxBufferSize)
        sectionError();
    m_pixels = new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]();
    if (!m_pixels)
        sectionError();
    m_surface = cairo_image_surface_create_for_data(m_pixels, CAIRO_FORMAT_RGB24, width, height, width * 4);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        delete[] m_pixels;
        sectionError();
    }
}

CWin32Bitmap::~CWin32Bitmap() {
    cairo_surface_finish(m_surface);
    cairo_surface_destroy(m_surface);
    delete[] m_pixels;
}

HBITMAP CWin32Bitmap::getHBITMAP() {
    return m_surface;
}

CSize CWin32Bitmap::getSize() {
    notImplemented();
}

bool CWin32Bitmap::isOpaque() {
    notImplemented();
}

P<IPixelFormat> CWin32Bitmap::getPixelFormat() {
    notImplemented();
}

P<IImageScan> CWin32Bitmap::tryCreateScan(IPixelFormat*, const CRect*, bool, IImageScanConverterFactory*) {
    notImplemented();
}

P<IImageScan> CWin32Bitmap::createScan(IPixelFormat*, const CRect*, bool, IImageScanConverterFactory*) {
    notImplemented();
}

void CWin32Bitmap::setPixelOwner(IBase*) {
    notImplemented();
}

P<IBase> CWin32Bitmap::getPixelOwner() {
    notImplemented();
}

void CWin32Bitmap::setAttachment(IBase*) {
    notImplemented();
}

P<IBase> CWin32Bitmap::getAttachment() {
    notImplemented();
}

} // namespace tessel::gui::win32

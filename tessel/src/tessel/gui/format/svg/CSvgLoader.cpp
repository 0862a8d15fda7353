#include "tessel/gui/format/svg/CSvgLoader.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/IStreamManager.h"
#include "tessel/gui/CRGBAImage.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tessel::gui::format::svg {

namespace {

constexpr int32_t kCopyBufferSize = 65535;
// A drawing is text; anything larger is not one we rasterise.
constexpr size_t kMaxDocumentSize = size_t(64) << 20;
constexpr double kDpi = 96.0;

[[noreturn]] void parseFailed() {
    throw CError(u"could not parse svg image");
}

// The drawing's own size, truncated, as an integer option's default; a size past what
// 32 bits hold stays the largest one, which the image bound refuses later.
int32_t truncatedSize(double size) {
    return size < double(std::numeric_limits<int32_t>::max()) ? int32_t(size) : std::numeric_limits<int32_t>::max();
}

bool hasSvgExtension(const IURI* uri) {
    return uri && uri->isExtension(String(u".svg"));
}

std::string readAll(IInStream* stream) {
    std::string text;
    std::string buffer(size_t(kCopyBufferSize), '\0');
    for (;;) {
        const int32_t got = stream->read(buffer.data(), kCopyBufferSize);
        if (got <= 0)
            break;
        if (text.size() + size_t(got) > kMaxDocumentSize)
            throw CError(u"The file is too large.");
        text.append(buffer.data(), size_t(got));
    }
    return text;
}

struct Handle {
    RsvgHandle* handle = nullptr;
    ~Handle() {
        if (handle)
            g_object_unref(handle);
    }
};

struct Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    ~Surface() {
        if (cairo)
            cairo_destroy(cairo);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

P<IImage> rasterise(const std::string& text, IValueList* options) {
    Handle svg;
    GError* error = nullptr;
    svg.handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), gsize(text.size()), &error);
    if (error)
        g_error_free(error);
    if (!svg.handle)
        parseFailed();
    rsvg_handle_set_dpi(svg.handle, kDpi);
    double drawingWidth = 0;
    double drawingHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg.handle, &drawingWidth, &drawingHeight) || !(drawingWidth > 0) ||
        !(drawingHeight > 0))
        parseFailed();
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    error = nullptr;
    const bool measured = rsvg_handle_get_geometry_for_element(svg.handle, nullptr, &ink, &logical, &error);
    if (error)
        g_error_free(error);
    if (!measured || ink.width <= 0 || ink.height <= 0)
        parseFailed();

    const int32_t ownWidth = truncatedSize(drawingWidth);
    const int32_t ownHeight = truncatedSize(drawingHeight);
    double targetWidth = options ? options->getInt(String(u"width"), ownWidth) : ownWidth;
    double targetHeight = options ? options->getInt(String(u"height"), ownHeight) : ownHeight;
    if (targetWidth <= 0)
        targetWidth = drawingWidth;
    if (targetHeight <= 0)
        targetHeight = drawingHeight;
    const double scale = std::min(targetHeight / drawingHeight, targetWidth / drawingWidth);
    const double width = std::floor(drawingWidth * scale + 0.5);
    const double height = std::floor(drawingHeight * scale + 0.5);
    if (width < 1 || height < 1)
        parseFailed();
    if (width * height * 4 > double(CRGBAImage::kMaxBufferSize) || width > 32767 || height > 32767)
        throw CError(u"The image is too large.");

    Surface target;
    target.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    target.cairo = cairo_create(target.surface);
    if (cairo_surface_status(target.surface) != CAIRO_STATUS_SUCCESS ||
        cairo_status(target.cairo) != CAIRO_STATUS_SUCCESS)
        throw CError(u"could not create the drawing surface");
    // The drawing ends a little inside the image, so that no edge is cut.
    const double drawScale = scale * std::min(height / (height + 1), width / (width + 1));
    const RsvgRectangle viewport{0, 0, drawingWidth * drawScale, drawingHeight * drawScale};
    error = nullptr;
    const bool drawn = rsvg_handle_render_document(svg.handle, target.cairo, &viewport, &error);
    if (error)
        g_error_free(error);
    if (!drawn)
        parseFailed();
    cairo_surface_flush(target.surface);

    P<CRGBAImage> image =
        make<CRGBAImage>(CSize{int32_t(width), int32_t(height)}, CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24));
    const unsigned char* source = cairo_image_surface_get_data(target.surface);
    const int sourceStride = cairo_image_surface_get_stride(target.surface);
    for (int32_t y = 0; y < int32_t(height); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(source + int64_t(y) * sourceStride);
        uint8_t* out = image->getFirstRow() + int64_t(y) * image->getStride();
        for (int32_t x = 0; x < int32_t(width); ++x) {
            // Cairo keeps premultiplied 0xAARRGGBB in native order.
            const uint32_t pixel = in[x];
            const uint32_t alpha = pixel >> 24;
            uint32_t channel[3] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
            for (uint32_t& value : channel)
                value = alpha == 0 ? 0 : std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha);
            out[x * 4] = uint8_t(channel[0]);
            out[x * 4 + 1] = uint8_t(channel[1]);
            out[x * 4 + 2] = uint8_t(channel[2]);
            out[x * 4 + 3] = uint8_t(alpha);
        }
    }
    return image;
}

} // namespace

P<IImage> CSvgLoader::tryLoad(IInStream* stream, IValueList* options, bool flag) {
    if (!stream)
        throw CInvalidArgError(u"stream", u"CSvgLoader::tryLoad");
    P<IURI> uri = stream->getURI();
    if (!hasSvgExtension(uri.get()))
        return nullptr;
    try {
        return load(stream, options, flag);
    } catch (const CException&) {
        return nullptr;
    }
}

P<IImage> CSvgLoader::tryLoad(const IURI& uri, IValueList* options, bool flag) {
    if (!hasSvgExtension(&uri))
        return nullptr;
    try {
        return load(uri, options, flag);
    } catch (const CException&) {
        return nullptr;
    }
}

P<IImage> CSvgLoader::load(IInStream* stream, IValueList* options, bool) {
    if (!stream)
        throw CInvalidArgError(u"stream", u"CSvgLoader::load");
    return rasterise(readAll(stream), options);
}

P<IImage> CSvgLoader::load(const IURI& uri, IValueList* options, bool flag) {
    P<IInStream> stream = getStreamManager()->createInStream(uri, eShareRead);
    return load(stream.get(), options, flag);
}

P<IConstEnum> CSvgLoader::getExtensions() {
    P<IArray> list = make<CArray>(10);
    list->add(String(u".svg").get());
    return list->getConstEnum();
}

} // namespace tessel::gui::format::svg

#include "tessel/gui/win32/CFont.h"

#include "tessel/CException.h"
#include "tessel/stringConv.h"
#include "tessel/gui/win32/fontSupport.h"

#include <algorithm>
#include <limits>

namespace tessel::gui::win32 {

namespace {

// Pango's sizes are in 1/1024 pixels within an int; far larger fonts are of no use.
constexpr int32_t kLargestPixelSize = 16384;
// The height a LOGFONT of height 0 gets.
constexpr int32_t kDefaultPixelSize = 12;

int32_t clampToInt(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t fontHeightOfSize(int32_t size) {
    const int64_t q = (int64_t(fontDpi()) * size) / -72;
    return clampToInt(int64_t(double(q) * 0.6));
}

int32_t sizeOfFontHeight(int32_t height) {
    const int64_t dpi = fontDpi() > 0 ? fontDpi() : 72;
    return clampToInt(int64_t(double((int64_t(height) * 72) / dpi) / 0.6));
}

void describeFont(PangoFontDescription* description, int32_t height, int32_t style) {
    describeStyle(description, style);
    int32_t pixels = height < 0 ? -height : height;
    if (height == std::numeric_limits<int32_t>::min())
        pixels = kLargestPixelSize;
    if (pixels == 0)
        pixels = kDefaultPixelSize;
    pixels = std::min(pixels, kLargestPixelSize);
    pango_font_description_set_absolute_size(description, double(pixels) * PANGO_SCALE);
}

void describeStyle(PangoFontDescription* description, int32_t style) {
    pango_font_description_set_weight(description, (style & 1) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, (style & 2) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

CFont::CFont(HFONT font, HDC dc, bool owns) : m_font(font), m_owns(owns) {
    (void)dc;
    if (!font || !font->description)
        throw CInvalidArgError(String("font"), String("tessel::gui::win32::CFont::CFont"));
    PangoContext* context = measuringContext();
    configureContext(context, font->quality);

    // The face and style of what pango picked for the description.
    PangoFont* loaded = pango_context_load_font(context, font->description);
    PangoFontDescription* actual = loaded ? pango_font_describe(loaded) : pango_font_description_copy(font->description);
    const char* family = pango_font_description_get_family(actual);
    m_name = fromUTF8(family ? family : "");
    m_style = 0;
    if (pango_font_description_get_weight(actual) >= PANGO_WEIGHT_BOLD)
        m_style |= 1;
    if (pango_font_description_get_style(actual) != PANGO_STYLE_NORMAL)
        m_style |= 2;
    if (font->underline)
        m_style |= 4;
    if (font->strikeOut)
        m_style |= 8;
    pango_font_description_free(actual);
    if (loaded)
        g_object_unref(loaded);

    m_antialias = font->quality == kAntialiasedQuality ? 1 : font->quality == kNonAntialiasedQuality ? 0 : -1;

    // A line of no text has the height every line of the font has.
    PangoLayout* layout = createTextLayout(context, font, String(u""));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    m_ascent = PANGO_PIXELS(pango_layout_get_baseline(layout));
    m_descent = std::max(0, height - m_ascent);
    g_object_unref(layout);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font->description, nullptr);
    m_leading = std::max(0, PANGO_PIXELS(pango_font_metrics_get_height(metrics)) - (m_ascent + m_descent));
    pango_font_metrics_unref(metrics);
    m_size = sizeOfFontHeight(m_ascent + m_descent);
}

CFont::~CFont() {
    if (m_owns)
        deleteFont(m_font);
}

String CFont::getName() {
    return m_name;
}

int32_t CFont::getStyle() {
    return m_style;
}

int32_t CFont::getAntialias() {
    return m_antialias;
}

int32_t CFont::getSize() {
    return m_size;
}

int32_t CFont::getAscent() {
    return m_ascent;
}

int32_t CFont::getDescent() {
    return m_descent;
}

int32_t CFont::getLeading() {
    return m_leading;
}

P<IFont> CFont::deriveFont(int32_t size, int32_t style, int32_t, int32_t) {
    if (style == -1)
        style = m_style;
    // The face and quality stay those of this handle, and so does its height when the size
    // is kept: the size read back from the line height would not give the same one again.
    PangoFontDescription* description = pango_font_description_copy(m_font->description);
    if (size == -1)
        describeStyle(description, style);
    else
        describeFont(description, fontHeightOfSize(size), style);
    HFONT derived = createFontHandle(description, (style & 4) != 0, (style & 8) != 0, m_font->quality);
    pango_font_description_free(description);
    try {
        if (!fontLoads(derived))
            throw CError(String::concat("Error creating a derived font from '", m_name) + u"'.");
        return make<CFont>(derived, nullptr, true);
    } catch (...) {
        deleteFont(derived);
        throw;
    }
}

HFONT CFont::getHFONT() {
    return m_font;
}

} // namespace tessel::gui::win32

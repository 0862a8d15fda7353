// Font handles and the default GUI font.
#include "tessel/gui/win32/gdiHandles.h"

#include "tessel/CException.h"
#include "tessel/stringConv.h"
#include "tessel/gui/scaleByDpi.h"
#include "tessel/gui/win32/fontSupport.h"

#include <pango/pangocairo.h>
#include <wx/app.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/settings.h>

#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps the patterns it caches through encoded offsets rather than pointers, also
// on the thread where pango matches fonts, so leak checks would take them for lost.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace tessel::gui::win32 {

HFONT createFontHandle(const PangoFontDescription* description, bool underline, bool strikeOut, int32_t quality) {
    if (!description)
        throw CInvalidArgError(String("description"), String("tessel::gui::win32::createFontHandle"));
    HFONT font = new SFontHandle;
    font->description = pango_font_description_copy(description);
    font->underline = underline;
    font->strikeOut = strikeOut;
    font->quality = quality;
    return font;
}

void deleteFont(HFONT font) {
    if (!font)
        return;
    pango_font_description_free(font->description);
    delete font;
}

namespace {

// Point sizes become pixels at the screen's resolution, as the handles keep absolute sizes.
HFONT handleInPixels(const PangoFontDescription* description, int32_t dpi) {
    PangoFontDescription* copy = pango_font_description_copy(description);
    if (!pango_font_description_get_size_is_absolute(copy)) {
        const double points = double(pango_font_description_get_size(copy)) / PANGO_SCALE;
        pango_font_description_set_absolute_size(copy, points * dpi / 72.0 * PANGO_SCALE);
    }
    HFONT font = createFontHandle(copy, false, false, kDefaultQuality);
    pango_font_description_free(copy);
    return font;
}

HFONT makeFallbackFont() {
    PangoFontDescription* description = pango_font_description_from_string("Sans 9");
    HFONT font = handleInPixels(description, 96);
    pango_font_description_free(description);
    return font;
}

HFONT makeWxFont() {
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxNativeFontInfo* info = gui.IsOk() ? gui.GetNativeFontInfo() : nullptr;
    if (!info || !info->description)
        return nullptr;
    HFONT font = handleInPixels(info->description, fontDpi());
    font->underline = gui.GetUnderlined();
    font->strikeOut = gui.GetStrikethrough();
    return font;
}

} // namespace

HFONT getDefaultGuiFont() {
    static std::mutex lock;
    static HFONT fallback = nullptr;
    static HFONT fromWx = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    if (wxTheApp && wxTheApp->IsGUI()) {
        if (!fromWx)
            fromWx = makeWxFont();
        if (fromWx)
            return fromWx;
    }
    if (!fallback)
        fallback = makeFallbackFont();
    return fallback;
}

int32_t fontDpi() {
    return scaleByDpi(96);
}

PangoContext* measuringContext() {
    struct Holder {
        PangoContext* context = nullptr;
        ~Holder() {
            if (context)
                g_object_unref(context);
        }
    };
    thread_local Holder holder;
    if (!holder.context)
        holder.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    return holder.context;
}

bool fontLoads(HFONT font) {
    PangoContext* context = measuringContext();
    configureContext(context, font->quality);
    PangoFont* loaded = pango_context_load_font(context, font->description);
    if (!loaded)
        return false;
    g_object_unref(loaded);
    return true;
}

void configureContext(PangoContext* context, int32_t quality) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_antialias(options, quality == kNonAntialiasedQuality ? CAIRO_ANTIALIAS_NONE
                                                                                : CAIRO_ANTIALIAS_GRAY);
    const cairo_font_options_t* current = pango_cairo_context_get_font_options(context);
    if (!current || !cairo_font_options_equal(current, options))
        pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    const double dpi = fontDpi();
    if (pango_cairo_context_get_resolution(context) != dpi)
        pango_cairo_context_set_resolution(context, dpi);
}

std::string utf8Of(const String& text) {
    if (text->isNull() || text->isEmpty())
        return std::string();
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

PangoLayout* createTextLayout(PangoContext* context, HFONT font, const String& text) {
    configureContext(context, font ? font->quality : kDefaultQuality);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    if (font) {
        pango_layout_set_font_description(layout, font->description);
        if (font->underline || font->strikeOut) {
            PangoAttrList* attributes = pango_attr_list_new();
            if (font->underline)
                pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (font->strikeOut)
                pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
    }
    const std::string utf8 = utf8Of(text);
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    return layout;
}

} // namespace tessel::gui::win32

#include "tessel/gui/win32/CFontFactory.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/gui/win32/CFont.h"
#include "tessel/gui/win32/fontSupport.h"

#include <fontconfig/fontconfig.h>

namespace tessel::gui::win32 {

namespace {

constexpr int32_t kLongestFaceName = 31;

String faceNameOf(const String& name) {
    if (name->isNull())
        return String(u"");
    return name->getLength() > kLongestFaceName ? String(name->slice(0, kLongestFaceName)) : name;
}

} // namespace

P<IFont> CFontFactory::createFont(const String& name, int32_t size, int32_t style, int32_t antialias, int32_t,
                                  int32_t) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, utf8Of(faceNameOf(name)).c_str());
    describeFont(description, fontHeightOfSize(size), style & 3);
    const int32_t quality = antialias == 1 ? kAntialiasedQuality
                            : antialias == 0 ? kNonAntialiasedQuality
                                             : kDefaultQuality;
    // As with LOGFONT here, the strike-out bit is not used.
    HFONT font = createFontHandle(description, (style & 4) != 0, false, quality);
    pango_font_description_free(description);
    try {
        if (!fontLoads(font))
            throw CError(String::concat("Error creating font '", faceNameOf(name)) + u"'.");
        return make<CFont>(font, nullptr, true);
    } catch (...) {
        deleteFont(font);
        throw;
    }
}

bool CFontFactory::fontExists(const String& name) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    const std::string family = utf8Of(faceNameOf(name));
    // An empty name asks for any family, as enumerating families without one does.
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace tessel::gui::win32

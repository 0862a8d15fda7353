#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"
#include "tessel/gui/win32/IWin32Font.h"

namespace tessel::gui::win32 {

// A font handle seen as a neutral font. Its description and metrics are read once, from the
// font that pango actually uses for the handle, so the face is the installed family that
// stands in for the requested one.
class CFont : public CObject, public virtual IWin32Font {
public:
    // A cairo context has no resolution of its own, so `dc` is accepted and the screen's
    // resolution used. With `owns` the handle is deleted with the object.
    CFont(HFONT font, HDC dc, bool owns);
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    String getName() override;
    int32_t getStyle() override;
    int32_t getAntialias() override;
    int32_t getSize() override;
    int32_t getAscent() override;
    int32_t getDescent() override;
    int32_t getLeading() override;
    P<IFont> deriveFont(int32_t size, int32_t style, int32_t reserved1, int32_t reserved2) override;
    HFONT getHFONT() override;

private:
    HFONT m_font;
    bool m_owns;
    String m_name;
    int32_t m_style = 0;
    int32_t m_antialias = -1;
    int32_t m_size = 0;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_leading = 0;
};

// The LOGFONT height of a neutral size on the screen: trunc(((dpi * size) / -72) * 0.6).
int32_t fontHeightOfSize(int32_t size);
// The neutral size of a font whose ascent plus descent is `height` pixels.
int32_t sizeOfFontHeight(int32_t height);

} // namespace tessel::gui::win32

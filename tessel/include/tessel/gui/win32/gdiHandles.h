#pragma once

#include <cstdint>

// The drawing handles of the native layer. On Linux a device context is a cairo context, a
// bitmap a cairo image surface over 32-bit pixels, and a font a pango font description
// together with what pango applies to texts rather than to fonts.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoFontDescription PangoFontDescription;

namespace tessel::gui::win32 {

using HDC = cairo_t*;
using HBITMAP = cairo_surface_t*;

// Font qualities as LOGFONT has them.
constexpr int32_t kDefaultQuality = 0;
constexpr int32_t kNonAntialiasedQuality = 3;
constexpr int32_t kAntialiasedQuality = 4;

struct SFontHandle {
    // Family, absolute pixel size, weight and slant.
    PangoFontDescription* description = nullptr;
    bool underline = false;
    bool strikeOut = false;
    int32_t quality = kDefaultQuality;
};
using HFONT = SFontHandle*;

// A handle over a copy of the description; deleteFont frees both.
HFONT createFontHandle(const PangoFontDescription* description, bool underline, bool strikeOut, int32_t quality);
void deleteFont(HFONT font);

// The font a new surface starts with: wxWidgets' GUI font while a wx application runs,
// "Sans" at 9 points on a 96-dpi screen otherwise. Lives as long as the process.
HFONT getDefaultGuiFont();

} // namespace tessel::gui::win32

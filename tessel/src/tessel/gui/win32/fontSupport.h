#pragma once

#include "tessel/String.h"
#include "tessel/gui/win32/gdiHandles.h"

#include <pango/pangocairo.h>

#include <string>

namespace tessel::gui::win32 {

// The screen's logical resolution that font sizes are converted with.
int32_t fontDpi();

// Whether pango finds any font for the handle; only a system without fonts has none.
bool fontLoads(HFONT font);

// The calling thread's context for measuring fonts without a surface.
PangoContext* measuringContext();

// Sets the resolution and the font options every text is measured and drawn with, so that a
// font's metrics agree with the surfaces' texts: hinted metrics, and antialiasing by the
// font's quality.
void configureContext(PangoContext* context, int32_t quality);

// One line of the text in the font, newlines included as characters.
PangoLayout* createTextLayout(PangoContext* context, HFONT font, const String& text);

std::string utf8Of(const String& text);

// Sets a LOGFONT height (its absolute value in pixels; 0 the default height) and the bold and
// italic bits of a style on a description.
void describeFont(PangoFontDescription* description, int32_t height, int32_t style);
void describeStyle(PangoFontDescription* description, int32_t style);

} // namespace tessel::gui::win32

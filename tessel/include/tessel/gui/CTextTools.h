#pragma once

#include "tessel/CObject.h"
#include "tessel/CRect.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/gui/CSize.h"
#include "tessel/gui/IDraw.h"
#include "tessel/gui/ITextRunList.h"
#include "tessel/gui/ITextRunSource.h"

#include <cstdint>

namespace tessel::gui {

// Measures, wraps and draws text with the fonts of a measuring surface. Lines break only
// at "\r\n \t"; one break character is used up at the end of a line, and carriage return
// and line feed always end one. A word wider than the maximum stays whole on a line of
// its own. "Descent" here always includes the font's external leading. Cheap to make;
// keeps no state besides the surface.
class CTextTools : public CObject {
public:
    explicit CTextTools(IDraw* surface);

    // The next line of the text wrapped to `maxWidth`, moving `position` past it; the null
    // string once the position is at the end (index -1). A fresh walk starts at
    // IString::START. `runs` and `width` receive the returned line's; `ascent` and
    // `descent` those of the last candidate measured, which may be a longer one that did
    // not fit.
    String nextLine(const String& text, ITextRunSource* runSource, IString::Position& position, int32_t maxWidth,
                    P<ITextRunList>* runs = nullptr, int32_t* width = nullptr, int32_t* ascent = nullptr,
                    int32_t* descent = nullptr);

    // Without runs, the surface's extent of the line in its current font; with runs, the
    // widths of the runs added up, each in its own font, and the largest ascent plus the
    // largest descent as height.
    CSize measureLine(const String& line, ITextRunList* runs, int32_t* ascent = nullptr, int32_t* descent = nullptr);

    // The number of lines of the wrapped text; each line adds its rounded ascent plus
    // descent times the spacing to the height. A width of 0 or less gives one line of
    // width 0, one line of the current font high, without measuring the text.
    int32_t measureText(const String& text, ITextRunSource* runSource, int32_t maxWidth, double lineSpacing,
                        int32_t* widestLine = nullptr, int32_t* height = nullptr);
    int32_t measureTextHeight(const String& text, ITextRunSource* runSource, int32_t maxWidth, double lineSpacing,
                              int32_t* widestLine = nullptr);

    // Draws the text wrapped to the rectangle's width on the target, each line placed by
    // the horizontal factor and the block by the vertical one (0 left or top, 1 right or
    // bottom). The block's height for the vertical placement is measured at spacing 1.0.
    // The target gets its font back, and its clip when `clip` pushed one, also when
    // drawing fails.
    void drawText(IDraw* target, const CRect& rect, const String& text, ITextRunSource* runSource,
                  double lineSpacing, double horizontal, double vertical, bool clip);

private:
    void drawLines(IDraw* target, const CRect& rect, const String& text, ITextRunSource* runSource,
                   double lineSpacing, double horizontal, double vertical);

    P<IDraw> m_surface;
};

} // namespace tessel::gui

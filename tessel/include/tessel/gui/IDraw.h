#pragma once

#include "tessel/CRect.h"
#include "tessel/IBase.h"
#include "tessel/IIcon.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/gui/CSize.h"
#include "tessel/gui/IDrawState.h"
#include "tessel/gui/IFont.h"
#include "tessel/gui/IImage.h"

#include <cstdint>

namespace tessel::gui {

// A drawing surface. Coordinates are logical (shifted by translateOrigin); colours are
// 0x00BBGGRR; rectangles are (x, y, width, height).
class IDraw : public virtual IBase {
public:
    virtual void setColor(uint32_t color) = 0;
    virtual uint32_t getColor() = 0;
    // 0 to 1; the opacity last set, not the effective one.
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() = 0;
    // Multiplies into the opacity factor, which saved states bring back.
    virtual void multiplyOpacity(double factor) = 0;
    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() = 0;
    virtual void translateOrigin(const CPoint& offset) = 0;
    // Intersected with the current clip; popClip never removes the surface's own entry.
    virtual void pushClip(const CRect& rect) = 0;
    virtual void popClip() = 0;
    // Replaces the top clip (intersected with the one below), or pushes when only the
    // surface's own entry is there.
    virtual void setClip(const CRect& rect) = 0;
    virtual CRect getClip() = 0;
    virtual P<IDrawState> saveState() = 0;
    virtual void restoreState(IDrawState* state) = 0;
    virtual int32_t getTextWidth(const String& text) = 0;
    virtual CSize getTextExtent(const String& text) = 0;
    virtual void drawPixel(const CPoint& point) = 0;
    // Both end points are drawn.
    virtual void drawLine(const CPoint& from, const CPoint& to) = 0;
    virtual void drawRect(const CRect& rect) = 0;
    virtual void fillRect(const CRect& rect) = 0;
    virtual void drawEllipse(const CRect& rect, int32_t penWidth) = 0;
    virtual void fillEllipse(const CRect& rect) = 0;
    // The text's top-left corner at the position.
    virtual void drawText(const CPoint& position, const String& text) = 0;
    // Placed by factors of the room left over (0 left or top, 0.5 centred, 1 right or
    // bottom), optionally clipped to the rectangle.
    virtual void drawTextAligned(const CRect& rect, const String& text, double horizontal, double vertical,
                                 bool clip) = 0;
    // The text, or its longest start followed by "\u2026" that fits the width, or empty.
    virtual String fitText(const String& text, int32_t width) = 0;
    // The widest line and the total height of the text wrapped to the width; lineCount,
    // when given, receives the number of lines. A style source of none means the font.
    virtual CSize measureTextBlock(const String& text, int32_t width, int32_t* lineCount, IBase* styleSource,
                                   double lineSpacing) = 0;
    virtual void drawTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                               IBase* styleSource, double lineSpacing) = 0;
    // The image, or the source rectangle of it (none: the whole), unscaled with its
    // top-left corner at the position. The flag is passed by callers and not used.
    virtual void drawImage(const CPoint& position, IImage* image, const CRect* source, bool flag) = 0;
    // The source rectangle (none: the whole image) into the destination, scaled when the
    // sizes differ.
    virtual void drawScaledImage(const CRect& destination, IImage* image, const CRect* source, bool flag) = 0;
    virtual void drawIcon(const CPoint& position, IIcon* icon) = 0;
    virtual void flush() = 0;
};

} // namespace tessel::gui

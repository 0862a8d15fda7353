#pragma once

#include "tessel/gui/win32/CDCDrawBase.h"
#include "tessel/gui/win32/CDIBDraw.h"

namespace tessel::gui::win32 {

// The surface over a context that somebody else made, such as a window's paint context.
// Full-opacity drawing goes straight onto it; the first primitive that needs blending copies
// the context's clip box into an off-screen CDIBDraw, all drawing then goes there, and flush
// (or destruction) paints the buffer back under the clip that was in force when buffering
// began.
class CDCDraw : public CDCDrawBase {
public:
    CDCDraw(HDC hdc, bool owns);
    ~CDCDraw() override;

    void attachDC(HDC hdc, void* window, bool owns) override;

    void setColor(uint32_t color) override;
    void setOpacity(double opacity) override;
    void multiplyOpacity(double factor) override;
    void setFont(IFont* font) override;
    void translateOrigin(const CPoint& offset) override;
    void restoreState(IDrawState* state) override;
    void drawPixel(const CPoint& point) override;
    void drawLine(const CPoint& from, const CPoint& to) override;
    void drawRect(const CRect& rect) override;
    void fillRect(const CRect& rect) override;
    void drawEllipse(const CRect& rect, int32_t penWidth) override;
    void fillEllipse(const CRect& rect) override;
    void drawText(const CPoint& position, const String& text) override;
    void drawImage(const CPoint& position, IImage* image, const CRect* source, bool flag) override;
    void drawScaledImage(const CRect& destination, IImage* image, const CRect* source, bool flag) override;
    void drawIcon(const CPoint& position, IIcon* icon) override;
    void flush() override;

    bool isBuffering() const { return m_buffering; }

protected:
    void blendPixel(const CPoint& point) override;
    void blendLine(const CPoint& from, const CPoint& to) override;
    void blendRect(const CRect& rect) override;
    void blendFillRect(const CRect& rect) override;
    void blendEllipse(const CRect& rect, int32_t penWidth) override;
    void blendFillEllipse(const CRect& rect) override;
    void blendText(const CPoint& position, const String& text) override;
    void blendTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                        IBase* styleSource, double lineSpacing) override;
    void selectClip(const CRect& rect) override;

private:
    // False for a context whose clip box is empty.
    bool ensureBuffer();
    // Where the clip box's top-left lies on the context's target, in the target's
    // coordinates without transformation.
    void targetPoint(double& x, double& y) const;

    bool m_buffering = false;
    P<CDIBDraw> m_buffer;
    P<IDrawState> m_bufferStartState;
    CRect m_bufferedClip;
};

} // namespace tessel::gui::win32

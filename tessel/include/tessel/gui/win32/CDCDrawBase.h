#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/TSimpleArray.h"
#include "tessel/gui/win32/IWin32DCDraw.h"

#include <cairo.h>

#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace tessel::gui::win32 {

class CDCDraw;

// The drawing operations of every surface over a cairo context. It keeps the state that
// IDraw exposes (colour, opacity, font, origin and a stack of clip rectangles), draws each
// primitive on the context when the result may be drawn directly, and otherwise hands it
// to a blended operation of the concrete surface.
//
// Device coordinates are the context's user coordinates when it was attached; logical
// coordinates are device coordinates minus the origin. Pixels, lines and rectangles are
// filled as whole pixels, ellipses without antialiasing, text through pango. The context's
// own state is saved at attach and restored when the surface goes.
class CDCDrawBase : public CObject, public virtual IWin32DCDraw {
public:
    class IDCDrawBaseState : public virtual IDrawState {
    public:
        virtual const uint32_t& getColor() = 0;
        virtual double getOpacityFactor() = 0;
        virtual double getOpacity() = 0;
        virtual P<IFont> getFont() = 0;
        virtual const CPoint& getOrigin() = 0;
        virtual const TSimpleArray<CRect>& getClipStack() = 0;
    };

    // What saveState gives; independent of the surface, it may be restored on any other.
    class CDCDrawBaseState : public CObject, public virtual IDCDrawBaseState {
    public:
        CDCDrawBaseState(uint32_t color, double opacityFactor, double opacity, IFont* font, const CPoint& origin,
                         const TSimpleArray<CRect>& clipStack);

        const uint32_t& getColor() override { return m_color; }
        double getOpacityFactor() override { return m_opacityFactor; }
        double getOpacity() override { return m_opacity; }
        P<IFont> getFont() override { return m_font; }
        const CPoint& getOrigin() override { return m_origin; }
        const TSimpleArray<CRect>& getClipStack() override { return m_clipStack; }

    private:
        uint32_t m_color;
        double m_opacityFactor;
        double m_opacity;
        P<IFont> m_font;
        CPoint m_origin;
        TSimpleArray<CRect> m_clipStack{10};
    };

    ~CDCDrawBase() override;
    CDCDrawBase(const CDCDrawBase&) = delete;
    CDCDrawBase& operator=(const CDCDrawBase&) = delete;

    // Takes over a context: its clip box becomes the bottom clip, the default GUI font the
    // font. `window` is the native window the context paints, or none; it is only kept. With
    // `owns` the context is destroyed with the surface.
    virtual void attachDC(HDC hdc, void* window, bool owns);
    // The icon at its size, over what the surface holds, whatever the opacity.
    virtual void drawIconDirect(const CPoint& position, IIcon* icon);

    void setColor(uint32_t color) override;
    uint32_t getColor() override;
    void setOpacity(double opacity) override;
    double getOpacity() override;
    void multiplyOpacity(double factor) override;
    void setFont(IFont* font) override;
    P<IFont> getFont() override;
    void translateOrigin(const CPoint& offset) override;
    void pushClip(const CRect& rect) override;
    void popClip() override;
    void setClip(const CRect& rect) override;
    CRect getClip() override;
    P<IDrawState> saveState() override;
    void restoreState(IDrawState* state) override;
    int32_t getTextWidth(const String& text) override;
    CSize getTextExtent(const String& text) override;
    void drawPixel(const CPoint& point) override;
    void drawLine(const CPoint& from, const CPoint& to) override;
    void drawRect(const CRect& rect) override;
    void fillRect(const CRect& rect) override;
    void drawEllipse(const CRect& rect, int32_t penWidth) override;
    void fillEllipse(const CRect& rect) override;
    void drawText(const CPoint& position, const String& text) override;
    void drawTextAligned(const CRect& rect, const String& text, double horizontal, double vertical,
                         bool clip) override;
    String fitText(const String& text, int32_t width) override;
    CSize measureTextBlock(const String& text, int32_t width, int32_t* lineCount, IBase* styleSource,
                           double lineSpacing) override;
    void drawTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                       IBase* styleSource, double lineSpacing) override;
    void drawImage(const CPoint& position, IImage* image, const CRect* source, bool flag) override;
    void drawScaledImage(const CRect& destination, IImage* image, const CRect* source, bool flag) override;
    void drawIcon(const CPoint& position, IIcon* icon) override;
    void flush() override;

    HDC getHDC() override;

protected:
    // Without a context; a concrete surface attaches one in its constructor.
    CDCDrawBase();

    virtual void blendPixel(const CPoint& point) = 0;
    virtual void blendLine(const CPoint& from, const CPoint& to) = 0;
    virtual void blendRect(const CRect& rect) = 0;
    virtual void blendFillRect(const CRect& rect) = 0;
    virtual void blendEllipse(const CRect& rect, int32_t penWidth) = 0;
    virtual void blendFillEllipse(const CRect& rect) = 0;
    virtual void blendText(const CPoint& position, const String& text) = 0;
    virtual void blendTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                                IBase* styleSource, double lineSpacing) = 0;
    // Stores the effective opacity, its complement and both as bytes.
    virtual void applyOpacity(double effective);
    // Makes the device rectangle the context's clip.
    virtual void selectClip(const CRect& rect);
    // Gives the context back (restored, and destroyed when owned); surfaces whose context
    // draws on memory of their own call it before that memory goes.
    void releaseContext();
    // Whether a primitive with these logical bounds may be drawn on the context directly.
    virtual bool beginDirect(const CRect& bounds);
    virtual void endDirect(const CRect& bounds);

    // The drawing state, for the concrete surfaces.
    const CPoint& origin() const { return m_origin; }
    const CRect& currentClip() const { return m_currentClip; }
    const TSimpleArray<CRect>& clipStack() const { return m_clipStack; }
    double effectiveOpacity() const { return m_effective; }
    double opacityComplement() const { return m_complement; }
    int32_t opacityByte() const { return m_opacityByte; }
    double opacityFactor() const { return m_opacityFactor; }

private:
    friend class CDCDraw;

    // Nothing at opacity 0; otherwise the direct drawing between beginDirect and endDirect,
    // or the blended form.
    template <class Direct, class Blend> void bracket(const CRect& bounds, Direct direct, Blend blend);
    void requireContext() const;
    void setSourceColor();
    void applyMatrix();
    void fillRects(const std::vector<CRect>& rects);
    void ellipsePath(double left, double top, double width, double height);
    PangoLayout* createLayout(const String& text);
    void paintPixels(const CRect& destination, cairo_surface_t* pixels);

    HDC m_hdc = nullptr;
    void* m_window = nullptr;
    bool m_ownsDC = false;
    bool m_dcFromWindow = false;
    uint32_t m_color = 0;
    double m_opacityFactor = 1.0;
    double m_opacity = 1.0;
    P<IFont> m_font;
    CPoint m_origin;
    double m_effective = 1.0;
    double m_complement = 0.0;
    int32_t m_opacityByte = 255;
    int32_t m_complementByte = 0;
    TSimpleArray<CRect> m_clipStack{10};
    CRect m_currentClip;
    // The context's own clip at attach, in device coordinates, which every clip lies within.
    std::vector<CRect> m_baseClip;
    cairo_matrix_t m_baseMatrix{};
    PangoContext* m_pango = nullptr;
};

} // namespace tessel::gui::win32

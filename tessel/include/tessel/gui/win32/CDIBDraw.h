#pragma once

#include "tessel/gui/IImageDraw.h"
#include "tessel/gui/IRGBAImage.h"
#include "tessel/gui/win32/CDCDrawBase.h"
#include "tessel/gui/win32/CWin32Bitmap.h"

namespace tessel::gui::win32 {

// The off-screen surface: its pixels, 0xAARRGGBB words top row first, are at once an RGBA
// picture and a cairo surface. Cairo draws only onto opaque pixels at full opacity (and
// sets their alpha afterwards); everything else is blended into the pixels here, keeping
// the alpha channel right. A new surface is opaque black.
class CDIBDraw : public CDCDrawBase, public virtual IImageDraw {
public:
    // CError "Error creating a GDI object of type 'DIBSection'" for a size that cannot be
    // held, "... 'Memory Device Context'" when cairo cannot draw on it.
    CDIBDraw(int32_t width, int32_t height);
    ~CDIBDraw() override;

    // The pixels; writing into them changes what the surface shows. The picture holds the
    // bitmap, so it outlives the surface.
    P<IRGBAImage> getImage();
    P<IImage> getSurfaceImage() override;
    P<IWin32Bitmap> getBitmap();
    CSize getSize() const { return {m_width, m_height}; }

    void drawImage(const CPoint& position, IImage* image, const CRect* source, bool flag) override;
    void drawScaledImage(const CRect& destination, IImage* image, const CRect* source, bool flag) override;
    // Blended into the pixels, so that the icon's alpha stays where the surface has some.
    void drawIconDirect(const CPoint& position, IIcon* icon) override;

protected:
    bool beginDirect(const CRect& bounds) override;
    void endDirect(const CRect& bounds) override;
    void blendPixel(const CPoint& point) override;
    void blendLine(const CPoint& from, const CPoint& to) override;
    void blendRect(const CRect& rect) override;
    void blendFillRect(const CRect& rect) override;
    void blendEllipse(const CRect& rect, int32_t penWidth) override;
    void blendFillEllipse(const CRect& rect) override;
    void blendText(const CPoint& position, const String& text) override;
    void blendTextBlock(const CRect& rect, const String& text, double horizontal, double vertical, bool clip,
                        IBase* styleSource, double lineSpacing) override;

private:
    // Device rectangle of the surface's pixels that a logical one covers within the clip.
    CRect visibleDeviceRect(const CRect& logical) const;
    void blendDeviceRect(const CRect& device);
    // The mask surface holds the primitive drawn in the colour over its contrast colour.
    bool prepareMask(const CRect& bounds, uint32_t color);
    void composeMask(const CRect& bounds, uint32_t color, bool smooth);
    void blendScanAt(const CRect& destination, IImageScan* scan, int32_t firstColumn, bool sourceOpaque);

    P<CWin32Bitmap> m_bitmap;
    P<IRGBAImage> m_image;
    int32_t m_width = 0;
    int32_t m_height = 0;
    P<CDIBDraw> m_mask;
    // The mask's state before prepareMask shifted and clipped it.
    P<IDrawState> m_maskState;
};

// Bitmaps of the size of an icon or a picture, holding it drawn over transparent pixels.
P<CWin32Bitmap> makeBitmapFromIcon(IIcon* icon);
P<CWin32Bitmap> makeBitmapFromImage(IImage* image);

} // namespace tessel::gui::win32

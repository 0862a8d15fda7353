#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IImage.h"
#include "tessel/gui/win32/IWin32Bitmap.h"

#include <cstdint>

namespace tessel::gui::win32 {

// The owner of a bitmap's pixels: width x height 32-bit words 0xAARRGGBB, top row first,
// with a cairo surface over them that sees the colours only. It outlives the surface that
// drew it as long as somebody holds it. Its picture operations are not implemented.
class CWin32Bitmap : public CObject, public virtual IWin32Bitmap, public virtual IImage {
public:
    // New pixels, all zero. A size cairo cannot hold raises CError "Error creating a GDI
    // object of type 'DIBSection'".
    CWin32Bitmap(int32_t width, int32_t height);
    ~CWin32Bitmap() override;
    CWin32Bitmap(const CWin32Bitmap&) = delete;
    CWin32Bitmap& operator=(const CWin32Bitmap&) = delete;

    HBITMAP getHBITMAP() override;
    uint8_t* getPixels() { return m_pixels; }

    CSize getSize() override;
    bool isOpaque() override;
    P<IPixelFormat> getPixelFormat() override;
    P<IImageScan> tryCreateScan(IPixelFormat* target, const CRect* rect, bool flag,
                                IImageScanConverterFactory* factory) override;
    P<IImageScan> createScan(IPixelFormat* target, const CRect* rect, bool flag,
                             IImageScanConverterFactory* factory) override;
    void setPixelOwner(IBase* owner) override;
    P<IBase> getPixelOwner() override;
    void setAttachment(IBase* attachment) override;
    P<IBase> getAttachment() override;

private:
    uint8_t* m_pixels = nullptr;
    HBITMAP m_surface = nullptr;
};

} // namespace tessel::gui::win32

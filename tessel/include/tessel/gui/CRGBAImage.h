#pragma once

#include "tessel/CObject.h"
#include "tessel/IAllocationTracker.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IRGBAImage.h"

namespace tessel::gui {

// An RGBA picture in one block of memory, its own or borrowed. A stride of 0 lets the
// image compute it (width times the bytes of a pixel). A negative size, or a buffer of
// more than kMaxBufferSize bytes, is refused before anything is allocated.
class CRGBAImage : public CObject, public virtual IRGBAImage {
public:
    static constexpr int64_t kMaxBufferSize = int64_t(1) << 30;

    // A new buffer of its own, contents undefined.
    CRGBAImage(const CSize& size, const IRGBAPixelFormat& format, int64_t stride = 0);
    // Over the caller's memory; with `owns` the image deletes it (delete[]) at the end.
    // The memory is not used when the buffer size is 0.
    CRGBAImage(uint8_t* memory, const CSize& size, const IRGBAPixelFormat& format, int64_t stride, bool owns);
    // A copy of another picture's pixels in this format.
    CRGBAImage(IImage* source, const IRGBAPixelFormat& format, int64_t stride = 0);
    // The rows of a scan, converted to this format by the process-wide converter manager.
    CRGBAImage(IImageScan* source, const IRGBAPixelFormat& format, int64_t stride = 0);
    ~CRGBAImage() override;
    CRGBAImage(const CRGBAImage&) = delete;
    CRGBAImage& operator=(const CRGBAImage&) = delete;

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

    P<IRGBAPixelFormat> getRGBAPixelFormat() override;
    const uint8_t* getBuffer() const override { return m_buffer; }
    uint8_t* getBuffer() override { return m_buffer; }
    int64_t getBufferSize() override { return m_bufferSize; }
    void fill(uint32_t color, double opacity) override;
    void setOpacity(double opacity) override;
    const uint8_t* getFirstRow() const override { return m_firstRow; }
    uint8_t* getFirstRow() override { return m_firstRow; }
    void setOpaque(bool opaque) override { m_opaque = opaque; }
    bool updateOpaque() override;
    int64_t getStride() override { return m_stride; }
    void mirrorHorizontally() override;
    void flipVertically() override;
    // Other pixel sizes than 4 bytes resample a 32-bit copy and convert back.
    void resize(int32_t width, int32_t height, int32_t mode) override;

    // The embedded format; valid as long as the image.
    const CRGBAPixelFormat& getFormat() const { return m_format; }
    int32_t getBytesPerPixel() const { return m_bytesPerPixel; }

private:
    void setUp(const CSize& size, int64_t stride, uint8_t* memory, bool owns);
    void releaseBuffer();
    void copyRows(IImageScan* scan);
    P<IImageScan> makeScan(IPixelFormat* target, const CRect* rect, bool flag, IImageScanConverterFactory* factory,
                           bool required);

    int32_t m_width = 0;
    int32_t m_height = 0;
    CRGBAPixelFormat m_format;
    int32_t m_bytesPerPixel = 0;
    uint8_t* m_buffer = nullptr;
    int64_t m_bufferSize = 0;
    bool m_ownsBuffer = false;
    uint8_t* m_firstRow = nullptr;
    int64_t m_stride = 0;
    bool m_opaque = false;
    P<IBase> m_pixelOwner;
    P<IBase> m_attachment;
    P<IAllocationTracker> m_tracker;
};

} // namespace tessel::gui

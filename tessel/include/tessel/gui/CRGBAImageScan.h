#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IImageScan.h"
#include "tessel/gui/IRGBAImage.h"

namespace tessel::gui {

// The rows of a rectangle of an RGBA image, handed out in place. The image must not be
// resized or flipped while the scan is in use.
class CRGBAImageScan : public CObject, public virtual IImageScan {
public:
    // None for the whole image; a rectangle outside the image raises CInvalidArgError.
    // The flag is not used.
    CRGBAImageScan(IRGBAImage* image, const CRect* rect, bool flag);

    CRect getBounds() override { return m_rect; }
    P<IPixelFormat> getPixelFormat() override;
    uint8_t* getRowData(int32_t plane) override;
    int64_t getRowSize(int32_t plane) override;
    int32_t getRowIndex() override { return m_rowIndex; }
    bool nextRow() override;
    int32_t skipRows(int32_t count) override;
    void reset() override;

private:
    static IRGBAImage* checkedImage(IRGBAImage* image);

    P<IRGBAImage> m_image;
    CRect m_rect;
    CRGBAPixelFormat m_format;
    int32_t m_bytesPerPixel;
    uint8_t* m_start;
    uint8_t* m_row;
    int32_t m_rowIndex = -1;
    int64_t m_rowSize;
    int64_t m_stride;
};

} // namespace tessel::gui

#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/CSize.h"
#include "tessel/gui/IImageScan.h"

#include <vector>

namespace tessel::gui {

// The rows of a scan resized to a target size, blended in fixed point. Sources that are
// not 24- or 32-bit with 8-bit colours are converted first; equal sizes pass through.
class CScalingImageScan : public CObject, public virtual IImageScan {
public:
    CScalingImageScan(IImageScan* source, const CSize& target);

    CRect getBounds() override;
    P<IPixelFormat> getPixelFormat() override;
    uint8_t* getRowData(int32_t plane) override;
    int64_t getRowSize(int32_t plane) override;
    int32_t getRowIndex() override;
    bool nextRow() override;
    int32_t skipRows(int32_t count) override;
    void reset() override;

private:
    void computeRow();
    void moveSourceTo(int32_t row);

    P<IImageScan> m_source;
    int32_t m_targetWidth;
    int32_t m_targetHeight;
    int32_t m_sourceWidth;
    int32_t m_sourceHeight;
    P<IPixelFormat> m_format;
    int32_t m_bitsPerPixel = 0;
    int32_t m_rowIndex = -1;
    int32_t m_cacheIndex = -1;
    std::vector<uint8_t> m_cache;
    std::vector<uint8_t> m_row;
    bool m_rowReady = false;
    bool m_scaling;
};

} // namespace tessel::gui

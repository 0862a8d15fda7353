#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IImageScan.h"

#include <memory>
#include <vector>

namespace tessel::gui {

// The rows of an RGBA scan in another RGBA layout, converted when a row's data is asked
// for. A source without alpha becomes fully opaque.
class CRGBAImageScanConverter : public CObject, public virtual IImageScan {
public:
    // CCastError when the source's format is not RGBA; CInvalidArgError for a layout of
    // more than 32 bits a pixel or 24 bits a channel.
    CRGBAImageScanConverter(IImageScan* source, const IRGBAPixelFormat& target);

    CRect getBounds() override;
    P<IPixelFormat> getPixelFormat() override;
    uint8_t* getRowData(int32_t plane) override;
    int64_t getRowSize(int32_t plane) override;
    int32_t getRowIndex() override;
    bool nextRow() override;
    int32_t skipRows(int32_t count) override;
    void reset() override;

private:
    void convertRow();

    P<IImageScan> m_source;
    CRGBAPixelFormat m_target;
    int32_t m_width;
    int64_t m_rowSize;
    std::vector<uint8_t> m_row;
    bool m_rowReady = false;
    int32_t m_sourceBytes;
    int32_t m_targetBytes;
    int32_t m_targetOffsets[4];
    int32_t m_sourceOffsets[4];
    uint32_t m_sourceMasks[4];
    std::shared_ptr<std::vector<uint32_t>> m_tables[4];
};

} // namespace tessel::gui

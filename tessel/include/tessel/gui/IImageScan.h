#pragma once

#include "tessel/CRect.h"
#include "tessel/P.h"
#include "tessel/gui/IPixelFormat.h"

#include <cstdint>

namespace tessel::gui {

// Hands out the rows of a picture one at a time, in a known pixel format. Row index -1
// stands before the first row. Every scan here has one plane, number 0; another plane
// raises CInvalidArgError.
class IImageScan : public virtual IBase {
public:
    virtual CRect getBounds() = 0;
    virtual P<IPixelFormat> getPixelFormat() = 0;
    virtual uint8_t* getRowData(int32_t plane) = 0;
    virtual int64_t getRowSize(int32_t plane) = 0;
    virtual int32_t getRowIndex() = 0;
    // False, without moving, at the last row.
    virtual bool nextRow() = 0;
    // Up to `count` rows, never beyond the last; the rows moved.
    virtual int32_t skipRows(int32_t count) = 0;
    // Back to before the first row.
    virtual void reset() = 0;
};

} // namespace tessel::gui

#include "readRGBARows.h"

#include "tessel/CException.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"

#include <cstring>

namespace tessel::gui::format::mng {

bool readRGBARows(IImage* image, std::vector<uint8_t>& pixels) {
    const CSize size = image->getSize();
    if (size.width < 0 || size.height < 0)
        return false;
    const int64_t rowBytes = int64_t(size.width) * 4;
    if (rowBytes * size.height > CRGBAImage::kMaxBufferSize)
        throw CError(u"The image is too large.");
    pixels.assign(size_t(rowBytes * size.height), 0);
    if (size.width == 0 || size.height == 0)
        return true;
    CRGBAPixelFormat rgba(32, 8, 0, 8, 8, 8, 16, 8, 24);
    P<IImageScan> scan = image->createScan(&rgba, nullptr, true, nullptr);
    for (int32_t y = 0; y < size.height; ++y) {
        if (!scan->nextRow() || scan->getRowSize(0) < rowBytes)
            return false;
        std::memcpy(pixels.data() + y * rowBytes, scan->getRowData(0), size_t(rowBytes));
    }
    return true;
}

} // namespace tessel::gui::format::mng

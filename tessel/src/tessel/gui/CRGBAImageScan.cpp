#include "tessel/gui/CRGBAImageScan.h"

#include "tessel/CException.h"

namespace tessel::gui {

CRGBAImageScan::CRGBAImageScan(IRGBAImage* image, const CRect* rect, bool)
    : m_image(image), m_format(*checkedImage(image)->getRGBAPixelFormat()) {
    const CSize size = image->getSize();
    m_rect = rect ? *rect : CRect{0, 0, size.width, size.height};
    if (m_rect.left < 0 || m_rect.top < 0 || m_rect.width < 0 || m_rect.height < 0 ||
        static_cast<int64_t>(m_rect.left) + m_rect.width > size.width ||
        static_cast<int64_t>(m_rect.top) + m_rect.height > size.height)
        throw CInvalidArgError(u"rect", u"CRGBAImageScan::CRGBAImageScan");
    m_bytesPerPixel = m_format.getBytesPerPixel();
    m_rowSize = static_cast<int64_t>(m_rect.width) * m_bytesPerPixel;
    m_stride = image->getStride();
    // One row before the first, so that the first nextRow lands on it.
    m_start = image->getFirstRow() + m_stride * (m_rect.top - 1) + static_cast<int64_t>(m_rect.left) * m_bytesPerPixel;
    m_row = m_start;
}

IRGBAImage* CRGBAImageScan::checkedImage(IRGBAImage* image) {
    if (!image)
        throw CInvalidArgError(u"image", u"CRGBAImageScan::CRGBAImageScan");
    return image;
}

P<IPixelFormat> CRGBAImageScan::getPixelFormat() {
    return P<IPixelFormat>(&m_format);
}

uint8_t* CRGBAImageScan::getRowData(int32_t plane) {
    if (plane != 0)
        throw CInvalidArgError(u"plane", u"CRGBAImageScan::getRowData");
    return m_row;
}

int64_t CRGBAImageScan::getRowSize(int32_t plane) {
    if (plane != 0)
        throw CInvalidArgError(u"plane", u"CRGBAImageScan::getRowSize");
    return m_rowSize;
}

bool CRGBAImageScan::nextRow() {
    if (m_rowIndex + 1 >= m_rect.height)
        return false;
    ++m_rowIndex;
    m_row += m_stride;
    return true;
}

int32_t CRGBAImageScan::skipRows(int32_t count) {
    if (count < 0)
        count = 0;
    if (static_cast<int64_t>(m_rowIndex) + count >= m_rect.height)
        count = m_rect.height - m_rowIndex - 1;
    if (count < 0)
        count = 0;
    m_row += m_stride * count;
    m_rowIndex += count;
    return count;
}

void CRGBAImageScan::reset() {
    m_rowIndex = -1;
    m_row = m_start;
}

} // namespace tessel::gui

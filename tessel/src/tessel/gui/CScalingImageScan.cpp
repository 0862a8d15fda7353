#include "tessel/gui/CScalingImageScan.h"

#include "tessel/CException.h"
#include "tessel/cast.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IImageScanConverterManager.h"

#include <algorithm>
#include <cstring>

namespace tessel::gui {

namespace {

bool scalesDirectly(const IRGBAPixelFormat* format) {
    if (!format)
        return false;
    const int32_t bits = format->getBitsPerPixel();
    const int32_t alpha = format->getAlphaBits();
    return format->getRedBits() == 8 && format->getGreenBits() == 8 && format->getBlueBits() == 8 &&
           (alpha == 0 || alpha == 8) && (bits == 24 || bits == 32);
}

} // namespace

CScalingImageScan::CScalingImageScan(IImageScan* source, const CSize& target)
    : m_source(source), m_targetWidth(target.width), m_targetHeight(target.height) {
    if (!source)
        throw CInvalidArgError(u"source", u"CScalingImageScan::CScalingImageScan");
    if (target.width < 0 || target.height < 0)
        throw CInvalidArgError(u"target", u"CScalingImageScan::CScalingImageScan");
    const CRect bounds = source->getBounds();
    m_sourceWidth = bounds.width;
    m_sourceHeight = bounds.height;
    m_scaling = m_sourceWidth != m_targetWidth || m_sourceHeight != m_targetHeight;
    if (!m_scaling)
        return;

    P<IPixelFormat> format = source->getPixelFormat();
    const IRGBAPixelFormat* rgba = queryCast<IRGBAPixelFormat>(format.get());
    if (scalesDirectly(rgba)) {
        m_format = format;
    } else {
        if (rgba && rgba->getAlphaBits() == 0)
            m_format = make<CRGBAPixelFormat>(24, 8, 0, 8, 8, 8, 16, 0, 0);
        else
            m_format = make<CRGBAPixelFormat>(32, 8, 0, 8, 8, 8, 16, 8, 24);
        m_source = convertScan(source, m_format);
    }
    m_bitsPerPixel = queryCast<IRGBAPixelFormat>(m_format.get())->getBitsPerPixel();
    const size_t n = static_cast<size_t>(m_bitsPerPixel / 8);
    m_row.resize(n * static_cast<size_t>(m_targetWidth));
    m_cache.resize(n * static_cast<size_t>(m_sourceWidth));
}

CRect CScalingImageScan::getBounds() {
    return CRect{0, 0, m_targetWidth, m_targetHeight};
}

P<IPixelFormat> CScalingImageScan::getPixelFormat() {
    return m_scaling ? m_format : m_source->getPixelFormat();
}

uint8_t* CScalingImageScan::getRowData(int32_t plane) {
    if (!m_scaling)
        return m_source->getRowData(plane);
    if (plane != 0)
        throw CInvalidArgError(u"plane", u"CScalingImageScan::getRowData");
    if (!m_rowReady)
        computeRow();
    return m_row.data();
}

int64_t CScalingImageScan::getRowSize(int32_t plane) {
    if (!m_scaling)
        return m_source->getRowSize(plane);
    if (plane != 0)
        throw CInvalidArgError(u"plane", u"CScalingImageScan::getRowSize");
    return static_cast<int64_t>(m_bitsPerPixel) * m_targetWidth / 8;
}

int32_t CScalingImageScan::getRowIndex() {
    return m_scaling ? m_rowIndex : m_source->getRowIndex();
}

bool CScalingImageScan::nextRow() {
    if (!m_scaling)
        return m_source->nextRow();
    if (m_rowIndex + 1 >= m_targetHeight)
        return false;
    ++m_rowIndex;
    m_rowReady = false;
    return true;
}

int32_t CScalingImageScan::skipRows(int32_t count) {
    if (!m_scaling)
        return m_source->skipRows(count);
    count = std::max(0, std::min(count, m_targetHeight - 1 - m_rowIndex));
    m_rowIndex += count;
    m_rowReady = false;
    return count;
}

void CScalingImageScan::reset() {
    if (!m_scaling) {
        m_source->reset();
        return;
    }
    m_rowIndex = -1;
    m_cacheIndex = -1;
    m_rowReady = false;
}

void CScalingImageScan::moveSourceTo(int32_t row) {
    const int32_t current = m_source->getRowIndex();
    if (row < current) {
        m_source->reset();
        m_source->skipRows(row + 1);
    } else if (row > current) {
        m_source->skipRows(row - current);
    }
}

void CScalingImageScan::computeRow() {
    if (m_rowIndex < 0 || m_targetWidth == 0 || m_targetHeight == 0 || m_sourceWidth == 0 || m_sourceHeight == 0)
        return;
    const int32_t n = m_bitsPerPixel / 8;
    const double y = m_targetHeight == 1 ? 0.0
                                          : static_cast<double>(m_rowIndex) / (m_targetHeight - 1) * (m_sourceHeight - 1);
    const int32_t e = static_cast<int32_t>(y);
    const double fy = y - e;
    if (e != m_cacheIndex) {
        moveSourceTo(e);
        std::memcpy(m_cache.data(), m_source->getRowData(0), m_cache.size());
        m_cacheIndex = e;
    }
    const uint8_t* top = m_cache.data();
    const uint8_t* bottom = top;
    if (fy > 0.001 && e + 1 < m_sourceHeight) {
        moveSourceTo(e + 1);
        bottom = m_source->getRowData(0);
    }
    const int64_t f = static_cast<int64_t>(fy * 2048);
    const int64_t g = 2048 - f;
    uint8_t* out = m_row.data();

    if (m_sourceWidth == 1) {
        for (int32_t k = 0; k < n; ++k)
            out[k] = static_cast<uint8_t>((g * top[k] + f * bottom[k]) >> 11);
        for (int32_t x = 1; x < m_targetWidth; ++x)
            std::memcpy(out + static_cast<int64_t>(x) * n, out, static_cast<size_t>(n));
        return;
    }

    const int64_t step = m_targetWidth == 1 ? 0 : (static_cast<int64_t>(m_sourceWidth - 1) << 20) / (m_targetWidth - 1);
    const int64_t last = static_cast<int64_t>(m_sourceWidth - 1) * n;
    int64_t t = 0;
    int64_t column = 0;
    auto blend = [&](uint8_t* pixel, int64_t left, int64_t right, int64_t b) {
        const int64_t c = 2048 - b;
        for (int32_t k = 0; k < n; ++k) {
            const int64_t l = g * top[left + k] + f * bottom[left + k];
            const int64_t r = g * top[right + k] + f * bottom[right + k];
            pixel[k] = static_cast<uint8_t>((c * l + b * r) >> 22);
        }
    };
    for (int32_t x = 0; x + 1 < m_targetWidth; ++x) {
        const int64_t left = column * n;
        const int64_t right = std::min(left + n, last);
        blend(out + static_cast<int64_t>(x) * n, left, right, t >> 9);
        t += step;
        if (t > 0xFFFFF) {
            column += t >> 20;
            t &= 0xFFFFF;
        }
    }
    blend(out + static_cast<int64_t>(m_targetWidth - 1) * n, std::min(column * n, last), last, t >> 9);
}

} // namespace tessel::gui

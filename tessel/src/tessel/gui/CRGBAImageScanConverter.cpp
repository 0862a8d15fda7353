#include "tessel/gui/CRGBAImageScanConverter.h"

#include "tessel/CException.h"
#include "tessel/cast.h"

#include <algorithm>

namespace tessel::gui {

namespace {

uint32_t maxOf(int32_t bits) {
    return bits <= 0 ? 0 : (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
}

void checkLayout(const IRGBAPixelFormat& format) {
    const int32_t bits = format.getBitsPerPixel();
    bool valid = bits >= 1 && bits <= 32;
    for (int32_t channel = 0; channel < 4 && valid; ++channel) {
        const int32_t channelBits = format.getChannelBits(channel);
        const int32_t offset = format.getChannelOffset(channel);
        valid = channelBits >= 0 && channelBits <= 24 && offset >= 0 && offset < 32;
    }
    if (!valid)
        throw CInvalidArgError(u"pixel format", u"CRGBAImageScanConverter::CRGBAImageScanConverter");
}

} // namespace

CRGBAImageScanConverter::CRGBAImageScanConverter(IImageScan* source, const IRGBAPixelFormat& target)
    : m_source(source), m_target(target) {
    if (!source)
        throw CInvalidArgError(u"source", u"CRGBAImageScanConverter::CRGBAImageScanConverter");
    P<IPixelFormat> sourceFormat = source->getPixelFormat();
    const IRGBAPixelFormat* from = checkedCast<IRGBAPixelFormat>(sourceFormat.get());
    if (!from)
        throwCastError(sourceFormat.get(), typeid(IRGBAPixelFormat));
    checkLayout(*from);
    checkLayout(m_target);
    m_sourceBytes = (from->getBitsPerPixel() + 7) / 8;
    m_targetBytes = (m_target.getBitsPerPixel() + 7) / 8;
    m_width = source->getBounds().width;
    m_rowSize = static_cast<int64_t>(m_width) * m_targetBytes;
    if (m_rowSize > 0)
        m_row.resize(static_cast<size_t>(m_rowSize));

    const bool sourceHasAlpha = from->getAlphaBits() > 0;
    for (int32_t t = 0; t < 4; ++t) {
        const int32_t sourceBits = from->getChannelBits(t);
        const int32_t targetBits = m_target.getChannelBits(t);
        m_targetOffsets[t] = m_target.getChannelOffset(t);
        m_sourceOffsets[t] = from->getChannelOffset(t);
        m_sourceMasks[t] = maxOf(sourceBits);
        const bool opaqueAlpha = t == 3 && !sourceHasAlpha;
        if (!opaqueAlpha) {
            for (int32_t earlier = t - 1; earlier >= 0 && !m_tables[t]; --earlier) {
                if (from->getChannelBits(earlier) == sourceBits && m_target.getChannelBits(earlier) == targetBits)
                    m_tables[t] = m_tables[earlier];
            }
            if (m_tables[t])
                continue;
        }
        const uint32_t targetMax = maxOf(targetBits);
        auto table = std::make_shared<std::vector<uint32_t>>(size_t(1) << std::max(sourceBits, 0));
        if (opaqueAlpha) {
            (*table)[0] = targetMax;
        } else if (sourceBits > 0) {
            const uint64_t sourceMax = maxOf(sourceBits);
            for (uint64_t i = 0; i < table->size(); ++i)
                (*table)[i] = static_cast<uint32_t>(std::min<uint64_t>(i * targetMax / sourceMax, targetMax));
        }
        m_tables[t] = std::move(table);
    }
}

void CRGBAImageScanConverter::convertRow() {
    // Before the first row there is nothing to read.
    if (m_source->getRowIndex() < 0)
        return;
    const uint8_t* in = m_source->getRowData(0);
    uint8_t* out = m_row.data();
    for (int32_t x = 0; x < m_width; ++x, in += m_sourceBytes, out += m_targetBytes) {
        uint32_t value = 0;
        for (int32_t k = 0; k < m_sourceBytes; ++k)
            value |= static_cast<uint32_t>(in[k]) << (8 * k);
        uint32_t result = 0;
        for (int32_t t = 0; t < 4; ++t)
            result |= (*m_tables[t])[(value >> m_sourceOffsets[t]) & m_sourceMasks[t]] << m_targetOffsets[t];
        for (int32_t k = 0; k < m_targetBytes; ++k)
            out[k] = static_cast<uint8_t>(result >> (8 * k));
    }
}

CRect CRGBAImageScanConverter::getBounds() {
    return m_source->getBounds();
}

P<IPixelFormat> CRGBAImageScanConverter::getPixelFormat() {
    return P<IPixelFormat>(&m_target);
}

uint8_t* CRGBAImageScanConverter::getRowData(int32_t plane) {
    if (plane != 0)
        throw CInvalidArgError(u"plane", u"CRGBAImageScanConverter::getRowData");
    if (!m_rowReady) {
        convertRow();
        m_rowReady = true;
    }
    return m_row.data();
}

int64_t CRGBAImageScanConverter::getRowSize(int32_t plane) {
    if (plane != 0)
        throw CInvalidArgError(u"plane", u"CRGBAImageScanConverter::getRowSize");
    return m_rowSize;
}

int32_t CRGBAImageScanConverter::getRowIndex() {
    return m_source->getRowIndex();
}

bool CRGBAImageScanConverter::nextRow() {
    const bool moved = m_source->nextRow();
    if (moved)
        m_rowReady = false;
    return moved;
}

int32_t CRGBAImageScanConverter::skipRows(int32_t count) {
    const int32_t moved = m_source->skipRows(count);
    if (moved > 0)
        m_rowReady = false;
    return moved;
}

void CRGBAImageScanConverter::reset() {
    m_source->reset();
    m_rowReady = false;
}

} // namespace tessel::gui

#include "tessel/gui/CRGBAImage.h"

#include "tessel/CException.h"
#include "tessel/gui/CRGBAImageScan.h"
#include "tessel/gui/CRGBAImageScanConverter.h"
#include "tessel/gui/IImageScanConverterManager.h"
#include "tessel/gui/resample.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace tessel::gui {

namespace {

uint64_t readPixel(const uint8_t* pixel, int32_t bytes) {
    uint64_t value = 0;
    for (int32_t k = 0; k < bytes; ++k)
        value |= static_cast<uint64_t>(pixel[k]) << (8 * k);
    return value;
}

void writePixel(uint8_t* pixel, uint64_t value, int32_t bytes) {
    for (int32_t k = 0; k < bytes; ++k)
        pixel[k] = static_cast<uint8_t>(value >> (8 * k));
}

uint64_t channelMax(int32_t bits) {
    return bits <= 0 ? 0 : (bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1);
}

// An 8-bit colour component reduced (or widened) to a channel of `bits` bits.
uint64_t fitComponent(uint32_t component, int32_t bits) {
    if (bits <= 0)
        return 0;
    return bits <= 8 ? component >> (8 - bits) : static_cast<uint64_t>(component) << (bits - 8);
}

const CRGBAPixelFormat& workingFormat() {
    static const CRGBAPixelFormat format(32, 8, 0, 8, 8, 8, 16, 8, 24);
    return format;
}

} // namespace

CRGBAImage::CRGBAImage(const CSize& size, const IRGBAPixelFormat& format, int64_t stride) : m_format(format) {
    setUp(size, stride, nullptr, false);
}

CRGBAImage::CRGBAImage(uint8_t* memory, const CSize& size, const IRGBAPixelFormat& format, int64_t stride, bool owns)
    : m_format(format) {
    setUp(size, stride, memory, owns);
}

CRGBAImage::CRGBAImage(IImage* source, const IRGBAPixelFormat& format, int64_t stride) : m_format(format) {
    if (!source)
        throw CInvalidArgError(u"source", u"CRGBAImage::CRGBAImage");
    setUp(source->getSize(), stride, nullptr, false);
    try {
        copyRows(source->createScan(&m_format, nullptr, true, nullptr));
    } catch (...) {
        releaseBuffer();
        throw;
    }
}

CRGBAImage::CRGBAImage(IImageScan* source, const IRGBAPixelFormat& format, int64_t stride) : m_format(format) {
    if (!source)
        throw CInvalidArgError(u"source", u"CRGBAImage::CRGBAImage");
    const CRect bounds = source->getBounds();
    setUp(CSize{bounds.width, bounds.height}, stride, nullptr, false);
    try {
        copyRows(getScanConverterManager()->createConverter(source, &m_format));
    } catch (...) {
        releaseBuffer();
        throw;
    }
}

CRGBAImage::~CRGBAImage() {
    releaseBuffer();
}

void CRGBAImage::setUp(const CSize& size, int64_t stride, uint8_t* memory, bool owns) {
    m_tracker = getAllocationTracker();
    const int32_t bits = m_format.getBitsPerPixel();
    if (bits < 1 || bits > 32)
        throw CInvalidArgError(u"pixel format", u"CRGBAImage::CRGBAImage");
    for (int32_t channel = 0; channel < 4; ++channel) {
        const int32_t channelBits = m_format.getChannelBits(channel);
        const int32_t offset = m_format.getChannelOffset(channel);
        if (channelBits < 0 || channelBits > 32 || offset < 0 || offset > 31)
            throw CInvalidArgError(u"pixel format", u"CRGBAImage::CRGBAImage");
    }
    if (size.width < 0 || size.height < 0)
        throw CInvalidArgError(u"size", u"CRGBAImage::CRGBAImage");
    const int32_t bytesPerPixel = (bits + 7) / 8;
    const int64_t rowLength = static_cast<int64_t>(bytesPerPixel) * size.width;
    if (stride == 0)
        stride = rowLength;
    // A caller's stride past the bound would overflow the buffer's size below.
    if (size.height > 0 && (stride > kMaxBufferSize || stride < -kMaxBufferSize))
        throw CError(u"The image is too large.");
    // Rows that overlap would let the last one run past the buffer.
    if (size.height > 0 && std::llabs(stride) < rowLength)
        throw CInvalidArgError(u"stride", u"CRGBAImage::CRGBAImage");
    const int64_t bufferSize = std::llabs(stride) * size.height;
    if (bufferSize > kMaxBufferSize || (size.height > 0 && rowLength > kMaxBufferSize))
        throw CError(u"The image is too large.");

    m_width = size.width;
    m_height = size.height;
    m_bytesPerPixel = bytesPerPixel;
    m_stride = stride;
    m_bufferSize = bufferSize;
    if (bufferSize == 0) {
        m_buffer = nullptr;
        m_ownsBuffer = false;
    } else if (memory) {
        m_buffer = memory;
        m_ownsBuffer = owns;
    } else {
        m_tracker->notifyAllocated(static_cast<int32_t>(bufferSize));
        try {
            m_buffer = new uint8_t[static_cast<size_t>(bufferSize)];
        } catch (...) {
            m_tracker->notifyReleased(static_cast<int32_t>(bufferSize));
            throw;
        }
        m_ownsBuffer = true;
    }
    m_firstRow = m_buffer && stride < 0 ? m_buffer + std::llabs(stride) * (m_height - 1) : m_buffer;
    m_opaque = false;
}

void CRGBAImage::releaseBuffer() {
    if (m_buffer && m_ownsBuffer) {
        m_tracker->notifyReleased(static_cast<int32_t>(m_bufferSize));
        delete[] m_buffer;
    }
    m_buffer = nullptr;
    m_firstRow = nullptr;
    m_ownsBuffer = false;
}

void CRGBAImage::copyRows(IImageScan* scan) {
    const int64_t rowLength = static_cast<int64_t>(m_bytesPerPixel) * m_width;
    uint8_t* row = m_firstRow;
    for (int32_t y = 0; y < m_height && scan->nextRow(); ++y, row += m_stride) {
        const int64_t size = std::min(scan->getRowSize(0), rowLength);
        std::memcpy(row, scan->getRowData(0), static_cast<size_t>(size));
    }
}

CSize CRGBAImage::getSize() {
    return CSize{m_width, m_height};
}

bool CRGBAImage::isOpaque() {
    return m_opaque;
}

P<IPixelFormat> CRGBAImage::getPixelFormat() {
    return P<IPixelFormat>(&m_format);
}

P<IRGBAPixelFormat> CRGBAImage::getRGBAPixelFormat() {
    return P<IRGBAPixelFormat>(&m_format);
}

P<IImageScan> CRGBAImage::makeScan(IPixelFormat* target, const CRect* rect, bool flag,
                                   IImageScanConverterFactory* factory, bool required) {
    P<IImageScan> scan = make<CRGBAImageScan>(this, rect, flag);
    if (m_format == target)
        return scan;
    P<IImageScanConverterFactory> converters = factory;
    if (!converters)
        converters = getScanConverterManager();
    return required ? converters->createConverter(scan, target) : converters->tryCreateConverter(scan, target);
}

P<IImageScan> CRGBAImage::tryCreateScan(IPixelFormat* target, const CRect* rect, bool flag,
                                        IImageScanConverterFactory* factory) {
    return makeScan(target, rect, flag, factory, false);
}

P<IImageScan> CRGBAImage::createScan(IPixelFormat* target, const CRect* rect, bool flag,
                                     IImageScanConverterFactory* factory) {
    return makeScan(target, rect, flag, factory, true);
}

void CRGBAImage::setPixelOwner(IBase* owner) {
    m_pixelOwner = owner;
}

P<IBase> CRGBAImage::getPixelOwner() {
    return m_pixelOwner;
}

void CRGBAImage::setAttachment(IBase* attachment) {
    m_attachment = attachment;
}

P<IBase> CRGBAImage::getAttachment() {
    return m_attachment;
}

void CRGBAImage::fill(uint32_t color, double opacity) {
    const uint64_t alpha = static_cast<uint64_t>(static_cast<double>(channelMax(m_format.getAlphaBits())) * opacity);
    uint64_t value = alpha << m_format.getAlphaOffset();
    for (int32_t channel = 0; channel < 3; ++channel) {
        const uint32_t component = (color >> (8 * channel)) & 0xFF;
        value |= fitComponent(component, m_format.getChannelBits(channel)) << m_format.getChannelOffset(channel);
    }
    uint8_t pattern[4];
    writePixel(pattern, value, m_bytesPerPixel);
    uint8_t* row = m_firstRow;
    for (int32_t y = 0; y < m_height; ++y, row += m_stride) {
        for (int32_t x = 0; x < m_width; ++x)
            std::memcpy(row + static_cast<int64_t>(x) * m_bytesPerPixel, pattern, static_cast<size_t>(m_bytesPerPixel));
    }
    setOpaque(opacity == 1.0);
}

void CRGBAImage::setOpacity(double opacity) {
    const uint64_t max = channelMax(m_format.getAlphaBits());
    const uint64_t alphaBits = static_cast<uint64_t>(static_cast<double>(max) * opacity) << m_format.getAlphaOffset();
    const uint64_t keep = ~(max << m_format.getAlphaOffset());
    uint8_t keepBytes[4], alphaBytes[4];
    writePixel(keepBytes, keep, 4);
    writePixel(alphaBytes, alphaBits, 4);
    if (max != 0) {
        uint8_t* row = m_firstRow;
        for (int32_t y = 0; y < m_height; ++y, row += m_stride) {
            uint8_t* pixel = row;
            for (int32_t x = 0; x < m_width; ++x, pixel += m_bytesPerPixel) {
                for (int32_t k = 0; k < m_bytesPerPixel; ++k)
                    pixel[k] = static_cast<uint8_t>((pixel[k] & keepBytes[k]) | alphaBytes[k]);
            }
        }
    }
    setOpaque(opacity == 1.0);
}

bool CRGBAImage::updateOpaque() {
    m_opaque = true;
    const uint64_t mask = channelMax(m_format.getAlphaBits()) << m_format.getAlphaOffset();
    if (mask == 0)
        return true;
    const uint8_t* row = m_firstRow;
    for (int32_t y = 0; y < m_height; ++y, row += m_stride) {
        const uint8_t* pixel = row;
        for (int32_t x = 0; x < m_width; ++x, pixel += m_bytesPerPixel) {
            if ((readPixel(pixel, m_bytesPerPixel) & mask) != mask) {
                m_opaque = false;
                return false;
            }
        }
    }
    return true;
}

void CRGBAImage::mirrorHorizontally() {
    const int32_t n = m_bytesPerPixel;
    uint8_t* row = m_firstRow;
    for (int32_t y = 0; y < m_height; ++y, row += m_stride) {
        for (int32_t j = 0; j < m_width / 2; ++j) {
            uint8_t* left = row + static_cast<int64_t>(j) * n;
            uint8_t* right = row + static_cast<int64_t>(m_width - 1 - j) * n;
            for (int32_t k = 0; k < n; ++k)
                std::swap(left[k], right[k]);
        }
    }
}

void CRGBAImage::flipVertically() {
    if (m_height > 0)
        m_firstRow += m_stride * (m_height - 1);
    m_stride = -m_stride;
}

void CRGBAImage::resize(int32_t width, int32_t height, int32_t mode) {
    if (width == m_width && height == m_height)
        return;
    // Checked before anything changes, so a bad mode keeps the picture.
    if (mode < 0 || mode > 2)
        throw CError(u"unknown scaling mode");
    auto resample = [mode](const CRGBAImage& from, CRGBAImage& to) {
        auto* routine = mode == 0 ? &resampleNearest : mode == 1 ? &resampleBilinear : &resampleFiltered;
        routine(from.m_firstRow, from.m_width, from.m_height, static_cast<int32_t>(from.m_stride), to.m_firstRow, 0,
                0, to.m_width, to.m_height, static_cast<int32_t>(to.m_stride));
    };
    P<CRGBAImage> fresh = make<CRGBAImage>(CSize{width, height}, m_format);
    if (m_bytesPerPixel == 4) {
        resample(*this, *fresh);
    } else {
        // The routines move four bytes a pixel: other sizes go through a 32-bit copy.
        const CRGBAPixelFormat& wide = workingFormat();
        P<CRGBAImage> source = make<CRGBAImage>(CSize{m_width, m_height}, wide);
        source->copyRows(make<CRGBAImageScanConverter>(make<CRGBAImageScan>(this, nullptr, true).get(), wide));
        P<CRGBAImage> scaled = make<CRGBAImage>(CSize{width, height}, wide);
        resample(*source, *scaled);
        fresh->copyRows(make<CRGBAImageScanConverter>(make<CRGBAImageScan>(scaled.get(), nullptr, true).get(),
                                                      m_format));
    }
    // The old buffer leaves with the temporary image, which releases it if it was ours.
    std::swap(m_width, fresh->m_width);
    std::swap(m_height, fresh->m_height);
    std::swap(m_buffer, fresh->m_buffer);
    std::swap(m_bufferSize, fresh->m_bufferSize);
    std::swap(m_ownsBuffer, fresh->m_ownsBuffer);
    std::swap(m_firstRow, fresh->m_firstRow);
    std::swap(m_stride, fresh->m_stride);
    m_opaque = false;
}

} // namespace tessel::gui

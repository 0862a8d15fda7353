#include "tessel/gui/CRGBAPixelFormat.h"

#include "tessel/CException.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

namespace tessel::gui {

namespace {

void checkChannel(int32_t channel, const char16_t* method) {
    if (channel < 0 || channel > 3)
        throw CInvalidArgError(u"channel", method);
}

} // namespace

CRGBAPixelFormat::CRGBAPixelFormat() = default;

CRGBAPixelFormat::CRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redOffset, int32_t greenBits,
                                   int32_t greenOffset, int32_t blueBits, int32_t blueOffset, int32_t alphaBits,
                                   int32_t alphaOffset)
    : m_bitsPerPixel(bitsPerPixel), m_bits{redBits, greenBits, blueBits, alphaBits},
      m_offsets{redOffset, greenOffset, blueOffset, alphaOffset} {}

CRGBAPixelFormat::CRGBAPixelFormat(const IRGBAPixelFormat& other) : m_bitsPerPixel(other.getBitsPerPixel()) {
    for (int32_t channel = 0; channel < 4; ++channel) {
        m_bits[channel] = other.getChannelBits(channel);
        m_offsets[channel] = other.getChannelOffset(channel);
    }
}

CRGBAPixelFormat::CRGBAPixelFormat(const CRGBAPixelFormat& other)
    : IBase(other), IPixelFormat(other), IRGBAPixelFormat(other), CObject(other),
      m_bitsPerPixel(other.m_bitsPerPixel) {
    for (int32_t channel = 0; channel < 4; ++channel) {
        m_bits[channel] = other.m_bits[channel];
        m_offsets[channel] = other.m_offsets[channel];
    }
}

CRGBAPixelFormat& CRGBAPixelFormat::operator=(const CRGBAPixelFormat& other) {
    m_bitsPerPixel = other.m_bitsPerPixel;
    for (int32_t channel = 0; channel < 4; ++channel) {
        m_bits[channel] = other.m_bits[channel];
        m_offsets[channel] = other.m_offsets[channel];
    }
    return *this;
}

int32_t CRGBAPixelFormat::getChannelBits(int32_t channel) const {
    checkChannel(channel, u"CRGBAPixelFormat::getChannelBits");
    return m_bits[channel];
}

int32_t CRGBAPixelFormat::getChannelOffset(int32_t channel) const {
    checkChannel(channel, u"CRGBAPixelFormat::getChannelOffset");
    return m_offsets[channel];
}

bool CRGBAPixelFormat::equals(const IRGBAPixelFormat& other) const {
    if (other.getBitsPerPixel() != m_bitsPerPixel)
        return false;
    for (int32_t channel = 0; channel < 4; ++channel) {
        if (other.getChannelBits(channel) != m_bits[channel] || other.getChannelOffset(channel) != m_offsets[channel])
            return false;
    }
    return true;
}

bool CRGBAPixelFormat::operator==(IBase* other) const {
    const IRGBAPixelFormat* format = queryCast<IRGBAPixelFormat>(other);
    return format && equals(*format);
}

String CRGBAPixelFormat::toString() {
    String text(u"RGBA pixel format (bpp: ");
    text.append(intToString(m_bitsPerPixel)).append(u", r: ").append(intToString(m_bits[0]));
    text.append(u" bits at ").append(intToString(m_offsets[0])).append(u", g:").append(intToString(m_bits[1]));
    text.append(u" bits at ").append(intToString(m_offsets[1])).append(u", b:").append(intToString(m_bits[2]));
    text.append(u" bits at ").append(intToString(m_offsets[2])).append(u", a:").append(intToString(m_bits[3]));
    text.append(u" bits at ").append(intToString(m_offsets[3])).append(u")");
    return text;
}

} // namespace tessel::gui

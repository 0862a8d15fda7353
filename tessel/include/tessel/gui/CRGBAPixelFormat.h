#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"
#include "tessel/gui/IRGBAPixelFormat.h"

namespace tessel::gui {

// An RGBA layout; its values are fixed at construction.
class CRGBAPixelFormat : public CObject, public virtual IRGBAPixelFormat {
public:
    // All values 0; for a member that is filled later by copying.
    CRGBAPixelFormat();
    CRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redOffset, int32_t greenBits, int32_t greenOffset,
                     int32_t blueBits, int32_t blueOffset, int32_t alphaBits, int32_t alphaOffset);
    explicit CRGBAPixelFormat(const IRGBAPixelFormat& other);
    CRGBAPixelFormat(const CRGBAPixelFormat& other);
    CRGBAPixelFormat& operator=(const CRGBAPixelFormat& other);

    int32_t getBitsPerPixel() const override { return m_bitsPerPixel; }
    int32_t getRedBits() const override { return m_bits[0]; }
    int32_t getGreenBits() const override { return m_bits[1]; }
    int32_t getBlueBits() const override { return m_bits[2]; }
    int32_t getAlphaBits() const override { return m_bits[3]; }
    int32_t getRedOffset() const override { return m_offsets[0]; }
    int32_t getGreenOffset() const override { return m_offsets[1]; }
    int32_t getBlueOffset() const override { return m_offsets[2]; }
    int32_t getAlphaOffset() const override { return m_offsets[3]; }
    int32_t getChannelBits(int32_t channel) const override;
    int32_t getChannelOffset(int32_t channel) const override;

    // Equal to any RGBA pixel format with the same nine values; anything else is unequal.
    bool operator==(IBase* other) const;
    bool operator!=(IBase* other) const { return !(*this == other); }
    bool equals(const IRGBAPixelFormat& other) const;

    // "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)"
    String toString() override;

    // Whole bytes a pixel takes.
    int32_t getBytesPerPixel() const { return (m_bitsPerPixel + 7) / 8; }

private:
    int32_t m_bitsPerPixel = 0;
    int32_t m_bits[4] = {0, 0, 0, 0};
    int32_t m_offsets[4] = {0, 0, 0, 0};
};

} // namespace tessel::gui

#pragma once

#include "tessel/CObject.h"
#include "tessel/IDisplaySetting.h"

namespace tessel::win32 {

// A display mode as the system facts read it.
struct SDisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t frequency = 0;
    int32_t bitsPerPixel = 0;
    int32_t logPixels = 0;
};

class CDisplaySetting : public CObject, public virtual IDisplaySetting {
public:
    explicit CDisplaySetting(const SDisplayMode& mode) : m_mode(mode) {}

    void getSize(int32_t& width, int32_t& height) override {
        width = m_mode.width;
        height = m_mode.height;
    }
    void getPosition(int32_t& x, int32_t& y) override {
        x = m_mode.x;
        y = m_mode.y;
    }
    int32_t getFrequency() override { return m_mode.frequency; }
    int32_t getBitsPerPixel() override { return m_mode.bitsPerPixel; }
    int32_t getLogPixels() override { return m_mode.logPixels; }

private:
    SDisplayMode m_mode;
};

} // namespace tessel::win32

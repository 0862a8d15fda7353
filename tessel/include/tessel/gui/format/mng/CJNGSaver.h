#pragma once

#include "tessel/CObject.h"
#include "tessel/IOutStream.h"
#include "tessel/gui/IImage.h"

#include <cstdint>

namespace tessel::gui::format::mng {

// Writes an image as a JNG file: the colour as a baseline JPEG at the saver's quality,
// the alpha as a greyscale JPEG at quality 90. Failures raise CMNGError.
class CJNGSaver : public CObject {
public:
    // Carries the output stream to libmng's write callback for one save.
    class CUserData : public CObject {
    public:
        explicit CUserData(IOutStream* stream) : m_stream(stream) {}
        IOutStream* getStream() const { return m_stream; }

    private:
        IOutStream* m_stream;
    };

    void save(IImage* image, IOutStream* stream);

    int32_t getQuality() const { return m_quality; }
    // 0 to 100.
    void setQuality(int32_t quality);

private:
    int32_t m_quality = 90;
};

} // namespace tessel::gui::format::mng

#include "embeddedImageSizes.h"

#include "tessel/CException.h"
#include "tessel/gui/CRGBAImage.h"

#include <cstring>

namespace tessel::gui::format::mng {

namespace {

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

bool fitsImageBound(uint32_t width, uint32_t height) {
    return uint64_t(width) * height * 4 <= uint64_t(CRGBAImage::kMaxBufferSize) &&
           uint64_t(width) * 4 <= uint64_t(CRGBAImage::kMaxBufferSize);
}

[[noreturn]] void refuse() {
    throw CError(u"The image is too large.");
}

} // namespace

void checkEmbeddedImageSizes(const uint8_t* data, size_t size) {
    uint32_t frameWidth = 0, frameHeight = 0;
    bool inFrame = false;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12)
            return;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (length >= 8) {
            const uint32_t width = bigEndian32(body);
            const uint32_t height = bigEndian32(body + 4);
            if (std::memcmp(type, "MHDR", 4) == 0) {
                if (!fitsImageBound(width, height))
                    refuse();
                frameWidth = width;
                frameHeight = height;
                inFrame = width != 0 && height != 0;
            } else if (std::memcmp(type, "IHDR", 4) == 0 || std::memcmp(type, "JHDR", 4) == 0 ||
                       std::memcmp(type, "BASI", 4) == 0) {
                if (!fitsImageBound(width, height) || (inFrame && (width > frameWidth || height > frameHeight)))
                    refuse();
            }
        }
        at += size_t(length) + 12;
    }
}

} // namespace tessel::gui::format::mng

#pragma once

#include "tessel/IInStream.h"

#include <cstdint>
#include <vector>

namespace tessel::gui::format::jpg {

struct DecodedJpeg {
    int32_t width = 0;
    int32_t height = 0;
    int components = 0;
    std::vector<uint8_t> pixels;
};

enum class EJpegResult { eDecoded, eFailed, eTooLarge };

// Decodes the stream with libjpeg: 3 components (RGB, greyscale as RGB) or 4 (CMYK as
// libjpeg gives it), rows top first. Fatal libjpeg errors give eFailed; an image beyond
// the bound eTooLarge, before the pixel buffer is allocated.
EJpegResult jpegDecompress(IInStream* stream, int64_t maxBytes, DecodedJpeg& result);

} // namespace tessel::gui::format::jpg

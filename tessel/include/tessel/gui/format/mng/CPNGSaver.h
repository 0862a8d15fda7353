#pragma once

#include "tessel/CObject.h"
#include "tessel/IOutStream.h"
#include "tessel/gui/IImage.h"

namespace tessel::gui::format::mng {

// Writes an image as a PNG file: 8-bit RGBA, unfiltered, one IDAT compressed at level 9.
// Failures raise CError; nothing reaches the stream before the whole file is built.
class CPNGSaver : public CObject {
public:
    void save(IImage* image, IOutStream* stream);
};

} // namespace tessel::gui::format::mng

#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IImageSaver.h"

namespace tessel::gui {

// Writes Windows bitmap (BMP) files of type 0: 32 bits a pixel, blue, green, red, alpha,
// bottom row first. Option and flag are not used.
class CBitmapImageSaver : public CObject, public virtual IImageSaver {
public:
    bool canSave(int32_t type, int32_t option, bool flag) override;
    bool trySave(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) override;
    // Creates or truncates the file through the process-wide stream manager.
    bool trySave(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) override;
    void save(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) override;
    void save(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) override;
};

} // namespace tessel::gui

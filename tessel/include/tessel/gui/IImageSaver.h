#pragma once

#include "tessel/IBase.h"
#include "tessel/IOutStream.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/gui/IImage.h"

#include <cstdint>

namespace tessel::gui {

// Writes pictures. The type is a numeric format code (0: bitmap); option and flag are
// passed through.
class IImageSaver : public virtual IBase {
public:
    virtual bool canSave(int32_t type, int32_t option, bool flag) = 0;
    // True when written.
    virtual bool trySave(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) = 0;
    virtual bool trySave(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) = 0;
    // CFileFormatNotSupportedError where trySave gives false.
    virtual void save(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) = 0;
    virtual void save(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) = 0;
};

} // namespace tessel::gui

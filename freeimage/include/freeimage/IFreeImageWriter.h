#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/String.h"
#include "tessel/gui/IImage.h"

namespace freeimage {

// Saves pictures as files; an existing file keeps the format of its content, a new one
// gets the format of its extension.
class IFreeImageWriter : public virtual tessel::IBase {
public:
    // CError with the target's path on failure; getLastError says why.
    virtual void saveImage(tessel::gui::IImage* image, const tessel::IURI& target) = 0;
    virtual void onError(int format, const char* message) = 0;
    virtual tessel::String getLastError() = 0;
};

} // namespace freeimage

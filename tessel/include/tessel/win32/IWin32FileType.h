#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel::win32 {

// What the desktop view of a file type reads besides IFileType.
class IWin32FileType : public virtual IBase {
public:
    // Set for the group entries ("Image Files", ...).
    virtual bool getFlag() = 0;
    // The perceived type (1 text, 2 image, 3 audio, 4 video, 5 compressed, 6 document,
    // 7 system, ...).
    virtual int32_t getPerceivedType() = 0;
};

} // namespace tessel::win32

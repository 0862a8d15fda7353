#pragma once

#include "tessel/CException.h"

namespace tessel::gui {

// "Error converting image data (<details>)." or, without details, "Error converting image data."
class CImageConversionError : public CError {
public:
    explicit CImageConversionError(const String& details = String());
};

} // namespace tessel::gui

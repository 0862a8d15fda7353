#pragma once

#include "tessel/IBase.h"

namespace tessel {

// Facts about a file that a file system gathers for display.
class IFileInformation : public virtual IBase {};

} // namespace tessel

#pragma once

#include "tessel/IBase.h"

namespace tessel {

// An icon that a file system or the icon factory hands out.
class IIcon : public virtual IBase {};

} // namespace tessel

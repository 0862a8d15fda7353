#pragma once

#include "tessel/IBase.h"

namespace kmx2::common {

// The audio streams a source offers to choose from. The sources of this system offer no
// choice and answer none.
class IAudioStreamInfos : public virtual tessel::IBase {};

} // namespace kmx2::common

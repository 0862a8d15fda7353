#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::gui {

// Reads animations.
class IAnimationLoader : public virtual IBase {};

} // namespace tessel::gui


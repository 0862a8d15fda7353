#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::media {

// The media devices of the machine.
class ISystem : public virtual IBase {};

} // namespace tessel::media

namespace tessel {

P<media::ISystem>& getMediaSystem();

} // namespace tessel

#pragma once

#include "tessel/CObject.h"
#include "tessel/media/ISystem.h"

namespace tessel::media::win32 {

class CSystem : public CObject, public virtual ISystem {};

} // namespace tessel::media::win32

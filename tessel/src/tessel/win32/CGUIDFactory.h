#pragma once

#include "tessel/CObject.h"
#include "tessel/IGUIDFactory.h"

namespace tessel::win32 {

class CGUIDFactory : public CObject, public virtual IGUIDFactory {};

} // namespace tessel::win32

#pragma once

#include "tessel/CObject.h"
#include "tessel/IIconFactory.h"

namespace tessel::win32 {

class CIconFactory : public CObject, public virtual IIconFactory {};

} // namespace tessel::win32

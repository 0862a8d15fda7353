#pragma once

#include "tessel/CObject.h"
#include "tessel/IPathes.h"

namespace tessel::win32 {

class CPathes : public CObject, public virtual IPathes {};

} // namespace tessel::win32

#pragma once

#include "tessel/CObject.h"
#include "tessel/IPipeManager.h"

namespace tessel::win32 {

class CPipeManager : public CObject, public virtual IPipeManager {};

} // namespace tessel::win32

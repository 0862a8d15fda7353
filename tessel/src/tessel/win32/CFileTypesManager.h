#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileTypesManager.h"

namespace tessel::win32 {

class CFileTypesManager : public CObject, public virtual IFileTypesManager {};

} // namespace tessel::win32

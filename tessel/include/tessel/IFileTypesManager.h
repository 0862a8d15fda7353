#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// File types known to the desktop and the programs that open them.
class IFileTypesManager : public virtual IBase {};

P<IFileTypesManager>& getFileTypesManager();

} // namespace tessel

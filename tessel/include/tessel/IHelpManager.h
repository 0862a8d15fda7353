#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// Opens the program's help documents.
class IHelpManager : public virtual IBase {};

P<IHelpManager>& getHelpManager();

} // namespace tessel

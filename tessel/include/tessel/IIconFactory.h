#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// Makes icons for files and URIs.
class IIconFactory : public virtual IBase {};

P<IIconFactory>& getIconFactory();

} // namespace tessel

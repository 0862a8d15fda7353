#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// Makes and parses GUIDs.
class IGUIDFactory : public virtual IBase {};

P<IGUIDFactory>& getGUIDFactory();

} // namespace tessel

#pragma once

#include "tessel/CObject.h"
#include "tessel/IHelpManager.h"

namespace tessel::win32 {

class CHelpManager : public CObject, public virtual IHelpManager {
public:
    P<IHelp> createHelp(const IURI& uri) override;
};

} // namespace tessel::win32

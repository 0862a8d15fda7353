#pragma once

#include "tessel/ISignal.h"
#include "tessel/P.h"

namespace tessel {

class ISignalFactory : public virtual IBase {
public:
    virtual P<ISignal> createSignal() = 0;
};

P<ISignalFactory>& getSignalFactory();

} // namespace tessel

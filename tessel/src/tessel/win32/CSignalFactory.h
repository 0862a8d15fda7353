#pragma once

#include "tessel/CObject.h"
#include "tessel/ISignalFactory.h"

namespace tessel::win32 {

class CSignalFactory : public CObject, public virtual ISignalFactory {
public:
    P<ISignal> createSignal() override;
};

} // namespace tessel::win32

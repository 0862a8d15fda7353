#pragma once

#include "tessel/IBase.h"
#include "tessel/IList.h"
#include "tessel/P.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A process as a snapshot saw it.
class IProcessInformation : public virtual IBase {
public:
    virtual uint32_t getProcessId() = 0;
    virtual uint32_t getParentProcessId() = 0;
    // The executable's name.
    virtual String getName() = 0;
};

class IProcessInformationNode : public virtual IProcessInformation {
public:
    // A new list of the children at the time of the call.
    virtual P<IList<IProcessInformationNode>> getChildren() = 0;
};

} // namespace tessel

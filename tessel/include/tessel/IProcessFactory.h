#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/PFrail.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IProcess;
class IURI;

// Starts programs named by URI. `arguments` is one command line of arguments, split by
// the Windows quoting rules; `workingFolder` may be empty; `extra` and `creationFlags`
// go to the process unchanged.
class IProcessFactory : public virtual IBase {
public:
    // None when the program's URI is not the factory's business.
    virtual P<IProcess> tryCreateProcess(const IURI& program, const String& arguments, PFrail<IURI> workingFolder,
                                         PFrail<IBase> extra, int32_t creationFlags) = 0;
    // CURITypeNotSupportedError instead of none.
    virtual P<IProcess> createProcess(const IURI& program, const String& arguments, PFrail<IURI> workingFolder,
                                      PFrail<IBase> extra, int32_t creationFlags) = 0;
};

} // namespace tessel

#pragma once

#include "tessel/CObject.h"
#include "tessel/IProcessFactory.h"

namespace tessel::win32 {

// Starts local programs: URIs whose scheme is "file" or that have none.
class CProcessFactory : public CObject, public virtual IProcessFactory {
public:
    P<IProcess> tryCreateProcess(const IURI& program, const String& arguments, PFrail<IURI> workingFolder,
                                 PFrail<IBase> extra, int32_t creationFlags) override;
    P<IProcess> createProcess(const IURI& program, const String& arguments, PFrail<IURI> workingFolder,
                              PFrail<IBase> extra, int32_t creationFlags) override;
};

} // namespace tessel::win32

#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/IProcessManager.h"
#include "tessel/TCleaningSimpleArray.h"

namespace tessel {

// Keeps the process factories in registration order and asks them in turn under its
// re-entrant mutex. A factory that throws ends the search.
class CProcessManager : public CObject, public virtual IProcessManager {
public:
    CProcessManager();
    ~CProcessManager() override;
    CProcessManager(const CProcessManager&) = delete;
    CProcessManager& operator=(const CProcessManager&) = delete;

    P<IProcess> tryCreateProcess(const IURI& program, const String& arguments, PFrail<IURI> workingFolder,
                                 PFrail<IBase> extra, int32_t creationFlags) override;
    P<IProcess> createProcess(const IURI& program, const String& arguments, PFrail<IURI> workingFolder,
                              PFrail<IBase> extra, int32_t creationFlags) override;
    void addProcessFactory(const P<IProcessFactory>& factory) override;
    void removeProcessFactory(const P<IProcessFactory>& factory) override;

private:
    P<IMutex> m_mutex;
    TCleaningSimpleArray<P<IProcessFactory>> m_factories{10};
};

} // namespace tessel

#include "tessel/CProcessManager.h"

#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/IProcess.h"
#include "tessel/IURI.h"

namespace tessel {

CProcessManager::CProcessManager() : m_mutex(createMutex()) {}

CProcessManager::~CProcessManager() {
    m_factories.clear();
    m_mutex = nullptr;
}

void CProcessManager::addProcessFactory(const P<IProcessFactory>& factory) {
    CMutexLock lock(m_mutex);
    m_factories.add(factory);
}

void CProcessManager::removeProcessFactory(const P<IProcessFactory>& factory) {
    CMutexLock lock(m_mutex);
    m_factories.remove(factory.get());
}

P<IProcess> CProcessManager::tryCreateProcess(const IURI& program, const String& arguments,
                                              PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                              int32_t creationFlags) {
    CMutexLock lock(m_mutex);
    int32_t count = m_factories.getCount();
    for (int32_t i = 0; i < count && i < m_factories.getCount(); ++i) {
        // Held for the call: a factory may remove itself meanwhile.
        P<IProcessFactory> factory = m_factories[i];
        if (P<IProcess> process = factory->tryCreateProcess(program, arguments, workingFolder, extra, creationFlags))
            return process;
    }
    return nullptr;
}

P<IProcess> CProcessManager::createProcess(const IURI& program, const String& arguments,
                                           PFrail<IURI> workingFolder, PFrail<IBase> extra, int32_t creationFlags) {
    P<IProcess> process = tryCreateProcess(program, arguments, workingFolder, extra, creationFlags);
    if (!process)
        throw CURITypeNotSupportedError(&program);
    return process;
}

} // namespace tessel

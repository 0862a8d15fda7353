#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/P.h"

namespace curlpp {

// libcurl's process-wide set-up, done once by the first handle and undone when the global
// object factory lets the initializer go.
class CCURLInitializer : public tessel::CObject {
public:
    CCURLInitializer();
    ~CCURLInitializer() override;

    // The process's initializer, created on the first request.
    static tessel::P<CCURLInitializer>& getInstance();

    void initialize();
    bool isInitialized();

private:
    tessel::P<tessel::IMutex> m_mutex;
    bool m_initialized = false;
};

} // namespace curlpp

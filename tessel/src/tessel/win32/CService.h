#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"
#include "tessel/win32/IWin32Service.h"

#include <atomic>
#include <string>

namespace tessel::win32 {

// A systemd unit asked and controlled over the system bus. The unit is the service name,
// with ".service" added when the name has no dot. Each operation opens its own bus
// connection; no bus, no unit or a refused call gives 0, false or no answer and leaves
// the errno value for `getLastError`. What happens goes to the log at DEBUG level.
class CService : public CObject, public virtual IWin32Service {
public:
    explicit CService(const String& name);

    bool Start() override;
    bool Stop() override;
    int32_t getState(bool wait, int32_t timeoutMs) override;
    int32_t isRunning() override;
    int32_t isStopped() override;
    int32_t getLastError() override;

    // The state of a unit's ActiveState text: 0 for texts that say nothing about it.
    static int32_t stateOfActiveState(const std::string& activeState);

private:
    enum class EControl { start, stop };
    bool control(EControl what);
    void debug(const std::string& text);

    String m_name;
    std::string m_unit;
    std::atomic<int32_t> m_lastError{0};
};

} // namespace tessel::win32

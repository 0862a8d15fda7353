#include "tessel/win32/CService.h"

#include "tessel/ILogManager.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <systemd/sd-bus.h>
#include <thread>

namespace tessel::win32 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDestination = "org.freedesktop.systemd1";
constexpr const char* kManagerPath = "/org/freedesktop/systemd1";
constexpr const char* kManager = "org.freedesktop.systemd1.Manager";
constexpr const char* kUnit = "org.freedesktop.systemd1.Unit";
constexpr int32_t kStopped = 1;
constexpr int32_t kRunning = 4;
constexpr int32_t kControlTimeoutMs = 30000;

// One system bus connection, closed when the operation ends.
struct SBus {
    ~SBus() { sd_bus_flush_close_unref(bus); }
    sd_bus* bus = nullptr;
};

struct SError {
    ~SError() { sd_bus_error_free(&error); }
    // The errno value of a failed call: the bus error's when it names one.
    int code(int result) const {
        const int named = sd_bus_error_get_errno(&error);
        return named > 0 ? named : -result;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
};

struct SMessage {
    ~SMessage() { sd_bus_message_unref(message); }
    sd_bus_message* message = nullptr;
};

std::string utf8Of(const String& text) {
    String utf8 = toUTF8(text);
    if (!utf8.get() || utf8->isNull() || utf8->isEmpty())
        return {};
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

// The errno value of a failure, or 0 on success; `text` receives the property.
int readProperty(sd_bus* bus, const std::string& path, const char* name, std::string& text) {
    SError error;
    char* value = nullptr;
    const int result = sd_bus_get_property_string(bus, kDestination, path.c_str(), kUnit, name, &error.error, &value);
    if (result < 0)
        return error.code(result);
    text = value ? value : "";
    std::free(value);
    return 0;
}

// The object path of a unit that systemd knows; ENOENT for one it has no file for.
int findUnit(sd_bus* bus, const std::string& unit, std::string& path) {
    for (const char* method : {"GetUnit", "LoadUnit"}) {
        SError error;
        SMessage reply;
        const int result = sd_bus_call_method(bus, kDestination, kManagerPath, kManager, method, &error.error,
                                              &reply.message, "s", unit.c_str());
        if (result < 0) {
            if (method[0] == 'L')
                return error.code(result);
            continue;
        }
        const char* found = nullptr;
        const int read = sd_bus_message_read(reply.message, "o", &found);
        if (read < 0 || !found)
            return read < 0 ? -read : EBADMSG;
        path = found;
        break;
    }
    std::string loadState;
    if (const int error = readProperty(bus, path, "LoadState", loadState))
        return error;
    return loadState == "not-found" ? ENOENT : 0;
}

} // namespace

CService::CService(const String& name) : m_name(name), m_unit(utf8Of(name)) {
    if (m_unit.find('.') == std::string::npos)
        m_unit += ".service";
}

int32_t CService::stateOfActiveState(const std::string& activeState) {
    if (activeState == "active" || activeState == "reloading")
        return kRunning;
    if (activeState == "inactive" || activeState == "failed")
        return kStopped;
    if (activeState == "activating")
        return 2;
    if (activeState == "deactivating")
        return 3;
    return 0;
}

void CService::debug(const std::string& text) {
    try {
        getLogManager()->debug(String(u"tessel"), fromUTF8(text.c_str(), int32_t(text.size())));
    } catch (...) {
        // Logging must not turn a service query into a failure.
    }
}

namespace {

// The unit's state now, or 0 with the error in `error`.
int32_t queryState(sd_bus* bus, const std::string& path, int& error) {
    std::string activeState;
    error = readProperty(bus, path, "ActiveState", activeState);
    if (error)
        return 0;
    const int32_t state = CService::stateOfActiveState(activeState);
    if (state == 0)
        error = EPROTO;
    return state;
}

} // namespace

int32_t CService::getState(bool wait, int32_t timeoutMs) {
    const std::string name = utf8Of(m_name);
    char text[512];
    SBus bus;
    int result = sd_bus_open_system(&bus.bus);
    if (result < 0) {
        m_lastError = -result;
        formatStringC(text, sizeof text, "CService::getState -> OpenSCManager failed (%d)", -result);
        debug(text);
        return 0;
    }
    std::string path;
    if (const int error = findUnit(bus.bus, m_unit, path)) {
        m_lastError = error;
        formatStringC(text, sizeof text, "CService::getState -> OpenService failed (%d)", error);
        debug(text);
        return 0;
    }
    const auto begin = Clock::now();
    const auto limit = std::chrono::milliseconds(std::max(timeoutMs, 1000));
    int error = 0;
    int32_t state = queryState(bus.bus, path, error);
    // A pending state is asked again each second until it settles or time runs out.
    while (wait && state != 0 && state != kRunning && state != kStopped) {
        if (Clock::now() - begin > limit) {
            error = ETIMEDOUT;
            formatStringC(text, sizeof text, "CService::GetRealServiceState -> QueryServiceStatusEx timed out (%d)",
                          error);
            debug(text);
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state = queryState(bus.bus, path, error);
    }
    if (state == 0) {
        formatStringC(text, sizeof text, "CService::GetRealServiceState -> QueryServiceStatusEx failed (%d)", error);
        debug(text);
    }
    if (error)
        m_lastError = error;
    formatStringC(text, sizeof text, "CService::getState (%s) -> Returned: %d", name.c_str(), state);
    debug(text);
    return state;
}

int32_t CService::isRunning() {
    const int32_t state = getState(false, kControlTimeoutMs);
    return state == 0 ? 0 : state == kStopped ? 2 : 1;
}

int32_t CService::isStopped() {
    const int32_t state = getState(false, kControlTimeoutMs);
    return state == 0 ? 0 : state == kStopped ? 1 : 2;
}

bool CService::Start() {
    const int32_t state = getState(true, kControlTimeoutMs);
    if (state == kRunning)
        return true;
    return control(EControl::start);
}

bool CService::Stop() {
    const int32_t state = getState(true, kControlTimeoutMs);
    if (state == kStopped)
        return true;
    return control(EControl::stop);
}

bool CService::control(EControl what) {
    const bool starting = what == EControl::start;
    const char* operation = starting ? "Start" : "Stop";
    const std::string name = utf8Of(m_name);
    char text[512];
    SBus bus;
    int result = sd_bus_open_system(&bus.bus);
    if (result < 0) {
        m_lastError = -result;
        formatStringC(text, sizeof text, "CService::%s -> OpenSCManager failed (%d)", operation, -result);
        debug(text);
        return false;
    }
    std::string path;
    if (const int error = findUnit(bus.bus, m_unit, path)) {
        m_lastError = error;
        formatStringC(text, sizeof text, "CService::%s -> OpenService failed (%d)", operation, error);
        debug(text);
        return false;
    }
    int error = 0;
    const int32_t state = queryState(bus.bus, path, error);
    if (state == 0) {
        m_lastError = error;
        return false;
    }
    if (starting && state != kStopped) {
        m_lastError = EALREADY;
        formatStringC(text, sizeof text, "CService::Start (%s) -> service already running", name.c_str());
        debug(text);
        return false;
    }
    {
        SError callError;
        SMessage reply;
        result = sd_bus_call_method(bus.bus, kDestination, kManagerPath, kManager, starting ? "StartUnit" : "StopUnit",
                                    &callError.error, &reply.message, "ss", m_unit.c_str(), "replace");
        if (result < 0) {
            m_lastError = callError.code(result);
            formatStringC(text, sizeof text, "CService::%s (%s) -> can not %s (%d)", operation, name.c_str(),
                          starting ? "start" : "stop", int(m_lastError));
            debug(text);
            return false;
        }
    }
    const int32_t wanted = starting ? kRunning : kStopped;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kControlTimeoutMs);
    for (;;) {
        if (queryState(bus.bus, path, error) == wanted) {
            formatStringC(text, sizeof text, "CService::%s (%s) -> success", operation, name.c_str());
            debug(text);
            return true;
        }
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    m_lastError = ETIMEDOUT;
    formatStringC(text, sizeof text, "CService::%s (%s) -> %s wait timeout", operation, name.c_str(),
                  starting ? "start" : "stop");
    debug(text);
    return false;
}

int32_t CService::getLastError() {
    return m_lastError.load();
}

} // namespace tessel::win32

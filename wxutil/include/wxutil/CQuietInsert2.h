#pragma once

#include "tessel/CObject.h"
#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/TFrailArray.h"

#include <cstdint>

// AutoPlay suppression. Linux desktops have no AutoPlay that a program could cancel, so
// nothing is started or registered: the starter and the controller report success, and
// the controller keeps its listeners for direct calls of allowAutoPlay.
namespace qis {

class CQuietInsert2 : public tessel::CObject {
public:
    CQuietInsert2() = default;
    ~CQuietInsert2() override = default;

    // Starts nothing; true.
    bool start();
};

} // namespace qis

namespace QuietInsert2 {

class IAutoPlayListener : public virtual tessel::IBase {
public:
    // True to let AutoPlay run for the medium.
    virtual bool allowAutoPlay(const tessel::String& path, uint32_t contentType, const tessel::String& label,
                               uint32_t serialNumber) = 0;
};

class IAutoplayController : public virtual tessel::IBase {
public:
    virtual bool initialise() = 0;
    // False when already enabled or when registration fails.
    virtual bool enableSuppression() = 0;
    // False when not enabled or when revoking fails.
    virtual bool disableSuppression() = 0;
    virtual void addListener(IAutoPlayListener* listener) = 0;
    virtual void addWeakListener(IAutoPlayListener* listener) = 0;
    virtual void removeListener(IAutoPlayListener* listener) = 0;
};

// The object that would be asked whether AutoPlay may run.
class CQueryCancelHandler : public tessel::CObject {
public:
    ~CQueryCancelHandler() override;
    bool registerHandler();
    bool revokeHandler();
    bool isRegistered() const { return m_registered; }
    // Every listener is asked, the last added first; false (cancel) when any says no.
    bool allowAutoPlay(const tessel::String& path, uint32_t contentType, const tessel::String& label,
                       uint32_t serialNumber);
    tessel::TFrailArray<IAutoPlayListener>& getListeners() { return m_listeners; }

private:
    bool m_registered = false;
    tessel::TFrailArray<IAutoPlayListener> m_listeners;
};

class CAutoplayController : public virtual IAutoplayController, public tessel::CObject {
public:
    CAutoplayController() = default;
    ~CAutoplayController() override;

    bool initialise() override;
    bool enableSuppression() override;
    bool disableSuppression() override;
    void addListener(IAutoPlayListener* listener) override;
    void addWeakListener(IAutoPlayListener* listener) override;
    void removeListener(IAutoPlayListener* listener) override;

    bool isRegistered() const { return m_registered; }
    // What the handler answers; true without a handler.
    bool allowAutoPlay(const tessel::String& path, uint32_t contentType, const tessel::String& label,
                       uint32_t serialNumber);

private:
    tessel::P<CQueryCancelHandler> m_handler;
    bool m_registered = false;
};

tessel::P<IAutoplayController> createAutoplayController();

} // namespace QuietInsert2

#include "wxutil/CQuietInsert2.h"


namespace qis {

bool CQuietInsert2::start() { return true; }

} // namespace qis

namespace QuietInsert2 {

CQueryCancelHandler::~CQueryCancelHandler() { revokeHandler(); }

bool CQueryCancelHandler::registerHandler() {
    m_registered = true;
    return true;
}

bool CQueryCancelHandler::revokeHandler() {
    m_registered = false;
    return true;
}

bool CQueryCancelHandler::allowAutoPlay(const tessel::String& path, uint32_t contentType, const tessel::String& label,
                                        uint32_t serialNumber) {
    bool allow = true;
    m_listeners.notifyAll([&](IAutoPlayListener* listener) {
        if (!listener->allowAutoPlay(path, contentType, label, serialNumber))
            allow = false;
    });
    return allow;
}

CAutoplayController::~CAutoplayController() {
    if (m_registered && m_handler)
        m_handler->revokeHandler();
}

bool CAutoplayController::initialise() {
    if (!m_handler)
        m_handler = tessel::make<CQueryCancelHandler>();
    return true;
}

bool CAutoplayController::enableSuppression() {
    if (m_registered || !m_handler || !m_handler->registerHandler())
        return false;
    m_registered = true;
    return true;
}

bool CAutoplayController::disableSuppression() {
    if (!m_registered || !m_handler || !m_handler->revokeHandler())
        return false;
    m_registered = false;
    return true;
}

void CAutoplayController::addListener(IAutoPlayListener* listener) {
    if (m_handler && listener)
        m_handler->getListeners().add(listener, true);
}

void CAutoplayController::addWeakListener(IAutoPlayListener* listener) {
    if (m_handler && listener)
        m_handler->getListeners().add(listener, false);
}

void CAutoplayController::removeListener(IAutoPlayListener* listener) {
    if (m_handler && listener)
        m_handler->getListeners().remove(listener);
}

bool CAutoplayController::allowAutoPlay(const tessel::String& path, uint32_t contentType, const tessel::String& label,
                                        uint32_t serialNumber) {
    return m_handler ? m_handler->allowAutoPlay(path, contentType, label, serialNumber) : true;
}

tessel::P<IAutoplayController> createAutoplayController() { return tessel::make<CAutoplayController>(); }

} // namespace QuietInsert2

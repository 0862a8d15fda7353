#include "tessel/CSystemExitAction.h"

namespace tessel {

CSystemExitAction::CSystemExitAction(const P<ISystem>& system) : m_system(system) {}

void CSystemExitAction::run() {
    P<ISystem> system = m_system ? m_system : getSystem();
    system->requestStop();
}

} // namespace tessel

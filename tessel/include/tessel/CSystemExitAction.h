#pragma once

#include "tessel/CObject.h"
#include "tessel/IAction.h"
#include "tessel/ISystem.h"

namespace tessel {

// Asks a system object to end the program; without one, the process-wide system object.
class CSystemExitAction : public CObject, public virtual IAction {
public:
    explicit CSystemExitAction(const P<ISystem>& system = nullptr);

    void run() override;

private:
    P<ISystem> m_system;
};

} // namespace tessel

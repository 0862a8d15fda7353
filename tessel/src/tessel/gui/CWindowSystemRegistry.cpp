#include "tessel/gui/CWindowSystemRegistry.h"

namespace tessel::gui {

CWindowSystemRegistry::CWindowSystemRegistry() : m_windowSystems(0, 0.8, 2.0) {}

void CWindowSystemRegistry::put(const String& name, IWindowSystem* windowSystem) {
    m_windowSystems.put(name, P<IWindowSystem>(windowSystem));
}

IWindowSystem* CWindowSystemRegistry::find(const String& name) const {
    auto* entry = m_windowSystems.find(name);
    return entry ? entry->value.get() : nullptr;
}

} // namespace tessel::gui

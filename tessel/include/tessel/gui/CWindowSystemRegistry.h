#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/TSimpleHashTable.h"
#include "tessel/gui/IWindowSystem.h"

namespace tessel::gui {

// Window systems by name; the native one stands under "default".
class CWindowSystemRegistry : public CObject {
public:
    CWindowSystemRegistry();

    // Enters or replaces the window system of that name; the registry keeps a reference.
    void put(const String& name, IWindowSystem* windowSystem);
    // None when nothing stands under the name.
    IWindowSystem* find(const String& name) const;

private:
    TSimpleHashTable<String, P<IWindowSystem>> m_windowSystems;
};

} // namespace tessel::gui

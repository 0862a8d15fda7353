#pragma once

#include "tessel/CRect.h"
#include "tessel/IBase.h"
#include "tessel/IEnum.h"
#include "tessel/IWorkerManager.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/gui/CSize.h"

#include <cstdint>

namespace tessel::gui {

class IDraw;
class IDragDropOperation;
class IFont;
class IMouseCursor;

// The window system behind the window model: it hands out the factories of core windows
// (the native counterparts of windows) by type name, runs workers on the user-interface
// thread and answers the platform's questions.
class IWindowSystem : public virtual IWorkerManager {
public:
    // Factories are kept in partitions named by their type names; one name may hold several.
    virtual void addCoreWindowFactory(const String& type, IBase* factory) = 0;
    // An empty type name removes the factory from every partition; true when any went.
    virtual bool removeCoreWindowFactory(const String& type, IBase* factory) = 0;
    // The first factory of the type; CNoSuchObjectError when there is none.
    virtual P<IBase> getCoreWindowFactory(const String& type) = 0;
    // The first factory of the type, or null.
    virtual P<IBase> findCoreWindowFactory(const String& type) = 0;
    virtual P<IEnum> getCoreWindowFactories(const String& type) = 0;

    // The platform's part.
    virtual P<IMouseCursor> getStandardCursor(int32_t kind) = 0;
    virtual P<IFont> getDefaultFont() = 0;
    virtual P<IDragDropOperation> createDragDropOperation(IBase* data, IBase* options) = 0;
    virtual CSize getScreenSize() = 0;
    // In screen coordinates.
    virtual CPoint getPointerPosition() = 0;
    virtual CRect getWorkArea() = 0;
    // Switches the running of workers on the user-interface thread on or off.
    virtual void setWorkerTimerEnabled(bool enabled) = 0;
    // An off-screen drawing surface.
    virtual P<IDraw> createImageDraw(const CSize& size) = 0;
};

} // namespace tessel::gui

namespace tessel {

P<gui::IWindowSystem>& getWindowSystem();

} // namespace tessel

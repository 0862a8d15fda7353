#include "tessel/gui/win32/CWindowSystem.h"

#include "tessel/CException.h"
#include "tessel/gui/IDragDropOperation.h"
#include "tessel/gui/IDraw.h"
#include "tessel/gui/IFont.h"
#include "tessel/gui/IMouseCursor.h"

namespace tessel::gui::win32 {

void CWindowSystem::init() {
    // The factories of the core controls are registered here once the controls exist.
}

P<IMouseCursor> CWindowSystem::getStandardCursor(int32_t) {
    throw CMethodNotImplementedError(u"CWindowSystem::getStandardCursor", this);
}

P<IFont> CWindowSystem::getDefaultFont() {
    throw CMethodNotImplementedError(u"CWindowSystem::getDefaultFont", this);
}

P<IDragDropOperation> CWindowSystem::createDragDropOperation(IBase*, IBase*) {
    throw CMethodNotImplementedError(u"CWindowSystem::createDragDropOperation", this);
}

CSize CWindowSystem::getScreenSize() {
    throw CMethodNotImplementedError(u"CWindowSystem::getScreenSize", this);
}

CPoint CWindowSystem::getPointerPosition() {
    throw CMethodNotImplementedError(u"CWindowSystem::getPointerPosition", this);
}

CRect CWindowSystem::getWorkArea() {
    throw CMethodNotImplementedError(u"CWindowSystem::getWorkArea", this);
}

void CWindowSystem::setWorkerTimerEnabled(bool) {
    throw CMethodNotImplementedError(u"CWindowSystem::setWorkerTimerEnabled", this);
}

P<IDraw> CWindowSystem::createImageDraw(const CSize&) {
    throw CMethodNotImplementedError(u"CWindowSystem::createImageDraw", this);
}

} // namespace tessel::gui::win32

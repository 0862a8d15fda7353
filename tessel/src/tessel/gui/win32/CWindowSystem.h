#pragma once

#include "tessel/gui/CWindowSystemBase.h"

namespace tessel::gui::win32 {

// The native window system of the process.
class CWindowSystem : public CWindowSystemBase {
public:
    // Called once, right after construction, by the window system's creator.
    void init();

    // Until the native windows arrive these raise CMethodNotImplementedError.
    P<IMouseCursor> getStandardCursor(int32_t kind) override;
    P<IFont> getDefaultFont() override;
    P<IDragDropOperation> createDragDropOperation(IBase* data, IBase* options) override;
    CSize getScreenSize() override;
    CPoint getPointerPosition() override;
    CRect getWorkArea() override;
    void setWorkerTimerEnabled(bool enabled) override;
    P<IDraw> createImageDraw(const CSize& size) override;
};

} // namespace tessel::gui::win32

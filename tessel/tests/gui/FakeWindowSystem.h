#pragma once

#include "tessel/gui/CWindowSystemBase.h"
#include "tessel/gui/IDragDropOperation.h"
#include "tessel/gui/IDraw.h"
#include "tessel/gui/IFont.h"
#include "tessel/gui/IMouseCursor.h"

#include <string>
#include <vector>

// A window system with the shared registry and no platform behind it: the platform's
// questions get fixed answers and are recorded.
class FakeWindowSystem : public tessel::gui::CWindowSystemBase {
public:
    std::vector<std::string> calls;

    tessel::P<tessel::gui::IMouseCursor> getStandardCursor(int32_t) override {
        calls.push_back("getStandardCursor");
        return nullptr;
    }
    tessel::P<tessel::gui::IFont> getDefaultFont() override {
        calls.push_back("getDefaultFont");
        return defaultFont;
    }
    tessel::P<tessel::gui::IDragDropOperation> createDragDropOperation(tessel::IBase*, tessel::IBase*) override {
        calls.push_back("createDragDropOperation");
        return nullptr;
    }
    tessel::gui::CSize getScreenSize() override { return {1024, 768}; }
    tessel::CPoint getPointerPosition() override { return pointer; }
    tessel::CRect getWorkArea() override { return {0, 0, 1024, 740}; }
    void setWorkerTimerEnabled(bool) override { calls.push_back("setWorkerTimerEnabled"); }
    tessel::P<tessel::gui::IDraw> createImageDraw(const tessel::gui::CSize&) override { return nullptr; }

    tessel::P<tessel::gui::IFont> defaultFont;
    tessel::CPoint pointer; // in screen coordinates
};

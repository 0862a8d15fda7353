#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/gui/CFileDropEvent.h"
#include "tessel/gui/CKeyEvent.h"
#include "tessel/gui/CMouseButtonEvent.h"
#include "tessel/gui/CMouseCrossEvent.h"
#include "tessel/gui/CMouseDragEvent.h"
#include "tessel/gui/CMouseMoveEvent.h"
#include "tessel/gui/CMouseWheelEvent.h"
#include "tessel/gui/IWindow.h"
#include "tessel/gui/windowListeners.h"

#include <string>
#include <vector>

// Writes down every input event it hears, one short line each ("press 0", "click 0",
// "drag start", "drag end cancelled", "move 3,4", "enter", "file file:///tmp/a").
class InputRecorder : public tessel::CObject,
                      public virtual tessel::gui::IMouseButtonListener,
                      public virtual tessel::gui::IMouseDragListener,
                      public virtual tessel::gui::IMouseMoveListener,
                      public virtual tessel::gui::IMouseCrossListener,
                      public virtual tessel::gui::IFileDropListener,
                      public virtual tessel::gui::IWindowFocusListener {
public:
    std::vector<std::string> log;
    bool logMoves = true;

    void onMouseButton(tessel::gui::IMouseButtonEvent* event) override {
        static const char* kinds[] = {"press", "release", "click", "double"};
        log.push_back(std::string(kinds[event->getAction()]) + " " + std::to_string(event->getButton()));
    }
    void onDragStart(tessel::gui::IMouseDragEvent*) override { log.push_back("drag start"); }
    void onDragMove(tessel::gui::IMouseDragEvent*) override { log.push_back("drag"); }
    void onDragEnd(tessel::gui::IMouseDragEvent* event) override {
        log.push_back(event->isCancelled() ? "drag end cancelled" : "drag end");
    }
    void onMouseMove(tessel::gui::IMouseMoveEvent* event) override {
        if (logMoves)
            log.push_back("move " + std::to_string(event->getPosition().x) + "," +
                          std::to_string(event->getPosition().y));
    }
    void onMouseCross(tessel::gui::IMouseCrossEvent* event) override {
        log.push_back(event->getCrossing() == tessel::gui::IMouseCrossEvent::eEntered ? "enter" : "leave");
    }
    void onFileDrop(tessel::gui::IFileDropEvent* event) override {
        tessel::P<tessel::IConstArray> files = event->getFiles();
        for (int32_t i = 0; i < files->getCount(); ++i) {
            auto* uri = dynamic_cast<tessel::IURI*>(files->get(i));
            log.push_back("file " + (uri ? text(uri->toString()) : std::string("?")));
        }
    }
    void onFocusChanged(tessel::gui::IWindow*) override { log.push_back("focus"); }

    // Only the lines that are no moves.
    std::vector<std::string> withoutMoves() const {
        std::vector<std::string> kept;
        for (const std::string& line : log) {
            if (line.rfind("move", 0) != 0)
                kept.push_back(line);
        }
        return kept;
    }

    static std::string text(const tessel::String& value) {
        std::string out;
        for (int32_t i = 0; i < value->getLength(); ++i)
            out.push_back(static_cast<char>(value->charAt(i)));
        return out;
    }
};

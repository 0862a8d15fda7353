#pragma once

#include "FakeCoreWindow.h"
#include "FakeWindowSystem.h"
#include "WindowTestSupport.h"

#include "tessel/CObject.h"
#include "tessel/gui/CFrameWindow.h"
#include "tessel/gui/coreWindowFactoryIds.h"

#include <string>
#include <vector>

// A plain window over the fake canvas factory; the top of a test tree realizes without a
// parent.
class PlainTestWindow : public tessel::gui::CWindow {
public:
    explicit PlainTestWindow(tessel::gui::IWindowSystem* windowSystem = nullptr)
        : tessel::gui::CWindow(nullptr, windowSystem) {}
    void realizeAsRoot(tessel::gui::IWindowSystem* windowSystem) { buildCoreWindow(windowSystem); }

protected:
    tessel::P<tessel::gui::ICoreWindow> createCoreWindow() override {
        tessel::P<tessel::IBase> factory =
            getWindowSystem()->getCoreWindowFactory(tessel::gui::CoreCanvasWindowFactoryName);
        return tessel::checkedCast<IFakeCoreWindowFactory>(factory.get())
            ->create(this, getParentCoreWindow().get(), getCreationProperties());
    }
};

// Hears rectangle and visibility changes and close requests, writing them to a log; its
// canClose answers `allowClose`.
class FrameLog : public tessel::CObject,
                 public virtual tessel::gui::IWindowRectListener,
                 public virtual tessel::gui::IWindowVisibilityListener,
                 public virtual tessel::gui::IFrameWindowListener {
public:
    FrameLog(std::vector<std::string>* log, std::string name, bool allowClose = true)
        : m_log(log), m_name(std::move(name)), allowClose(allowClose) {}
    void onRectChanged(tessel::gui::IWindow*) override { say("rect"); }
    void onVisibilityChanged(tessel::gui::IWindow* window) override { say(window->isVisible() ? "shown" : "hidden"); }
    bool canClose(tessel::gui::IFrameWindow*) override { return say("canClose"), allowClose; }
    void onClose(tessel::gui::IFrameWindow*) override { say("onClose"); }

private:
    void say(const std::string& what) { m_log->push_back(m_name.empty() ? what : m_name + " " + what); }
    std::vector<std::string>* m_log;
    std::string m_name;

public:
    bool allowClose;
};

// A window system with fake frame, modal frame and canvas factories.
struct FrameSystem {
    FrameSystem() {
        system->addCoreWindowFactory(tessel::gui::CoreFrameWindowFactoryName, frames.get());
        system->addCoreWindowFactory(tessel::gui::CoreModalFrameWindowFactoryName, frames.get());
        system->addCoreWindowFactory(tessel::gui::CoreCanvasWindowFactoryName, canvases.get());
    }
    tessel::P<FakeWindowSystem> system = tessel::make<FakeWindowSystem>();
    tessel::P<FakeCoreFrameWindowFactory> frames = tessel::make<FakeCoreFrameWindowFactory>();
    tessel::P<FakeCoreWindowFactory> canvases = tessel::make<FakeCoreWindowFactory>();
};

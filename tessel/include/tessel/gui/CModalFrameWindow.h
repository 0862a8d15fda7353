#pragma once

#include "tessel/gui/CFrameWindow.h"
#include "tessel/gui/IModalFrameWindow.h"

namespace tessel::gui {

// A frame window over a core modal frame window made by the factory registered under
// "tessel.gui.CoreModalFrameWindowFactory"; the core runs the loop.
class CModalFrameWindow : public CFrameWindow, public virtual IModalFrameWindow {
public:
    CModalFrameWindow(int32_t frameStyle, const String& title, IAction* closeAction, IValueList* settings = nullptr,
                      IWindowSystem* windowSystem = nullptr);
    ~CModalFrameWindow() override;

    void setResult(int32_t result) override;
    int32_t getResult() override;
    int32_t runModal() override;
    void endModal(int32_t result) override;

protected:
    P<ICoreWindow> createCoreWindow() override;
    void detachCoreWindow() override;

private:
    P<ICoreModalFrameWindow> m_coreModalFrame;
    int32_t m_result = 0;
};

} // namespace tessel::gui

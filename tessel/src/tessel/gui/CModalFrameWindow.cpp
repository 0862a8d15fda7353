#include "tessel/gui/CModalFrameWindow.h"

#include "tessel/cast.h"
#include "tessel/gui/coreWindowFactoryIds.h"

namespace tessel::gui {

CModalFrameWindow::CModalFrameWindow(int32_t frameStyle, const String& title, IAction* closeAction,
                                     IValueList* settings, IWindowSystem* windowSystem)
    : CFrameWindow(settings, windowSystem) {
    // Run from here, so that realizing builds the modal core.
    init(frameStyle, title, closeAction);
}

CModalFrameWindow::~CModalFrameWindow() {
    CWindow::disposeItems();
    m_coreModalFrame = nullptr;
}

P<ICoreWindow> CModalFrameWindow::createCoreWindow() {
    P<IBase> object = getWindowSystem()->getCoreWindowFactory(CoreModalFrameWindowFactoryName);
    ICoreModalFrameWindowFactory* factory = checkedCast<ICoreModalFrameWindowFactory>(object.get());
    P<ICoreModalFrameWindow> core;
    factory->create(core, this, getCreationProperties());
    m_coreModalFrame = core;
    setCoreFrame(core.get());
    return core;
}

void CModalFrameWindow::detachCoreWindow() {
    // The frame's part copies the native rectangle and state back first.
    CFrameWindow::detachCoreWindow();
    m_coreModalFrame = nullptr;
}

void CModalFrameWindow::setResult(int32_t result) {
    if (m_coreModalFrame)
        m_coreModalFrame->setCloseResult(result);
    m_result = result;
}

int32_t CModalFrameWindow::getResult() {
    return m_result;
}

int32_t CModalFrameWindow::runModal() {
    const bool wasVisible = isVisible();
    setVisible(true);
    int32_t result = 0;
    try {
        // Held for the loop: a handler may unrealize the window meanwhile.
        if (P<ICoreModalFrameWindow> core = m_coreModalFrame)
            result = core->runModal();
    } catch (...) {
        if (!wasVisible)
            setVisible(false);
        throw;
    }
    if (!wasVisible)
        setVisible(false);
    return result;
}

void CModalFrameWindow::endModal(int32_t result) {
    if (m_coreModalFrame)
        m_coreModalFrame->endModal(result);
}

} // namespace tessel::gui

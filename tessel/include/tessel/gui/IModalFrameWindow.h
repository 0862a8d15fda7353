#pragma once

#include "tessel/gui/IFrameWindow.h"

namespace tessel::gui {

// A frame window that runs a modal loop and hands back an integer result.
class IModalFrameWindow : public virtual IFrameWindow {
public:
    // The result of a close by the user.
    virtual void setResult(int32_t result) = 0;
    virtual int32_t getResult() = 0;
    // Shows the window for the loop and hides it again if it was hidden; 0 without a core.
    virtual int32_t runModal() = 0;
    // Makes runModal return the result; the stored result stays.
    virtual void endModal(int32_t result) = 0;
};

} // namespace tessel::gui

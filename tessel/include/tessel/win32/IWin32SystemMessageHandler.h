#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel::win32 {

class CMessageWindow;

// A message posted to a hidden message window, as its owning thread takes it.
struct SWindowMessage {
    CMessageWindow* window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Asked by the system service, before the window sees it, about every message that
// reaches a message window on the service's thread.
class IWin32SystemMessageHandler : public virtual IBase {
public:
    // True when the handler took the message and the window must not get it.
    virtual bool handleMessage(SWindowMessage* message) = 0;
};

} // namespace tessel::win32

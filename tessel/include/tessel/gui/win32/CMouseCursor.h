#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/win32/IWin32MouseCursor.h"

#include <memory>

namespace tessel::gui::win32 {

// A mouse cursor as a counted object. A standard cursor is one of wx's stock cursors,
// made when its handle is first asked for, so that objects made without a display stay
// usable; it is shared and never owned. An owned cursor goes with the object.
class CMouseCursor : public CObject, public virtual IWin32MouseCursor {
public:
    // `stockKind` is a wxStockCursor.
    explicit CMouseCursor(int32_t stockKind);
    // Takes the cursor over; with `owned` false it only refers to it.
    CMouseCursor(wxCursor* cursor, bool owned);
    ~CMouseCursor() override;
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    HCURSOR getHandle() override;
    // The wxStockCursor of a standard cursor, wxCURSOR_NONE (0) for the others.
    int32_t getStockKind() const { return m_stockKind; }
    bool isOwned() const { return m_owned; }

private:
    int32_t m_stockKind = 0;
    wxCursor* m_cursor = nullptr;
    bool m_owned = false;
};

// The wxStockCursor of a standard cursor kind 0 to 11 (8 to 10 repeat 3 to 5); CInvalidArgError
// for any other kind.
int32_t stockCursorOfKind(int32_t kind);

} // namespace tessel::gui::win32

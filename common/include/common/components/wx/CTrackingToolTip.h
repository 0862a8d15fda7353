#pragma once

#include "tessel/CObject.h"

#include <wx/event.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace common::components::wx {

// A tip that follows the mouse over its owner window: shown on the first motion while it
// has a text, placed right of and above the pointer, hidden when the pointer leaves.
class CTrackingToolTip : public tessel::CObject {
public:
    explicit CTrackingToolTip(wxWindow* owner);
    ~CTrackingToolTip() override;

    // An empty text hides the tip.
    void setText(const wxString& text);
    const wxString& getText() const { return m_text; }
    bool isTracking() const { return m_tracking; }
    wxPopupWindow* getTipWindow() const { return m_tipWindow.get(); }

    void onMotion(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);

private:
    void show();
    void hide();

    wxWeakRef<wxPopupWindow> m_tipWindow;
    wxStaticText* m_label = nullptr;
    wxWeakRef<wxWindow> m_ownerWindow;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_tracking = false;
    wxString m_text;
};

} // namespace common::components::wx

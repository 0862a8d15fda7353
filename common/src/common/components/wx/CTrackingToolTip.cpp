#include "common/components/wx/CTrackingToolTip.h"

#include <wx/settings.h>
#include <wx/sizer.h>

namespace common::components::wx {

namespace {

int scaled(wxWindow* window, int length) {
    const int dpi = window ? window->GetDPI().y : 96;
    return length * (dpi > 0 ? dpi : 96) / 96;
}

} // namespace

CTrackingToolTip::CTrackingToolTip(wxWindow* owner) : m_ownerWindow(owner) {
    if (!owner)
        return;
    // The tip goes with its owner window.
    auto* tip = new wxPopupWindow(owner, wxBORDER_SIMPLE);
    tip->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    m_label = new wxStaticText(tip, wxID_ANY, wxEmptyString);
    m_label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_label, 0, wxALL, 3);
    tip->SetSizer(sizer);
    m_tipWindow = tip;
    owner->Bind(wxEVT_MOTION, &CTrackingToolTip::onMotion, this);
    owner->Bind(wxEVT_LEAVE_WINDOW, &CTrackingToolTip::onLeave, this);
}

CTrackingToolTip::~CTrackingToolTip() {
    if (m_ownerWindow) {
        m_ownerWindow->Unbind(wxEVT_MOTION, &CTrackingToolTip::onMotion, this);
        m_ownerWindow->Unbind(wxEVT_LEAVE_WINDOW, &CTrackingToolTip::onLeave, this);
    }
}

void CTrackingToolTip::show() {
    if (m_tipWindow && !m_tracking) {
        m_tipWindow->Show();
        m_tracking = true;
    }
}

void CTrackingToolTip::hide() {
    if (m_tipWindow)
        m_tipWindow->Hide();
    m_tracking = false;
}

void CTrackingToolTip::onMotion(wxMouseEvent& event) {
    event.Skip();
    if (!m_tipWindow || !m_ownerWindow)
        return;
    if (!m_tracking && !m_text.empty())
        show();
    const wxPoint position = event.GetPosition();
    if (position.x == m_lastX && position.y == m_lastY)
        return;
    m_lastX = position.x;
    m_lastY = position.y;
    const wxPoint screen = m_ownerWindow->ClientToScreen(position);
    m_tipWindow->Move(screen.x + scaled(m_ownerWindow.get(), 10), screen.y - scaled(m_ownerWindow.get(), 20));
}

void CTrackingToolTip::onLeave(wxMouseEvent& event) {
    event.Skip();
    hide();
}

void CTrackingToolTip::setText(const wxString& text) {
    if (text == m_text)
        return;
    m_text = text;
    if (m_label && m_tipWindow) {
        m_label->SetLabel(text);
        m_tipWindow->Layout();
        m_tipWindow->Fit();
    }
    if (text.empty() && m_tracking)
        hide();
}

} // namespace common::components::wx

#pragma once

#include <wx/textctrl.h>

#include <limits>

namespace common::components::wx {

// What the key handler does with one key.
struct SNumericKeyDecision {
    bool passOn = false;  // let the control insert the key
    bool bell = false;    // refused: ring the bell
    wxString writeNow;    // written into the control at once
};

// The key handler's rule, without a control: the key, the control's text with its
// selection (from == to when none) and insertion point, and the control's settings.
SNumericKeyDecision decideNumericKey(int keyCode, bool shift, bool control, wxUniChar character,
                                     const wxString& text, long selectionFrom, long selectionTo,
                                     long insertionPoint, double minValue, double maxValue, bool integerOnly,
                                     bool bellOnError);

// Reads a number as the C library's prefix conversions do: the number at the start of
// the text, 0 without one. Integers beyond 32 bits are clamped; false only for a double
// out of range.
bool parseNumericText(const wxString& text, bool integerOnly, double& value);

// A text control that accepts only numbers within a range, key by key.
class CNumericTextCtrl : public wxTextCtrl {
public:
    CNumericTextCtrl();
    CNumericTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxTextCtrlNameStr);

    void setRange(double a, double b);
    void setIntegerOnly(bool on) { m_integerOnly = on; }
    void setBellOnError(bool on) { m_bellOnError = on; }
    void setValueDouble(double value);
    double getValueDouble();

    // Texts set by the program are normalised: "%i" or "%g" of what they read as.
    void SetValue(const wxString& value) override;
    void ChangeValue(const wxString& value) override;

    void onKeyDown(wxKeyEvent& event);

    // The text as the control shows it.
    wxString normalise(const wxString& text) const;

private:
    double m_minValue = -std::numeric_limits<double>::max();
    double m_maxValue = std::numeric_limits<double>::max();
    bool m_bellOnError = true;
    bool m_integerOnly = false;

    wxDECLARE_DYNAMIC_CLASS(CNumericTextCtrl);
    wxDECLARE_EVENT_TABLE();
};

} // namespace common::components::wx

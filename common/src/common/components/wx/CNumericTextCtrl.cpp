#include "common/components/wx/CNumericTextCtrl.h"

#include <wx/utils.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(common::components::wx::CNumericTextCtrl, wxTextCtrl);

wxBEGIN_EVENT_TABLE(common::components::wx::CNumericTextCtrl, wxTextCtrl)
    EVT_KEY_DOWN(common::components::wx::CNumericTextCtrl::onKeyDown)
wxEND_EVENT_TABLE()

namespace common::components::wx {

namespace {

std::string asciiPrefix(const wxString& text) {
    std::string result;
    for (wxUniChar c : text) {
        if (!c.IsAscii())
            break;
        result += char(c.GetValue());
    }
    return result;
}

std::string formatG(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

bool parseNumericText(const wxString& text, bool integerOnly, double& value) {
    const std::string ascii = asciiPrefix(text);
    const char* p = ascii.c_str();
    const char* end = p + ascii.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    value = 0;
    if (integerOnly) {
        // Too many digits read as the largest value of their sign, as the C library does.
        unsigned long long number = 0;
        const auto [stop, error] = std::from_chars(p, end, number);
        (void)stop;
        const unsigned long long limit = negative ? 2147483648ULL : 2147483647ULL;
        if (error == std::errc::result_out_of_range || number > limit)
            number = limit;
        value = negative ? -double(number) : double(number);
        return true;
    }
    double number = 0;
    const auto [stop, error] = std::from_chars(p, end, number, std::chars_format::general);
    (void)stop;
    if (error == std::errc::result_out_of_range)
        return false;
    value = negative ? -number : number;
    return true;
}

SNumericKeyDecision decideNumericKey(int keyCode, bool shift, bool control, wxUniChar character,
                                     const wxString& text, long selectionFrom, long selectionTo,
                                     long insertionPoint, double minValue, double maxValue, bool integerOnly,
                                     bool bellOnError) {
    SNumericKeyDecision decision;
    if (control)
        return decision;
    switch (keyCode) {
    case WXK_BACK:
    case WXK_DELETE:
    case WXK_SHIFT:
    case WXK_END:
    case WXK_HOME:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_END:
    case WXK_NUMPAD_BEGIN:
        decision.passOn = true;
        return decision;
    default:
        break;
    }

    wxString insert;
    bool mayPassOn = true;
    bool refused = false;
    if (keyCode >= '0' && keyCode <= '9' && !shift)
        insert = wxUniChar(keyCode);
    else if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        insert = wxUniChar('0' + (keyCode - WXK_NUMPAD0));
    else if ((keyCode == '-' && !shift) || keyCode == WXK_NUMPAD_SUBTRACT)
        minValue < 0 ? void(insert = "-") : void(refused = true);
    else if (keyCode == '.' && !shift && !integerOnly)
        insert = ".";
    else if (keyCode == ',' || keyCode == WXK_NUMPAD_DECIMAL) {
        mayPassOn = false;
        if (integerOnly) {
            insert = character;
        } else {
            decision.writeNow = ".";
            insert = "..";
        }
    } else
        refused = true;

    if (!refused) {
        wxString candidate = text;
        long at = insertionPoint;
        if (selectionFrom != selectionTo) {
            const long from = std::clamp<long>(std::min(selectionFrom, selectionTo), 0, long(candidate.length()));
            const long to = std::clamp<long>(std::max(selectionFrom, selectionTo), 0, long(candidate.length()));
            candidate.erase(size_t(from), size_t(to - from));
            at = from;
        }
        if (at < 0 || at > long(candidate.length()))
            candidate += insert;
        else
            candidate.insert(size_t(at), insert);
        double value = 0;
        if (!parseNumericText(candidate, integerOnly, value) || value < minValue || value > maxValue)
            refused = true;
    }
    if (refused) {
        decision.bell = bellOnError;
        return decision;
    }
    decision.passOn = mayPassOn;
    return decision;
}

CNumericTextCtrl::CNumericTextCtrl() = default;

CNumericTextCtrl::CNumericTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                                   const wxSize& size, long style, const wxValidator& validator,
                                   const wxString& name)
    : wxTextCtrl(parent, id, wxEmptyString, position, size, style, validator, name) {
    if (!value.empty())
        ChangeValue(value);
}

void CNumericTextCtrl::setRange(double a, double b) {
    m_minValue = std::min(a, b);
    m_maxValue = std::max(a, b);
}

wxString CNumericTextCtrl::normalise(const wxString& text) const {
    double value = 0;
    const bool parsed = parseNumericText(text, m_integerOnly, value);
    if (m_integerOnly)
        return parsed ? wxString::Format("%lld", static_cast<long long>(value)) : wxString("0");
    return parsed ? wxString::FromAscii(formatG(value).c_str()) : wxString("0.0");
}

void CNumericTextCtrl::setValueDouble(double value) { SetValue(wxString::FromAscii(formatG(value).c_str())); }

double CNumericTextCtrl::getValueDouble() {
    double value = 0;
    return parseNumericText(GetValue(), m_integerOnly, value) ? value : m_minValue;
}

void CNumericTextCtrl::SetValue(const wxString& value) { wxTextCtrl::SetValue(normalise(value)); }

void CNumericTextCtrl::ChangeValue(const wxString& value) { wxTextCtrl::ChangeValue(normalise(value)); }

void CNumericTextCtrl::onKeyDown(wxKeyEvent& event) {
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    const SNumericKeyDecision decision =
        decideNumericKey(event.GetKeyCode(), event.ShiftDown(), event.ControlDown(), event.GetUnicodeKey(), GetValue(),
                         from, to, GetInsertionPoint(), m_minValue, m_maxValue, m_integerOnly, m_bellOnError);
    if (!decision.writeNow.empty())
        WriteText(decision.writeNow);
    if (decision.bell)
        wxBell();
    if (decision.passOn)
        event.Skip();
}

} // namespace common::components::wx

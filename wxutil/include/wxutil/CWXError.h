#pragma once

#include "tessel/CException.h"

#include <wx/string.h>

namespace wxutil {

// The error that toolkit-side code throws; keeps its message as a wxString too.
class CWXError : public tessel::CError {
public:
    explicit CWXError(const wxString& message);

    wxString getWxMessage() const { return m_wxMessage; }
    tessel::P<tessel::CException> clone() const override;

private:
    wxString m_wxMessage;
};

} // namespace wxutil

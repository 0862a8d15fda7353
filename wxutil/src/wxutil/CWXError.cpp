#include "wxutil/CWXError.h"

#include "wxutil/wxStrings.h"

namespace wxutil {

CWXError::CWXError(const wxString& message)
    : tessel::CError(message.empty() ? tessel::String() : toTesselString(message)), m_wxMessage(message) {}

tessel::P<tessel::CException> CWXError::clone() const {
    return tessel::make<CWXError>(*this);
}

} // namespace wxutil

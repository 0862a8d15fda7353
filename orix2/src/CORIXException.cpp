#include "orix2/utils/CORIXException.h"

#include "tessel/stringConv.h"

namespace orix2::utils {

CORIXException::CORIXException(const tessel::String& message)
    : tessel::CException(message, tessel::intToString(1)), m_code(1) {}

} // namespace orix2::utils

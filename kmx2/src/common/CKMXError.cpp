#include "kmx2/common/CKMXError.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/win32/debugOutput.h"

namespace kmx2::common {

CKMXError::CKMXError(const tessel::String& message) : tessel::CError(message, u"CKMXError") {
    tessel::String wide = tessel::toTerminatedUTF16(message);
    const uint8_t* data = wide->getData();
    tessel::win32::writeDebugOutput(data ? reinterpret_cast<const char16_t*>(data) : u"");
    tessel::win32::writeDebugOutput(u"\n");
}

tessel::P<tessel::CException> CKMXError::clone() const {
    return tessel::make<CKMXError>(*this);
}

} // namespace kmx2::common

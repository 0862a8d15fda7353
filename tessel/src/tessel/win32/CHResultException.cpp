#include "tessel/win32/CHResultException.h"

#include "tessel/win32/win32Errors.h"

#include <cerrno>
#include <charconv>

namespace tessel::win32 {

namespace {

// Windows error codes that results wrap, as the errno values that say the same; 0 for
// the codes without a counterpart here.
int errnoOfWindowsCode(uint32_t code) {
    switch (code) {
    case 2: // file not found
    case 3: // path not found
        return ENOENT;
    case 5: // access denied
        return EACCES;
    case 32: // sharing violation
        return EBUSY;
    case 87: // invalid parameter
        return EINVAL;
    default:
        return 0;
    }
}

String makeMessage(int32_t result) {
    const uint32_t bits = uint32_t(result);
    char hex[16];
    auto end = std::to_chars(hex, hex + sizeof hex, bits, 16).ptr;
    String message(u"HRESULT(0x");
    message.append(String(std::string(hex, end).c_str())).append(u")");
    int error = (bits >> 16) == 0x8007 ? errnoOfWindowsCode(bits & 0xFFFF) : 0;
    if (error != 0)
        message.append(u" - ").append(getWin32ErrorText(error));
    return message;
}

} // namespace

CHResultException::CHResultException(int32_t result) : CException(makeMessage(result), u"HRESULT Exception") {}

} // namespace tessel::win32

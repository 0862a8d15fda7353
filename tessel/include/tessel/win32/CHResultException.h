#pragma once

#include "tessel/CException.h"

#include <cstdint>

namespace tessel::win32 {

// A failed COM-style result. The message is "HRESULT(0x<hex>)", followed by " - " and the
// system's text when the result wraps a system error (0x8007xxxx) this layer knows.
class CHResultException : public CException {
public:
    explicit CHResultException(int32_t result);
};

} // namespace tessel::win32

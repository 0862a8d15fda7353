#pragma once

#include "tessel/CException.h"

#include <cstdint>

namespace tessel::gui::format::mng {

// A failure reported by libmng, with its return code (0 when the failure is our own).
class CMNGError : public CError {
public:
    CMNGError(const String& message, int32_t code);

    int32_t getCode() const { return m_code; }

private:
    int32_t m_code;
};

} // namespace tessel::gui::format::mng

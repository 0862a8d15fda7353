#pragma once

#include "tessel/CException.h"

#include <cstdint>

namespace orix2::utils {

// A failure of the disc-access library as the wrapper reports it. The code is always 1 and
// the name is the code as text.
class CORIXException : public tessel::CException {
public:
    explicit CORIXException(const tessel::String& message);
    CORIXException(const CORIXException& other) = default;
    CORIXException& operator=(const CORIXException& other) = default;

    int32_t getCode() const { return m_code; }

private:
    int32_t m_code;
};

} // namespace orix2::utils

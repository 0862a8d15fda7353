#pragma once

#include "tessel/CException.h"

namespace kmx2::common {

// The media framework's own failure, named "CKMXError". Building one writes its message
// and a line break to the debugger output; copies write nothing.
class CKMXError : public tessel::CError {
public:
    explicit CKMXError(const tessel::String& message);
    CKMXError(const CKMXError& other) = default;

    tessel::P<tessel::CException> clone() const override;
};

} // namespace kmx2::common

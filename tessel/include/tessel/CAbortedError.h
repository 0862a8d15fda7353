#pragma once

#include "tessel/CException.h"

namespace tessel {

// An operation that another thread broke off.
class CAbortedError : public CError {
public:
    explicit CAbortedError(const String& message = String()) : CError(message) {}
};

} // namespace tessel

#pragma once

#include "tessel/CException.h"

namespace tessel {

// The other side has ended, so nothing more will come.
class CFinishedError : public CError {
public:
    explicit CFinishedError(const String& message = String()) : CError(message) {}
};

} // namespace tessel

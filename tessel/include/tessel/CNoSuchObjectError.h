#pragma once

#include "tessel/CException.h"

namespace tessel {

// Something asked for by type or key does not exist. Without a message it says
// "No such object."; an empty message that was given stays empty.
class CNoSuchObjectError : public CError {
public:
    explicit CNoSuchObjectError(const String& message = String());
};

} // namespace tessel

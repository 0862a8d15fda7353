#pragma once

#include "tessel/CException.h"

namespace tessel {

// A change asked of an object that cannot be changed:
// "The object <name> is read-only and cannot be changed."
class CReadOnlyError : public CError {
public:
    explicit CReadOnlyError(const String& name);
};

} // namespace tessel

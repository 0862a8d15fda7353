#pragma once

#include "tessel/CException.h"

namespace tessel {

// A memory request that the code checks itself failed. Named "OutOfMemory"; without a
// message it says "Unspecified error".
class COutOfmemoryException : public CException {
public:
    explicit COutOfmemoryException(const String& message = String());
};

} // namespace tessel

#include "tessel/COutOfmemoryException.h"

#include "tessel/IString.h"

namespace tessel {

COutOfmemoryException::COutOfmemoryException(const String& message) {
    setName(u"OutOfMemory");
    setMessage(message->isNull() ? String(u"Unspecified error") : message);
}

} // namespace tessel

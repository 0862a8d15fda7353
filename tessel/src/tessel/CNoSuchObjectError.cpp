#include "tessel/CNoSuchObjectError.h"

#include "tessel/IString.h"

namespace tessel {

CNoSuchObjectError::CNoSuchObjectError(const String& message) {
    setMessage(message->isNull() ? String(u"No such object.") : message);
}

} // namespace tessel

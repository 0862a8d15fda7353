#include "tessel/CReadOnlyError.h"

namespace tessel {

CReadOnlyError::CReadOnlyError(const String& name) : CError() {
    String message(u"The object ");
    message.append(name).append(u" is read-only and cannot be changed.");
    setMessage(message);
}

} // namespace tessel

#include "tessel/archive/CArchiveException.h"

namespace tessel::archive {

CArchiveException::CArchiveException(const String& message, const String& id) : CException(message, id) {}

} // namespace tessel::archive

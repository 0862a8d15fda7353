#pragma once

#include "tessel/IDataInStream.h"
#include "tessel/IResetableInStream.h"

namespace tessel {

// A data stream whose wrapped stream takes markers.
class IResetableDataInStream : public virtual IDataInStream, public virtual IResetableInStream {};

} // namespace tessel

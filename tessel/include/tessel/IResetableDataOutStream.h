#pragma once

#include "tessel/IDataOutStream.h"
#include "tessel/IResetableOutStream.h"

namespace tessel {

// A data stream whose wrapped stream takes markers.
class IResetableDataOutStream : public virtual IDataOutStream, public virtual IResetableOutStream {};

} // namespace tessel

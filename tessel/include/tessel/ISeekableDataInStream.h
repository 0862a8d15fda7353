#pragma once

#include "tessel/IResetableDataInStream.h"
#include "tessel/ISeekableInStream.h"

namespace tessel {

// A data stream whose wrapped stream can seek.
class ISeekableDataInStream : public virtual IResetableDataInStream, public virtual ISeekableInStream {};

} // namespace tessel

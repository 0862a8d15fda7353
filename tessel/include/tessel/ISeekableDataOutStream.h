#pragma once

#include "tessel/IResetableDataOutStream.h"
#include "tessel/ISeekableOutStream.h"

namespace tessel {

// A data stream whose wrapped stream can seek.
class ISeekableDataOutStream : public virtual IResetableDataOutStream, public virtual ISeekableOutStream {};

} // namespace tessel

#pragma once

#include "tessel/IOutStream.h"

namespace tessel {

// The writing side of a pipe, or of all of a server's clients, as a stream.
class IPipeOutStream : public virtual IOutStream {};

} // namespace tessel

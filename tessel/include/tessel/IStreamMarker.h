#pragma once

#include "tessel/IBase.h"

namespace tessel {

// A place in a stream, to return to later. Opaque: only the stream class that made it
// can read it.
class IStreamMarker : public virtual IBase {};

} // namespace tessel

#pragma once

#include "chf/IInterface.h"

#include <cstdint>

namespace chf {

class CChunkStream;

// Told when bytes are inserted into or removed from the underlying stream. Offsets are
// absolute positions there; the source is the open chunk that made the change, or none
// when an enclosing chunk passes it down.
class IChunkSpaceListener : public virtual IInterface {
public:
    virtual void spaceInserted(CChunkStream* source, int64_t offset, int64_t size) = 0;
    virtual void spaceRemoved(CChunkStream* source, int64_t offset, int64_t size) = 0;
};

} // namespace chf

#pragma once

#include "chf/IChunkSpaceListener.h"

#include <cstdint>

namespace chf {

// What an open chunk knows of the iterator it was opened through.
class IChunkHolder : public virtual IChunkSpaceListener {
public:
    virtual int32_t addRef() = 0;
    virtual int32_t release() = 0;
    // Takes a closing chunk out of the list of open chunks and returns it.
    virtual CChunkStream* detachChunk(CChunkStream* chunk) = 0;
};

} // namespace chf

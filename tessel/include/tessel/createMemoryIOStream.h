#pragma once

#include "tessel/CMemoryIOStream.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/P.h"

namespace tessel {

// A memory stream over the block, or over a new block when none is given. The caller's
// source file and line name the allocation.
P<CMemoryIOStream> createMemoryIOStream(const char* sourceFile, int sourceLine, IMemoryBlock* block = nullptr);

} // namespace tessel

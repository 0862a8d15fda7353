#include "tessel/createMemoryIOStream.h"

namespace tessel {

P<CMemoryIOStream> createMemoryIOStream(const char* sourceFile, int sourceLine, IMemoryBlock* block) {
    // The allocation tracker hears of sizes only; the caller's place is not recorded.
    (void)sourceFile;
    (void)sourceLine;
    return make<CMemoryIOStream>(block);
}

} // namespace tessel

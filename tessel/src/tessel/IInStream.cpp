#include "tessel/IInStream.h"

#include "tessel/CException.h"
#include "tessel/IOutStream.h"
#include "tessel/ISignal.h"
#include "tessel/streamChecks.h"

#include <memory>

namespace tessel {

void IInStream::copyTo(IOutStream* output, void* buffer, int32_t bufferSize, ISignal* cancel) {
    if (!output)
        throw CInvalidArgError(u"no output stream", u"IInStream::copyTo", this);
    // Without room for a byte the loop would never reach the end.
    if (bufferSize <= 0)
        throwStreamArgError(u"bufferSize", bufferSize, u"IInStream::copyTo", this);
    std::unique_ptr<uint8_t[]> own;
    if (!buffer) {
        own.reset(new uint8_t[size_t(bufferSize)]);
        buffer = own.get();
    }
    while (!isEnd()) {
        if (cancel && cancel->isSet())
            break;
        int32_t count = read(buffer, bufferSize);
        output->write(buffer, count);
    }
}

} // namespace tessel

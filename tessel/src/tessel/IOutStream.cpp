#include "tessel/IOutStream.h"

#include "tessel/CException.h"
#include "tessel/IInStream.h"
#include "tessel/ISignal.h"
#include "tessel/IThreadManager.h"
#include "tessel/streamChecks.h"

#include <memory>

namespace tessel {

void IOutStream::copyFrom(IInStream* input, void* buffer, int32_t bufferSize, ISignal* cancel) {
    if (!input)
        throw CInvalidArgError(u"no input stream", u"IOutStream::copyFrom", this);
    // Without room for a byte the loop would never reach the end.
    if (bufferSize <= 0)
        throwStreamArgError(u"bufferSize", bufferSize, u"IOutStream::copyFrom", this);
    std::unique_ptr<uint8_t[]> own;
    if (!buffer) {
        own.reset(new uint8_t[size_t(bufferSize)]);
        buffer = own.get();
    }
    if (input->isEnd())
        return;
    for (;;) {
        if (cancel && cancel->isSet())
            return;
        int32_t count = input->read(buffer, bufferSize);
        if (count < 0)
            throw CException(u"Input stream read error");
        if (count > 0) {
            write(buffer, count);
        } else {
            // A source fed from elsewhere has nothing yet; give it a moment.
            P<IThreadManager> threads = getThreadManager();
            threads->yield(true);
        }
        if (input->isEnd())
            return;
    }
}

} // namespace tessel

#include "tessel/CException.h"
#include "tessel/ICopyFileProgessListener.h"
#include "tessel/IFileSystemManager.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/IThreadManager.h"

#include <vector>

namespace tessel {

bool copyStreamWithProgress(IInStream& input, IOutStream& output, ICopyFileProgessListener* listener,
                            int32_t bufferSize) {
    if (bufferSize < 1)
        bufferSize = 65536;
    std::vector<unsigned char> buffer(static_cast<size_t>(bufferSize));
    const int64_t total = input.getSize();
    if (input.isEnd())
        return true;
    for (;;) {
        int32_t count = input.read(buffer.data(), bufferSize);
        if (count < 0)
            throw CException(String(u"Input stream read error"));
        if (listener && !listener->onCopyProgress(input.getPosition(), total))
            return false;
        if (count > 0)
            output.write(buffer.data(), count);
        if (input.isEnd())
            return true;
        // A stream that has nothing yet is waited for, not spun on.
        if (count <= 0)
            getThreadManager()->yield(true);
    }
}

} // namespace tessel

// The serialised form of every memory block: the size as a 32-bit integer, then the bytes.
#include "tessel/CMemoryBlockBase.h"

#include "tessel/CException.h"
#include "tessel/CStreamError.h"
#include "tessel/IDataInStream.h"
#include "tessel/IDataOutStream.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <algorithm>

namespace tessel {

namespace {

// Bytes taken per step from a stream that cannot tell what it has left, so that a
// corrupt size costs no more memory than the data that really follows.
constexpr int32_t kChunk = 1 << 20;

} // namespace

void CMemoryBlockBase::writeTo(IDataOutStream* stream) {
    if (!stream)
        throw CInvalidArgError(u"no stream", u"CMemoryBlockBase::writeTo", this);
    stream->writeInt32(m_size);
    stream->write(m_data, m_size);
}

bool CMemoryBlockBase::readFrom(IDataInStream* stream) {
    if (!stream)
        throw CInvalidArgError(u"no stream", u"CMemoryBlockBase::readFrom", this);
    int32_t size = stream->readInt32();
    if (size < 0) {
        String message(u"CMemoryBlockBase::readFrom: invalid block size '");
        message.append(intToString(size)).append(String(u"'"));
        throw CStreamError(message, stream->getURI());
    }
    int64_t total = stream->getSize();
    int64_t position = stream->getPosition();
    if (total >= 0 && position >= 0) {
        if (size > total - position)
            throw CEndOfStreamError(stream->getURI());
        setSize(size);
        stream->readExactly(m_data, size);
        return true;
    }
    setSize(0);
    while (m_size < size) {
        int32_t step = std::min(size - m_size, kChunk);
        int32_t done = m_size;
        if (int64_t(done) + step > m_capacity)
            ensureCapacity(int32_t(std::min<int64_t>(std::max<int64_t>(int64_t(m_capacity) * 2, done + step), size)));
        setSize(done + step);
        stream->readExactly(m_data + done, step);
    }
    return true;
}

} // namespace tessel

#include "wxjng/COutStreamConverter.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"

namespace wxjng {

using namespace tessel;

int64_t COutStreamConverter::getPosition() {
    return int64_t(m_stream.TellO());
}

int64_t COutStreamConverter::getSize() {
    return int64_t(m_stream.GetLength());
}

bool COutStreamConverter::isClosed() {
    return !m_stream.IsOk();
}

void COutStreamConverter::write(const void* buffer, int32_t count) {
    if (writeSome(buffer, count) != count || !m_stream.IsOk())
        throw CStreamError(String(u"Could not write to the output stream."));
}

int32_t COutStreamConverter::writeSome(const void* buffer, int32_t count) {
    if (count < 0)
        throw CInvalidArgError(u"count", u"COutStreamConverter::write");
    if (count == 0)
        return 0;
    m_stream.Write(buffer, size_t(count));
    return int32_t(m_stream.LastWrite());
}

} // namespace wxjng

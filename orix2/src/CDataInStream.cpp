#include "orix2/utils/CDataInStream.h"

#include "orix2/utils/CORIXException.h"
#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"

#include <algorithm>
#include <vector>

namespace orix2::utils {

namespace {

class CMarker : public tessel::CObject, public virtual tessel::IStreamMarker {
public:
    explicit CMarker(int64_t position) : m_position(position) {}
    int64_t getPosition() const { return m_position; }

private:
    int64_t m_position;
};

void checkCount(int32_t count, const char16_t* method, tessel::IBase* stream) {
    if (count < 0)
        throw tessel::CInvalidArgError(u"count", method, stream);
}

} // namespace

CDataInStream::CDataInStream(ORIX_HANDLE handle, const tessel::IURI* uri)
    : m_handle(handle), m_uri(uri ? uri->clone() : nullptr) {
    ORIX_AddRef(m_handle);
    if (ORIX_DataStreamPrepare(m_handle) != 1) {
        ORIX_Release(m_handle);
        throw CORIXException(u"Failed to prepare stream");
    }
    if (ORIX_DataStreamOpen(m_handle) != 1) {
        ORIX_DataStreamClose(m_handle);
        ORIX_Release(m_handle);
        throw CORIXException(u"Failed to open stream");
    }
}

CDataInStream::~CDataInStream() {
    ORIX_DataStreamClose(m_handle);
    ORIX_Release(m_handle);
}

int64_t CDataInStream::getPosition() {
    return ORIX_DataStreamGetPosition(m_handle);
}

int64_t CDataInStream::getSize() {
    return ORIX_DataStreamGetLength(m_handle);
}

bool CDataInStream::isClosed() {
    return false;
}

void CDataInStream::close() {
    ORIX_DataStreamClose(m_handle);
}

tessel::P<tessel::IURI> CDataInStream::getURI() {
    return m_uri;
}

int32_t CDataInStream::read(void* buffer, int32_t count) {
    checkCount(count, u"CDataInStream::read", this);
    if (count > 0 && !buffer)
        throw tessel::CInvalidArgError(u"buffer", u"CDataInStream::read", this);
    int64_t done = 0;
    if (ORIX_DataStreamRead(m_handle, buffer, count, &done) != 1)
        return -1;
    return int32_t(done);
}

void CDataInStream::readExactly(void* buffer, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const int32_t done = read(bytes, count);
        if (done <= 0)
            throw tessel::CEndOfStreamError(m_uri.get());
        bytes += done;
        count -= done;
    }
}

int32_t CDataInStream::readSome(void* buffer, int32_t count) {
    return read(buffer, count);
}

int32_t CDataInStream::skip(int32_t count) {
    checkCount(count, u"CDataInStream::skip", this);
    const int64_t position = getPosition();
    const int32_t step = int32_t(std::min<int64_t>(count, std::max<int64_t>(getSize() - position, 0)));
    if (step > 0)
        seek(position + step);
    return step;
}

void CDataInStream::skipExactly(int32_t count) {
    if (skip(count) != count)
        throw tessel::CEndOfStreamError(m_uri.get());
}

int32_t CDataInStream::skipSome(int32_t count) {
    return skip(count);
}

bool CDataInStream::isEnd() {
    return ORIX_DataStreamIsEndOfStream(m_handle) == 1;
}

tessel::P<tessel::IStreamMarker> CDataInStream::createMarker() {
    return tessel::make<CMarker>(getPosition());
}

void CDataInStream::resetToMarker(tessel::IStreamMarker* marker) {
    if (!marker)
        throw tessel::CInvalidArgError(u"marker", u"CDataInStream::resetToMarker", this);
    seek(tessel::checkedCast<CMarker>(marker)->getPosition());
}

void CDataInStream::seek(int64_t position) {
    if (ORIX_DataStreamSeek(m_handle, position) != 1)
        throw CORIXException(u"Failed to seek position in stream");
}

void CDataInStream::seekFromEnd(int64_t) {
    throw tessel::CMethodNotImplementedError(u"CDataInStream::seekFromEnd", this);
}

void CDataInStream::seekRelative(int64_t) {
    throw tessel::CMethodNotImplementedError(u"CDataInStream::seekRelative", this);
}

} // namespace orix2::utils

#include "tessel/CStringInStream.h"

#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/IURI.h"

#include <cstdint>
#include <cstring>

namespace tessel {

namespace {

[[noreturn]] void throwTooLong() {
    throw CInvalidArgError(u"text too long for a stream", u"CStringInStream::CStringInStream", nullptr,
                           &typeid(CStringInStream));
}

} // namespace

CStringInStream::CStringInStream(const char16_t* text) {
    if (!text)
        throw CInvalidArgError(u"no text", u"CStringInStream::CStringInStream", nullptr, &typeid(CStringInStream));
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    if (length > size_t(INT32_MAX) / 2)
        throwTooLong();
    // The bytes are the code units in little-endian order, whatever the machine.
    P<CMemoryBlock> block = make<CMemoryBlock>(int32_t(length * 2));
    uint8_t* bytes = block->getData();
    for (size_t i = 0; i < length; ++i) {
        bytes[2 * i] = uint8_t(text[i]);
        bytes[2 * i + 1] = uint8_t(text[i] >> 8);
    }
    m_stream = make<CMemoryIOStream>(block);
}

CStringInStream::CStringInStream(const char* text) {
    if (!text)
        throw CInvalidArgError(u"no text", u"CStringInStream::CStringInStream", nullptr, &typeid(CStringInStream));
    size_t length = std::strlen(text);
    if (length > size_t(INT32_MAX))
        throwTooLong();
    m_stream = make<CMemoryIOStream>(make<CMemoryBlock>(int32_t(length), text));
}

CStringInStream::~CStringInStream() = default;

int64_t CStringInStream::getPosition() {
    return m_stream->getPosition();
}

int64_t CStringInStream::getSize() {
    return m_stream->getSize();
}

bool CStringInStream::isClosed() {
    return m_stream->isClosed();
}

void CStringInStream::close() {
    m_stream->close();
}

P<IURI> CStringInStream::getURI() {
    return nullptr;
}

void CStringInStream::readExactly(void* buffer, int32_t count) {
    m_stream->readExactly(buffer, count);
}

int32_t CStringInStream::read(void* buffer, int32_t count) {
    return m_stream->read(buffer, count);
}

int32_t CStringInStream::readSome(void* buffer, int32_t count) {
    return m_stream->readSome(buffer, count);
}

void CStringInStream::skipExactly(int32_t count) {
    m_stream->skipExactly(count);
}

int32_t CStringInStream::skip(int32_t count) {
    return m_stream->skip(count);
}

int32_t CStringInStream::skipSome(int32_t count) {
    return m_stream->skipSome(count);
}

bool CStringInStream::isEnd() {
    return m_stream->isEnd();
}

} // namespace tessel

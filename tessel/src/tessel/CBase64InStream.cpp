#include "tessel/CBase64InStream.h"

#include "tessel/CException.h"
#include "tessel/CMemoryManager.h"
#include "tessel/CStreamError.h"
#include "tessel/IURI.h"
#include "tessel/byteText.h"
#include "streamChecks.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tessel {

namespace {

constexpr int32_t kBufferSize = 1048576;
// The read count only sizes the first scratch block; a huge count must not allocate
// gigabytes up front.
constexpr int32_t kMaxScratchHint = 16 * kBufferSize;
constexpr int32_t kOwnManagerClasses = 30;
// Pieces in which the source is read: large, so a file costs few calls.
constexpr int32_t kCopyPiece = kBufferSize;

bool isSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

CBase64InStream::CBase64InStream(IInStream* source, IMemoryManager* manager) : m_source(source), m_manager(manager) {
    if (!m_source)
        throw CInvalidArgError(String(u"source"), String(u"CBase64InStream::CBase64InStream"));
    if (!m_manager)
        m_manager = make<CMemoryManager>(kOwnManagerClasses);
    P<IMemoryBlock> block = m_manager->allocate(kBufferSize);
    block->setSize(0);
    m_decoded = make<CMemoryIOStream>(block.get());
}

CBase64InStream::~CBase64InStream() = default;

void CBase64InStream::decodeRest(int32_t sizeHint) {
    m_decoded->clear();
    P<IMemoryBlock> scratchBlock = m_manager->allocate(std::clamp(sizeHint, kBufferSize, kMaxScratchHint));
    scratchBlock->setSize(0);
    P<CMemoryIOStream> scratch = make<CMemoryIOStream>(scratchBlock.get());
    scratch->copyFrom(m_source.get(), nullptr, kCopyPiece, nullptr);

    const char* text = reinterpret_cast<const char*>(scratchBlock->getData());
    const int32_t size = scratchBlock->getSize();
    const void* zero = size > 0 ? std::memchr(text, 0, size_t(size)) : nullptr;
    int32_t length = zero ? int32_t(static_cast<const char*>(zero) - text) : size;
    if (const void* pad = length > 0 ? std::memchr(text, '=', size_t(length)) : nullptr)
        length = int32_t(static_cast<const char*>(pad) - text);
    int64_t symbols = 0;
    for (int32_t i = 0; i < length; ++i)
        symbols += isSpace(uint8_t(text[i])) ? 0 : 1;
    // The shared decoder wants whole groups: pad the short last one, in place of what
    // follows the text. A lone last character carries no whole byte; the decoder checks
    // it and leaves it out.
    const int32_t padding = symbols % 4 == 2 ? 2 : symbols % 4 == 3 ? 1 : 0;
    if (padding > 0) {
        scratch->seek(length);
        scratch->write("==", padding);
        text = reinterpret_cast<const char*>(scratch->getMemoryBlock()->getData());
    }
    P<IMemoryBlock> bytes = decodeBase64(text, length + padding, m_manager.get());
    m_decoded = make<CMemoryIOStream>(bytes.get());
}

int32_t CBase64InStream::transfer(void* buffer, int32_t count, const char16_t* method) {
    if (buffer)
        checkStreamBuffer(buffer, count, method, this);
    else
        checkStreamCount(count, method, this);
    int32_t result = 0;
    while (count > 0) {
        if (isEnd())
            break;
        if (m_decoded->isEnd() && !m_source->isEnd())
            decodeRest(count);
        const int32_t got = buffer ? m_decoded->read(static_cast<uint8_t*>(buffer) + result, count)
                                   : m_decoded->skip(count);
        if (got == 0)
            break;
        result += got;
        count -= got;
    }
    m_delivered += result;
    return result;
}

void CBase64InStream::readExactly(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CBase64InStream::readExactly", this);
    if (transfer(buffer, count, u"CBase64InStream::readExactly") < count)
        throw CEndOfStreamError(m_source->getURI().get());
}

int32_t CBase64InStream::read(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CBase64InStream::read", this);
    return transfer(buffer, count, u"CBase64InStream::read");
}

int32_t CBase64InStream::readSome(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CBase64InStream::readSome", this);
    return transfer(buffer, count, u"CBase64InStream::readSome");
}

void CBase64InStream::skipExactly(int32_t count) {
    if (transfer(nullptr, count, u"CBase64InStream::skipExactly") < count)
        throw CEndOfStreamError(m_source->getURI().get());
}

int32_t CBase64InStream::skip(int32_t count) {
    return transfer(nullptr, count, u"CBase64InStream::skip");
}

int32_t CBase64InStream::skipSome(int32_t count) {
    return transfer(nullptr, count, u"CBase64InStream::skipSome");
}

bool CBase64InStream::isEnd() {
    return m_source->isEnd() && m_decoded->isEnd();
}

int64_t CBase64InStream::getPosition() {
    return m_delivered;
}

int64_t CBase64InStream::getSize() {
    return -1;
}

bool CBase64InStream::isClosed() {
    return m_source->isClosed();
}

void CBase64InStream::close() {
    m_source->close();
}

P<IURI> CBase64InStream::getURI() {
    return m_source->getURI();
}

} // namespace tessel

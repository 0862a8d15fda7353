#include "tessel/CStringOutStream.h"

#include "tessel/CMemoryBlock.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "streamChecks.h"

#include <algorithm>

namespace tessel {

namespace {

constexpr int32_t kDefaultCapacity = 65535;

} // namespace

CStringOutStream::CStringOutStream(int32_t capacity) {
    checkStreamCount(capacity, u"CStringOutStream::CStringOutStream", nullptr);
    P<CMemoryBlock> block = make<CMemoryBlock>();
    block->setCapacity(capacity == 0 ? kDefaultCapacity : capacity);
    m_inner = make<CMemoryIOStream>(block.get());
}

CStringOutStream::~CStringOutStream() = default;

void CStringOutStream::write(const void* buffer, int32_t count) {
    // Counted after the write, so a failed write never leaves a size beyond the bytes.
    m_inner->write(buffer, count);
    m_written += count;
}

int32_t CStringOutStream::writeSome(const void* buffer, int32_t count) {
    write(buffer, count);
    return count;
}

void CStringOutStream::flush() {
    m_inner->flush();
}

int64_t CStringOutStream::getPosition() {
    return m_inner->getPosition();
}

int64_t CStringOutStream::getSize() {
    return m_written;
}

bool CStringOutStream::isClosed() {
    return m_closed;
}

void CStringOutStream::close() {
    m_closed = true;
}

P<IURI> CStringOutStream::getURI() {
    return nullptr;
}

String CStringOutStream::getString() {
    P<IMemoryBlock> block = m_inner->getMemoryBlock();
    return fromCodePage(reinterpret_cast<const char*>(block->getData()), std::min(m_written, block->getSize()));
}

String CStringOutStream::getStringFromUTF8() {
    P<IMemoryBlock> block = m_inner->getMemoryBlock();
    return wcharFromUTF8(reinterpret_cast<const char*>(block->getData()), std::min(m_written, block->getSize()));
}

} // namespace tessel

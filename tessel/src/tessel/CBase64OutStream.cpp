#include "tessel/CBase64OutStream.h"

#include "tessel/CException.h"
#include "tessel/CMemoryManager.h"
#include "tessel/IURI.h"
#include "streamChecks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tessel {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int32_t kBufferSize = 1048576;
constexpr int32_t kOwnManagerClasses = 30;

// The two characters of every 12 bits, so a group of three bytes takes two look-ups.
const char (*pairTable())[2] {
    static char table[4096][2];
    static const bool filled = [] {
        for (int i = 0; i < 4096; ++i) {
            table[i][0] = kAlphabet[i >> 6];
            table[i][1] = kAlphabet[i & 63];
        }
        return true;
    }();
    (void)filled;
    return table;
}

} // namespace

CBase64OutStream::CBase64OutStream(IOutStream* target, IMemoryManager* manager) : m_target(target), m_manager(manager) {
    if (!m_target)
        throw CInvalidArgError(String(u"target"), String(u"CBase64OutStream::CBase64OutStream"));
    if (!m_manager)
        m_manager = make<CMemoryManager>(kOwnManagerClasses);
    P<IMemoryBlock> block = m_manager->allocate(kBufferSize);
    block->setSize(0);
    m_buffer = make<CMemoryIOStream>(block.get());
}

CBase64OutStream::~CBase64OutStream() {
    const int64_t size = m_buffer->getSize();
    if (m_flushedSize >= 0 && size <= m_flushedSize)
        return;
    // A destructor cannot report a failing target; the bytes are lost with the stream.
    try {
        writeText(int32_t(m_flushedSize < 0 ? 0 : m_flushedSize));
    } catch (const CException&) {
    }
}

void CBase64OutStream::write(const void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CBase64OutStream::write", this);
    m_buffer->write(buffer, count);
}

int32_t CBase64OutStream::writeSome(const void* buffer, int32_t count) {
    write(buffer, count);
    return count;
}

void CBase64OutStream::flush() {
    writeText(0);
}

void CBase64OutStream::writeText(int32_t from) {
    P<IMemoryBlock> block = m_buffer->getMemoryBlock();
    const uint8_t* data = block->getData();
    const int64_t size = block->getSize();
    m_flushedSize = size;
    // The text goes out in pieces of whole groups; the last piece ends with the short
    // group and the zero byte.
    constexpr int64_t kPieceBytes = 3 * 262144;
    std::vector<char> text(size_t(std::min<int64_t>(size - from, kPieceBytes) / 3 * 4 + 4));
    int64_t i = from;
    for (;;) {
        const int64_t pieceEnd = i + std::min<int64_t>((size - i) / 3 * 3, kPieceBytes);
        char* out = text.data();
        const char(*pairs)[2] = pairTable();
        for (; i < pieceEnd; i += 3) {
            const uint32_t group = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
            std::memcpy(out, pairs[group >> 12], 2);
            std::memcpy(out + 2, pairs[group & 4095], 2);
            out += 4;
        }
        const bool last = size - i < 3;
        if (last) {
            if (size - i == 1) {
                const uint8_t b0 = data[i];
                *out++ = kAlphabet[b0 >> 2];
                *out++ = kAlphabet[(b0 & 3) << 4];
            } else if (size - i == 2) {
                const uint8_t b0 = data[i], b1 = data[i + 1];
                *out++ = kAlphabet[b0 >> 2];
                *out++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
                *out++ = kAlphabet[(b1 & 15) << 2];
            }
            *out++ = '\0';
        }
        m_target->write(text.data(), int32_t(out - text.data()));
        if (last)
            break;
    }
    m_target->flush();
}

int64_t CBase64OutStream::getPosition() {
    return m_target->getPosition();
}

int64_t CBase64OutStream::getSize() {
    return m_target->getSize();
}

bool CBase64OutStream::isClosed() {
    return m_target->isClosed();
}

void CBase64OutStream::close() {
    m_target->close();
}

P<IURI> CBase64OutStream::getURI() {
    return m_target->getURI();
}

} // namespace tessel

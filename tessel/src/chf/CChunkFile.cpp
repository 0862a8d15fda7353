#include "chf/CChunkFile.h"

#include <cstring>
#include <exception>

namespace chf {

CChunkFile::CChunkFile(IStream* stream, int64_t dataStart, int64_t length, const char* type)
    : CChunkIterator(nullptr, stream, dataStart, length) {
    std::memcpy(m_type, type, 8);
    m_type[8] = 0;
}

CChunkFile* CChunkFile::create(IStream* stream, const char* type) {
    char header[16] = {};
    for (int i = 0; i < 8 && type[i]; ++i)
        header[i] = type[i];
    const int64_t start = stream->getPosition();
    stream->write(header, 16);
    return new CChunkFile(stream, start + 16, 0, header);
}

CChunkFile* CChunkFile::open(IStream* stream) {
    unsigned char header[16];
    const int64_t start = stream->getPosition();
    stream->read(header, 16);
    uint64_t bits = 0;
    for (int i = 15; i >= 8; --i)
        bits = (bits << 8) | header[i];
    const auto length = static_cast<int64_t>(bits);
    if (length < 0 || length > stream->getSize() - start - 16)
        throw std::exception();
    return new CChunkFile(stream, start + 16, length, reinterpret_cast<const char*>(header));
}

} // namespace chf

#pragma once

#include "chf/CChunkIterator.h"

namespace chf {

// A chunk file: an 8-byte type and a content length, then the top-level chunks. It
// starts at the stream's position when it is created or opened.
class CChunkFile : public CChunkIterator {
public:
    // The type's first 8 characters are written, padded with zero bytes.
    static CChunkFile* create(IStream* stream, const char* type);
    // Reads the header; a content length that is negative or runs past the stream throws.
    static CChunkFile* open(IStream* stream);

    // The stored type, at most 8 characters.
    const char* getType() const { return m_type; }

protected:
    ~CChunkFile() override = default;

private:
    CChunkFile(IStream* stream, int64_t dataStart, int64_t length, const char* type);

    char m_type[9] = {};
};

} // namespace chf

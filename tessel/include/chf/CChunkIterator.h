#pragma once

#include "chf/CChunkStream.h"
#include "chf/IChunkHolder.h"

#include <cstdint>

namespace chf {

// A chunk whose data is a sequence of chunks: a cursor over them and the holder of the
// chunks opened through it.
class CChunkIterator : public CChunkStream, public virtual IChunkHolder {
public:
    CChunkIterator(IChunkHolder* holder, IStream* base, int64_t dataStart, int64_t length);

    int32_t addRef() override;
    int32_t release() override;

    // Moves to the next chunk and reads its header; false at the end of the sequence.
    // A header whose length is negative or runs past this region throws.
    bool next();
    uint32_t getId() const;
    // The current chunk's header offset relative to the data, or 0 without one.
    int64_t getChunkOffset() const;
    // The following `next` reads the chunk that starts at the offset.
    void seekChunk(int64_t offset);
    void rewind();
    // Each gives a new object (count 1) over the current chunk's data.
    CChunkStream* openChunk();
    CChunkIterator* openIterator();
    // Inserts an empty-content chunk of `size` bytes in front of the current one (or at
    // the end) and returns an iterator over its data; the cursor stays where it was.
    CChunkIterator* insertChunk(uint32_t id, int64_t size);

    CChunkStream* detachChunk(CChunkStream* chunk) override;
    void spaceInserted(CChunkStream* source, int64_t offset, int64_t size) override;
    void spaceRemoved(CChunkStream* source, int64_t offset, int64_t size) override;

    // The identifier whose first character is in the low byte; shorter texts are
    // padded with zero bytes.
    static uint32_t makeId(const char* text);

protected:
    ~CChunkIterator() override;

private:
    void link(CChunkStream* chunk);
    void checkCurrent() const;
    void clearCurrent();
    void passDown(CChunkStream* source, int64_t offset, int64_t size, bool inserted);

    CChunkStream* m_firstOpen = nullptr;
    uint32_t m_currentId = 0;
    int64_t m_currentLength = 0;
    int64_t m_currentOffset = 0;
    bool m_currentValid = false;
    bool m_creating = false;
};

} // namespace chf

#pragma once

#include "chf/IChunkHolder.h"
#include "chf/IChunkSpaceListener.h"
#include "chf/IStream.h"

#include <cstdint>

namespace chf {

class CChunkIterator;

// A window onto the data of one chunk. Growth and insertions move the bytes behind it and
// are reported to the holder, so every open chunk stays consistent; the chunk's length
// field on disk is brought up to date when the last reference goes.
class CChunkStream : public virtual IStream, public virtual IChunkSpaceListener {
public:
    CChunkStream(IChunkHolder* holder, IStream* base, int64_t dataStart, int64_t length);
    CChunkStream(const CChunkStream&) = delete;
    CChunkStream& operator=(const CChunkStream&) = delete;

    int32_t addRef() override;
    int32_t release() override;
    int64_t getPosition() override;
    int64_t getSize() override;
    void seek(int64_t position) override;
    void write(const void* source, int32_t count) override;
    void read(void* destination, int32_t count) override;
    void insert(int64_t count) override;
    void remove(int64_t count) override;

    void spaceInserted(CChunkStream* source, int64_t offset, int64_t size) override;
    void spaceRemoved(CChunkStream* source, int64_t offset, int64_t size) override;

    int64_t getDataStart() const { return m_dataStart; }
    int64_t getLength() const { return m_length; }

protected:
    ~CChunkStream() override;
    // The space rules for this chunk's own region.
    void applyInserted(int64_t offset, int64_t size);
    void applyRemoved(int64_t offset, int64_t size);

    IChunkHolder* m_holder;
    IStream* m_base;
    int64_t m_dataStart;
    int64_t m_length;
    int64_t m_position = 0;
    int64_t m_storedLength;
    int32_t m_refCount = 1;
    CChunkStream* m_nextSibling = nullptr;
    CChunkStream* m_previousSibling = nullptr;
    bool m_removed = false;

    friend class CChunkIterator;
};

} // namespace chf

#pragma once

#include "chf/IStream.h"

#include <cstdint>

namespace chf {

// Base of the concrete streams: the reference count, and `insert` and `remove` made of
// moves through one shift buffer.
class CBaseStream : public virtual IStream {
public:
    CBaseStream() = default;
    CBaseStream(const CBaseStream&) = delete;
    CBaseStream& operator=(const CBaseStream&) = delete;

    int32_t addRef() override;
    int32_t release() override;
    void insert(int64_t count) override;
    void remove(int64_t count) override;

    // New size below the current one.
    virtual void truncate(int64_t size) = 0;
    // New size above the current one; the default writes filler at the end.
    virtual void extend(int64_t size);

    static constexpr int32_t SHIFT_BUFFER_SIZE = 65536;

protected:
    ~CBaseStream() override;
    unsigned char* shiftBuffer();

private:
    int32_t m_refCount = 1;
    unsigned char* m_shiftBuffer = nullptr;
    int32_t m_shiftBufferSize = 0;
};

} // namespace chf

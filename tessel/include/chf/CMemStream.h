#pragma once

#include "chf/CBaseStream.h"

#include <cstdint>

namespace chf {

// A growable memory buffer, sized exactly to its content.
class CMemStream : public CBaseStream {
public:
    CMemStream() = default;

    int64_t getPosition() override;
    int64_t getSize() override;
    void seek(int64_t position) override;
    void write(const void* source, int32_t count) override;
    void read(void* destination, int32_t count) override;
    void truncate(int64_t size) override;
    void extend(int64_t size) override;
    // Throws; the code is not shown to callers.
    [[noreturn]] virtual void fail(int code);

    // Valid until the next operation that resizes the buffer; none while empty.
    unsigned char* getBuffer() { return m_buffer; }

protected:
    ~CMemStream() override;

private:
    void resize(int64_t size);

    unsigned char* m_buffer = nullptr;
    int64_t m_position = 0;
    int64_t m_size = 0;
};

} // namespace chf

#pragma once

#include "chf/IInterface.h"

#include <cstdint>

namespace chf {

// A counted random-access byte stream. Reads and writes transfer exactly the count or
// throw std::exception; `insert` opens a gap and `remove` cuts bytes at the position.
class IStream : public virtual IInterface {
public:
    // Both give the count after the change.
    virtual int32_t addRef() = 0;
    virtual int32_t release() = 0;
    virtual int64_t getPosition() = 0;
    virtual int64_t getSize() = 0;
    virtual void seek(int64_t position) = 0;
    virtual void write(const void* source, int32_t count) = 0;
    virtual void read(void* destination, int32_t count) = 0;
    virtual void insert(int64_t count) = 0;
    virtual void remove(int64_t count) = 0;
};

} // namespace chf

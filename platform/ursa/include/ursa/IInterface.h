#pragma once

#include <cstdint>

namespace ursa {

// Root of the recording engine's counted interfaces. The engine calls every operation on
// the object itself; the last Release destroys it.
class IInterface {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IInterface() = default;
};

} // namespace ursa

#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// One slot of per-thread storage: every thread sees its own plain value and object.
class IThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(int32_t value) = 0;
    // 0 when the calling thread stored nothing.
    virtual int32_t getValue() = 0;
    // The slot takes a reference to the new object before it releases the old one.
    virtual void setObject(IBase* object) = 0;
    // None when the calling thread stored nothing; no reference is added.
    virtual IBase* getObject() = 0;
};

} // namespace tessel

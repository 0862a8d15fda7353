#pragma once

#include "tessel/TSimpleArray.h"

namespace tessel {

// A TSimpleArray that keeps every slot outside the used range empty: whatever leaves
// the range is released at once instead of lingering until the slot is reused.
template <class T> class TCleaningSimpleArray : public TSimpleArray<T> {
public:
    explicit TCleaningSimpleArray(int32_t step = 10) : TSimpleArray<T>(step) {}

protected:
    void leaveSlots(int32_t from, int32_t to) override {
        for (int32_t i = from; i < to; ++i)
            (*this)[i] = T();
    }
};

} // namespace tessel

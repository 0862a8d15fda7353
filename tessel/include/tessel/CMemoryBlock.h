#pragma once

#include "tessel/CMemoryBlockBase.h"
#include "tessel/P.h"

namespace tessel {

// A plain heap block. Over borrowed memory it writes in place until its capacity changes;
// from then on it owns a copy and lets the keeper go.
class CMemoryBlock : public CMemoryBlockBase {
public:
    // An owning block of exactly `size` bytes, copied from `source` when one is given.
    explicit CMemoryBlock(int32_t size = 0, const void* source = nullptr);
    // Borrows `size` bytes at `data`, keeping `keeper` alive meanwhile.
    CMemoryBlock(int32_t size, void* data, IBase* keeper);
    ~CMemoryBlock() override;

    void setCapacity(int32_t capacity) override;
    void assign(const void* source, int32_t length) override;
    void makeOwnCopy() override;

private:
    P<IBase> m_keeper;
    bool m_owns = true;
};

} // namespace tessel

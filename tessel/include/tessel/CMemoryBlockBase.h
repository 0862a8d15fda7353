#pragma once

#include "tessel/CObject.h"
#include "tessel/IMemoryBlock.h"

namespace tessel {

// What every memory block shares; `setCapacity`, `assign` and `makeOwnCopy` are the
// derived class's.
class CMemoryBlockBase : public CObject, public virtual IMemoryBlock {
public:
    void ensureCapacity(int32_t capacity) override;
    int32_t getCapacity() const override;
    void setSize(int32_t size) override;
    int32_t getSize() const override;
    void fill(uint8_t value) override;
    const uint8_t* getData() const override;
    uint8_t* getData() override;
    int32_t compare(const IMemoryBlock* other) const override;
    bool startsWith(const IMemoryBlock* other) const override;
    void remove(int32_t offset, int32_t count) override;
    void append(const IMemoryBlock* other) override;
    void append(const void* source, int32_t length) override;
    void writeTo(IDataOutStream* stream) override;
    // A size that is negative or beyond what the stream has left raises an error before
    // anything is allocated.
    bool readFrom(IDataInStream* stream) override;

protected:
    CMemoryBlockBase() = default;
    CMemoryBlockBase(const CMemoryBlockBase&) = delete;
    CMemoryBlockBase& operator=(const CMemoryBlockBase&) = delete;

    // Raises CInvalidArgError for a negative amount.
    void checkNotNegative(int32_t amount, const char* what, const char16_t* method) const;

    uint8_t* m_data = nullptr;
    int32_t m_capacity = 0;
    int32_t m_size = 0;
};

} // namespace tessel

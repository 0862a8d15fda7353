#pragma once

#include "tessel/IBase.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// The processor as CPUID describes it; fields it does not report are 0.
class IProcessorInformation : public virtual IBase {
public:
    virtual String getVendor() = 0;
    virtual String getBrandName() = 0;
    virtual int32_t getStepping() = 0;
    virtual int32_t getModel() = 0;
    virtual int32_t getFamily() = 0;
    // 0 x86, 1 x64, 2 ARM.
    virtual int32_t getArchitecture() = 0;
    virtual int32_t getProcessorType() = 0;
    virtual int32_t getExtendedModel() = 0;
    virtual int32_t getExtendedFamily() = 0;
    virtual int32_t getBrandIndex() = 0;
    virtual int32_t getCacheLineSize() = 0;
    virtual int32_t getL2Associativity() = 0;
    // Kilobytes.
    virtual int32_t getL2CacheSize() = 0;
    virtual int32_t getProcessorCount() = 0;
    virtual int32_t getCoreCount() = 0;
};

} // namespace tessel

#pragma once

#include "tessel/CObject.h"
#include "tessel/IProcessorInformation.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tessel::win32 {

struct SCpuidRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// The processor facts; the CPUID fields are decoded by `decodeCpuid`.
struct SProcessorFacts {
    std::string vendor;
    std::string brandName;
    int32_t stepping = 0;
    int32_t model = 0;
    int32_t family = 0;
    int32_t processorType = 0;
    int32_t extendedModel = 0;
    int32_t extendedFamily = 0;
    int32_t brandIndex = 0;
    int32_t cacheLineSize = 0;
    int32_t l2Associativity = 0;
    int32_t l2CacheSize = 0;
    int32_t coreCount = 0;
    int32_t processorCount = 0;
    int32_t architecture = 0;
};

// A CPUID query: leaf and sub-leaf to the four registers.
using CpuidQuery = std::function<SCpuidRegisters(uint32_t leaf, uint32_t subLeaf)>;

// The CPUID fields of the facts from the leaves a query answers.
void decodeCpuid(const CpuidQuery& cpuid, SProcessorFacts& facts);
// This machine's CPUID (all zeros off x86).
SCpuidRegisters machineCpuid(uint32_t leaf, uint32_t subLeaf);
// 0 for x86, 1 for x86_64, 2 for 32-bit ARM, else 0, from uname's machine name.
int32_t architectureOfMachine(const std::string& machine);

class CProcessorInformation : public CObject, public virtual IProcessorInformation {
public:
    // The running machine's processor.
    CProcessorInformation();
    explicit CProcessorInformation(const SProcessorFacts& facts) : m_facts(facts) {}

    String getVendor() override;
    String getBrandName() override;
    int32_t getStepping() override { return m_facts.stepping; }
    int32_t getModel() override { return m_facts.model; }
    int32_t getFamily() override { return m_facts.family; }
    int32_t getArchitecture() override { return m_facts.architecture; }
    int32_t getProcessorType() override { return m_facts.processorType; }
    int32_t getExtendedModel() override { return m_facts.extendedModel; }
    int32_t getExtendedFamily() override { return m_facts.extendedFamily; }
    int32_t getBrandIndex() override { return m_facts.brandIndex; }
    int32_t getCacheLineSize() override { return m_facts.cacheLineSize; }
    int32_t getL2Associativity() override { return m_facts.l2Associativity; }
    int32_t getL2CacheSize() override { return m_facts.l2CacheSize; }
    int32_t getProcessorCount() override { return m_facts.processorCount; }
    int32_t getCoreCount() override { return m_facts.coreCount; }

private:
    SProcessorFacts m_facts;
};

} // namespace tessel::win32

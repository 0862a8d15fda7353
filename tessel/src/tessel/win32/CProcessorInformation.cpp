#include "tessel/win32/CProcessorInformation.h"

#include "tessel/stringConv.h"
#include "tessel/win32/utf8Text.h"

#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace tessel::win32 {

namespace {

int32_t bits(uint32_t value, int first, int count) {
    return int32_t((value >> first) & ((1u << count) - 1));
}

void appendRegister(std::string& text, uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    text.append(bytes, 4);
}

std::string trimmed(const std::string& text) {
    // The brand text is zero-padded as well as space-padded.
    return trimSpaces(text.substr(0, text.find('\0')));
}

} // namespace

void decodeCpuid(const CpuidQuery& cpuid, SProcessorFacts& facts) {
    const SCpuidRegisters leaf0 = cpuid(0, 0);
    const uint32_t highestBasic = leaf0.eax;
    std::string vendor;
    appendRegister(vendor, leaf0.ebx);
    appendRegister(vendor, leaf0.edx);
    appendRegister(vendor, leaf0.ecx);
    facts.vendor = vendor.substr(0, vendor.find('\0'));
    if (highestBasic >= 1) {
        const SCpuidRegisters leaf1 = cpuid(1, 0);
        facts.stepping = bits(leaf1.eax, 0, 4);
        facts.model = bits(leaf1.eax, 4, 4);
        facts.family = bits(leaf1.eax, 8, 4);
        facts.processorType = bits(leaf1.eax, 12, 2);
        facts.extendedModel = bits(leaf1.eax, 16, 4);
        facts.extendedFamily = bits(leaf1.eax, 20, 8);
        facts.brandIndex = bits(leaf1.ebx, 0, 8);
    }
    if (highestBasic >= 4) {
        // Only the first cache description counts.
        const SCpuidRegisters cache = cpuid(4, 0);
        if (bits(cache.eax, 4, 4) != 0)
            facts.coreCount = bits(cache.eax, 26, 6) + 1;
    }
    const uint32_t highestExtended = cpuid(0x80000000u, 0).eax;
    if (highestExtended > 0x80000003u) {
        std::string brand;
        for (uint32_t leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf) {
            const SCpuidRegisters part = cpuid(leaf, 0);
            appendRegister(brand, part.eax);
            appendRegister(brand, part.ebx);
            appendRegister(brand, part.ecx);
            appendRegister(brand, part.edx);
        }
        facts.brandName = trimmed(brand);
    }
    if (highestExtended >= 0x80000006u) {
        const SCpuidRegisters caches = cpuid(0x80000006u, 0);
        facts.cacheLineSize = bits(caches.ecx, 0, 8);
        facts.l2Associativity = bits(caches.ecx, 12, 4);
        facts.l2CacheSize = bits(caches.ecx, 16, 16);
    }
}

SCpuidRegisters machineCpuid(uint32_t leaf, uint32_t subLeaf) {
    SCpuidRegisters registers;
#if defined(__x86_64__) || defined(__i386__)
    // The highest leaf of the range asked for bounds what may be queried.
    const uint32_t range = leaf & 0x80000000u;
    if (__get_cpuid_max(range, nullptr) >= leaf || leaf == range)
        __cpuid_count(leaf, subLeaf, registers.eax, registers.ebx, registers.ecx, registers.edx);
#else
    (void)leaf;
    (void)subLeaf;
#endif
    return registers;
}

int32_t architectureOfMachine(const std::string& machine) {
    if (machine == "x86_64")
        return 1;
    if (machine.rfind("arm", 0) == 0)
        return 2;
    return 0;
}

CProcessorInformation::CProcessorInformation() {
    decodeCpuid(&machineCpuid, m_facts);
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    m_facts.processorCount = count > 0 ? int32_t(count) : 1;
    utsname names{};
    if (uname(&names) == 0)
        m_facts.architecture = architectureOfMachine(names.machine);
}

String CProcessorInformation::getVendor() {
    return fromUTF8(m_facts.vendor.c_str(), int32_t(m_facts.vendor.size()));
}

String CProcessorInformation::getBrandName() {
    return fromUTF8(m_facts.brandName.c_str(), int32_t(m_facts.brandName.size()));
}

} // namespace tessel::win32

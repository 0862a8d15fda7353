#include "CommandOutput.h"
#include "CoreTestText.h"

#include "tessel/win32/CProcessorInformation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

using namespace tessel;
using namespace tessel::win32;

namespace {

using Leaves = std::map<std::pair<uint32_t, uint32_t>, SCpuidRegisters>;

uint32_t chars(const char* four) {
    uint32_t value = 0;
    std::memcpy(&value, four, 4);
    return value;
}

// The brand text of leaves 0x80000002-4: 48 bytes, 16 per leaf in EAX, EBX, ECX, EDX.
void putBrand(Leaves& leaves, const std::string& text) {
    std::string padded = text;
    padded.resize(48, '\0');
    for (uint32_t i = 0; i < 3; ++i) {
        const char* part = padded.data() + 16 * i;
        leaves[{0x80000002u + i, 0}] = {chars(part), chars(part + 4), chars(part + 8), chars(part + 12)};
    }
}

SProcessorFacts decode(const Leaves& leaves) {
    SProcessorFacts facts;
    decodeCpuid(
        [&](uint32_t leaf, uint32_t subLeaf) {
            auto found = leaves.find({leaf, subLeaf});
            return found == leaves.end() ? SCpuidRegisters{} : found->second;
        },
        facts);
    return facts;
}

TEST(ProcessorInformationTest, FieldsComeFromTheirLeavesAndBits) {
    Leaves leaves;
    leaves[{0, 0}] = {0x16, chars("Genu"), chars("ntel"), chars("ineI")};
    leaves[{1, 0}] = {0x000906EA, 0x00100805, 0, 0};
    leaves[{4, 0}] = {0x1C004121, 0, 0, 0};
    leaves[{0x80000000u, 0}] = {0x80000008u, 0, 0, 0};
    putBrand(leaves, "    Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz ");
    leaves[{0x80000006u, 0}] = {0, 0, 0x01006040, 0};
    const SProcessorFacts facts = decode(leaves);
    EXPECT_EQ(facts.vendor, "GenuineIntel");
    EXPECT_EQ(facts.brandName, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    EXPECT_EQ(facts.stepping, 0xA);
    EXPECT_EQ(facts.model, 0xE);
    EXPECT_EQ(facts.family, 6);
    EXPECT_EQ(facts.processorType, 0);
    EXPECT_EQ(facts.extendedModel, 9);
    EXPECT_EQ(facts.extendedFamily, 0);
    EXPECT_EQ(facts.brandIndex, 5);
    EXPECT_EQ(facts.coreCount, 8);
    EXPECT_EQ(facts.cacheLineSize, 64);
    EXPECT_EQ(facts.l2Associativity, 6);
    EXPECT_EQ(facts.l2CacheSize, 256);

    P<CProcessorInformation> info = make<CProcessorInformation>(facts);
    EXPECT_EQ(textOf(info->getVendor()), "GenuineIntel");
    EXPECT_EQ(info->getCoreCount(), 8);
}

TEST(ProcessorInformationTest, LeavesThatAreNotReportedLeaveZeros) {
    struct Case {
        const char* what;
        uint32_t highestBasic;
        uint32_t highestExtended;
        uint32_t cacheEax;
        int32_t cores;
        bool brand;
    };
    const Case cases[] = {
        {"no leaf 4", 3, 0x80000004u, 0x1C004121, 0, true},
        {"leaf 4 without caches", 4, 0x80000004u, 0x1C00000F, 0, true},
        {"brand needs a leaf above 0x80000003", 4, 0x80000003u, 0x04000121, 2, false},
        {"no extended leaves", 4, 0, 0x04000121, 2, false},
    };
    for (const Case& c : cases) {
        Leaves leaves;
        leaves[{0, 0}] = {c.highestBasic, chars("Auth"), chars("cAMD"), chars("enti")};
        leaves[{1, 0}] = {0x00A00F11, 0, 0, 0};
        leaves[{4, 0}] = {c.cacheEax, 0, 0, 0};
        leaves[{0x80000000u, 0}] = {c.highestExtended, 0, 0, 0};
        putBrand(leaves, "AMD EPYC");
        leaves[{0x80000006u, 0}] = {0, 0, 0x02006140, 0};
        const SProcessorFacts facts = decode(leaves);
        EXPECT_EQ(facts.vendor, "AuthenticAMD") << c.what;
        EXPECT_EQ(facts.coreCount, c.cores) << c.what;
        EXPECT_EQ(facts.brandName, c.brand ? "AMD EPYC" : "") << c.what;
        // 0x80000006 lies above every highest extended leaf given here.
        EXPECT_EQ(facts.l2CacheSize, 0) << c.what;
        EXPECT_EQ(facts.extendedFamily, 0xA) << c.what;
        EXPECT_EQ(facts.family, 0xF) << c.what;
    }
}

TEST(ProcessorInformationTest, ArchitectureOfTheMachineName) {
    const std::pair<const char*, int32_t> cases[] = {
        {"x86_64", 1}, {"i686", 0}, {"armv7l", 2}, {"aarch64", 0}, {"riscv64", 0}, {"", 0}};
    for (const auto& [machine, architecture] : cases)
        EXPECT_EQ(architectureOfMachine(machine), architecture) << machine;
}

// The value of one lscpu field, from its JSON output.
std::string lscpuField(const std::string& field) {
    return commandOutput("lscpu -J | jq -r '.lscpu[] | select(.field == \"" + field + "\") | .data'");
}

TEST(ProcessorInformationTest, TheMachineAgreesWithLscpu) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "CPUID is read on x86_64 only";
#endif
    P<CProcessorInformation> info = make<CProcessorInformation>();
    EXPECT_EQ(textOf(info->getVendor()), lscpuField("Vendor ID:"));
    EXPECT_EQ(textOf(info->getBrandName()), lscpuField("Model name:"));
    // lscpu shows the displayed family and model, which add the extended fields.
    int32_t family = info->getFamily();
    if (family == 0xF)
        family += info->getExtendedFamily();
    int32_t model = info->getModel();
    if (info->getFamily() == 6 || info->getFamily() == 0xF)
        model += info->getExtendedModel() << 4;
    EXPECT_EQ(std::to_string(family), lscpuField("CPU family:"));
    EXPECT_EQ(std::to_string(model), lscpuField("Model:"));
    const std::string stepping = lscpuField("Stepping:");
    if (!stepping.empty() && stepping != "-") {
        EXPECT_EQ(std::to_string(info->getStepping()), stepping);
    }
    EXPECT_EQ(std::to_string(info->getProcessorCount()), commandOutput("getconf _NPROCESSORS_ONLN"));
    EXPECT_EQ(info->getArchitecture(), 1);
}

} // namespace

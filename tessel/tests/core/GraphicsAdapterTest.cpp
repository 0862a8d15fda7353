#include "CoreTestText.h"

#include "tessel/win32/CGraphicsAdapter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tessel;
using namespace tessel::win32;
namespace fs = std::filesystem;

namespace {

TEST(GraphicsAdapterTest, NegativeMemoryReadingsWrapIntoUnsigned) {
    const std::pair<int64_t, int64_t> cases[] = {
        {-1048576, 4293918720},
        {0, 0},
        {268435456, 268435456},
        {-1, 4294967295},
        {-(int64_t(1) << 33), 0},
        {-(int64_t(1) << 32) - 1, 4294967295},
        {INT64_MIN, 0},
        {INT64_MIN + 1, 1},
    };
    for (const auto& [reading, bytes] : cases) {
        EXPECT_EQ(normalizeAdapterRam(reading), bytes) << reading;
        SGraphicsAdapterFacts facts;
        facts.adapterRam = reading;
        EXPECT_EQ(make<CGraphicsAdapter>(facts)->getAdapterRam(), bytes) << reading;
    }
    // Unknown stays -1, as the other unknown facts keep their defaults.
    P<CGraphicsAdapter> unknown = make<CGraphicsAdapter>(SGraphicsAdapterFacts{});
    EXPECT_EQ(unknown->getAdapterRam(), -1);
    EXPECT_EQ(unknown->getConfigManagerErrorCode(), -1);
    int32_t width = 7;
    int32_t height = 7;
    unknown->getCurrentResolution(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(unknown->getCurrentBitsPerPixel(), 0);
    EXPECT_EQ(textOf(unknown->getName()), "");
}

TEST(GraphicsAdapterTest, CardsOfADrmFolderOnly) {
    char pattern[] = "/tmp/drm-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path device = root / "devices" / "0000:00:02.0";
    fs::create_directories(device / "drivers-folder" / "fakegpu");
    fs::create_directory_symlink(device / "drivers-folder" / "fakegpu", device / "driver");
    std::ofstream(device / "mem_info_vram_total") << "8589934592\n";
    const fs::path drm = root / "drm";
    for (const char* name : {"card0", "card1", "renderD128"})
        fs::create_directories(drm / name);
    fs::create_directory_symlink(device, drm / "card0" / "device");
    fs::create_directories(drm / "card0-HDMI-A-1" / "device");
    // card1 has no device: it is left out.

    const std::vector<SGraphicsAdapterFacts> adapters = readGraphicsAdapterFacts(drm.string());
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].deviceId, fs::canonical(device).string());
    EXPECT_EQ(adapters[0].installedDisplayDrivers, "fakegpu");
    EXPECT_EQ(adapters[0].name, "fakegpu");
    EXPECT_EQ(adapters[0].driverVersion, "");
    ASSERT_TRUE(adapters[0].adapterRam);
    EXPECT_EQ(*adapters[0].adapterRam, 8589934592);
    fs::remove_all(root);

    EXPECT_TRUE(readGraphicsAdapterFacts((root / "missing").string()).empty());
}

} // namespace

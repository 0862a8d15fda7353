// The rule by which the program binds an engine, against the engine and small engines
// that lack names.

#include "UrsaTestSupport.h"

#include "ursa/EngineNames.h"

#include <gtest/gtest.h>

using namespace ursa_test;

namespace {

// Whether the library at `path` binds, looked up as the program does.
bool binds(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    const bool result = ursa::canBindEngine([&](const char* name) { return dlsym(handle, name) != nullptr; });
    dlclose(handle);
    return result;
}

TEST(Binding, TableOfEnginesThatLackNames) {
    EXPECT_EQ(ursa::kEngineEntryPointCount, 63u);
    EXPECT_TRUE(binds(enginePath()));
    const struct {
        const char* variant;
        bool binds;
    } cases[] = {
        {"no_create", true},
        {"no_both_creates", false},
        {"no_cd_audio", true},
        {"no_other", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(binds(programFolder() + "/libursa_partial_" + test.variant + ".so"), test.binds) << test.variant;
    EXPECT_STREQ(ursa::kEngineTooOldText, "Could not load %URSADLL% - maybe old version?");
}

TEST(Binding, EngineExportsEveryName) {
    void* handle = dlopen(enginePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle);
    for (const char* name : ursa::kEngineEntryPoints)
        EXPECT_TRUE(dlsym(handle, name)) << name;
}

} // namespace

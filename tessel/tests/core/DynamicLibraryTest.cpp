#include "tessel/IDynamicLibraryLoader.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CDynamicLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <uuid/uuid.h>

using namespace tessel;
using tessel::win32::CDynamicLibrary;
namespace fs = std::filesystem;

namespace {

String textFrom(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

// A folder beside the test program holding a copy of the system's libuuid, which the
// test program links too; removed afterwards.
class DynamicLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dl_info info{};
        ASSERT_NE(dladdr(reinterpret_cast<void*>(&uuid_generate), &info), 0);
        m_system = fs::canonical(info.dli_fname);
        const fs::path program = fs::canonical("/proc/self/exe");
        std::string pattern = (program.parent_path() / "dynlib-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_copy = m_folder / "sub" / "libcopy.so";
        fs::create_directories(m_copy.parent_path());
        fs::copy_file(m_system, m_copy);
    }
    void TearDown() override {
        if (!m_folder.empty())
            fs::remove_all(m_folder);
    }

    fs::path m_system;
    fs::path m_folder;
    fs::path m_copy;
};

TEST_F(DynamicLibraryTest, ALibraryInTheProgramsFolderLoadsAndGivesItsExports) {
    P<IDynamicLibrary> library = getDynamicLibraryLoader()->loadLibrary(textFrom(m_copy.string()));
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->isLoaded());
    void* generate = library->getFunction(u"uuid_generate");
    ASSERT_NE(generate, nullptr);
    // The function of the copy works.
    uuid_t value{};
    reinterpret_cast<void (*)(uuid_t)>(generate)(value);
    EXPECT_FALSE(uuid_is_null(value));
    EXPECT_EQ(library->getFunction(u"no_such_export_anywhere"), nullptr);
    EXPECT_EQ(library->getFunction(u""), nullptr);

    auto* own = dynamic_cast<CDynamicLibrary*>(library.get());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->getHandle(), nullptr);
}

TEST_F(DynamicLibraryTest, NamesOutsideTheProgramsFoldersDoNotLoad) {
    const fs::path program = fs::canonical("/proc/self/exe");
    fs::path link = m_folder / "sub" / "link.so";
    fs::create_symlink(m_system, link);
    const std::string cases[] = {
        m_system.string(),                                       // a system library, by absolute path
        m_copy.filename().string(),                              // a bare name: no search path
        "sub/libcopy.so",                                        // relative
        (m_folder / "sub" / "missing.so").string(),              // missing
        link.string(),                                           // a link that leads out
        program.parent_path().string() + "/../../../../../../../../../.." + m_system.string(), // ".." leading out
        (m_folder / "sub").string(),                             // a folder
        program.string() + "-not-there",
        "",
    };
    for (const std::string& path : cases) {
        P<CDynamicLibrary> library = make<CDynamicLibrary>(textFrom(path));
        EXPECT_FALSE(library->isLoaded()) << path;
        EXPECT_EQ(library->getFunction(u"uuid_generate"), nullptr) << path;
        EXPECT_FALSE(getDynamicLibraryLoader()->loadLibrary(textFrom(path))) << path;
    }
}

TEST_F(DynamicLibraryTest, AnAdoptedHandleIsUsedAndClosed) {
    void* handle = dlopen(m_copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    P<CDynamicLibrary> library = make<CDynamicLibrary>(handle);
    EXPECT_TRUE(library->isLoaded());
    EXPECT_EQ(library->getHandle(), handle);
    EXPECT_NE(library->getFunction(u"uuid_parse"), nullptr);
    EXPECT_FALSE(make<CDynamicLibrary>(static_cast<void*>(nullptr))->isLoaded());
}

} // namespace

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
        // Libraries load only from the program's own folder, so the fixtures go there.
        if (access(program.parent_path().c_str(), W_OK) != 0)
            GTEST_SKIP() << "the test program's folder is not writable";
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
        m_copy.filename().string(),                              // a bare name of a subfolder's file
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

// Goes to another folder for the life of a test.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : m_old(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(m_old); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path m_old;
};

TEST_F(DynamicLibraryTest, BareNamesLoadFromTheProgramsFolderOnly) {
    const fs::path program = fs::canonical("/proc/self/exe");
    const std::string stem = "tessel-dynlib-" + std::to_string(getpid());
    const fs::path beside = program.parent_path() / (stem + ".so");
    fs::copy_file(m_system, beside);
    struct Removed {
        fs::path path;
        ~Removed() { fs::remove(path); }
    } removed{beside};
    // One of another name exists only in the current folder.
    const std::string onlyHere = "tessel-cwd-" + std::to_string(getpid());
    fs::copy_file(m_system, m_folder / (onlyHere + ".so"));
    {
        CurrentFolder here(m_folder);
        for (const std::string& name : {stem + ".so", stem + ".dll", stem + ".DLL", stem}) {
            P<IDynamicLibrary> library = getDynamicLibraryLoader()->loadLibrary(textFrom(name));
            ASSERT_TRUE(library) << name;
            EXPECT_NE(library->getFunction(u"uuid_generate"), nullptr) << name;
        }
        for (const std::string& name : {onlyHere + ".so", onlyHere + ".dll", onlyHere, stem + ".txt"})
            EXPECT_FALSE(getDynamicLibraryLoader()->loadLibrary(textFrom(name))) << name;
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

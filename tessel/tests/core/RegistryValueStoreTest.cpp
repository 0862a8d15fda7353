#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IConstEnum.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IString.h"
#include "tessel/IValueStore.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CRegistryValueStoreFactory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace tessel;
using namespace tessel::win32;

namespace {

std::string utf8(const String& text) {
    if (text->isNull())
        return "<null>";
    String bytes = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

std::vector<std::string> names(P<IConstEnum> items) {
    std::vector<std::string> out;
    while (items->hasMoreElements())
        out.push_back(utf8(String(checkedCast<IString>(items->next().get()))));
    return out;
}

// Runs a program and gives what it printed, without the last line break.
std::string run(std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    close(fds[0]);
    if (rc != 0)
        return "spawn failed";
    int status = 0;
    waitpid(pid, &status, 0);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Every test works in a registry of its own under a temporary XDG_CONFIG_HOME.
class RegistryValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessel-registry-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_folder = pattern;
        const char* old = getenv("XDG_CONFIG_HOME");
        m_hadConfig = old != nullptr;
        if (old)
            m_oldConfig = old;
        setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
        m_factory = make<CRegistryValueStoreFactory>();
    }
    void TearDown() override {
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    P<IValueStore> open(const char16_t* uri, int32_t mode) {
        return m_factory->createValueStore(*make<CURI>(String(uri)), mode);
    }
    P<CRegistryValueStore> raw(const char16_t* uri) {
        P<IValueStore> store = open(uri, 3);
        return P<CRegistryValueStore>(dynamic_cast<CRegistryValueStore*>(store.get()));
    }
    std::string database() const { return m_folder + "/config/velmora/registry.db"; }
    std::string sqlite(const std::string& sql) { return run({"sqlite3", database(), sql}); }

    std::string m_folder;
    P<CRegistryValueStoreFactory> m_factory;

private:
    bool m_hadConfig = false;
    std::string m_oldConfig;
};

} // namespace

TEST_F(RegistryValueStoreTest, URIsNameARootKeyAndAPath) {
    EXPECT_FALSE(open(u"file:///tmp/settings.xml", 3));
    try {
        open(u"registry:hkey_current_user", 1);
        ADD_FAILURE() << "lower case accepted";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Unknown registry base key: hkey_current_user");
    }
    EXPECT_THROW(open(u"registry:HKEY_NOWHERE/Software", 3), CError);

    // The whole current-user root, and a path below it written with slashes.
    P<IValueStore> root = open(u"registry:HKEY_CURRENT_USER", 3);
    ASSERT_TRUE(root);
    root->storeInt(u"AtTheTop", 1);
    P<IValueStore> deep = open(u"registry:HKEY_CURRENT_USER/Software/Velmora/Burner", 3);
    deep->storeString(u"Name", u"deep");
    EXPECT_EQ(names(root->getSubStoreNames()), std::vector<std::string>{"Software"});
    EXPECT_EQ(names(root->getValueNames()), std::vector<std::string>{"AtTheTop"});
    EXPECT_EQ(sqlite("SELECT k.name FROM keys k JOIN key_values v ON v.key = k.id WHERE v.name = 'Name';"), "Burner");
    // The local-machine root starts empty.
    P<IValueStore> machine = open(u"registry:HKEY_LOCAL_MACHINE", 1);
    EXPECT_TRUE(names(machine->getSubStoreNames()).empty());
    EXPECT_EQ(machine->getMode(), 1);
}

TEST_F(RegistryValueStoreTest, AMissingKeyReadsAsAnEmptyStore) {
    P<IValueStore> empty = open(u"registry:HKEY_CURRENT_USER/Software/X/Y", 1);
    ASSERT_TRUE(empty);
    bool found = true;
    EXPECT_EQ(utf8(empty->loadString(u"a", u"def", &found)), "def");
    EXPECT_FALSE(found);
    EXPECT_EQ(empty->loadInt(u"a", 7, &found), 7);
    EXPECT_FALSE(found);
    EXPECT_EQ(empty->loadInt64(u"a", -8), -8);
    EXPECT_TRUE(empty->loadBool(u"a", true));
    EXPECT_EQ(empty->loadDouble(u"a", 2.5), 2.5);
    P<IMemoryBlock> fallback = make<CMemoryBlock>(3);
    EXPECT_EQ(empty->loadBinary(u"a", fallback.get(), &found).get(), fallback.get());
    EXPECT_FALSE(found);
    EXPECT_TRUE(names(empty->getValueNames()).empty());
    EXPECT_TRUE(names(empty->getSubStoreNames()).empty());
    EXPECT_FALSE(empty->hasValue(u"a"));
    EXPECT_FALSE(empty->hasSubStore(u"a"));
    EXPECT_FALSE(empty->getSubStore(u"a", 3));

    // Writes are refused as access denied, removals as missing, and nothing was created.
    try {
        empty->storeInt(u"a", 1);
        ADD_FAILURE() << "write accepted";
    } catch (const CFileNotFoundError&) {
        ADD_FAILURE() << "wrong error";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), strerror(EACCES));
    }
    EXPECT_THROW(empty->storeString(u"a", u"x"), CError);
    EXPECT_THROW(empty->removeValue(u"a"), CFileNotFoundError);
    EXPECT_THROW(empty->removeSubStore(u"a"), CFileNotFoundError);
    EXPECT_FALSE(open(u"registry:HKEY_CURRENT_USER/Software", 1)->hasSubStore(u"X"));

    // The write bit makes X and then Y.
    P<IValueStore> made = open(u"registry:HKEY_CURRENT_USER/Software/X/Y", 2);
    made->storeInt(u"a", 1);
    EXPECT_TRUE(open(u"registry:HKEY_CURRENT_USER/Software", 1)->hasSubStore(u"X"));
    EXPECT_EQ(open(u"registry:HKEY_CURRENT_USER/Software/X/Y", 1)->loadInt(u"a", 0), 1);
    // The empty store opened before stays empty.
    EXPECT_EQ(empty->loadInt(u"a", 0), 0);
}

TEST_F(RegistryValueStoreTest, TypedValuesRoundTripAndLandAsRegistryBytes) {
    P<IValueStore> store = open(u"registry:HKEY_CURRENT_USER/Software/Typed", 3);
    store->storeString(u"Text", u"h\u00e9");
    store->storeString(u"Empty", u"");
    store->storeInt(u"Int", -2);
    store->storeInt64(u"Int64", 0x123456789LL);
    store->storeBool(u"Flag", true);
    store->storeDouble(u"Double", 0.1);
    const uint8_t bytes[] = {0, 1, 2, 0xff};
    store->storeBinary(u"Bytes", bytes, 4);
    P<CMemoryBlock> block = make<CMemoryBlock>(2, "\x07\x08");
    store->storeBinary(u"Block", block.get());

    // Read back through a store opened afresh.
    P<IValueStore> again = open(u"registry:HKEY_CURRENT_USER/software/TYPED", 1);
    bool found = false;
    EXPECT_EQ(utf8(again->loadString(u"text", u"", &found)), "h\xc3\xa9");
    EXPECT_TRUE(found);
    EXPECT_EQ(utf8(again->loadString(u"Empty", u"def", &found)), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(again->loadInt(u"Int", 0), -2);
    EXPECT_EQ(again->loadInt64(u"Int64", 0), 0x123456789LL);
    EXPECT_TRUE(again->loadBool(u"Flag", false));
    EXPECT_EQ(again->loadInt(u"Flag", 0), 1);
    EXPECT_EQ(again->loadDouble(u"Double", 0), 0.1);
    P<IMemoryBlock> read = again->loadBinary(u"Bytes", nullptr, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read->getData()), size_t(read->getSize())),
              std::string(reinterpret_cast<const char*>(bytes), 4));
    read = again->loadBinary(u"Double", nullptr);
    double value = 0;
    ASSERT_EQ(read->getSize(), 8);
    std::memcpy(&value, read->getData(), 8);
    EXPECT_EQ(value, 0.1);
    EXPECT_EQ(names(again->getValueNames()),
              (std::vector<std::string>{"Text", "Empty", "Int", "Int64", "Flag", "Double", "Bytes", "Block"}));

    // What the sqlite3 program reads from the file: type codes and raw little-endian bytes,
    // strings as UTF-16LE with their terminator.
    EXPECT_EQ(sqlite("SELECT name, type, hex(data) FROM key_values ORDER BY rowid;"),
              "Text|1|6800E9000000\n"
              "Empty|1|0000\n"
              "Int|4|FEFFFFFF\n"
              "Int64|11|8967452301000000\n"
              "Flag|4|01000000\n"
              "Double|3|9A9999999999B93F\n"
              "Bytes|3|000102FF\n"
              "Block|3|0708");
    EXPECT_EQ(run({"stat", "-c", "%a", database()}), "600");
    EXPECT_EQ(run({"stat", "-c", "%a", m_folder + "/config/velmora"}), "700");
}

TEST_F(RegistryValueStoreTest, LoadersAreStrictAboutTypeAndSize) {
    P<CRegistryValueStore> store = raw(u"registry:HKEY_CURRENT_USER/Software/Strict");
    ASSERT_TRUE(store);
    store->setValue(u"Sz4", 1, "a\0b\0", 4);
    store->setValue(u"Sz6", 1, "a\0b\0\0\0", 6);
    store->setValue(u"Sz0", 1, nullptr, 0);
    store->setValue(u"Sz1", 1, "a", 1);
    store->storeInt(u"Dword", 5);
    store->storeBinary(u"Seven", "1234567", 7);

    bool found = true;
    EXPECT_EQ(store->loadInt(u"Sz4", 9, &found), 9);
    EXPECT_FALSE(found);
    try {
        store->loadInt(u"Sz6", 9);
        ADD_FAILURE() << "no error for a longer value";
    } catch (const CFileNotFoundError&) {
        ADD_FAILURE() << "wrong error";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), strerror(EOVERFLOW));
    }
    // The last unit is taken for the terminator, whatever it holds.
    EXPECT_EQ(utf8(store->loadString(u"Sz4", u"def", &found)), "a");
    EXPECT_TRUE(found);
    EXPECT_EQ(utf8(store->loadString(u"Sz0", u"def", &found)), "def");
    EXPECT_FALSE(found);
    EXPECT_EQ(utf8(store->loadString(u"Sz1", u"def", &found)), "def");
    EXPECT_FALSE(found);
    EXPECT_EQ(utf8(store->loadString(u"Dword", u"def", &found)), "def");
    EXPECT_FALSE(found);
    EXPECT_EQ(store->loadInt64(u"Dword", 3, &found), 3);
    EXPECT_FALSE(found);
    EXPECT_EQ(store->loadDouble(u"Seven", 1.5, &found), 1.5);
    EXPECT_FALSE(found);
    EXPECT_FALSE(store->loadBinary(u"Dword", nullptr, &found));
    EXPECT_FALSE(found);
}

TEST_F(RegistryValueStoreTest, SubStoresAndRemovals) {
    P<IValueStore> store = open(u"registry:HKEY_CURRENT_USER/Software/Tree", 3);
    EXPECT_FALSE(store->getSubStore(u"Child", 1));
    P<IValueStore> child = store->getSubStore(u"Child", 2);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->getMode(), 2);
    child->getSubStore(u"Grand\u00c7hild", 3)->storeInt(u"v", 1);
    store->getSubStore(u"another", 3);
    EXPECT_TRUE(store->hasSubStore(u"CHILD"));
    EXPECT_TRUE(store->getSubStore(u"child", 1)->hasSubStore(u"grand\u00e7hild"));
    EXPECT_EQ(names(store->getSubStoreNames()), (std::vector<std::string>{"another", "Child"}));
    EXPECT_EQ(names(child->getSubStoreNames()), std::vector<std::string>{"Grand\xc3\x87hild"});

    store->storeString(u"Value", u"x");
    EXPECT_TRUE(store->hasValue(u"value"));
    store->removeValue(u"VALUE");
    EXPECT_FALSE(store->hasValue(u"Value"));
    EXPECT_THROW(store->removeValue(u"Value"), CFileNotFoundError);

    store->removeSubStore(u"child");
    EXPECT_FALSE(store->hasSubStore(u"Child"));
    EXPECT_EQ(sqlite("SELECT count(*) FROM keys WHERE name LIKE 'Grand%';"), "0");
    EXPECT_EQ(sqlite("SELECT count(*) FROM key_values;"), "0");
    EXPECT_THROW(store->removeSubStore(u"child"), CFileNotFoundError);
    // The open child lost its key with the tree.
    EXPECT_THROW(child->storeInt(u"v", 2), CFileNotFoundError);
}

TEST_F(RegistryValueStoreTest, WhatTheRegistryDoesNotDo) {
    P<IValueStore> store = open(u"registry:HKEY_CURRENT_USER/Software/Nothing", 3);
    try {
        store->load(*make<CMemoryIOStream>());
        ADD_FAILURE() << "load worked";
    } catch (const CMethodNotImplementedError& error) {
        EXPECT_EQ(utf8(error.getMethodName()), "CRegistryValueStore::load");
        EXPECT_NE(utf8(error.getMessage()).find("CRegistryValueStore::load"), std::string::npos);
    }
    try {
        store->store(*make<CMemoryIOStream>());
        ADD_FAILURE() << "store worked";
    } catch (const CMethodNotImplementedError& error) {
        EXPECT_EQ(utf8(error.getMethodName()), "CRegistryValueStore::store");
    }
    store->flush();
    store->reload();
    HKEY root = CRegistryValueStoreFactory::parseRootKey(u"HKEY_CURRENT_USER");
    EXPECT_THROW(make<CRegistryValueStore>(root, String(u"Software"), 1, 1), CMethodNotImplementedError);
    EXPECT_THROW(make<CRegistryValueStore>(root, String(u"Software"), 1, 2), CMethodNotImplementedError);
}

TEST_F(RegistryValueStoreTest, AssignToCopiesTheTreeItCanRead) {
    P<CRegistryValueStore> source = raw(u"registry:HKEY_CURRENT_USER/Software/Source");
    source->storeString(u"Sz", u"text");
    source->setValue(u"Expand", 2, u"%HOME%\\x", 18);
    source->setValue(u"Multi", 7, u"a\0b\0", 10);
    source->storeBinary(u"Bin", "\x01\x02", 2);
    source->storeInt(u"Dword", 42);
    source->setValue(u"BigEndian", 5, "\x00\x00\x01\x02", 4);
    source->storeInt64(u"Qword", -5);
    source->getSubStore(u"Sub", 3)->getSubStore(u"Deeper", 3)->storeBool(u"On", true);

    P<IValueStore> target = open(u"registry:HKEY_CURRENT_USER/Software/Target", 3);
    target->storeString(u"OnlyInTarget", u"kept");
    source->assignTo(*target);

    EXPECT_EQ(names(target->getValueNames()),
              (std::vector<std::string>{"OnlyInTarget", "Sz", "Expand", "Bin", "Dword", "BigEndian", "Qword"}));
    EXPECT_EQ(utf8(target->loadString(u"Sz", u"")), "text");
    EXPECT_EQ(utf8(target->loadString(u"Expand", u"")), "%HOME%\\x");
    EXPECT_EQ(target->loadInt(u"BigEndian", 0), 0x102);
    EXPECT_EQ(target->loadInt(u"Dword", 0), 42);
    EXPECT_EQ(target->loadInt64(u"Qword", 0), -5);
    EXPECT_EQ(target->loadBinary(u"Bin", nullptr)->getSize(), 2);
    EXPECT_EQ(utf8(target->loadString(u"OnlyInTarget", u"")), "kept");
    P<IValueStore> deeper = target->getSubStore(u"Sub", 1);
    ASSERT_TRUE(deeper);
    deeper = deeper->getSubStore(u"Deeper", 1);
    ASSERT_TRUE(deeper);
    EXPECT_TRUE(deeper->loadBool(u"On", false));
}

TEST_F(RegistryValueStoreTest, OtherProcessesSeeWritesAtOnce) {
    P<IValueStore> store = open(u"registry:HKEY_CURRENT_USER/Software/Shared", 3);
    store->storeInt(u"Counter", 1);
    EXPECT_EQ(sqlite("SELECT hex(data) FROM key_values WHERE name = 'Counter';"), "01000000");
    store->storeInt(u"Counter", 2);
    EXPECT_EQ(sqlite("SELECT hex(data) FROM key_values WHERE name = 'Counter';"), "02000000");
    // And the other way round: no cache stands between the store and the database.
    sqlite("UPDATE key_values SET data = x'03000000' WHERE name = 'Counter';");
    EXPECT_EQ(store->loadInt(u"Counter", 0), 3);
}

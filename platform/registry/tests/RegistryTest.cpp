#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace registry;

extern char** environ;

namespace {

// Each test gets its own XDG_CONFIG_HOME, never the user's.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "registry-test-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_folder = pattern;
        setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
        setBusyTimeout(5000);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    KeyRef create(const std::string& path) {
        KeyRef key;
        EXPECT_EQ(createKey(rootKey(Root::CurrentUser), path, key), 0) << path;
        return key;
    }

    // What the sqlite3 program prints for a query on our database.
    std::string sqlite(const std::string& sql) {
        int fds[2];
        if (pipe(fds) != 0)
            return "pipe failed";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string path = databasePath();
        char* argv[] = {const_cast<char*>("sqlite3"), path.data(), const_cast<char*>(sql.c_str()), nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ);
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

    std::string m_folder;
};

uint32_t mode(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? uint32_t(status.st_mode & 0777) : 0;
}

} // namespace

TEST_F(RegistryTest, TheDatabaseIsPrivateAndHasTheRootKeys) {
    KeyRef key = create("Software");
    EXPECT_EQ(databasePath(), m_folder + "/config/velmora/registry.db");
    EXPECT_EQ(mode(m_folder + "/config/velmora"), 0700u);
    EXPECT_EQ(mode(databasePath()), 0600u);
    EXPECT_EQ(sqlite("SELECT name FROM keys WHERE parent IS NULL ORDER BY id;"),
              "HKEY_CLASSES_ROOT\nHKEY_CURRENT_USER\nHKEY_LOCAL_MACHINE\nHKEY_USERS");
    std::vector<std::string> names;
    EXPECT_EQ(subKeyNames(rootKey(Root::LocalMachine), names), 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(RegistryTest, KeysMatchWithoutCaseAndKeepTheirCase) {
    KeyRef made = create("Software\\Velmora\\Ünïcode Ω");
    KeyRef opened;
    EXPECT_EQ(openKey(rootKey(Root::CurrentUser), "SOFTWARE\\velmora\\üNÏCODE ω", false, opened), 0);
    std::vector<std::string> names;
    KeyRef software;
    ASSERT_EQ(openKey(rootKey(Root::CurrentUser), "software", false, software), 0);
    ASSERT_EQ(subKeyNames(software, names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"Velmora"});
    // Creating again in another case finds the same key.
    KeyRef again = create("software\\VELMORA\\b");
    create("Software\\velmora\\A");
    KeyRef velmora;
    ASSERT_EQ(openKey(software, "Velmora", false, velmora), 0);
    ASSERT_EQ(subKeyNames(velmora, names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "Ünïcode Ω"}));
    EXPECT_EQ(openKey(software, "Velmora\\missing", false, opened), ENOENT);
    EXPECT_EQ(openKey(rootKey(Root::Users), "Software", false, opened), ENOENT);
}

TEST_F(RegistryTest, ValuesKeepTypeAndBytes) {
    KeyRef key = create("Software\\T");
    const uint8_t text[] = {'h', 0, 'i', 0, 0, 0};
    const uint32_t dword = 0x01020304;
    ASSERT_EQ(setValue(key, "Text", REG_SZ, text, sizeof text), 0);
    ASSERT_EQ(setValue(key, "Number", REG_DWORD, &dword, 4), 0);
    ASSERT_EQ(setValue(key, "Empty", REG_BINARY, nullptr, 0), 0);
    ASSERT_EQ(setValue(key, "", REG_SZ, text, sizeof text), 0);

    uint32_t type = 0;
    size_t size = 0;
    ASSERT_EQ(queryValue(key, "TEXT", &type, nullptr, &size), 0);
    EXPECT_EQ(type, uint32_t(REG_SZ));
    EXPECT_EQ(size, sizeof text);
    uint8_t small[4] = {9, 9, 9, 9};
    size = sizeof small;
    EXPECT_EQ(queryValue(key, "Text", &type, small, &size), EOVERFLOW);
    EXPECT_EQ(size, sizeof text);
    EXPECT_EQ(small[0], 9);
    size = 4;
    uint32_t number = 0;
    ASSERT_EQ(queryValue(key, "number", &type, &number, &size), 0);
    EXPECT_EQ(number, dword);
    size = 8;
    ASSERT_EQ(queryValue(key, "Empty", &type, small, &size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(queryValue(key, "absent", nullptr, nullptr, nullptr), ENOENT);
    EXPECT_EQ(queryValue(key, "", nullptr, nullptr, nullptr), 0);

    // Rewriting in another case keeps the first name and the order.
    const uint64_t qword = 7;
    ASSERT_EQ(setValue(key, "TEXT", REG_QWORD, &qword, 8), 0);
    std::vector<std::string> names;
    ASSERT_EQ(valueNames(key, names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Text", "Number", "Empty", ""}));

    // What the sqlite3 program sees.
    EXPECT_EQ(sqlite("SELECT type, hex(data) FROM key_values WHERE name = 'Number';"), "4|04030201");
    EXPECT_EQ(sqlite("SELECT type, hex(data) FROM key_values WHERE name = '';"), "1|680069000000");
    EXPECT_EQ(sqlite("SELECT type, length(data) FROM key_values WHERE name = 'Text';"), "11|8");

    EXPECT_EQ(deleteValue(key, "number"), 0);
    EXPECT_EQ(deleteValue(key, "number"), ENOENT);
}

TEST_F(RegistryTest, ReadHandlesRefuseWritesAndDeletedKeysAreGone) {
    KeyRef writer = create("Software\\X\\Y");
    KeyRef reader;
    ASSERT_EQ(openKey(rootKey(Root::CurrentUser), "Software\\X", false, reader), 0);
    const uint32_t one = 1;
    EXPECT_EQ(setValue(reader, "v", REG_DWORD, &one, 4), EACCES);
    EXPECT_EQ(deleteTree(reader, "Y"), EACCES);
    KeyRef child;
    EXPECT_EQ(createKey(reader, "Z", child), EACCES);

    ASSERT_EQ(setValue(writer, "v", REG_DWORD, &one, 4), 0);
    create("Software\\X\\Y\\deep\\deeper");
    KeyRef software = create("Software");
    ASSERT_EQ(deleteTree(software, "x"), 0);
    EXPECT_EQ(sqlite("SELECT count(*) FROM keys;"), "5");
    EXPECT_EQ(sqlite("SELECT count(*) FROM key_values;"), "0");
    // A handle on a removed key reports it missing, and nothing comes back to life.
    EXPECT_EQ(setValue(writer, "v", REG_DWORD, &one, 4), ENOENT);
    EXPECT_EQ(createKey(writer, "again", child), ENOENT);
    EXPECT_EQ(queryValue(writer, "v", nullptr, nullptr, nullptr), ENOENT);
    EXPECT_EQ(deleteTree(software, "X"), ENOENT);
    EXPECT_EQ(sqlite("SELECT count(*) FROM keys;"), "5");
}

TEST_F(RegistryTest, AWriteThatCannotCommitLeavesTheOldValues) {
    KeyRef key = create("Software\\Busy");
    const uint32_t oldValue = 1, newValue = 2;
    ASSERT_EQ(setValue(key, "v", REG_DWORD, &oldValue, 4), 0);

    // Another connection holds the database, as another process would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    setBusyTimeout(100);
    EXPECT_EQ(setValue(key, "v", REG_DWORD, &newValue, 4), EBUSY);
    KeyRef created;
    EXPECT_EQ(createKey(key, "a\\b\\c", created), EBUSY);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    uint32_t value = 0;
    size_t size = 4;
    ASSERT_EQ(queryValue(key, "v", nullptr, &value, &size), 0);
    EXPECT_EQ(value, oldValue);
    EXPECT_EQ(openKey(key, "a", false, created), ENOENT);
}

TEST_F(RegistryTest, WritesOfOthersAreSeenAtOnce) {
    KeyRef key = create("Software\\Shared");
    std::string sql = "INSERT INTO key_values(key, name, folded, type, data) SELECT id, 'FromOutside', 'fromoutside', 4,"
                      " x'2a000000' FROM keys WHERE name = 'Shared';";
    EXPECT_EQ(sqlite(sql), "");
    uint32_t value = 0;
    size_t size = 4;
    ASSERT_EQ(queryValue(key, "fromoutside", nullptr, &value, &size), 0);
    EXPECT_EQ(value, 42u);
}

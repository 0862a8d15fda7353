#pragma once

#include "kilnsrc/CKilnApp.h"
#include "kilnsrc/CSkinManager.h"
#include "kilnsrc/fileHelpers.h"
#include "kilnsrc/kilnText.h"
#include "kilnsrc/skinImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace kilntest {

namespace fs = std::filesystem;

// Runs a program with an argument vector; its standard output, or nullopt-like "" with
// ok=false when it did not end with 0.
inline std::string run(const std::vector<std::string>& args, bool* ok = nullptr) {
    char outName[] = "/tmp/kilnsrc-run-XXXXXX";
    const int fd = ::mkstemp(outName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    // The tools' complaints about deliberately broken fixtures stay out of the test log.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
    std::ifstream in(outName);
    std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ::unlink(outName);
    if (ok)
        *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

inline void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// A thumbnail made by ImageMagick, once per process.
inline const std::string& imageMagickPng() {
    static std::string bytes = [] {
        const std::string path = "/tmp/kilnsrc-thumb-" + std::to_string(::getpid()) + ".png";
        bool ok = false;
        run({"convert", "-size", "6x4", "xc:#3366cc", path}, &ok);
        std::ifstream in(path, std::ios::binary);
        std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fs::remove(path);
        return data;
    }();
    return bytes;
}

// A skin.xml with a name, a guid and a version, and whatever is given inside the root.
inline std::string skinXml(const std::string& name, const std::string& guid, const std::string& inner = "",
                           const std::string& rootAttributes = " version=\"17\"") {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin" + rootAttributes + ">\n";
    xml += "  <name text=\"" + name + "\"/>\n";
    if (!guid.empty())
        xml += "  <guid value=\"" + guid + "\"/>\n";
    xml += inner;
    xml += "</skin>\n";
    return xml;
}

// Every fixture is well-formed for xmllint too.
inline void expectXmllintAccepts(const fs::path& file) {
    bool ok = false;
    run({"xmllint", "--noout", file.string()}, &ok);
    EXPECT_TRUE(ok) << file;
}

// A skin folder with its skin.xml and a PNG thumbnail.
inline fs::path writeSkin(const fs::path& folder, const std::string& xml, bool thumbnail = true, bool checkXml = true) {
    writeFile(folder / "skin.xml", xml);
    if (thumbnail)
        writeFile(folder / "thumbnail.png", imageMagickPng());
    if (checkXml)
        expectXmllintAccepts(folder / "skin.xml");
    return folder;
}

inline kiln::CString folderText(const fs::path& folder) {
    std::string text = folder.string();
    if (text.back() != '/')
        text += '/';
    return kiln::ToCString(text);
}

// A temporary program folder, user data folder and registry per test, and the application.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/kilnsrc-test-XXXXXX";
        m_root = ::mkdtemp(name);
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        m_app = std::make_unique<kiln::CKilnApp>();
        m_app->SetProgramFolder(kiln::ToCString((m_root / "program").string()));
        fs::create_directories(programSkins());
        fs::create_directories(userSkins());
    }
    void TearDown() override {
        kiln::CSkinManager::SetSelectionDlgFactory(nullptr);
        m_app.reset();
        std::error_code ignored;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }

    fs::path programSkins() const { return m_root / "program" / "skins" / "default"; }
    fs::path userSkins() const { return m_root / "data" / "velmora" / "userskins"; }
    fs::path registryPath() const { return m_root / "config" / "velmora" / "registry.db"; }
    kiln::CXmlReport& report() { return m_app->GetReport(); }

    // What the sqlite3 program reads of a "Skin" value.
    std::string storedSkinValue(const std::string& entry) {
        const std::string sql = "select hex(v.data) from key_values v join keys k on v.key = k.id where k.name = "
                                "'Skin' and v.name = '" +
                                entry + "';";
        std::string hex = run({"sqlite3", registryPath().string(), sql});
        while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r'))
            hex.pop_back();
        // UTF-16LE with its terminator; ASCII is enough for the tests.
        std::string text;
        for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
            const int unit = std::stoi(hex.substr(i, 2), nullptr, 16) | std::stoi(hex.substr(i + 2, 2), nullptr, 16)
                                                                            << 8;
            if (unit == 0)
                break;
            text += char(unit);
        }
        return text;
    }

    fs::path m_root;
    std::unique_ptr<kiln::CKilnApp> m_app;
};

} // namespace kilntest

#include "../FuzzTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

std::map<std::string, TargetFunction>& targets() {
    static std::map<std::string, TargetFunction> table;
    return table;
}

// A replayed input that takes longer than this counts as a hang, sanitizers included.
constexpr auto kSlowInput = std::chrono::seconds(10);

std::map<std::string, std::vector<std::string>> readCorpusList() {
    std::map<std::string, std::vector<std::string>> seeds;
    std::ifstream in(std::string(TAVISTREL_SOURCE_DIR) + "/fuzz/corpus.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, folder;
        fields >> name;
        auto& folders = seeds[name];
        while (fields >> folder)
            folders.push_back(std::string(TAVISTREL_SOURCE_DIR) + "/" + folder);
    }
    return seeds;
}

std::vector<std::string> filesBelow(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

class ReplayTest : public testing::Test {
public:
    ReplayTest(std::string name, TargetFunction target, std::vector<std::string> folders, bool listed)
        : m_name(std::move(name)), m_target(target), m_folders(std::move(folders)), m_listed(listed) {}

    void TestBody() override {
        EXPECT_TRUE(m_listed) << m_name << " is missing from fuzz/corpus.txt";
        size_t replayed = 0;
        for (const std::string& folder : m_folders) {
            for (const std::string& file : filesBelow(folder)) {
                std::ifstream in(file, std::ios::binary);
                const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                const auto start = std::chrono::steady_clock::now();
                try {
                    m_target(bytes.data(), bytes.size());
                } catch (const std::exception& error) {
                    ADD_FAILURE() << file << ": " << typeid(error).name() << " escaped: " << error.what();
                } catch (...) {
                    ADD_FAILURE() << file << ": an unknown exception escaped";
                }
                EXPECT_LT(std::chrono::steady_clock::now() - start, kSlowInput) << file;
                ++replayed;
            }
        }
        // Every harness has at least its empty input.
        const uint8_t none = 0;
        m_target(&none, 0);
        RecordProperty("inputs", int(replayed));
    }

private:
    std::string m_name;
    TargetFunction m_target;
    std::vector<std::string> m_folders;
    bool m_listed;
};

} // namespace

bool registerTarget(const char* name, TargetFunction function) {
    targets()[name] = function;
    return true;
}

} // namespace fuzz

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto seeds = fuzz::readCorpusList();
    for (const auto& [name, function] : fuzz::targets()) {
        auto folders = seeds[name];
        folders.push_back(std::string(TAVISTREL_SOURCE_DIR) + "/fuzz/regressions/" + name);
        const bool listed = seeds.count(name) != 0;
        testing::RegisterTest("FuzzReplay", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [function = function, folders, listed, name = name]() -> testing::Test* {
                                  return new fuzz::ReplayTest(name, function, folders, listed);
                              });
    }
    return RUN_ALL_TESTS();
}

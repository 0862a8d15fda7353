#include "imageFixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace orix2test {

namespace {

struct SScratch {
    std::string path;
    SScratch() {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/orix2test.XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no scratch folder");
        path = pattern;
    }
    ~SScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string makeImage(const std::vector<std::string>& argv, const std::string& image) {
    if (!haveProgram(argv[0]))
        return std::string();
    std::string output;
    if (runProgram(argv, &output) != 0)
        throw std::runtime_error("could not make " + image);
    return image;
}

} // namespace

const std::string& scratchFolder() {
    static SScratch scratch;
    return scratch.path;
}

int runProgram(const std::vector<std::string>& argv, std::string* output) {
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const std::string outputPath = scratchFolder() + "/program-output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    if (output)
        *output = readFile(outputPath);
    return WEXITSTATUS(status);
}

bool haveProgram(const std::string& name) {
    const char* path = getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    return data.str();
}

void writeFile(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
}

const std::string& sampleTree() {
    static const std::string tree = [] {
        const std::string root = scratchFolder() + "/tree";
        writeFile(root + "/a/b.txt", "hello");
        std::string noise(300000, '\0');
        uint32_t state = 12345;
        for (char& c : noise) {
            state = state * 1103515245 + 12345;
            c = char(state >> 16);
        }
        writeFile(root + "/a/c/deep.bin", noise);
        writeFile(root + "/readme.txt", "read me\n");
        writeFile(root + "/Gr\xC3\xBC\xC3\x9F" "e.txt", "umlauts");
        writeFile(root + "/empty.dat", "");
        writeFile(root + "/folder with spaces/x.txt", "x");
        return root;
    }();
    return tree;
}

const std::string& xorrisoImage() {
    static const std::string image = makeImage(
        {"xorriso", "-as", "mkisofs", "-quiet", "-J", "-r", "-V", "SAMPLE", "-o", scratchFolder() + "/xorriso.iso",
         sampleTree()},
        scratchFolder() + "/xorriso.iso");
    return image;
}

const std::string& genisoImage() {
    static const std::string image = makeImage(
        {"genisoimage", "-quiet", "-V", "PLAIN", "-o", scratchFolder() + "/plain.iso", sampleTree()},
        scratchFolder() + "/plain.iso");
    return image;
}

const std::string& pycdlibImage() {
    static const std::string image = [] {
        const std::string path = scratchFolder() + "/pycdlib.iso";
        const std::string script = R"(
import sys, pycdlib
iso = pycdlib.PyCdlib()
iso.new(interchange_level=4, joliet=3, vol_ident='DEEP')
iso_path = ''
joliet_path = ''
for depth in range(1, 13):
    iso_path += '/D%d' % depth
    joliet_path += '/Level %d with a rather long Joliet folder name' % depth
    iso.add_directory(iso_path, joliet_path=joliet_path)
data = b'deep data'
import io
iso.add_fp(io.BytesIO(data), len(data), iso_path + '/F.TXT;1',
           joliet_path=joliet_path + '/A file name of sixty-four characters, all of them in Joliet.txt')
iso.write(sys.argv[1])
iso.close()
)";
        // Debian's interpreter, which holds Debian's pycdlib, whatever else is on the path.
        const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        std::string output;
        if (runProgram({python, "-c", "import pycdlib"}, &output) != 0)
            return std::string();
        if (runProgram({python, "-c", script, path}, &output) != 0)
            throw std::runtime_error("pycdlib failed");
        return path;
    }();
    return image;
}

void writeMode1Bin(const std::string& iso, const std::string& bin) {
    const std::string data = readFile(iso);
    std::string out;
    const size_t sectors = data.size() / 2048;
    out.reserve(sectors * 2352);
    for (size_t i = 0; i < sectors; ++i) {
        std::string sector(2352, '\0');
        for (int k = 1; k <= 10; ++k)
            sector[size_t(k)] = char(0xFF);
        const size_t address = i + 150;
        auto bcd = [](size_t value) { return char(((value / 10) << 4) | (value % 10)); };
        sector[12] = bcd(address / (60 * 75));
        sector[13] = bcd(address / 75 % 60);
        sector[14] = bcd(address % 75);
        sector[15] = 1;
        sector.replace(16, 2048, data, i * 2048, 2048);
        out += sector;
    }
    writeFile(bin, out);
}

std::string audioFrames(int frames) {
    std::string pcm(size_t(frames) * 2352, '\0');
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = char(i * 7);
    return pcm;
}

std::string writeCue(const std::string& name, const std::string& text) {
    const std::string path = scratchFolder() + "/" + name;
    writeFile(path, text);
    return path;
}

} // namespace orix2test

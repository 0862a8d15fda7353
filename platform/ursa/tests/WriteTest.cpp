// The writing side of the engine: images of data projects on the image-file recorder,
// checked with xorriso, isoinfo and pycdlib; sessions; project files; disc types; errors.

#include "UrsaTestSupport.h"

#include "ursa/CInterface_Impl.h"
#include "ursa/IWriter.h"
#include "ursa/ursa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using ursa::CPtr;
using namespace ursa_test;
namespace fs = std::filesystem;

namespace {

class Engine {
public:
    static Engine& get() {
        static Engine engine;
        return engine;
    }
    template <class F>
    F fn(const char* name) {
        auto* symbol = reinterpret_cast<F>(m_handle ? dlsym(m_handle, name) : nullptr);
        if (!symbol)
            throw std::runtime_error(std::string("missing ") + name);
        return symbol;
    }
    CPtr<ursa::IManager> manager() { return CPtr<ursa::IManager>(fn<URSA_GetMan_t>("URSA_GetMan")()); }
    CPtr<ursa::IString> string(const std::string& text) {
        return CPtr<ursa::IString>(manager()->CreateString(text.c_str(), -1));
    }

private:
    Engine() : m_handle(dlopen(enginePath().c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    void* m_handle;
};

CPtr<ursa::IString> str(const std::string& text) {
    return Engine::get().string(text);
}

std::string text(ursa::IString* string) {
    return string ? std::string(string->GetText()) : std::string("<null>");
}

// Records what the engine reports; answers QueryAbort as told.
class CRecordingFeedback final : public ursa::CThreadSafeInterface_Impl<ursa::IFeedback, 2> {
public:
    bool OnMessage(ursa::IInterface*, int32_t, int32_t, int32_t id, ursa::IProperties* properties) override {
        std::lock_guard lock(mutex);
        ids.push_back(id);
        if (properties)
            for (uint32_t i = 0; i < properties->GetCount(); ++i) {
                CPtr<ursa::IString> name(properties->GetNameAt(static_cast<int32_t>(i)));
                values[id][text(name.get())] = properties->GetValueAt(static_cast<int32_t>(i));
            }
        return true;
    }
    bool OnProgress(ursa::IInterface*, int32_t kind, int32_t percent) override {
        std::lock_guard lock(mutex);
        progress[kind].push_back(percent);
        return true;
    }
    bool OnBufferLevel(ursa::IInterface*, int32_t, int32_t level) override {
        std::lock_guard lock(mutex);
        buffer.push_back(level);
        return true;
    }
    bool QueryAbort(ursa::IInterface*, int32_t operation) override {
        std::lock_guard lock(mutex);
        abortCodes.insert(operation);
        return abortAnswer && operation == 1 && ++writeQueries >= abortFromQuery;
    }
    bool OnSpeed(ursa::IInterface*, int32_t, double) override { return true; }

    std::mutex mutex;
    std::vector<int32_t> ids;
    std::map<int32_t, std::map<std::string, intptr_t>> values;
    std::map<int32_t, std::vector<int32_t>> progress;
    std::vector<int32_t> buffer;
    std::set<int32_t> abortCodes;
    bool abortAnswer = false;
    // The abort answer holds from this query of the write on.
    int abortFromQuery = 1;
    int writeQueries = 0;
};

void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string pattern(size_t size, int seed) {
    std::string data(size, '\0');
    uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return data;
}

// A tree with nested folders, an empty file and folder, names with spaces and non-ASCII
// letters, and files across block boundaries.
void makeTree(const std::string& root) {
    writeFile(root + "/readme.txt", "hello engine\n");
    writeFile(root + "/empty.bin", "");
    writeFile(root + "/Music/Ärger im Büro.mp3", pattern(70000, 1));
    writeFile(root + "/Music/Live/track 01.wav", pattern(2048 * 3, 2));
    writeFile(root + "/Music/Live/track 02.wav", pattern(2049, 3));
    writeFile(root + "/docs/a long file name with spaces.document", pattern(5000, 4));
    writeFile(root + "/docs/deep/er/still/file.dat", pattern(1 << 20, 5));
    fs::create_directories(root + "/empty folder");
}

// Relative paths (folders end in "/") of a local tree.
std::set<std::string> listTree(const std::string& root) {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.insert(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
    return paths;
}

void makeWritable(const std::string& root) {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
}

CPtr<ursa::IDataProject> newProject(const std::vector<std::string>& kinds, const std::string& label = "") {
    CPtr<ursa::IDataProject> project;
    EXPECT_TRUE(Engine::get().fn<URSA_Project_CreateDataProject_t>("URSA_Project_CreateDataProject")(53, project.out()));
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    data->ClearKinds();
    for (const std::string& kind : kinds)
        data->AddKind(str(kind).get());
    if (!label.empty())
        data->SetLabel(str(label).get());
    return project;
}

void populate(ursa::IDataProject* project, const std::string& folder) {
    CPtr<ursa::IManager> manager = Engine::get().manager();
    CPtr<ursa::IPopulateDirectory> populator(
        Engine::get().fn<URSA_CreatePopulateDirectory_t>("URSA_CreatePopulateDirectory")(manager.get()));
    ASSERT_TRUE(populator);
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    CPtr<ursa::IProjectFolderNode> root(data->GetRootNode());
    ASSERT_EQ(populator->PopulateFromFolder(str(folder + "/*.*").get(), reinterpret_cast<ursa::IDirectory*>(root.get()),
                                            0, nullptr, nullptr, false),
              ursa::ePopulateDone);
}

CPtr<ursa::IRecorder> recorder(const std::string& imagePath, int32_t discType = 6) {
    CPtr<ursa::IManager> manager = Engine::get().manager();
    // Real drives come first; the image-file recorder is the last one.
    const uint32_t count = manager->GetRecorderCount();
    EXPECT_GE(count, 1u);
    EXPECT_EQ(manager->GetRecorder(count), nullptr);
    CPtr<ursa::IRecorder> result(static_cast<ursa::IRecorder*>(manager->GetRecorder(count - 1)));
    EXPECT_TRUE(result->SetImagePath(str(imagePath).get()));
    EXPECT_TRUE(result->SetEmulatedDiscType(discType));
    return result;
}

CPtr<ursa::IDiscImageCreator> creatorFor(ursa::IDataProject* project, ursa::IRecorder* target) {
    CPtr<ursa::IDiscImageCreatorFactory> factory;
    EXPECT_TRUE(Engine::get().fn<URSA_Project_GetGlobalDiscImageCreatorFactory_t>(
        "URSA_Project_GetGlobalDiscImageCreatorFactory")(100, factory.out()));
    CPtr<ursa::IInterface> made(factory->CreateCreator(project, nullptr));
    CPtr<ursa::IDiscImageCreator> creator = made.query<ursa::IDiscImageCreator>(78);
    CPtr<ursa::ICreatorSpace> space = creator.query<ursa::ICreatorSpace>(170);
    EXPECT_TRUE(space && space->AttachRecorder(target));
    return creator;
}

bool writeProject(ursa::IDataProject* project, ursa::IRecorder* target, ursa::IFeedback* feedback,
                  int64_t* announced = nullptr, bool simulate = false) {
    CPtr<ursa::IDiscImageCreator> creator = creatorFor(project, target);
    if (announced)
        *announced = creator->GetImageSize();
    CPtr<ursa::ISessionedDiscImageWriter> writer;
    EXPECT_TRUE(Engine::get().fn<URSA_Project_CreateSessionedDiscImageWriter_t>(
        "URSA_Project_CreateSessionedDiscImageWriter")(88, writer.out()));
    CPtr<ursa::IOptions> options;
    EXPECT_TRUE(Engine::get().fn<URSA_Project_CreateOptions_t>("URSA_Project_CreateOptions")(86, options.out()));
    options->SetValue(ursa::eOptionWriteMode, 0);
    options->SetValue(ursa::eOptionSimulate, simulate);
    writer->SetCreator(creator.get());
    writer->SetRecorder(target, 1);
    writer->SetOptions(options.get());
    return writer->Write(feedback);
}

// Paths (folders end in "/") that xorriso lists in an image's Rock Ridge tree.
std::set<std::string> xorrisoListing(const std::string& image) {
    const ToolResult result = runTool({"xorriso", "-indev", image, "-find", "/", "-exec", "lsdl"});
    std::set<std::string> paths;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t open = line.find(" '/");
        if (open == std::string::npos || line.back() != '\'')
            continue;
        std::string path = line.substr(open + 3, line.size() - open - 4);
        if (path.empty())
            continue;
        paths.insert(path + (line[0] == 'd' ? "/" : ""));
    }
    return paths;
}

std::set<std::string> pycdlibJolietListing(const std::string& image) {
    const char* script =
        "import sys, pycdlib\n"
        "iso = pycdlib.PyCdlib()\n"
        "iso.open(sys.argv[1])\n"
        "for top, dirs, files in iso.walk(joliet_path='/'):\n"
        "    base = top.rstrip('/')\n"
        "    for d in dirs: print((base + '/' + d)[1:] + '/')\n"
        "    for f in files: print((base + '/' + f)[1:])\n";
    const ToolResult result = runTool({"python3", "-c", script, image});
    std::set<std::string> paths;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            paths.insert(line);
    return paths;
}

// Extracts an image with osirrox and compares every file with the source tree.
void expectImageHoldsTree(const std::string& image, const std::string& source) {
    TempFolder out;
    const std::string target = out.path("x");
    const ToolResult extracted = runTool({"osirrox", "-indev", image, "-extract", "/", target});
    ASSERT_EQ(extracted.status, 0);
    makeWritable(target);
    EXPECT_EQ(listTree(target), listTree(source));
    for (const std::string& path : listTree(source))
        if (path.back() != '/') {
            EXPECT_EQ(readFile(target + "/" + path), readFile(source + "/" + path)) << path;
        }
}

bool haveXorriso() {
    return haveTool("xorriso") && haveTool("osirrox");
}

TEST(Write, DataProjectBecomesAnImageOfTheSourceTree) {
    if (!haveXorriso())
        GTEST_SKIP() << "xorriso is not installed";
    TempFolder folder;
    makeTree(folder.path("src"));
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"}, "ENGINE_TEST");
    populate(project.get(), folder.path("src"));
    const std::string image = folder.path("out.iso");
    CPtr<ursa::IRecorder> target = recorder(image);
    CPtr<CRecordingFeedback> feedback(new CRecordingFeedback());
    int64_t announced = 0;
    ASSERT_TRUE(writeProject(project.get(), target.get(), feedback.get(), &announced));

    // The announced size is the size of the file written.
    EXPECT_EQ(announced, static_cast<int64_t>(fs::file_size(image)));
    EXPECT_EQ(std::vector<int32_t>({37, 51, 65, 40, 66, 41, 38}), feedback->ids);
    EXPECT_EQ(feedback->values[51]["DT"], 6);
    EXPECT_EQ(feedback->values[51]["SIMULATION"], 0);
    EXPECT_EQ(feedback->values[51]["DAO"], 1);
    EXPECT_EQ(feedback->values[51]["FINALIZED"], 0);
    EXPECT_GT(feedback->values[51]["SPEEDKBS"], 0);
    EXPECT_EQ(feedback->values[40]["TRACK"], 1);
    // The track is the session; a new image file holds the session table before it.
    EXPECT_EQ(feedback->values[40]["LENGTH"], (announced - 32 * 2048) / 512);
    for (const auto& [kind, values] : feedback->progress)
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << kind;
    ASSERT_FALSE(feedback->progress[1].empty());
    EXPECT_EQ(feedback->progress[1].back(), 100);
    EXPECT_TRUE(feedback->abortCodes.count(1));

    std::set<std::string> expected = listTree(folder.path("src"));
    EXPECT_EQ(xorrisoListing(image), expected);
    expectImageHoldsTree(image, folder.path("src"));
    if (runTool({"python3", "-c", "import pycdlib"}).status == 0) {
        EXPECT_EQ(pycdlibJolietListing(image), expected);
    }
    if (haveTool("isoinfo")) {
        const ToolResult info = runTool({"isoinfo", "-d", "-i", image});
        EXPECT_NE(info.output.find("Volume id: ENGINE_TEST"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find("Joliet with UCS level 3 found"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find("Rock Ridge signatures version 1 found"), std::string::npos) << info.output;
    }
    // No spare files beside the image.
    EXPECT_EQ(listTree(folder.path()).count("out.iso"), 1u);
    for (const std::string& path : listTree(folder.path()))
        EXPECT_EQ(path.find(".part"), std::string::npos) << path;
}

TEST(Write, AbortEndsWithMessage56AndLeavesNoImage) {
    TempFolder folder;
    writeFile(folder.path("src/big.bin"), "");
    fs::resize_file(folder.path("src/big.bin"), 512 << 20);
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"});
    populate(project.get(), folder.path("src"));
    const std::string image = folder.path("out.iso");
    CPtr<ursa::IRecorder> target = recorder(image);
    // Before the first block and while writing.
    for (int from : {1, 2}) {
        CPtr<CRecordingFeedback> feedback(new CRecordingFeedback());
        feedback->abortAnswer = true;
        feedback->abortFromQuery = from;
        EXPECT_FALSE(writeProject(project.get(), target.get(), feedback.get())) << from;
        ASSERT_FALSE(feedback->ids.empty());
        EXPECT_EQ(feedback->ids.back(), -56) << from;
        EXPECT_EQ(std::count(feedback->ids.begin(), feedback->ids.end(), 38), 0) << from;
        EXPECT_EQ(std::count(feedback->ids.begin(), feedback->ids.end(), 66), from == 1 ? 0 : 1) << from;
        EXPECT_EQ(Engine::get().fn<URSA_GetLastError_t>("URSA_GetLastError")(), -56);
        EXPECT_EQ(listTree(folder.path()), std::set<std::string>({"src/", "src/big.bin"}));
    }
}

TEST(Write, SimulationWritesNoImage) {
    TempFolder folder;
    writeFile(folder.path("src/a.txt"), "simulated");
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"});
    populate(project.get(), folder.path("src"));
    const std::string image = folder.path("sim.iso");
    CPtr<ursa::IRecorder> target = recorder(image);
    CPtr<CRecordingFeedback> feedback(new CRecordingFeedback());
    EXPECT_TRUE(writeProject(project.get(), target.get(), feedback.get(), nullptr, true));
    EXPECT_EQ(feedback->values[51]["SIMULATION"], 1);
    EXPECT_EQ(feedback->ids.back(), 38);
    EXPECT_EQ(listTree(folder.path()), std::set<std::string>({"src/", "src/a.txt"}));

    // On an image that is there, a simulated session changes nothing.
    ASSERT_TRUE(writeProject(project.get(), target.get(), nullptr));
    const std::string before = readFile(image);
    EXPECT_TRUE(writeProject(project.get(), target.get(), nullptr, nullptr, true));
    EXPECT_TRUE(readFile(image) == before);
}

TEST(Write, ProjectsLargerThanTheDiscAreRefused) {
    TempFolder folder;
    writeFile(folder.path("src/big.bin"), "");
    fs::resize_file(folder.path("src/big.bin"), 800000000);
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"});
    populate(project.get(), folder.path("src"));
    const std::string image = folder.path("cd.iso");
    CPtr<ursa::IRecorder> target = recorder(image, 1);
    CPtr<ursa::ICreatorSpace> space = creatorFor(project.get(), target.get()).query<ursa::ICreatorSpace>(170);
    EXPECT_EQ(space->GetUsableSize(100, 100), 360000 * int64_t(2048));
    CPtr<CRecordingFeedback> feedback(new CRecordingFeedback());
    EXPECT_FALSE(writeProject(project.get(), target.get(), feedback.get()));
    EXPECT_EQ(feedback->ids.back(), -34);
    EXPECT_FALSE(fs::exists(image));
    EXPECT_EQ(listTree(folder.path()), std::set<std::string>({"src/", "src/big.bin"}));
}

// The application's folders as the engine asks for them.
class CFolders final : public ursa::IFolderManager {
public:
    const char* GetEngineLogFile() override { return "/dev/null"; }
    uint32_t GetTempPath(uint32_t size, char16_t* buffer) override {
        std::u16string wide(path.begin(), path.end());
        if (size < wide.size() + 1)
            return static_cast<uint32_t>(wide.size() + 1);
        std::copy(wide.begin(), wide.end(), buffer);
        buffer[wide.size()] = 0;
        return static_cast<uint32_t>(wide.size());
    }
    uint32_t GetTempFileName(const char16_t*, uint32_t, char16_t*) override { return 0; }
    std::string path;
};

// A source whose length is known only at its end.
class CUnknownLengthSource final : public ursa::CThreadSafeInterface_Impl<ursa::IReadStreamLocator, 31> {
public:
    explicit CUnknownLengthSource(std::string file) : m_file(std::move(file)) {}
    ursa::IReadStream* CreateReadStream(ursa::IInterface*, int32_t) override {
        return static_cast<ursa::IReadStream*>(Engine::get().manager()->OpenUriStream(str(fileUriOf(m_file)).get(), -16, -288, 1, 0, 0, 0));
    }
    int64_t GetDataSize(ursa::IInterface*) override { return -1; }
    ursa::IString* GetLocator() override { return Engine::get().manager()->CreateString("stream:unknown", -1); }

private:
    std::string m_file;
};

TEST(Write, SourcesOfUnknownLengthAreSpooledToTheTemporaryFolder) {
    if (!haveXorriso())
        GTEST_SKIP() << "xorriso is not installed";
    TempFolder folder;
    static CFolders folders;
    fs::create_directories(folder.path("spool"));
    folders.path = folder.path("spool") + "/";
    CPtr<ursa::IManager> created;
    ASSERT_TRUE(Engine::get().fn<URSA_CreateManagerEx_t>("URSA_CreateManagerEx")(1, created.out(), &folders));
    const std::string content = pattern(300000, 21);
    writeFile(folder.path("data.bin"), content);
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"});
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    CPtr<ursa::IProjectFolderNode> root(data->GetRootNode());
    CPtr<CUnknownLengthSource> source(new CUnknownLengthSource(folder.path("data.bin")));
    CPtr<ursa::IProjectFileNode> file(root->CreateFileNode(str("stream.bin").get(), nullptr, source.get(), 0));
    ASSERT_TRUE(file);
    const std::string image = folder.path("spooled.iso");
    CPtr<ursa::IRecorder> target = recorder(image);
    ASSERT_TRUE(writeProject(project.get(), target.get(), nullptr));
    ASSERT_EQ(runTool({"osirrox", "-indev", image, "-extract", "/stream.bin", folder.path("out.bin")}).status, 0);
    EXPECT_TRUE(readFile(folder.path("out.bin")) == content);
    EXPECT_TRUE(fs::is_empty(folder.path("spool")));
}

TEST(Write, ImportFallsBackToIso9660Names) {
    if (!haveXorriso())
        GTEST_SKIP() << "xorriso is not installed";
    TempFolder folder;
    writeFile(folder.path("tree/readme.txt"), "plain");
    const std::string image = folder.path("plain.iso");
    ASSERT_EQ(runTool({"xorriso", "-as", "mkisofs", "-o", image, folder.path("tree")}).status, 0);
    CPtr<ursa::IRecorder> target = recorder(image);
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 1"});
    ASSERT_TRUE(creatorFor(project.get(), target.get())->ImportSession(target.get()));
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    CPtr<ursa::IProjectFolderNode> root(data->GetRootNode());
    CPtr<ursa::IEnum> children(root->EnumerateChildren(7));
    ASSERT_EQ(children->GetCount(), 1u);
    CPtr<ursa::IProjectNode> child(static_cast<ursa::IProjectNode*>(children->Next(60)));
    EXPECT_EQ(text(CPtr<ursa::IString>(child->GetName()).get()), "README.TXT");
    EXPECT_EQ(child->GetSize(), 5);
}

// The ISO 9660 names (without Rock Ridge and Joliet) that isoinfo lists.
std::set<std::string> isoNames(const std::string& image) {
    const ToolResult result = runTool({"isoinfo", "-f", "-i", image});
    std::set<std::string> names;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            names.insert(line);
    return names;
}

TEST(Write, FileSystemKindsChooseTheImagesTrees) {
    if (!haveTool("isoinfo"))
        GTEST_SKIP() << "isoinfo is not installed";
    TempFolder folder;
    writeFile(folder.path("src/A Long Name For Levels.text"), "x");
    struct SCase {
        std::vector<std::string> kinds;
        bool joliet;
        std::string isoName;
    };
    const std::vector<SCase> cases = {
        {{"ISO9660-Level 1"}, false, "/A_LONG_N.TEX;1"},
        {{"ISO9660-Level 2", "Joliet"}, true, "/A_LONG_NAME_FOR_LEVELS.TEXT;1"},
        {{"DiscTypeAppropriate.Primary", "DiscTypeAppropriate.Secondary"}, true, "/A_LONG_NAME_FOR_LEVELS.TEXT;1"},
        {{"Romeo"}, false, "/A Long Name For Levels.text"},
    };
    CPtr<ursa::ISerializer> serializer;
    ASSERT_TRUE(Engine::get().fn<URSA_Project_GetGlobalMultiURLSerializer_t>("URSA_Project_GetGlobalMultiURLSerializer")(
        110, serializer.out()));
    for (const SCase& test : cases) {
        CPtr<ursa::IDataProject> project = newProject(test.kinds);
        populate(project.get(), folder.path("src"));
        const std::string image = folder.path("kinds.iso");
        ASSERT_TRUE(serializer->Save(project.get(), str(image).get(), str("fileformat.discimage.iso").get(), 0));
        const ToolResult info = runTool({"isoinfo", "-d", "-i", image});
        EXPECT_EQ(info.output.find("Joliet with UCS level") != std::string::npos, test.joliet) << test.kinds[0];
        EXPECT_TRUE(isoNames(image).count(test.isoName)) << test.kinds[0] << ": " << *isoNames(image).begin();
    }
    // UDF is not written yet: the project is refused with -67.
    CPtr<ursa::IDataProject> udf = newProject({"UDF 2.50"});
    EXPECT_FALSE(serializer->Save(udf.get(), str(folder.path("udf.iso")).get(), str("fileformat.discimage.iso").get(), 0));
    EXPECT_EQ(Engine::get().fn<URSA_GetLastError_t>("URSA_GetLastError")(), -67);
    EXPECT_FALSE(fs::exists(folder.path("udf.iso")));
}

TEST(Write, DiscTypeAppropriateTakesLargeFilesOnDvdOnly) {
    TempFolder folder;
    // A sparse file above 4 GiB: only its size is read while the layout is made.
    writeFile(folder.path("src/huge.bin"), "");
    fs::resize_file(folder.path("src/huge.bin"), (int64_t(5) << 30));
    CPtr<ursa::IDataProject> project = newProject({"DiscTypeAppropriate.Primary", "DiscTypeAppropriate.Secondary"});
    populate(project.get(), folder.path("src"));
    CPtr<ursa::IRecorder> cd = recorder(folder.path("x.iso"), 1);
    EXPECT_EQ(creatorFor(project.get(), cd.get())->GetImageSize(), 0);
    CPtr<ursa::IRecorder> dvd = recorder(folder.path("x.iso"), 9);
    EXPECT_GT(creatorFor(project.get(), dvd.get())->GetImageSize(), int64_t(5) << 30);
}

TEST(Write, BootImagesGetTheirEmulationAndLoadSize) {
    if (!haveXorriso())
        GTEST_SKIP() << "xorriso is not installed";
    TempFolder folder;
    writeFile(folder.path("src/file.txt"), "payload");
    writeFile(folder.path("boot/noemul.img"), pattern(2048 * 2, 7));
    writeFile(folder.path("boot/floppy.img"), pattern(1474560, 8));
    struct SCase {
        std::string image, type, emulation, loadSize;
    };
    const std::vector<SCase> cases = {
        {"noemul.img", "bootimage.raw:x86;noemulation;4;0", "none", "4"},
        {"floppy.img", "bootimage.raw:x86;144disk;1;0", "fd1.4", "1"},
    };
    CPtr<ursa::ISerializer> serializer;
    ASSERT_TRUE(Engine::get().fn<URSA_Project_GetGlobalMultiURLSerializer_t>("URSA_Project_GetGlobalMultiURLSerializer")(
        110, serializer.out()));
    for (const SCase& test : cases) {
        CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"});
        populate(project.get(), folder.path("src"));
        CPtr<ursa::IElTorito> boot(static_cast<ursa::IElTorito*>(project->FindProjectEntry(str("ElTorito").get(), 0)));
        ASSERT_TRUE(boot);
        boot->SetBootImage(str(fileUriOf(folder.path("boot/" + test.image))).get());
        boot->SetBootImageType(str(test.type).get());
        const std::string image = folder.path("boot.iso");
        ASSERT_TRUE(serializer->Save(project.get(), str(image).get(), str("fileformat.discimage.iso").get(), 0));
        const ToolResult report = runTool({"xorriso", "-indev", image, "-report_el_torito", "plain"});
        std::string bootLine;
        std::istringstream lines(report.output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("El Torito boot img :", 0) == 0)
                bootLine = line;
        std::istringstream fields(bootLine.substr(bootLine.find(':') + 1));
        std::string index, platform, bootable, emulation, segment, system, loadSize;
        fields >> index >> platform >> bootable >> emulation >> segment >> system >> loadSize;
        EXPECT_EQ(emulation, test.emulation) << report.output;
        EXPECT_EQ(loadSize, test.loadSize) << report.output;
        // The boot image and its catalogue stay out of the listed trees.
        EXPECT_EQ(xorrisoListing(image), std::set<std::string>({"file.txt"}));
    }
}

TEST(Write, EstimateGrowsWithTheTree) {
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"});
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    CPtr<ursa::IProjectFolderNode> root(data->GetRootNode());
    int64_t last = project->GetEstimatedSize();
    EXPECT_GT(last, 0);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "f" + std::to_string(i);
        if (i % 5 == 0)
            CPtr<ursa::IProjectFolderNode>(root->CreateFolderNode(str(name).get(), str(name).get(), nullptr));
        else
            CPtr<ursa::IProjectFileNode>(root->CreateFileNode(str(name).get(), str(name).get(), str("file:///x").get(), 1000));
        const int64_t now = project->GetEstimatedSize();
        EXPECT_GT(now, last);
        last = now;
    }
    CPtr<ursa::ICreatorSpace> space = creatorFor(project.get(), recorder("/tmp/unused.iso").get()).query<ursa::ICreatorSpace>(170);
    int64_t previous = 0;
    for (int64_t n : {0, 1, 10, 100, 1000, 100000}) {
        const int64_t size = space->EstimateFileSystemSize(n, n / 10);
        EXPECT_GE(size, previous);
        previous = size;
    }
    EXPECT_GT(space->EstimateFileSystemSize(100000, 0), space->EstimateFileSystemSize(10, 0));
}

// Folders on disk: the merged tree of two sessions.
TEST(Write, SecondSessionAppendsTheMergedTree) {
    if (!haveXorriso())
        GTEST_SKIP() << "xorriso is not installed";
    TempFolder folder;
    writeFile(folder.path("one/keep.txt"), "kept from session one");
    writeFile(folder.path("one/replace.txt"), "old content");
    writeFile(folder.path("one/dir/inner.bin"), pattern(10000, 11));
    const std::string image = folder.path("multi.iso");
    CPtr<ursa::IRecorder> target = recorder(image);
    {
        CPtr<ursa::IDataProject> first = newProject({"ISO9660-Level 2", "Joliet"}, "SESSION");
        populate(first.get(), folder.path("one"));
        CPtr<CRecordingFeedback> feedback(new CRecordingFeedback());
        ASSERT_TRUE(writeProject(first.get(), target.get(), feedback.get()));
    }
    writeFile(folder.path("two/replace.txt"), "new content of session two");
    writeFile(folder.path("two/dir/added.txt"), "added in session two");
    CPtr<ursa::IDataProject> second = newProject({"ISO9660-Level 2", "Joliet"}, "SESSION");
    CPtr<ursa::IDiscImageCreator> creator = creatorFor(second.get(), target.get());
    ASSERT_TRUE(creator->ImportSession(target.get()));
    populate(second.get(), folder.path("two"));
    CPtr<CRecordingFeedback> feedback(new CRecordingFeedback());
    ASSERT_TRUE(writeProject(second.get(), target.get(), feedback.get()));
    EXPECT_EQ(std::vector<int32_t>({37, 51, 65, 40, 66, 41, 38}), feedback->ids);

    const ToolResult toc = runTool({"xorriso", "-indev", image, "-toc"});
    int sessions = 0;
    std::istringstream lines(toc.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ISO session", 0) == 0)
            ++sessions;
    EXPECT_EQ(sessions, 2) << toc.output;

    writeFile(folder.path("merged/keep.txt"), "kept from session one");
    writeFile(folder.path("merged/replace.txt"), "new content of session two");
    writeFile(folder.path("merged/dir/inner.bin"), pattern(10000, 11));
    writeFile(folder.path("merged/dir/added.txt"), "added in session two");
    expectImageHoldsTree(image, folder.path("merged"));

    // An import of the new session (the project's view of the disc) shows the merged tree.
    CPtr<ursa::IDataProject> third = newProject({"Joliet"});
    ASSERT_TRUE(creatorFor(third.get(), target.get())->ImportSession(target.get()));
    CPtr<ursa::IDataComponent> data(third->GetDataComponent());
    CPtr<ursa::IProjectFolderNode> root(data->GetRootNode());
    std::set<std::string> names;
    std::function<void(ursa::IProjectFolderNode*, const std::string&)> walk = [&](ursa::IProjectFolderNode* node,
                                                                                 const std::string& prefix) {
        CPtr<ursa::IEnum> children(node->EnumerateChildren(7));
        while (children->HasMore()) {
            CPtr<ursa::IProjectNode> child(static_cast<ursa::IProjectNode*>(children->Next(60)));
            CPtr<ursa::IString> name(child->GetName());
            const std::string path = prefix + text(name.get());
            if (child->GetKind() == 0) {
                names.insert(path + "/");
                walk(child.query<ursa::IProjectFolderNode>(61).get(), path + "/");
            } else {
                names.insert(path);
                if (path == "replace.txt") {
                    EXPECT_EQ(child->GetSize(), 26);
                }
            }
        }
    };
    walk(root.get(), "");
    EXPECT_EQ(names, listTree(folder.path("merged")));
}

TEST(Write, VerifyReadsTheSessionBackAndFindsOneFlippedByte) {
    TempFolder folder;
    writeFile(folder.path("src/a.bin"), pattern(300000, 3));
    writeFile(folder.path("src/b.txt"), "verify me");
    const std::string image = folder.path("verify.iso");
    CPtr<ursa::IRecorder> target = recorder(image);
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"}, "VERIFY");
    populate(project.get(), folder.path("src"));
    CPtr<ursa::IDiscImageCreator> creator = creatorFor(project.get(), target.get());
    CPtr<ursa::ISessionedDiscImageWriter> writer;
    ASSERT_TRUE(Engine::get().fn<URSA_Project_CreateSessionedDiscImageWriter_t>(
        "URSA_Project_CreateSessionedDiscImageWriter")(88, writer.out()));
    CPtr<CRecordingFeedback> feedback(new CRecordingFeedback());
    // Nothing written yet: nothing to verify.
    EXPECT_FALSE(writer->VerifyMedium(feedback.get()));
    writer->SetCreator(creator.get());
    writer->SetRecorder(target.get(), 1);
    ASSERT_TRUE(writer->Write(feedback.get()));
    feedback->ids.clear();
    EXPECT_TRUE(writer->VerifyMedium(feedback.get()));
    EXPECT_TRUE(feedback->ids.empty());

    // One byte of the file data in the middle of the session.
    const std::string bytes = readFile(image);
    const size_t where = bytes.find(pattern(300000, 3).substr(150000, 64));
    ASSERT_NE(where, std::string::npos);
    {
        std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(where));
        file.put(static_cast<char>(bytes[where] ^ 0x01));
    }
    EXPECT_FALSE(writer->VerifyMedium(feedback.get()));
    EXPECT_EQ(feedback->ids, std::vector<int32_t>{-59});
    EXPECT_EQ(Engine::get().fn<URSA_GetLastError_t>("URSA_GetLastError")(), -59);
    // The block the verify stopped at lies at or after the flipped byte's: the tag ends the
    // session.
    EXPECT_GE(static_cast<int64_t>(feedback->values[-59]["LBA"]), static_cast<int64_t>(where / 2048));
}

TEST(Write, ProjectFilesKeepTheWholeProject) {
    TempFolder folder;
    makeTree(folder.path("src"));
    CPtr<ursa::IDataProject> project = newProject({"ISO9660-Level 2", "Joliet"}, "Label \"<&>\" Ü");
    project->SetSubtype(str("project.subtype.pp.expert.data").get());
    populate(project.get(), folder.path("src"));
    const std::string xml = "<a>resource</a>";
    const std::string binary = pattern(1000, 3) + std::string(3, '\0');
    project->SetResource(str("AUTHED_RESSOURCE_XML").get(), xml.data(), static_cast<uint32_t>(xml.size()));
    project->SetResource(str("AUTHED_RESSOURCE_XML_ATTACHMENTS").get(), binary.data(), static_cast<uint32_t>(binary.size()));
    CPtr<ursa::IElTorito> boot(static_cast<ursa::IElTorito*>(project->FindProjectEntry(str("ElTorito").get(), 0)));
    boot->SetBootImage(str("file:///boot.img").get());

    CPtr<ursa::ISerializer> serializer;
    ASSERT_TRUE(Engine::get().fn<URSA_Project_GetGlobalMultiURLSerializer_t>("URSA_Project_GetGlobalMultiURLSerializer")(
        110, serializer.out()));
    CPtr<ursa::IFileFormat> format(serializer->GetFileFormat(str("fileformat.project.ursa").get()));
    ASSERT_TRUE(format);
    CPtr<ursa::IEnum> extensions(format->EnumerateExtensions());
    CPtr<ursa::IString> extension(static_cast<ursa::IString*>(extensions->Next(10)));
    EXPECT_EQ(text(extension.get()), ".vlmprj");

    const std::string file = folder.path("p.vlmprj");
    writeFile(file, "an older project that is replaced whole");
    ASSERT_TRUE(serializer->Save(project.get(), str(file).get(), str("fileformat.project.ursa").get(), 0));
    CPtr<ursa::IInterface> loadedObject(serializer->Load(str(fileUriOf(file)).get(), 53, str("fileformat.project.ursa").get(), 0));
    CPtr<ursa::IDataProject> loaded = loadedObject.query<ursa::IDataProject>(89);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(text(CPtr<ursa::IString>(loaded->GetTypeName()).get()), "project.datadisc");
    EXPECT_EQ(text(CPtr<ursa::IString>(loaded->GetSubtype()).get()), "project.subtype.pp.expert.data");
    CPtr<ursa::IDataComponent> data(loaded->GetDataComponent());
    EXPECT_EQ(text(CPtr<ursa::IString>(data->GetLabel()).get()), "Label \"<&>\" Ü");
    CPtr<ursa::IBuffer> attachments(loaded->GetResource(str("AUTHED_RESSOURCE_XML_ATTACHMENTS").get()));
    ASSERT_TRUE(attachments);
    EXPECT_EQ(std::string(static_cast<char*>(attachments->GetData()), attachments->GetSize()), binary);
    CPtr<ursa::IElTorito> loadedBoot(static_cast<ursa::IElTorito*>(loaded->FindProjectEntry(str("ElTorito").get(), 0)));
    EXPECT_EQ(text(CPtr<ursa::IString>(loadedBoot->GetBootImage()).get()), "file:///boot.img");

    // Saved again, the loaded project gives the same file: names, sizes, sources, times,
    // kinds and resources all survived.
    const std::string again = folder.path("again.vlmprj");
    ASSERT_TRUE(serializer->Save(loaded.get(), str(again).get(), nullptr, 0))
        << Engine::get().fn<URSA_GetLastError_t>("URSA_GetLastError")();
    EXPECT_EQ(readFile(again), readFile(file));
    EXPECT_NE(readFile(file).find("Ärger im Büro.mp3"), std::string::npos);
    EXPECT_EQ(listTree(folder.path()).count("p.vlmprj"), 1u);
    for (const std::string& path : listTree(folder.path()))
        EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;

    // The loaded project writes the same image content; a boot image that is not there
    // fails the layout.
    EXPECT_FALSE(serializer->Save(loaded.get(), str(folder.path("l.iso")).get(), str("fileformat.discimage.iso").get(), 0));
    EXPECT_FALSE(fs::exists(folder.path("l.iso")));
    loadedBoot->SetBootImage(nullptr);
    if (haveXorriso()) {
        ASSERT_TRUE(serializer->Save(loaded.get(), str(folder.path("l.iso")).get(), str("fileformat.discimage.iso").get(), 0));
        expectImageHoldsTree(folder.path("l.iso"), folder.path("src"));
    }

    // Unknown types, damaged files and other formats are refused.
    std::string other = readFile(file);
    other.replace(other.find("project.datadisc"), 16, "project.audiodisc");
    writeFile(folder.path("audio.vlmprj"), other);
    std::string cut = readFile(file).substr(0, readFile(file).size() / 2);
    writeFile(folder.path("cut.vlmprj"), cut);
    writeFile(folder.path("bad.vlmprj"), "<vlmprj type=\"project.datadisc\"><data><root><file name=\"x\" size=\"-4\"/></root></data></vlmprj>");
    writeFile(folder.path("doctype.vlmprj"), "<?xml version=\"1.0\"?><!DOCTYPE vlmprj [<!ENTITY a \"x\">]>"
                                             "<vlmprj type=\"project.datadisc\"><data label=\"&a;\"/></vlmprj>");
    for (const char* name : {"audio.vlmprj", "cut.vlmprj", "bad.vlmprj", "missing.vlmprj", "doctype.vlmprj"}) {
        EXPECT_FALSE(CPtr<ursa::IInterface>(serializer->Load(str(folder.path(name)).get(), 53, nullptr, 0))) << name;
        EXPECT_LT(Engine::get().fn<URSA_GetLastError_t>("URSA_GetLastError")(), 0) << name;
    }
    // A save that cannot happen leaves the old file as it was.
    if (geteuid() != 0) {
        fs::create_directories(folder.path("locked"));
        writeFile(folder.path("locked/p.vlmprj"), "old");
        fs::permissions(folder.path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(serializer->Save(project.get(), str(folder.path("locked/p.vlmprj")).get(), nullptr, 0));
        fs::permissions(folder.path("locked"), fs::perms::owner_all);
        EXPECT_EQ(readFile(folder.path("locked/p.vlmprj")), "old");
    }
}

TEST(DiscTypes, TableOfTypes) {
    struct SRow {
        int32_t type;
        const char* name;
        int32_t category;
        bool writeable, rewriteable, eraseable;
    };
    const SRow rows[] = {
        {0, "CD-ROM", 0, false, false, false},      {1, "CD-R", 0, true, false, false},
        {2, "CD-RW", 0, true, true, true},          {3, "DVD-ROM", 1, false, false, false},
        {4, "DVD-RAM", 1, true, true, true},        {5, "DVD-R", 1, true, false, false},
        {6, "DVD+R", 1, true, false, false},        {7, "DVD-RW", 1, true, true, true},
        {8, "DVD+RW", 1, true, true, true},         {9, "DVD+R DL", 1, true, false, false},
        {10, "DVD-RW (RO)", 1, true, true, true},   {11, "DVD-R DL", 1, true, false, false},
        {12, "DVD-R DL (LJ)", 1, false, false, false}, {13, "BD-ROM", 2, false, false, false},
        {14, "BD-R", 2, true, false, false},        {15, "BD-R (RR)", 2, false, true, false},
        {16, "BD-RE", 2, true, true, true},         {17, "HDDVD-ROM", 3, false, false, false},
        {18, "HDDVD-R", 3, true, false, false},     {19, "HDDVD-RW", 3, true, true, true},
        {-1, "UNKNOWN", -1, false, false, false},   {20, "UNKNOWN", -1, false, false, false},
    };
    Engine& engine = Engine::get();
    auto name = engine.fn<URSA_GetStringFromDiscType_t>("URSA_GetStringFromDiscType");
    auto category = engine.fn<URSA_GetDiscTypeCategory_t>("URSA_GetDiscTypeCategory");
    auto writeable = engine.fn<URSA_IsDiscTypeWriteable_t>("URSA_IsDiscTypeWriteable");
    auto rewriteable = engine.fn<URSA_IsDiscTypeRewriteable_t>("URSA_IsDiscTypeRewriteable");
    auto eraseable = engine.fn<URSA_IsDiscTypeEraseable_t>("URSA_IsDiscTypeEraseable");
    auto capacity = engine.fn<URSA_GetMaximumDiscCapacity_t>("URSA_GetMaximumDiscCapacity");
    for (const SRow& row : rows) {
        EXPECT_EQ(text(CPtr<ursa::IString>(name(row.type)).get()), row.name) << row.type;
        EXPECT_EQ(category(row.type), row.category) << row.type;
        EXPECT_EQ(writeable(row.type), row.writeable) << row.type;
        EXPECT_EQ(rewriteable(row.type), row.rewriteable) << row.type;
        EXPECT_EQ(eraseable(row.type), row.eraseable) << row.type;
        if (!row.writeable) {
            EXPECT_EQ(capacity(row.type, -1), 0) << row.type;
        }
    }
    EXPECT_EQ(capacity(1, -1), 360000);
    EXPECT_EQ(capacity(14, 21000000), 12219392);
    EXPECT_EQ(capacity(14, 42000000), 24438784);
    EXPECT_EQ(capacity(14, 60000000), 48878592);
    EXPECT_EQ(capacity(14, -1), 62500864);
    auto speed = engine.fn<URSA_KBSSpeedToXSpeed_t>("URSA_KBSSpeedToXSpeed");
    EXPECT_NEAR(speed(1, 7040), 40.0, 0.01);
    EXPECT_NEAR(speed(14, 8992), 2.0, 0.01);
    EXPECT_NEAR(speed(6, 22160), 16.0, 0.01);
}

TEST(Errors, LastErrorIsPerThreadAndKeepsOnlyFailures) {
    auto get = Engine::get().fn<URSA_GetLastError_t>("URSA_GetLastError");
    auto set = Engine::get().fn<URSA_SetLastError_t>("URSA_SetLastError");
    set(0);
    set(-34);
    set(5);
    EXPECT_EQ(get(), -34);
    int32_t other = 1;
    std::thread([&] {
        other = get();
        set(-56);
    }).join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(get(), -34);
    set(0);
    EXPECT_EQ(get(), 0);
}

TEST(Errors, MessagesHaveClassesTextsAndXml) {
    CPtr<ursa::IManager> manager = Engine::get().manager();
    EXPECT_TRUE(manager->IsErrorMessage(-56));
    EXPECT_TRUE(manager->IsStatusMessage(37));
    EXPECT_TRUE(manager->IsTraceMessage(47));
    EXPECT_FALSE(manager->IsErrorMessage(59) || manager->IsStatusMessage(59) || manager->IsTraceMessage(59));
    CPtr<ursa::IProperties> bag(static_cast<ursa::IProperties*>(manager->CreateProperties()));
    bag->Set("LBA", 1234, 1);
    bag->Set("SESSION", 3, 1);
    CPtr<ursa::IString> filled(manager->FillPlaceholders(str("at %07d_LBA% in %02d_SESSION% of %d_MISSING% 100%").get(), bag.get()));
    EXPECT_EQ(text(filled.get()), "at 0001234 in 03 of %d_MISSING% 100%");
    CPtr<ursa::IString> message(manager->GetMessageText(-59, bag.get()));
    EXPECT_NE(text(message.get()).find("1234"), std::string::npos);
    CPtr<ursa::IString> xml(Engine::get().fn<URSA_GetXMLFromMessageID_t>("URSA_GetXMLFromMessageID")(-59, bag.get()));
    if (haveTool("xmllint")) {
        TempFolder folder;
        writeFile(folder.path("m.xml"), text(xml.get()));
        EXPECT_EQ(runTool({"xmllint", "--noout", folder.path("m.xml")}).status, 0) << text(xml.get());
    }
    // Error reports of the status device reach the error list and the feedback as -88.
    CPtr<CRecordingFeedback> feedback(new CRecordingFeedback());
    manager->SetFeedback(feedback.get(), nullptr);
    CPtr<ursa::IStatusDevice> device(Engine::get().fn<URSA_GetDefaultStatusDevice_t>("URSA_GetDefaultStatusDevice")());
    CPtr<ursa::IErrorList> errors(ursa::queryInterface<ursa::IErrorList>(manager.get(), 19));
    ASSERT_TRUE(errors);
    const uint32_t before = errors->GetCount();
    device->ReportError(bag.get());
    manager->SetFeedback(nullptr, nullptr);
    EXPECT_EQ(errors->GetCount(), before + 1);
    EXPECT_EQ(feedback->ids, std::vector<int32_t>({-88}));
}

} // namespace

namespace {

class COptionsListener final : public ursa::CInterface_Impl<ursa::IOptionsListener, 153> {
public:
    void OnOptionChanged(int32_t id, int64_t value) override { changes.emplace_back(id, value); }
    std::vector<std::pair<int32_t, int64_t>> changes;
};

class CProviderListener final : public ursa::CInterface_Impl<ursa::IOptionsFilterProviderListener, 155> {
public:
    void OnFilterChanged(ursa::IInterface*) override { ++changes; }
    int changes = 0;
};

TEST(Options, ValuesRulesChainsAndTheWritersProvider) {
    Engine& engine = Engine::get();
    CPtr<ursa::IOptions> options;
    ASSERT_TRUE(engine.fn<URSA_Project_CreateOptions_t>("URSA_Project_CreateOptions")(86, options.out()));
    CPtr<COptionsListener> listener(new COptionsListener());
    options->AddListener(listener.get());
    options->SetValue(9, 0);
    options->SetValue(14, 4000);
    EXPECT_TRUE(options->HasValue(9));
    EXPECT_FALSE(options->HasValue(1));
    EXPECT_EQ(options->GetValue(14), 4000);
    CPtr<ursa::IOptions> copy(options->Clone());
    copy->SetValue(14, 1);
    EXPECT_EQ(options->GetValue(14), 4000);
    options->RemoveListener(listener.get());
    options->SetValue(1, 1);
    EXPECT_EQ(listener->changes, (std::vector<std::pair<int32_t, int64_t>>{{9, 0}, {14, 4000}}));
    CPtr<ursa::IEnum> entries(options->Enumerate());
    std::vector<int32_t> ids;
    while (entries->HasMore())
        ids.push_back(CPtr<ursa::IOptionEntry>(static_cast<ursa::IOptionEntry*>(entries->Next(129)))->GetId());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 9, 14}));

    CPtr<ursa::IOptionsFilterBuilder> builder;
    ASSERT_TRUE(engine.fn<URSA_Project_CreateBuildOptionsFilter_t>("URSA_Project_CreateBuildOptionsFilter")(147, builder.out()));
    builder->Begin();
    builder->AddRule(5, 2, 3, 2);
    builder->End();
    CPtr<ursa::IOptionsFilter> rules(builder->GetFilter());
    CPtr<ursa::IOptionsFilterChain> chain;
    ASSERT_TRUE(engine.fn<URSA_Project_CreateOptionsFilterChain_t>("URSA_Project_CreateOptionsFilterChain")(101, chain.out()));
    chain->Append(rules.get());

    CPtr<ursa::ISessionedDiscImageWriter> writer;
    ASSERT_TRUE(engine.fn<URSA_Project_CreateSessionedDiscImageWriter_t>("URSA_Project_CreateSessionedDiscImageWriter")(
        88, writer.out()));
    CPtr<ursa::IOptionsFilterProvider> provider(writer->GetOptionsFilterProvider());
    CPtr<CProviderListener> providerListener(new CProviderListener());
    provider->AddListener(providerListener.get());
    // Simulation exists on CD-R, not on DVD+R.
    writer->SetRecorder(recorder("/tmp/unused.iso", 1).get(), 1);
    CPtr<ursa::IOptionsFilter> cd(provider->GetFilter());
    EXPECT_TRUE(cd->IsAllowed(1, 1));
    writer->SetRecorder(recorder("/tmp/unused.iso", 6).get(), 1);
    CPtr<ursa::IOptionsFilter> dvd(provider->GetFilter());
    chain->Append(dvd.get());
    EXPECT_FALSE(chain->IsAllowed(1, 1));
    EXPECT_TRUE(chain->IsAllowed(1, 0));
    EXPECT_FALSE(chain->IsAllowed(5, 1));
    int64_t corrected = 0;
    EXPECT_TRUE(chain->Correct(5, 0, &corrected));
    EXPECT_EQ(corrected, 2);
    int64_t byDefault = -1;
    EXPECT_TRUE(chain->GetDefault(5, &byDefault));
    EXPECT_EQ(byDefault, 0);
    EXPECT_EQ(providerListener->changes, 2);
    provider->RemoveListener(providerListener.get());
    writer->ClearRecorder();
    EXPECT_EQ(providerListener->changes, 2);

    CPtr<ursa::IOptionsFilterProviderAndListener> list;
    ASSERT_TRUE(engine.fn<URSA_Project_CreateOptionsFilterProviderAndListener_t>(
        "URSA_Project_CreateOptionsFilterProviderAndListener")(156, list.out()));
    list->AddListener(providerListener.get());
    list->Notify(provider.get());
    EXPECT_EQ(providerListener->changes, 3);
}

} // namespace

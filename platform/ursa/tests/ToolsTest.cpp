// Tools over data projects: folder populator, search folder, node-source checker, the
// file-system copy of an image made by xorriso, and the manager's file-system factory.

#include "UrsaTestSupport.h"

#include "ursa/CInterface_Impl.h"
#include "ursa/ursa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

using ursa::CPtr;
using namespace ursa_test;
namespace fs = std::filesystem;

namespace {

void* engine() {
    static void* handle = dlopen(enginePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <class F>
F fn(const char* name) {
    return reinterpret_cast<F>(dlsym(engine(), name));
}

CPtr<ursa::IManager> manager() {
    return CPtr<ursa::IManager>(fn<URSA_GetMan_t>("URSA_GetMan")());
}

CPtr<ursa::IString> str(const std::string& text) {
    return CPtr<ursa::IString>(manager()->CreateString(text.c_str(), -1));
}

std::string text(ursa::IString* string) {
    return string ? std::string(string->GetText()) : std::string("<null>");
}

void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

CPtr<ursa::IDataProject> newProject() {
    CPtr<ursa::IDataProject> project;
    fn<URSA_Project_CreateDataProject_t>("URSA_Project_CreateDataProject")(53, project.out());
    return project;
}

CPtr<ursa::IProjectFolderNode> rootOf(ursa::IDataProject* project) {
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    return CPtr<ursa::IProjectFolderNode>(data->GetRootNode());
}

// Paths of a project tree (folders end in "/"), with the files' sizes.
std::set<std::string> listProject(ursa::IProjectFolderNode* root) {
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
                names.insert(path + " " + std::to_string(child->GetSize()));
            }
        }
    };
    walk(root, "");
    return names;
}

// An image of a small tree made by xorriso, or "" when xorriso is missing.
std::string xorrisoImage(const TempFolder& folder) {
    if (!haveTool("xorriso"))
        return {};
    writeFile(folder.path("tree/Read Me.txt"), "hello");
    writeFile(folder.path("tree/sub/data.bin"), std::string(5000, 'x'));
    const std::string image = folder.path("made.iso");
    if (runTool({"xorriso", "-as", "mkisofs", "-J", "-R", "-o", image, folder.path("tree")}).status != 0)
        return {};
    return image;
}

TEST(Tools, FolderPopulatorConvertsNamesAndTakesFoldersByDepth) {
    TempFolder folder;
    const std::string image = xorrisoImage(folder);
    if (image.empty())
        GTEST_SKIP() << "xorriso is not installed";
    CPtr<ursa::IEmbeddedBrowser> browser(ursa::queryInterface<ursa::IEmbeddedBrowser>(manager().get(), 91));
    const std::string base = "embobj:" + fileUriOf(image) + "#fs@0:/joliet/";
    CPtr<ursa::INameConverter> upper(fn<URSA_CreateNameConverterStandard_t>("URSA_CreateNameConverterStandard")(0x80));
    CPtr<ursa::IFolderPopulator> populator;
    ASSERT_TRUE(fn<URSA_Project_CreateFolderPopulator_t>("URSA_Project_CreateFolderPopulator")(upper.get(), 0x60,
                                                                                                populator.out()));
    CPtr<ursa::IDataProject> project = newProject();
    CPtr<ursa::IProjectFolderNode> root = rootOf(project.get());
    CPtr<ursa::IEntryLister> lister(browser->OpenLister(str(base + "*.*").get()));
    ASSERT_TRUE(lister);
    EXPECT_TRUE(populator->Populate(root.get(), lister.get(), 515, nullptr));
    EXPECT_EQ(listProject(root.get()), std::set<std::string>({"READ ME.TXT 5", "SUB/", "SUB/DATA.BIN 5000"}));

    // One entry under a name of the caller's; depth 0 takes the folder alone.
    CPtr<ursa::IDataProject> other = newProject();
    CPtr<ursa::IProjectFolderNode> otherRoot = rootOf(other.get());
    CPtr<ursa::IEntryNode> sub(browser->OpenNode(str(base + "sub/").get()));
    ASSERT_TRUE(sub);
    CPtr<ursa::IProjectNode> added(populator->AddEntry(otherRoot.get(), sub.get(), str("VIDEO_TS").get(), 0, 8));
    ASSERT_TRUE(added);
    EXPECT_EQ(listProject(otherRoot.get()), std::set<std::string>({"VIDEO_TS/"}));
}

TEST(Tools, SearchDirectoryFindsAndMakesFolders) {
    CPtr<ursa::ISearchDirectory> search(fn<URSA_CreateSearchDirectory_t>("URSA_CreateSearchDirectory")(manager().get()));
    CPtr<ursa::IDataProject> project = newProject();
    CPtr<ursa::IProjectFolderNode> root = rootOf(project.get());
    EXPECT_FALSE(CPtr<ursa::IProjectFolderNode>(search->Find(root.get(), str("a/b").get(), 0)));
    CPtr<ursa::IProjectFolderNode> made(search->Find(root.get(), str("a/b/c").get(), 1));
    ASSERT_TRUE(made);
    CPtr<ursa::IProjectFolderNode> found(search->Find(root.get(), str("/a/b/c/").get(), 0));
    EXPECT_EQ(found.get(), made.get());
    EXPECT_FALSE(CPtr<ursa::IProjectFolderNode>(search->Find(root.get(), str("a/../x").get(), 1)));
    EXPECT_EQ(listProject(root.get()), std::set<std::string>({"a/", "a/b/", "a/b/c/"}));
}

class CChecker final : public ursa::CInterface_Impl<ursa::INodeSourceCheckerCallback, 119> {
public:
    void OnStart() override { ++starts; }
    void OnEnterFolder(ursa::IProjectFolderNode*) override {}
    void OnNodeChecked(ursa::IProjectNode*, int32_t, int32_t, uint32_t flags) override { missingFlags += flags & 1; }
    bool ConfirmRemove(ursa::IProjectNode*, ursa::IString* source) override {
        removed.push_back(text(source));
        return true;
    }
    bool IsCancelled() override { return false; }
    void OnEnd() override { ++ends; }
    int starts = 0, ends = 0, missingFlags = 0;
    std::vector<std::string> removed;
};

TEST(Tools, NodeSourceCheckerRemovesFilesWhoseSourceIsGone) {
    TempFolder folder;
    writeFile(folder.path("here.txt"), "x");
    CPtr<ursa::IDataProject> project = newProject();
    CPtr<ursa::IProjectFolderNode> root = rootOf(project.get());
    CPtr<ursa::IProjectFolderNode> sub(root->CreateFolderNode(str("sub").get(), str("sub").get(), nullptr));
    CPtr<ursa::IProjectFileNode>(root->CreateFileNode(str("here.txt").get(), nullptr, str(fileUriOf(folder.path("here.txt"))).get(), 1));
    const std::string gone = fileUriOf(folder.path("gone.txt"));
    CPtr<ursa::IProjectFileNode>(sub->CreateFileNode(str("gone.txt").get(), nullptr, str(gone).get(), 1));
    CPtr<ursa::INodeSourceChecker> checker;
    ASSERT_TRUE(fn<URSA_Project_CreateNodeSourceChecker_t>("URSA_Project_CreateNodeSourceChecker")(118, checker.out()));
    CPtr<CChecker> callback(new CChecker());
    EXPECT_EQ(checker->Check(project.get(), 4, callback.get()), 1);
    EXPECT_EQ(callback->starts, 1);
    EXPECT_EQ(callback->ends, 1);
    EXPECT_EQ(callback->missingFlags, 1);
    EXPECT_EQ(callback->removed, std::vector<std::string>({gone}));
    EXPECT_EQ(listProject(root.get()), std::set<std::string>({"here.txt 1", "sub/"}));
}

TEST(Tools, FilesystemCopyTakesAnImagesTreeIntoAProject) {
    TempFolder folder;
    const std::string image = xorrisoImage(folder);
    if (image.empty())
        GTEST_SKIP() << "xorriso is not installed";
    CPtr<ursa::IFilesystemCopy> copier(fn<URSA_CreateFilesystemCopy_t>("URSA_CreateFilesystemCopy")(0));
    ASSERT_TRUE(copier);
    CPtr<ursa::IDataProject> project = newProject();
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    data->AddKind(str("Joliet").get());
    ASSERT_TRUE(copier->Configure(project.get(), str("embobj:" + fileUriOf(image) + "#fs@0:/joliet/").get(), nullptr));
    ASSERT_TRUE(copier->Run(15));
    CPtr<ursa::IProjectFolderNode> root = rootOf(project.get());
    writeFile(folder.path("added.txt"), "added");
    CPtr<ursa::IProjectFileNode>(root->CreateFileNode(str("added.txt").get(), nullptr, str(fileUriOf(folder.path("added.txt"))).get(), 5));
    EXPECT_EQ(listProject(root.get()), std::set<std::string>({"Read Me.txt 5", "sub/", "sub/data.bin 5000", "added.txt 5"}));
    // The modified copy is written, its files read from the first image.
    CPtr<ursa::ISerializer> serializer;
    fn<URSA_Project_GetGlobalMultiURLSerializer_t>("URSA_Project_GetGlobalMultiURLSerializer")(110, serializer.out());
    const std::string copy = folder.path("copy.iso");
    ASSERT_TRUE(serializer->Save(project.get(), str(copy).get(), str("fileformat.discimage.iso").get(), 0));
    const ToolResult extracted = runTool({"osirrox", "-indev", copy, "-extract", "/sub/data.bin", folder.path("data.bin")});
    ASSERT_EQ(extracted.status, 0);
    EXPECT_EQ(fs::file_size(folder.path("data.bin")), 5000u);
}

TEST(Tools, ManagerFileSystemFactoryOpensImageFolders) {
    TempFolder folder;
    const std::string image = xorrisoImage(folder);
    if (image.empty())
        GTEST_SKIP() << "xorriso is not installed";
    CPtr<ursa::IFilesystemFactory> factory(ursa::queryInterface<ursa::IFilesystemFactory>(manager().get(), 94));
    ASSERT_TRUE(factory);
    const std::string base = "embobj:" + fileUriOf(image) + "#fs@0:/";
    for (const char* tree : {"joliet/", "iso9660/"}) {
        bool unusable = true;
        CPtr<ursa::IEntryNode> node(factory->OpenFolder(str(base + tree).get(), &unusable));
        EXPECT_TRUE(node) << tree;
        EXPECT_FALSE(unusable) << tree;
    }
    bool unusable = false;
    EXPECT_FALSE(CPtr<ursa::IEntryNode>(factory->OpenFolder(str(base + "udf/").get(), &unusable)));
    EXPECT_TRUE(unusable);
}

} // namespace

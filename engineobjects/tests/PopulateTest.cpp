#include "EngineObjectsTestSupport.h"

#include "engineobjects/CPopulateDirectory_Impl.h"
#include "engineobjects/CStringToInterfaceMap_Impl.h"
#include "engineobjects/utcToLocalNanoseconds.h"

#include <filesystem>
#include <set>
#include <sstream>

using namespace eo_test;
using ursa_test::TempFolder;
using ursa_test::runTool;

namespace {

// Records what the population tells it and answers as told.
class CFeedback final : public ursa::CInterface_Impl<ursa::IPopulateDirectoryFeedback, 37> {
public:
    void OnStart() override { events.push_back("start"); }
    void OnEnd() override { events.push_back("end"); }
    bool OnEnterFolder(ursa::IDirectory* folder) override {
        CPtr<ursa::IString> name(folder->GetName());
        entered.push_back(text(name.get()));
        if (cancelAfterFolders >= 0 && static_cast<int>(entered.size()) > cancelAfterFolders)
            cancelled = true;
        return true;
    }
    bool ConfirmReplace(ursa::INode* existing, ursa::INode* candidate) override {
        CPtr<ursa::IString> name(existing->GetName());
        clashes.push_back(text(name.get()) + (existing == candidate ? " (same)" : ""));
        if (cancelOnClash)
            cancelled = true;
        return replace;
    }
    bool IsCancelled() override { return cancelled; }
    bool SkipFile(ursa::IString* path) override {
        const std::string value = text(path);
        skipped.push_back(value);
        return !excludedSuffix.empty() && value.size() >= excludedSuffix.size() &&
               value.compare(value.size() - excludedSuffix.size(), excludedSuffix.size(), excludedSuffix) == 0;
    }
    void SetFileFilter(ursa::IString*) override {}

    std::vector<std::string> events, entered, clashes, skipped;
    bool replace = true;
    bool cancelled = false;
    bool cancelOnClash = false;
    int cancelAfterFolders = -1;
    std::string excludedSuffix;
};

// A subclass whose overrides count their calls, as the audio-converting one does.
class CCountingPopulate final : public CPopulateDirectory_Impl {
public:
    using CPopulateDirectory_Impl::CPopulateDirectory_Impl;
    ursa::INode* CreateFileNode(ursa::INodeSource* source, ursa::IDirectory* target,
                                ursa::IPopulateDirectoryFeedback* feedback, ursa::IString* name) override {
        ++created;
        if (refuse)
            return nullptr;
        return CPopulateDirectory_Impl::CreateFileNode(source, target, feedback, name);
    }
    uint16_t InsertNode(ursa::IDirectory* parent, ursa::INode** node, ursa::IStringToInterfaceMap* map,
                        ursa::IPopulateDirectoryFeedback* feedback) override {
        ++inserted;
        return CPopulateDirectory_Impl::InsertNode(parent, node, map, feedback);
    }
    int created = 0;
    int inserted = 0;
    bool refuse = false;
};

class PopulateTest : public ::testing::Test {
protected:
    void SetUp() override {
        bindRealEngine();
        m_populate = CPtr<CPopulateDirectory_Impl>(new CPopulateDirectory_Impl(manager().get()));
        m_volume = newVolume();
        m_root = CPtr<ursa::IDirectory>(m_volume->GetRootDirectory());
        // src/ a.mp3 b.txt one/ (c.mp3 two/ (d.mp3 e.txt)) x.mp3/ (f.txt)
        for (const char* folder : {"src/one/two", "src/x.mp3"})
            std::filesystem::create_directories(m_temp.path(folder));
        for (const char* file : {"src/a.mp3", "src/b.txt", "src/one/c.mp3", "src/one/two/d.mp3", "src/one/two/e.txt",
                                 "src/x.mp3/f.txt"})
            writeFile(m_temp.path(file), file);
    }

    uint16_t populate(const std::string& path, uint32_t flags, ursa::IPopulateDirectoryFeedback* feedback = nullptr,
                      ursa::IPopulateDirectory* populate = nullptr, ursa::IDirectory* target = nullptr) {
        return (populate ? populate : m_populate.get())
            ->PopulateFromFolder(str(path).get(), target ? target : m_root.get(), flags, feedback, nullptr, true);
    }

    std::map<std::string, int64_t> tree() {
        std::map<std::string, int64_t> result;
        listTree(m_root.get(), "", result);
        return result;
    }

    TempFolder m_temp;
    CPtr<CPopulateDirectory_Impl> m_populate;
    CPtr<CV2PVolume> m_volume;
    CPtr<ursa::IDirectory> m_root;
};

TEST_F(PopulateTest, FillsTheTargetLevelByLevel) {
    CPtr<CFeedback> feedback(new CFeedback());
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, feedback.get()), 0);
    const std::map<std::string, int64_t> expected{
        {"a.mp3", 9},     {"b.txt", 9},          {"one/", -1},          {"one/c.mp3", 13},    {"one/two/", -1},
        {"one/two/d.mp3", 17}, {"one/two/e.txt", 17}, {"x.mp3/", -1}, {"x.mp3/f.txt", 15}};
    EXPECT_EQ(tree(), expected);
    // Breadth first: the target, then both first-level folders, then the second level.
    EXPECT_EQ(feedback->entered, (std::vector<std::string>{"", "one", "x.mp3", "two"}));
    EXPECT_EQ(feedback->events, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(feedback->skipped.front(), m_temp.path("src") + "/a.mp3");

    // The nodes reach the engine project, with sources under the folder's URI.
    CPtr<ursa::IDataProject> project(m_volume->GetProject());
    CPtr<ursa::IDataComponent> component(project->GetDataComponent());
    CPtr<ursa::IProjectFolderNode> rootNode(component->GetRootNode());
    CPtr<ursa::IEnum> children(rootNode->EnumerateChildren(7));
    EXPECT_EQ(children->GetCount(), 4u);
    CPtr<ursa::INode> a = childNamed(m_root.get(), "a.mp3");
    CPtr<IP2VNode> p2v = a.query<IP2VNode>(eIdP2VNode);
    CPtr<ursa::IProjectNode> engineNode(p2v->GetEngineNode());
    CPtr<ursa::IString> source(engineNode->GetSourceUri());
    EXPECT_EQ(text(source.get()), ursa_test::fileUriOf(m_temp.path("src/a.mp3")));
}

TEST_F(PopulateTest, FlagsChooseWhatIsAdded) {
    // Flag 4: one folder named like the source.
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 4 | 8), 0);
    auto added = tree();
    EXPECT_EQ(added.size(), 10u);
    EXPECT_EQ(added.count("src/one/two/d.mp3"), 1u);
    CPtr<ursa::INode> src = childNamed(m_root.get(), "src");
    EXPECT_TRUE(src->GetMark());
    CPtr<ursa::IDirectory> srcFolder = src.query<ursa::IDirectory>(15);
    EXPECT_TRUE(childNamed(srcFolder.get(), "b.txt")->GetMark());

    // Flag 1 and one file: exactly that file.
    auto other = newVolume();
    CPtr<ursa::IDirectory> otherRoot(other->GetRootDirectory());
    EXPECT_EQ(populate(m_temp.path("src/one/c.mp3"), 1, nullptr, nullptr, otherRoot.get()), 0);
    std::map<std::string, int64_t> single;
    listTree(otherRoot.get(), "", single);
    EXPECT_EQ(single, (std::map<std::string, int64_t>{{"c.mp3", 13}}));
    EXPECT_FALSE(childNamed(otherRoot.get(), "c.mp3")->GetMark());

    // A pattern applies at every level: "x.mp3" is the only folder it lets through.
    auto third = newVolume();
    CPtr<ursa::IDirectory> thirdRoot(third->GetRootDirectory());
    EXPECT_EQ(populate(m_temp.path("src") + "/*.MP3", 0, nullptr, nullptr, thirdRoot.get()), 0);
    std::map<std::string, int64_t> mp3;
    listTree(thirdRoot.get(), "", mp3);
    EXPECT_EQ(mp3, (std::map<std::string, int64_t>{{"a.mp3", 9}, {"x.mp3/", -1}}));

    EXPECT_EQ(m_populate->PopulateFromFolder(str(m_temp.path("src") + "/*.*").get(), nullptr, 0, nullptr, nullptr, true),
              1);
}

TEST_F(PopulateTest, ClashesMergeFoldersAndReplaceFiles) {
    ASSERT_EQ(populate(m_temp.path("src") + "/*.*", 0), 0);
    CPtr<ursa::INode> oldB = childNamed(m_root.get(), "b.txt");
    CPtr<ursa::INode> oldOne = childNamed(m_root.get(), "one");
    writeFile(m_temp.path("src/one/new.txt"), "new");
    // Without feedback: folders merge, files replace.
    ASSERT_EQ(populate(m_temp.path("src") + "/*.*", 0), 0);
    EXPECT_EQ(tree().size(), 10u);
    EXPECT_EQ(childNamed(m_root.get(), "one").get(), oldOne.get());
    EXPECT_NE(childNamed(m_root.get(), "b.txt").get(), oldB.get());
    CPtr<ursa::IDirectory> one = oldOne.query<ursa::IDirectory>(15);
    EXPECT_TRUE(childNamed(one.get(), "new.txt"));

    // A refusing feedback keeps the old files and makes the run report 1.
    CPtr<ursa::INode> keptB = childNamed(m_root.get(), "b.txt");
    CPtr<CFeedback> refuse(new CFeedback());
    refuse->replace = false;
    EXPECT_EQ(populate(m_temp.path("src/b.txt"), 1, refuse.get()), 0);
    EXPECT_EQ(childNamed(m_root.get(), "b.txt").get(), keptB.get());
    EXPECT_EQ(refuse->clashes, (std::vector<std::string>{"b.txt"}));
    CPtr<ursa::IEnum> all(m_root->Enumerate(3));
    EXPECT_EQ(all->GetCount(), 4u);

    // Two folders: the feedback is asked with the existing folder in both places.
    CPtr<CFeedback> accept(new CFeedback());
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, accept.get()), 0);
    EXPECT_EQ(accept->clashes, (std::vector<std::string>{"a.mp3", "b.txt", "one (same)", "x.mp3 (same)", "c.mp3", "new.txt",
                                                         "two (same)", "f.txt", "d.mp3", "e.txt"}));
    EXPECT_EQ(tree().size(), 10u);
}

TEST_F(PopulateTest, RefusingInsertAnswersOneAndExcludedFilesStayOut) {
    ASSERT_EQ(populate(m_temp.path("src") + "/*.*", 0), 0);
    CPtr<ursa::IStringToInterfaceMap> map(m_populate->BuildNameMap(m_root.get()));
    CPtr<CFeedback> refuse(new CFeedback());
    refuse->replace = false;
    CPtr<ursa::IDirectory> extra(m_root->AddDirectory(str("b.txt").get()));
    ursa::INode* node = extra.query<ursa::INode>(16).detach();
    EXPECT_EQ(m_populate->InsertNode(m_root.get(), &node, map.get(), refuse.get()), 1);
    CPtr<ursa::INode> kept(node);
    EXPECT_FALSE(kept.query<ursa::IDirectory>(15));
    EXPECT_EQ(tree().count("b.txt"), 1u);

    // Under another name: no clash.
    CPtr<ursa::IDirectory> renamed(m_root->AddDirectory(str("c").get()));
    ursa::INode* asNode = renamed.query<ursa::INode>(16).detach();
    EXPECT_EQ(m_populate->InsertNodeAs(m_root.get(), &asNode, str("unique").get(), map.get(), refuse.get()), 0);
    CPtr<ursa::INode> insertedAs(asNode);
    CPtr<ursa::IInterface> mapped(map->Get(str("unique").get(), 16));
    EXPECT_EQ(mapped.get(), static_cast<ursa::IInterface*>(insertedAs.get()));

    auto other = newVolume();
    CPtr<ursa::IDirectory> otherRoot(other->GetRootDirectory());
    CPtr<CFeedback> exclude(new CFeedback());
    exclude->excludedSuffix = ".txt";
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, exclude.get(), nullptr, otherRoot.get()), 0);
    std::map<std::string, int64_t> added;
    listTree(otherRoot.get(), "", added);
    for (const auto& [path, size] : added)
        EXPECT_EQ(path.find(".txt"), std::string::npos) << path;
    EXPECT_EQ(added.count("one/two/d.mp3"), 1u);
}

TEST_F(PopulateTest, SubclassOverridesAreReached) {
    CPtr<CCountingPopulate> counting(new CCountingPopulate(manager().get()));
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, nullptr, counting.get()), 0);
    EXPECT_EQ(counting->created, 6);
    EXPECT_EQ(counting->inserted, 9);

    // A file node that cannot be made fails the run, which goes on with the folders.
    auto other = newVolume();
    CPtr<ursa::IDirectory> otherRoot(other->GetRootDirectory());
    counting->refuse = true;
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, nullptr, counting.get(), otherRoot.get()), 1);
    std::map<std::string, int64_t> added;
    listTree(otherRoot.get(), "", added);
    EXPECT_EQ(added, (std::map<std::string, int64_t>{{"one/", -1}, {"one/two/", -1}, {"x.mp3/", -1}}));
}

TEST_F(PopulateTest, CancellingKeepsWhatWasInserted) {
    CPtr<CFeedback> early(new CFeedback());
    early->cancelAfterFolders = 0;
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, early.get()), 1);
    EXPECT_EQ(early->events, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(tree().empty());

    // Cancelled on entering the second folder: the first level stays.
    CPtr<CFeedback> feedback(new CFeedback());
    feedback->cancelAfterFolders = 1;
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, feedback.get()), 1);
    EXPECT_EQ(tree(), (std::map<std::string, int64_t>{{"a.mp3", 9}, {"b.txt", 9}, {"one/", -1}, {"x.mp3/", -1}}));

    // A refused clash with the feedback cancelled stops the run after that folder.
    CPtr<CFeedback> stop(new CFeedback());
    stop->replace = false;
    stop->cancelOnClash = true;
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, stop.get()), 2);
    EXPECT_EQ(stop->clashes.size(), 1u);
    EXPECT_EQ(stop->events, (std::vector<std::string>{"start", "end"}));
}

TEST_F(PopulateTest, TimesCarryTheLocalOffset) {
    ASSERT_EQ(runTool({"touch", "-d", "2021-06-15 10:20:30.5 UTC", m_temp.path("src/a.mp3")}).status, 0);
    ASSERT_EQ(populate(m_temp.path("src/a.mp3"), 1), 0);
    CPtr<ursa::INode> a = childNamed(m_root.get(), "a.mp3");
    ursa::EngineTime write, creation, access;
    ASSERT_TRUE(a->GetTime(&write, 0));
    ASSERT_TRUE(a->GetTime(&creation, 1));
    ASSERT_TRUE(a->GetTime(&access, 2));
    const uint64_t expected = (1623752430 + 11644473600ULL) * 1000000000ULL + 500000000;
    EXPECT_EQ(write.instant, expected);
    EXPECT_EQ(write.offset, static_cast<int64_t>(utcToLocalNanoseconds(expected, false) - expected));
    EXPECT_GT(creation.instant, 0u);
    EXPECT_EQ(creation.offset, static_cast<int64_t>(utcToLocalNanoseconds(creation.instant, false) - creation.instant));
    EXPECT_GT(access.instant, 0u);
}

// A tree made by the standard tools, with a link back to its top, against find(1).
TEST_F(PopulateTest, MatchesFindOnATreeWithALoop) {
    const std::string top = m_temp.path("tree");
    ASSERT_EQ(runTool({"mkdir", "-p", top + "/Alpha/Beta", top + "/Gamma dir"}).status, 0);
    ASSERT_EQ(runTool({"touch", "-d", "2020-01-02 03:04:05", top + "/Alpha/one.txt", top + "/Gamma dir/\xc3\xa4.bin"}).status, 0);
    writeFile(top + "/Alpha/Beta/two.dat", std::string(5000, 'z'));
    ASSERT_EQ(runTool({"touch", "-d", "2019-05-06 07:08:09", top + "/Alpha/Beta/two.dat"}).status, 0);
    ASSERT_EQ(runTool({"ln", "-s", "../..", top + "/Alpha/Beta/up"}).status, 0);
    ASSERT_EQ(runTool({"ln", "-s", "Alpha/one.txt", top + "/link.txt"}).status, 0);
    std::string longName(120, 'n');
    const std::string deep = top + "/" + longName + "/" + longName + "/" + longName;
    std::filesystem::create_directories(deep);
    writeFile(deep + "/deep.txt", "deep");
    ASSERT_GT((deep + "/deep.txt").size(), 300u);

    ASSERT_EQ(populate(top + "/*.*", 0), 0);
    const auto added = tree();

    const ursa_test::ToolResult found = runTool({"find", top, "-mindepth", "1", "-printf", "%P\t%y\t%s\t%T@\n"});
    ASSERT_EQ(found.status, 0);
    std::istringstream lines(found.output);
    std::string line;
    int files = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string path, type, size, mtime;
        std::getline(fields, path, '\t');
        std::getline(fields, type, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, mtime, '\t');
        if (type == "l") {
            // Links are followed: the loop becomes a folder that is not read again.
            EXPECT_TRUE(added.count(path) || added.count(path + "/")) << path;
            continue;
        }
        const std::string key = type == "d" ? path + "/" : path;
        ASSERT_TRUE(added.count(key)) << key;
        if (type != "f")
            continue;
        ++files;
        EXPECT_EQ(added.at(key), std::stoll(size)) << key;
        // Walk to the node to compare its last-write time.
        CPtr<ursa::IDirectory> folder = m_root;
        std::string rest = path;
        for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1))
            folder = childNamed(folder.get(), rest.substr(0, slash)).query<ursa::IDirectory>(15);
        CPtr<ursa::INode> node = childNamed(folder.get(), rest);
        ursa::EngineTime time;
        ASSERT_TRUE(node->GetTime(&time, 0));
        const double seconds = static_cast<double>(time.instant) / 1e9 - 11644473600.0;
        EXPECT_NEAR(seconds, std::stod(mtime), 1e-3) << key;
    }
    EXPECT_EQ(files, 4);
    EXPECT_EQ(added.at("link.txt"), 0);
    EXPECT_EQ(added.count("Alpha/Beta/up/"), 1u);
    EXPECT_EQ(added.count("Alpha/Beta/up/Alpha/"), 0u);
}

} // namespace

namespace {

// Copies of trees: from the Joliet tree of an image into a project volume.
class CopyTreeTest : public PopulateTest {
protected:
    void SetUp() override {
        PopulateTest::SetUp();
        if (!ursa_test::haveTool("xorriso"))
            GTEST_SKIP() << "xorriso is needed";
        ASSERT_EQ(runTool({"touch", "-d", "2018-03-04 05:06:07 UTC", m_temp.path("src/one/two/d.mp3")}).status, 0);
        ASSERT_EQ(runTool({"xorriso", "-as", "mkisofs", "-J", "-r", "-o", m_temp.path("src.iso"), m_temp.path("src")}).status, 0);
        CPtr<CV2PFS> fs(createV2PFileSystem(realEngine().get()));
        CPtr<ursa::IReadStreamCreator> factory = manager().query<ursa::IReadStreamCreator>(47);
        CPtr<ursa::IReadStreamLocator> image(factory->CreateFromPath(str(ursa_test::fileUriOf(m_temp.path("src.iso"))).get(), 0));
        m_image = CPtr<ursa::IISOVolume>(fs->openImageVolume(image.get(), 0));
        ASSERT_TRUE(m_image);
        m_source = CPtr<ursa::IDirectory>(m_image->GetRootDirectory());
    }

    CPtr<ursa::IISOVolume> m_image;
    CPtr<ursa::IDirectory> m_source;
};

TEST_F(CopyTreeTest, CopiesFoldersFilesTimesAndData) {
    CPtr<CFeedback> feedback(new CFeedback());
    EXPECT_EQ(m_populate->CopyTree(m_source.get(), m_root.get(), 2, feedback.get()), 0);
    const std::map<std::string, int64_t> expected{
        {"a.mp3", 9},     {"b.txt", 9},          {"one/", -1},          {"one/c.mp3", 13},    {"one/two/", -1},
        {"one/two/d.mp3", 17}, {"one/two/e.txt", 17}, {"x.mp3/", -1}, {"x.mp3/f.txt", 15}};
    EXPECT_EQ(tree(), expected);
    EXPECT_EQ(feedback->events.front(), "start");
    EXPECT_EQ(feedback->events.back(), "end");

    // Flag 2: the file comes from the image's data, with the image's times.
    CPtr<ursa::IDirectory> one = childNamed(m_root.get(), "one").query<ursa::IDirectory>(15);
    CPtr<ursa::IDirectory> two = childNamed(one.get(), "two").query<ursa::IDirectory>(15);
    CPtr<ursa::IFile> d = childNamed(two.get(), "d.mp3").query<ursa::IFile>(17);
    ursa::EngineTime time;
    ASSERT_TRUE(d->GetTime(&time, 0));
    EXPECT_EQ(time.instant, (1520139967ULL + 11644473600ULL) * 1000000000ULL);
    EXPECT_TRUE(d->GetMark());
    CPtr<ursa::IReadStreamLocator> data(d->GetDataSource());
    CPtr<ursa::IReadStream> stream(data->CreateReadStream(nullptr, 0));
    std::string content(17, '\0');
    ASSERT_TRUE(stream->ReadExact(content.data(), 17));
    EXPECT_EQ(content, "src/one/two/d.mp3");

    // Without flag 2 the directory's own copy makes the files; flag 1 keeps to the top.
    auto other = newVolume();
    CPtr<ursa::IDirectory> otherRoot(other->GetRootDirectory());
    EXPECT_EQ(m_populate->CopyTree(m_source.get(), otherRoot.get(), 1, nullptr), 0);
    std::map<std::string, int64_t> top;
    listTree(otherRoot.get(), "", top);
    EXPECT_EQ(top, (std::map<std::string, int64_t>{{"a.mp3", 9}, {"b.txt", 9}, {"one/", -1}, {"x.mp3/", -1}}));
}

TEST_F(CopyTreeTest, CancelledOrUnloadableSourcesStopTheCopy) {
    CPtr<CFeedback> cancelled(new CFeedback());
    cancelled->cancelled = true;
    EXPECT_EQ(m_populate->CopyTree(m_source.get(), m_root.get(), 0, cancelled.get()), 1);
    EXPECT_TRUE(tree().empty());
    EXPECT_EQ(cancelled->events, (std::vector<std::string>{"start", "end"}));

    // Cancelled on entering the first subfolder: the top level's folders loop stops there.
    CPtr<CFeedback> later(new CFeedback());
    later->cancelAfterFolders = 1;
    EXPECT_EQ(m_populate->CopyTree(m_source.get(), m_root.get(), 0, later.get()), 2);
    EXPECT_EQ(tree().count("one/c.mp3"), 0u);

    CPtr<CFeedback> feedback(new CFeedback());
    EXPECT_EQ(m_populate->CopyTree(nullptr, m_root.get(), 0, feedback.get()), 1);
    EXPECT_EQ(feedback->events, (std::vector<std::string>{"start", "end"}));
}

} // namespace

namespace {

// The engine's own population, which the data pages use, fills the same volumes with the
// same rules: breadth first, patterns at every level, folders merge, files replace unless
// the feedback refuses.
TEST_F(PopulateTest, TheEnginesPopulationFollowsTheSameRules) {
    auto create = reinterpret_cast<URSA_CreatePopulateDirectory_t>(realEngine()->getFunction("URSA_CreatePopulateDirectory"));
    ASSERT_TRUE(create);
    CPtr<ursa::IPopulateDirectory> engine(create(manager().get()));
    ASSERT_TRUE(engine);
    CPtr<CFeedback> feedback(new CFeedback());
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, feedback.get(), engine.get()), 0);
    const std::map<std::string, int64_t> expected{
        {"a.mp3", 9},     {"b.txt", 9},          {"one/", -1},          {"one/c.mp3", 13},    {"one/two/", -1},
        {"one/two/d.mp3", 17}, {"one/two/e.txt", 17}, {"x.mp3/", -1}, {"x.mp3/f.txt", 15}};
    EXPECT_EQ(tree(), expected);
    EXPECT_EQ(feedback->entered, (std::vector<std::string>{"", "one", "x.mp3", "two"}));
    EXPECT_EQ(feedback->events, (std::vector<std::string>{"start", "end"}));

    CPtr<CFeedback> accept(new CFeedback());
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 0, accept.get(), engine.get()), 0);
    EXPECT_EQ(accept->clashes, (std::vector<std::string>{"a.mp3", "b.txt", "one (same)", "x.mp3 (same)", "c.mp3",
                                                         "two (same)", "f.txt", "d.mp3", "e.txt"}));
    EXPECT_EQ(tree(), expected);

    CPtr<ursa::INode> keptB = childNamed(m_root.get(), "b.txt");
    CPtr<CFeedback> refuse(new CFeedback());
    refuse->replace = false;
    EXPECT_EQ(populate(m_temp.path("src/b.txt"), 1, refuse.get(), engine.get()), 0);
    EXPECT_EQ(childNamed(m_root.get(), "b.txt").get(), keptB.get());

    auto third = newVolume();
    CPtr<ursa::IDirectory> thirdRoot(third->GetRootDirectory());
    EXPECT_EQ(populate(m_temp.path("src") + "/*.MP3", 0, nullptr, engine.get(), thirdRoot.get()), 0);
    std::map<std::string, int64_t> mp3;
    listTree(thirdRoot.get(), "", mp3);
    EXPECT_EQ(mp3, (std::map<std::string, int64_t>{{"a.mp3", 9}, {"x.mp3/", -1}}));

    auto fourth = newVolume();
    CPtr<ursa::IDirectory> fourthRoot(fourth->GetRootDirectory());
    EXPECT_EQ(populate(m_temp.path("src") + "/*.*", 4 | 8, nullptr, engine.get(), fourthRoot.get()), 0);
    std::map<std::string, int64_t> sub;
    listTree(fourthRoot.get(), "", sub);
    EXPECT_EQ(sub.size(), 10u);
    EXPECT_TRUE(childNamed(fourthRoot.get(), "src")->GetMark());
}

} // namespace

#include "EngineObjectsTestSupport.h"

#include "engineobjects/CPopulateDirectory_Impl.h"
#include "engineobjects/CProperties_Impl.h"
#include "engineobjects/CStringToInterfaceMap_Impl.h"
#include "engineobjects/CV2PROVolume.h"

#include <functional>

using namespace eo_test;
using ursa_test::TempFolder;

namespace {

class CFakeView final : public ursa::CInterface_Impl<ursa::IImageView, 85> {
public:
    std::vector<std::string> uris;
    uint32_t GetCount() override { return static_cast<uint32_t>(uris.size()); }
    ursa::IString* GetUri(uint32_t index) override {
        return index < uris.size() ? manager()->CreateString(uris[index].c_str(), -1) : nullptr;
    }
};

class CFakeCreator final : public ursa::CInterface_Impl<ursa::IDiscImageCreator, 78> {
public:
    bool CanAttach(ursa::IDataProject*) override { return accept; }
    bool Attach(ursa::IDataProject* project) override {
        attached.push_back(project);
        return true;
    }
    ursa::IInterface* GetImageView() override {
        if (!view)
            return nullptr;
        view->AddRef();
        return view.get();
    }
    int64_t GetImageSize() override { return 123456; }
    bool BindMedium(ursa::IInterface* medium) override {
        bound.push_back(medium);
        return true;
    }
    bool IsBoundToMedium(ursa::IInterface* medium) override { return !bound.empty() && bound.back() == medium; }
    bool ImportSession(ursa::IInterface*) override { return false; }

    bool accept = true;
    std::vector<ursa::IDataProject*> attached;
    std::vector<ursa::IInterface*> bound;
    CPtr<CFakeView> view;
};

class CFakeMedium final : public ursa::CInterface_Impl<ursa::IDiscInformation, 9> {
public:
    bool blank = false;
    bool IsBlank() override { return blank; }
};

class CFakeDisc final : public ursa::CInterface_Impl<ursa::IDisc, 0> {
public:
    CPtr<CFakeMedium> medium{new CFakeMedium()};
    std::string uri;
    bool QueryInterface(int32_t id, void** out) override {
        if (out && id == 9) {
            medium->AddRef();
            *out = static_cast<ursa::IDiscInformation*>(medium.get());
            return true;
        }
        return CInterface_Impl::QueryInterface(id, out);
    }
    ursa::IString* GetTrackSourceUri(uint32_t index) override {
        lastIndex = index;
        return manager()->CreateString(uri.c_str(), -1);
    }
    uint32_t lastIndex = 99;
};

class CFakeTrack final : public ursa::CInterface_Impl<ursa::ITrack, 0> {
public:
    CPtr<CFakeDisc> disc{new CFakeDisc()};
    int64_t start = 0;
    ursa::IDisc* GetDisc() override {
        disc->AddRef();
        return disc.get();
    }
    uint32_t GetIndex() override { return 3; }
    int64_t GetStartBlock() override { return start; }
    uint32_t GetBlockSize() override { return 2048; }
};

// A read-stream creator that converts names as the audio subsystem's does.
class CUpperNames final : public ursa::CInterface_Impl<ursa::INameConverter, 29> {
public:
    uint32_t GetNameLength(ursa::IString* name, int32_t, int32_t) override { return converted(name).size(); }
    void CopyName(char* buffer, ursa::IString* name, int32_t, int32_t) override {
        const std::string text = converted(name);
        std::copy(text.begin(), text.end(), buffer);
    }
    ursa::IString* ConvertName(ursa::IString* name, int32_t, int32_t) override {
        return manager()->CreateString(converted(name).c_str(), -1);
    }

private:
    static std::string converted(ursa::IString* name) { return "CONV-" + text(name); }
};

std::vector<std::string> kindsOf(ursa::IDataProject* project) {
    CPtr<ursa::IDataComponent> component(project->GetDataComponent());
    std::vector<std::string> kinds;
    CPtr<ursa::IEnum> names(component->EnumerateKinds());
    while (names->HasMore()) {
        CPtr<ursa::IString> name(static_cast<ursa::IString*>(names->Next(10)));
        kinds.push_back(text(name.get()));
    }
    return kinds;
}

CPtr<ursa::IReadStreamLocator> fileSource(const std::string& path) {
    CPtr<ursa::IReadStreamCreator> factory = manager().query<ursa::IReadStreamCreator>(47);
    return CPtr<ursa::IReadStreamLocator>(factory->CreateFromPath(str(ursa_test::fileUriOf(path)).get(), 0));
}

class VolumeTest : public ::testing::Test {
protected:
    void SetUp() override { bindRealEngine(); }
    TempFolder m_temp;
};

TEST_F(VolumeTest, EveryClassKeepsTheInterfaceContract) {
    writeFile(m_temp.path("f.txt"), "data");
    ASSERT_EQ(ursa_test::runTool({"xorriso", "-as", "mkisofs", "-J", "-o", m_temp.path("i.iso"), m_temp.path("f.txt")}).status, 0);
    CPtr<CV2PVolume> volume = newVolume();
    CPtr<ursa::IDirectory> root(volume->GetRootDirectory());
    CPtr<ursa::IDirectory> folder(root->AddDirectory(str("d").get()));
    CPtr<ursa::IFile> file(root->AddFile(str("f.txt").get(), fileSource(m_temp.path("f.txt")).get()));
    CPtr<CV2PROVolume> readOnly(new CV2PROVolume(ursa_test::fileUriOf(m_temp.path("i.iso")), 0, 2048));
    CPtr<ursa::IDirectory> readOnlyRoot(readOnly->GetRootDirectory());
    ASSERT_TRUE(readOnlyRoot);
    readOnlyRoot->Load(3);
    CPtr<ursa::IFile> readOnlyFile(static_cast<ursa::IFile*>(CPtr<ursa::IEnum>(readOnlyRoot->Enumerate(2))->Next(17)));
    ASSERT_TRUE(readOnlyFile);

    struct Case {
        const char* name;
        std::function<ursa::IInterface*()> make;
        std::vector<int32_t> ids;
        bool fresh = false;
    };
    const std::vector<Case> cases = {
        {"CString_Impl", [] { return new CString_Impl("x", eCodePageAnsi, -1); }, {0, 10}, true},
        {"CProperties_Impl", [] { return new CProperties_Impl(); }, {0, 11}, true},
        {"CStringToInterfaceMap_Impl", [] { return new CStringToInterfaceMap_Impl(); }, {0, 41}, true},
        {"CPopulateDirectory_Impl", [] { return new CPopulateDirectory_Impl(manager().get()); }, {0, 36}, true},
        {"CV2PFS", [] { return createV2PFileSystem(realEngine().get()); }, {0, 28}, true},
        {"CV2PVolume", [] { return static_cast<ursa::IISOVolume*>(newVolume().detach()); }, {0, 27, 34, 20000}, true},
        {"CV2PROVolume", [&] { readOnly->AddRef(); return static_cast<ursa::IISOVolume*>(readOnly.get()); }, {0, 27, 34}},
        {"CV2PDirectory", [&] { folder->AddRef(); return folder.get(); }, {0, 15, 16, 20001}},
        {"CV2PFile", [&] { file->AddRef(); return file.get(); }, {0, 16, 17, 103, 20001, -1}},
        {"CV2PRODirectory", [&] { readOnlyRoot->AddRef(); return readOnlyRoot.get(); }, {0, 15, 16, 103}},
        {"CV2PROFile", [&] { readOnlyFile->AddRef(); return readOnlyFile.get(); }, {0, 16, 17, 103}},
        {"CV2PDirEnum", [&] { return root->Enumerate(1); }, {0, 40}, true},
        {"CV2PRODirEnum", [&] { return readOnlyRoot->Enumerate(3); }, {0, 40}, true},
    };
    const std::vector<int32_t> probes = {0, 9, 10, 11, 12, 15, 16, 17, 27, 28, 34, 36, 40, 41, 47, 59, 60, 89, 91, 103, 20000, 20001, -1};
    for (const Case& c : cases) {
        ursa::IInterface* object = c.make();
        ASSERT_TRUE(object) << c.name;
        for (int32_t id : probes) {
            void* out = reinterpret_cast<void*>(1);
            const bool answered = object->QueryInterface(id, &out);
            const bool listed = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
            EXPECT_EQ(answered, listed) << c.name << " id " << id;
            if (answered)
                static_cast<ursa::IInterface*>(out)->Release();
            else
                EXPECT_EQ(out, nullptr) << c.name << " id " << id;
        }
        // The queries gave back what they took: objects made for the case go with the last
        // reference, the shared ones keep the references held elsewhere.
        object->AddRef();
        const uint32_t count = object->Release();
        EXPECT_EQ(object->Release(), count - 1) << c.name;
        if (c.fresh) {
            EXPECT_EQ(count, 1u) << c.name;
        }
    }
}

TEST_F(VolumeTest, FlagsGiveTheProjectItsKinds) {
    struct Case {
        uint32_t flags;
        std::vector<std::string> kinds;
    };
    const std::vector<Case> cases = {
        {0x3000000, {"DiscTypeAppropriate.Primary", "DiscTypeAppropriate.Secondary"}},
        {0x1 | 0x4, {"ISO9660-Level 1"}},
        {0x2 | 0x4 | 0x8, {"Joliet", "ISO9660-Level 2"}},
        {0x4, {"Romeo"}},
        {0x800, {"UDF"}},
        {0x80 | 0x1000 | 0x9, {"Joliet", "ISO9660-Level 1", "UDF"}},
        {0, {}},
    };
    CPtr<CV2PVolume> volume(createV2PVolume(nullptr));
    CPtr<ursa::IDataProject> project = newProject();
    CPtr<ursa::IString> initial(str("Initial"));
    CPtr<ursa::IDataComponent> component(project->GetDataComponent());
    component->AddKind(initial.get());
    volume->SetProject(project.get());
    // Names are off after construction: the project's kinds stay as they are.
    EXPECT_TRUE(volume->SetFileSystemFlags(0x9));
    EXPECT_EQ(volume->GetFileSystemFlags(), 0x9u);
    EXPECT_EQ(kindsOf(project.get()), std::vector<std::string>{"Initial"});
    EXPECT_FALSE(volume->UsesJoliet());
    volume->EnableNames(true);
    EXPECT_EQ(kindsOf(project.get()), std::vector<std::string>{"Initial"});
    for (const Case& c : cases) {
        EXPECT_TRUE(volume->SetFileSystemFlags(c.flags));
        EXPECT_EQ(kindsOf(project.get()), c.kinds) << std::hex << c.flags;
        EXPECT_EQ(volume->UsesJoliet(), (c.flags & 8) != 0);
    }
}

TEST_F(VolumeTest, TheTreeFollowsTheProject) {
    writeFile(m_temp.path("a.txt"), "12345");
    CPtr<CV2PVolume> volume(createV2PVolume(nullptr));
    EXPECT_FALSE(volume->GetRootDirectory());
    EXPECT_FALSE(volume->GetLabel());
    EXPECT_FALSE(volume->SetLabel(str("x").get()));
    CPtr<ursa::IDataProject> project = newProject();
    ASSERT_TRUE(volume->SetProject(project.get()));
    CPtr<ursa::IDirectory> root(volume->GetRootDirectory());
    ASSERT_TRUE(root);
    CPtr<ursa::IDirectory> parent(root->GetParent());
    EXPECT_EQ(parent.get(), root.get());
    EXPECT_TRUE(volume->SetLabel(str("My Disc").get()));
    CPtr<ursa::IString> label(volume->GetLabel());
    EXPECT_EQ(text(label.get()), "My Disc");

    CPtr<ursa::IDirectory> docs(root->AddDirectory(str("Docs").get()));
    CPtr<ursa::IFile> a(docs->AddFile(str("a.txt").get(), fileSource(m_temp.path("a.txt")).get()));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->IsProjectFile());
    EXPECT_EQ(a->GetSize(), 5);
    EXPECT_EQ(root->GetTotalSize(), 5);
    EXPECT_FALSE(docs->AddFile(str("missing.txt").get(), fileSource(m_temp.path("missing.txt")).get()));
    EXPECT_FALSE(docs->AddFile(str("").get(), fileSource(m_temp.path("a.txt")).get()));
    CPtr<ursa::IFile> copy(root->AddCopyOf(a.get()));
    ASSERT_TRUE(copy);
    CPtr<ursa::IString> copyName(copy->GetName());
    EXPECT_EQ(text(copyName.get()), "a.txt");
    EXPECT_EQ(root->GetTotalSize(), 10);
    CPtr<ursa::IReadStreamLocator> source(copy->GetDataSource());
    CPtr<ursa::IReadStream> stream(source->CreateReadStream(nullptr, 0));
    char bytes[5];
    EXPECT_TRUE(stream->ReadExact(bytes, 5));
    EXPECT_EQ(std::string(bytes, 5), "12345");
    EXPECT_FALSE(root->Enumerate(4));
    EXPECT_FALSE(root->Enumerate(0));

    // The project holds the same tree; the folder learned where its files come from.
    CPtr<ursa::IDataComponent> component(project->GetDataComponent());
    CPtr<ursa::IProjectFolderNode> rootNode(component->GetRootNode());
    CPtr<ursa::IEnum> nodes(rootNode->EnumerateChildren(7));
    EXPECT_EQ(nodes->GetCount(), 2u);
    CPtr<IP2VNode> docsNode = docs.query<IP2VNode>(eIdP2VNode);
    CPtr<ursa::IProjectNode> docsProjectNode(docsNode->GetEngineNode());
    CPtr<ursa::IProjectFolderNode> docsFolder = docsProjectNode.query<ursa::IProjectFolderNode>(61);
    CPtr<ursa::IString> sourceFolder(docsFolder->GetSourceFolder());
    EXPECT_EQ(text(sourceFolder.get()), ursa_test::fileUriOf(m_temp.path("")) + "/");

    // A second volume over the same project builds the whole tree at once.
    CPtr<CV2PVolume> second(createV2PVolume(nullptr));
    ASSERT_TRUE(second->SetProject(project.get()));
    std::map<std::string, int64_t> rebuilt;
    CPtr<ursa::IDirectory> secondRoot(second->GetRootDirectory());
    listTree(secondRoot.get(), "", rebuilt);
    EXPECT_EQ(rebuilt, (std::map<std::string, int64_t>{{"Docs/", -1}, {"Docs/a.txt", 5}, {"a.txt", 5}}));

    // Removing: only children; counts follow.
    CPtr<ursa::IEnum> all(root->Enumerate(3));
    EXPECT_EQ(all->GetCount(), 2u);
    CPtr<ursa::INode> foreign = a.query<ursa::INode>(16);
    EXPECT_FALSE(root->RemoveNode(foreign.get()));
    EXPECT_FALSE(root->RemoveNode(nullptr));
    EXPECT_EQ(all->GetCount(), 2u);
    CPtr<ursa::IEnum> folders(root->Enumerate(1));
    CPtr<ursa::IEnum> files(root->Enumerate(2));
    EXPECT_EQ(folders->GetCount(), 1u);
    EXPECT_EQ(files->GetCount(), 1u);
    CPtr<ursa::INode> docsAsNode = docs.query<ursa::INode>(16);
    EXPECT_TRUE(root->RemoveNode(docsAsNode.get()));
    EXPECT_EQ(all->GetCount(), 1u);
    EXPECT_EQ(folders->GetCount(), 0u);
    EXPECT_EQ(files->GetCount(), 1u);
    CPtr<ursa::IEnum> after(rootNode->EnumerateChildren(7));
    EXPECT_EQ(after->GetCount(), 1u);
    // The taken-out folder no longer reaches the project.
    EXPECT_FALSE(docs->GetName());
    EXPECT_FALSE(docs->GetParent());

    // Rebinding to nothing drops the tree.
    EXPECT_TRUE(volume->SetProject(nullptr));
    EXPECT_FALSE(volume->GetRootDirectory());
}

TEST_F(VolumeTest, EnumeratorsSkipAndClone) {
    writeFile(m_temp.path("a.txt"), "1");
    CPtr<CV2PVolume> volume = newVolume();
    CPtr<ursa::IDirectory> root(volume->GetRootDirectory());
    for (const char* name : {"f1", "f2"})
        CPtr<ursa::IFile>(root->AddFile(str(name).get(), fileSource(m_temp.path("a.txt")).get()));
    CPtr<ursa::IDirectory>(root->AddDirectory(str("d1").get()));
    CPtr<ursa::IEnum> folders(root->Enumerate(1));
    ASSERT_TRUE(folders->HasMore());
    CPtr<ursa::IEnum> clone(folders->Clone());
    CPtr<ursa::IDirectory> d1(static_cast<ursa::IDirectory*>(folders->Next(15)));
    CPtr<ursa::IString> name(d1->GetName());
    EXPECT_EQ(text(name.get()), "d1");
    EXPECT_FALSE(folders->HasMore());
    EXPECT_FALSE(folders->Next(15));
    EXPECT_TRUE(clone->HasMore());
    folders->Reset();
    EXPECT_TRUE(folders->HasMore());
    CPtr<ursa::IEnum> files(root->Enumerate(2));
    CPtr<ursa::IInterface> asFolder(files->Next(15));
    EXPECT_FALSE(asFolder);
    EXPECT_TRUE(files->HasMore());
}

TEST_F(VolumeTest, NamesGoThroughTheReadStreamCreatorsConverter) {
    writeFile(m_temp.path("song.flac"), "abc");
    CPtr<CUpperNames> converter(new CUpperNames());
    CPtr<CV2PVolume> volume = newVolume(converter.get());
    CPtr<ursa::IDirectory> root(volume->GetRootDirectory());
    CPtr<ursa::IDirectory> sub(root->AddDirectory(str("sub").get()));
    CPtr<ursa::IFile> file(sub->AddFile(str("song.flac").get(), fileSource(m_temp.path("song.flac")).get()));
    ASSERT_TRUE(file);
    CPtr<ursa::IString> name(file->GetName());
    EXPECT_EQ(text(name.get()), "CONV-song.flac");
}

TEST_F(VolumeTest, CreatorViewAndTrack) {
    writeFile(m_temp.path("image.bin"), std::string(307200 + 4096, 'i'));
    writeFile(m_temp.path("small.bin"), std::string(307200, 's'));
    CPtr<CV2PVolume> volume = newVolume();
    EXPECT_FALSE(volume->Open(0));
    EXPECT_EQ(volume->SubmitTrackStream(), 0);
    EXPECT_EQ(volume->GetImageSize(), 0);
    CPtr<CFakeTrack> track(new CFakeTrack());
    EXPECT_FALSE(volume->BindToTrack(track.get()));
    EXPECT_FALSE(volume->IsBoundToTrack(track.get()));

    CPtr<CFakeCreator> creator(new CFakeCreator());
    creator->accept = false;
    EXPECT_FALSE(volume->SetImageCreator(creator.get()));
    creator->accept = true;
    ASSERT_TRUE(volume->SetImageCreator(creator.get()));
    CPtr<ursa::IDataProject> project(volume->GetProject());
    EXPECT_EQ(creator->attached.back(), project.get());
    CPtr<ursa::IDiscImageCreator> got(volume->GetImageCreator());
    EXPECT_EQ(got.get(), static_cast<ursa::IDiscImageCreator*>(creator.get()));
    EXPECT_EQ(volume->GetImageSize(), 123456);
    creator->accept = false;
    CPtr<ursa::IDataProject> other = newProject();
    EXPECT_FALSE(volume->SetProject(other.get()));
    creator->accept = true;

    // A blank medium binds nothing, another binds its disc information.
    track->disc->medium->blank = true;
    EXPECT_TRUE(volume->BindToTrack(track.get()));
    EXPECT_EQ(creator->bound.back(), nullptr);
    track->disc->medium->blank = false;
    EXPECT_TRUE(volume->BindToTrack(track.get()));
    EXPECT_EQ(creator->bound.back(), static_cast<ursa::IInterface*>(track->disc->medium.get()));
    EXPECT_TRUE(volume->IsBoundToTrack(track.get()));

    EXPECT_FALSE(volume->Open(0));
    creator->view = CPtr<CFakeView>(new CFakeView());
    ASSERT_TRUE(volume->Open(0));
    EXPECT_EQ(volume->SubmitTrackStream(), 0);
    EXPECT_TRUE(volume->Close());
    creator->view->uris = {ursa_test::fileUriOf(m_temp.path("image.bin"))};
    ASSERT_TRUE(volume->Open(0));
    EXPECT_EQ(volume->SubmitTrackStream(), 1);
    creator->view->uris = {ursa_test::fileUriOf(m_temp.path("small.bin"))};
    EXPECT_EQ(volume->SubmitTrackStream(), 0);
    creator->view->uris.push_back(creator->view->uris.front());
    EXPECT_EQ(volume->SubmitTrackStream(), 0);
}

// The engine manager of the bound module, recording the stream ranges handed to it.
struct SRange {
    uint64_t size;
    int64_t offset, length;
};
std::vector<SRange> g_ranges;

class CRecordingManager final : public ursa::CInterface_Impl<ursa::IManager, 1> {
public:
    explicit CRecordingManager(ursa::IManager* real) : m_real(real) {}
    ursa::IString* CreateString(const char* t, int32_t n) override { return m_real->CreateString(t, n); }
    ursa::IString* CreateWideString(const char16_t* t, int32_t n) override { return m_real->CreateWideString(t, n); }
    int32_t SubmitStreamRange(ursa::IReadStream* stream, int64_t offset, int64_t length) override {
        g_ranges.push_back({stream->GetSize(), offset, length});
        return 77;
    }
    ursa::IReadStream* CreateReadStream(ursa::IInterface* s, int32_t a, int32_t b) override {
        return m_real->CreateReadStream(s, a, b);
    }
    ursa::INodeSource* CreateNodeSource(ursa::IString* u, ursa::INodeSource* p, int32_t r, int32_t a, int32_t b) override {
        return m_real->CreateNodeSource(u, p, r, a, b);
    }
    ursa::IReadStreamLocator* CreateFileSource(ursa::INodeSource* s, int32_t a) override {
        return m_real->CreateFileSource(s, a);
    }
    ursa::IInterface* OpenUriStream(ursa::IString* u, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                    int32_t f) override {
        return m_real->OpenUriStream(u, a, b, c, d, e, f);
    }
    ursa::IBufferFactory* GetBufferFactory() override { return m_real->GetBufferFactory(); }
    void SetExtendedDriveSearch(bool on) override { m_real->SetExtendedDriveSearch(on); }
    bool GetExtendedDriveSearch() override { return m_real->GetExtendedDriveSearch(); }
    ursa::IInterface* SetTempFolder(ursa::IString* path) override { return m_real->SetTempFolder(path); }
    void SetFeedback(ursa::IInterface* feedback, const void* settings) override { m_real->SetFeedback(feedback, settings); }
    void SetProjectKind(int32_t kind) override { m_real->SetProjectKind(kind); }
    uint32_t GetRecorderCount() override { return m_real->GetRecorderCount(); }
    ursa::IInterface* GetRecorder(uint32_t index) override { return m_real->GetRecorder(index); }
    bool IsErrorMessage(int32_t id) override { return m_real->IsErrorMessage(id); }
    bool IsStatusMessage(int32_t id) override { return m_real->IsStatusMessage(id); }
    bool IsTraceMessage(int32_t id) override { return m_real->IsTraceMessage(id); }
    ursa::IString* GetMessageText(int32_t id, ursa::IInterface* p) override { return m_real->GetMessageText(id, p); }
    ursa::IString* FillPlaceholders(ursa::IString* t, ursa::IInterface* p) override { return m_real->FillPlaceholders(t, p); }
    ursa::IString* FinishMessageText(ursa::IString* t) override { return m_real->FinishMessageText(t); }
    ursa::IInterface* CreateProperties() override { return m_real->CreateProperties(); }

private:
    CPtr<ursa::IManager> m_real;
};

CRecordingManager* g_recording = nullptr;
ursa::IManager* recordingGetMan() {
    g_recording->AddRef();
    return g_recording;
}

CFakeCreator* g_factoryCreator = nullptr;
bool g_factoryAnswers = true;
class CFakeFactory final : public ursa::CInterface_Impl<ursa::IDiscImageCreatorFactory, 100> {
public:
    ursa::IInterface* CreateCreator(ursa::IDataProject*, ursa::IInterface* source) override {
        lastSource = source;
        g_factoryCreator->AddRef();
        return g_factoryCreator;
    }
    ursa::IInterface* lastSource = nullptr;
};
bool fakeGetFactory(int32_t number, ursa::IDiscImageCreatorFactory** out) {
    *out = g_factoryAnswers && number == 100 ? new CFakeFactory() : nullptr;
    return *out != nullptr;
}

TEST_F(VolumeTest, TrackStreamsStartBehindTheFirst150Blocks) {
    writeFile(m_temp.path("image.bin"), std::string(307200 + 4096, 'i'));
    auto getMan = reinterpret_cast<URSA_GetMan_t>(realEngine()->getFunction("URSA_GetMan"));
    CPtr<CRecordingManager> recording(new CRecordingManager(getMan()));
    g_recording = recording.get();
    auto module = tessel::make<CFakeModule>();
    module->overrides["URSA_GetMan"] = reinterpret_cast<void*>(&recordingGetMan);
    module->overrides["URSA_Project_GetGlobalDiscImageCreatorFactory"] = reinterpret_cast<void*>(&fakeGetFactory);
    CPtr<CV2PFS> fs(createV2PFileSystem(module.get()));

    CPtr<CFakeCreator> creator(new CFakeCreator());
    creator->view = CPtr<CFakeView>(new CFakeView());
    creator->view->uris = {ursa_test::fileUriOf(m_temp.path("image.bin"))};
    g_factoryCreator = creator.get();
    CPtr<CFakeTrack> track(new CFakeTrack());
    CPtr<ursa::IISOVolume> volume(fs->openVolumeForTrack(track.get(), nullptr));
    ASSERT_TRUE(volume);
    EXPECT_EQ(creator->attached.size(), 2u);
    EXPECT_EQ(creator->bound.size(), 1u);
    CPtr<ursa::IDirectory> root(volume->GetRootDirectory());
    EXPECT_TRUE(root);
    g_ranges.clear();
    ASSERT_TRUE(volume->Open(0));
    EXPECT_EQ(volume->SubmitTrackStream(), 77);
    ASSERT_EQ(g_ranges.size(), 1u);
    EXPECT_EQ(g_ranges[0].size, 307200u + 4096);
    EXPECT_EQ(g_ranges[0].offset, 307200);
    EXPECT_EQ(g_ranges[0].length, 4096);

    g_factoryAnswers = false;
    EXPECT_FALSE(fs->openVolume(nullptr));
    g_factoryAnswers = true;
    creator->accept = false;
    EXPECT_FALSE(fs->openVolume(nullptr));
    volume.reset();
    root.reset();
    bindRealEngine();
    // The real engine's creator makes a volume over a new, empty project.
    CPtr<ursa::IISOVolume> real(fs->openVolume(nullptr));
    ASSERT_TRUE(real);
    EXPECT_GT(real->GetImageSize(), 0);
}

} // namespace

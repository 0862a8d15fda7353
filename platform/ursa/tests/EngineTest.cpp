#include "UrsaTestSupport.h"

#include "ursa/IManager.h"
#include "ursa/IProject.h"
#include "ursa/ids.h"
#include "ursa/ursa.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <set>
#include <sstream>

using ursa::CPtr;
using namespace ursa_test;

namespace {

// The engine loaded from beside the test program, for the whole test program.
class Engine {
public:
    static Engine& get() {
        static Engine engine;
        return engine;
    }
    void* symbol(const char* name) { return m_handle ? dlsym(m_handle, name) : nullptr; }
    CPtr<ursa::IManager> manager() {
        auto getMan = reinterpret_cast<URSA_GetMan_t>(symbol("URSA_GetMan"));
        return CPtr<ursa::IManager>(getMan ? getMan() : nullptr);
    }
    CPtr<ursa::IString> string(const std::string& text) {
        return CPtr<ursa::IString>(manager()->CreateString(text.c_str(), -1));
    }

private:
    Engine() : m_handle(dlopen(enginePath().c_str(), RTLD_NOW | RTLD_LOCAL)) {}

    void* m_handle;
};

std::string text(ursa::IString* string) {
    return string ? std::string(string->GetText()) : std::string("<null>");
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

TEST(Engine, ExportsOnlyItsEntryPoints) {
    ASSERT_TRUE(Engine::get().manager());
    if (!haveTool("nm"))
        GTEST_SKIP() << "nm is not installed";
    const ToolResult listing = runTool({"nm", "-D", "--defined-only", enginePath()});
    ASSERT_EQ(listing.status, 0);
    std::istringstream lines(listing.output);
    std::set<std::string> exported;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        if (type == "T" || type == "W" || type == "D" || type == "B" || type == "V")
            exported.insert(name);
    }
    for (const std::string& name : exported)
        EXPECT_EQ(name.rfind("URSA_", 0), 0u) << name;
    for (const char* name : {"URSA_GetMan", "URSA_CreateManager", "URSA_Project_GetGlobalDiscImageCreatorFactory",
                             "URSA_Project_CreateDataProject"})
        EXPECT_TRUE(exported.count(name)) << name;
}

TEST(Engine, ManagerIsOneObjectAndAnswersItsParts) {
    CPtr<ursa::IManager> first = Engine::get().manager();
    CPtr<ursa::IManager> second = Engine::get().manager();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    auto create = reinterpret_cast<URSA_CreateManager_t>(Engine::get().symbol("URSA_CreateManager"));
    CPtr<ursa::IManager> created;
    ASSERT_TRUE(create(1, created.out()));
    EXPECT_EQ(created.get(), first.get());
    EXPECT_FALSE(create(2, created.out()));
    EXPECT_FALSE(created);

    EXPECT_TRUE(first.query<ursa::IReadStreamCreator>(47));
    EXPECT_TRUE(first.query<ursa::IEmbeddedBrowser>(91));
    EXPECT_TRUE(first.query<ursa::IInterface>(19));
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(first->QueryInterface(4711, &out));
    EXPECT_EQ(out, nullptr);

    auto factory = reinterpret_cast<URSA_Project_GetGlobalDiscImageCreatorFactory_t>(
        Engine::get().symbol("URSA_Project_GetGlobalDiscImageCreatorFactory"));
    ursa::IDiscImageCreatorFactory* none = reinterpret_cast<ursa::IDiscImageCreatorFactory*>(1);
    EXPECT_FALSE(factory(99, &none));
    EXPECT_EQ(none, nullptr);
    CPtr<ursa::IDiscImageCreatorFactory> global;
    EXPECT_TRUE(factory(100, global.out()));
    EXPECT_TRUE(global);
}

TEST(Engine, StringsCarryUtf8AndUtf16) {
    CPtr<ursa::IManager> manager = Engine::get().manager();
    CPtr<ursa::IString> narrow(manager->CreateString("Gr\xc3\xbc\xc3\x9f" "e\xf0\x9f\x8e\xb5", -1));
    EXPECT_EQ(narrow->GetLength(), 7u);
    EXPECT_EQ(std::u16string(narrow->GetWideText()), u"Grüße\U0001F3B5");
    CPtr<ursa::IString> part(manager->CreateString("abcdef", 3));
    EXPECT_EQ(text(part.get()), "abc");
    CPtr<ursa::IString> wide(manager->CreateWideString(u"\u00e4x", -1));
    EXPECT_EQ(text(wide.get()), "\xc3\xa4x");
    // Bytes that are no UTF-8 stay in the narrow text and become U+FFFD in the wide one.
    CPtr<ursa::IString> broken(manager->CreateString("a\xff\xc3(\xed\xa0\x80z", -1));
    EXPECT_EQ(std::string(broken->GetText()), "a\xff\xc3(\xed\xa0\x80z");
    EXPECT_EQ(std::u16string(broken->GetWideText()), u"a\ufffd\ufffd(\ufffd\ufffd\ufffdz");
    CPtr<ursa::IString> lone(manager->CreateWideString(u"x\xd800", -1));
    EXPECT_EQ(text(lone.get()), "x\xef\xbf\xbd");
    CPtr<ursa::IString> empty(manager->CreateString(nullptr, -1));
    EXPECT_EQ(empty->GetLength(), 0u);
    EXPECT_EQ(std::u16string(empty->GetWideText()), u"");
}

TEST(Engine, NodeSourcesJoinEscapedNamesToTheirParent) {
    CPtr<ursa::IManager> manager = Engine::get().manager();
    CPtr<ursa::INodeSource> root(manager->CreateNodeSource(Engine::get().string("file:///tmp/My%20Music/").get(),
                                                           nullptr, 1, 0, 0));
    ASSERT_TRUE(root);
    CPtr<ursa::IString> rootUri(root->GetUri());
    EXPECT_EQ(text(rootUri.get()), "file:///tmp/My%20Music/");
    CPtr<ursa::INodeSource> folder(
        manager->CreateNodeSource(Engine::get().string("Live 100%/").get(), root.get(), 0, 0, 0));
    CPtr<ursa::IString> folderUri(folder->GetUri());
    EXPECT_EQ(text(folderUri.get()), "file:///tmp/My%20Music/Live%20100%25/");
    CPtr<ursa::INodeSource> file(
        manager->CreateNodeSource(Engine::get().string("\xc3\xa4 #1.mp3").get(), folder.get(), 0, 0, 0));
    CPtr<ursa::IString> fileUri(file->GetUri());
    EXPECT_EQ(text(fileUri.get()), "file:///tmp/My%20Music/Live%20100%25/%c3%a4%20%231.mp3");
    EXPECT_FALSE(manager->CreateNodeSource(nullptr, nullptr, 1, 0, 0));
}

TEST(Engine, FileSourcesAndStreamsReadLocalFiles) {
    TempFolder folder;
    const std::string path = folder.path("d\xc3\xa4ta 1.bin");
    std::string content;
    for (int i = 0; i < 100000; ++i)
        content += static_cast<char>(i * 7);
    writeFile(path, content);
    CPtr<ursa::IManager> manager = Engine::get().manager();
    CPtr<ursa::INodeSource> source(manager->CreateNodeSource(Engine::get().string(fileUriOf(path)).get(), nullptr, 1, 0, 0));
    CPtr<ursa::IReadStreamLocator> data(manager->CreateFileSource(source.get(), 0));
    ASSERT_TRUE(data);
    CPtr<ursa::IString> locator(data->GetLocator());
    EXPECT_EQ(text(locator.get()), fileUriOf(path));
    EXPECT_EQ(data->GetDataSize(nullptr), 100000);

    CPtr<ursa::IReadStream> stream(data->CreateReadStream(nullptr, 0));
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream.query<ursa::IReadStreamBase>(163));
    EXPECT_EQ(stream->GetSize(), 100000u);
    std::string buffer(60000, '\0');
    EXPECT_TRUE(stream->ReadExact(buffer.data(), 60000));
    EXPECT_EQ(buffer, content.substr(0, 60000));
    EXPECT_FALSE(stream->Skip(50000));
    EXPECT_TRUE(stream->Skip(30000));
    EXPECT_EQ(stream->Read(buffer.data(), 60000), 10000u);
    EXPECT_EQ(buffer.substr(0, 10000), content.substr(90000));
    EXPECT_TRUE(stream->IsEnd());
    EXPECT_FALSE(stream->HasFailed());
    EXPECT_TRUE(stream->Rewind());
    EXPECT_EQ(stream->GetPosition(), 0u);
    EXPECT_EQ(stream->ReadSome(buffer.data(), 5), 5u);
    EXPECT_EQ(buffer.substr(0, 5), content.substr(0, 5));

    CPtr<ursa::IInterface> opened(manager->OpenUriStream(locator.get(), -16, -288, 1, 0, 0, 0));
    CPtr<ursa::IReadStream> read(manager->CreateReadStream(opened.get(), 1, 0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetSize(), 100000u);
    EXPECT_EQ(manager->SubmitStreamRange(read.get(), 307200, 1), 0);
    EXPECT_EQ(manager->SubmitStreamRange(read.get(), 1000, 99000), 1);

    CPtr<ursa::IReadStreamCreator> factory = manager.query<ursa::IReadStreamCreator>(47);
    CPtr<ursa::IReadStreamLocator> made(factory->CreateFromPath(locator.get(), 0));
    EXPECT_EQ(made->GetDataSize(nullptr), 100000);
    CPtr<ursa::IReadStreamLocator> missing(factory->CreateFromPath(Engine::get().string(fileUriOf(path + "x")).get(), 0));
    EXPECT_EQ(missing->GetDataSize(nullptr), -1);
    EXPECT_FALSE(missing->CreateReadStream(nullptr, 0));
    EXPECT_FALSE(manager->OpenUriStream(Engine::get().string("file://otherhost/etc/hostname").get(), 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(manager->OpenUriStream(Engine::get().string(fileUriOf(folder.path())).get(), 0, 0, 0, 0, 0, 0));
}

TEST(Engine, BufferFactoryGivesZeroedBuffers) {
    CPtr<ursa::IBufferFactory> factory(Engine::get().manager()->GetBufferFactory());
    CPtr<ursa::IBuffer> buffer;
    ASSERT_TRUE(factory->Create(buffer.out(), 4096));
    EXPECT_EQ(buffer->GetSize(), 4096u);
    const auto* data = static_cast<const unsigned char*>(buffer->GetData());
    EXPECT_EQ(std::count(data, data + 4096, 0), 4096);
}

CPtr<ursa::IDataProject> newProject(int32_t number = 89) {
    auto create = reinterpret_cast<URSA_Project_CreateDataProject_t>(Engine::get().symbol("URSA_Project_CreateDataProject"));
    CPtr<ursa::IDataProject> project;
    if (create)
        create(number, project.out());
    return project;
}

std::vector<std::string> kindsOf(ursa::IDataComponent* component) {
    std::vector<std::string> kinds;
    CPtr<ursa::IEnum> names(component->EnumerateKinds());
    while (names->HasMore()) {
        CPtr<ursa::IInterface> name(names->Next(10));
        kinds.push_back(text(static_cast<ursa::IString*>(name.get())));
    }
    return kinds;
}

TEST(Engine, DataProjectsKeepKindsLabelAndTree) {
    EXPECT_TRUE(newProject(53));
    EXPECT_FALSE(newProject(7));
    CPtr<ursa::IDataProject> project = newProject();
    ASSERT_TRUE(project);
    CPtr<ursa::IDataComponent> component(project->GetDataComponent());
    EXPECT_TRUE(project.query<ursa::IDataComponent>(59));
    EXPECT_FALSE(component->GetLabel());
    ASSERT_TRUE(component->SetLabel(Engine::get().string("Backup 1").get()));
    CPtr<ursa::IString> label(component->GetLabel());
    EXPECT_EQ(text(label.get()), "Backup 1");

    for (const char* kind : {"Joliet", "ISO9660-Level 1", "joliet"})
        component->AddKind(Engine::get().string(kind).get());
    EXPECT_EQ(kindsOf(component.get()), (std::vector<std::string>{"Joliet", "ISO9660-Level 1"}));
    component->ClearKinds();
    EXPECT_TRUE(kindsOf(component.get()).empty());

    CPtr<ursa::IProjectFolderNode> root(component->GetRootNode());
    auto name = [](const char* value) { return Engine::get().string(value); };
    CPtr<ursa::IProjectFolderNode> folder(root->CreateFolderNode(name("Docs").get(), name("Docs").get(), name("null:").get()));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->GetKind(), 0);
    CPtr<ursa::IString> folderSource(folder->GetSourceUri());
    EXPECT_EQ(text(folderSource.get()), "null:");
    EXPECT_FALSE(root->CreateFolderNode(name("").get(), name("").get(), nullptr));
    EXPECT_FALSE(root->CreateFolderNode(name("a/b").get(), name("a/b").get(), nullptr));

    CPtr<ursa::IProjectFileNode> file(
        folder->CreateFileNode(name("a.txt").get(), name("a.txt").get(), name("file:///x/a.txt").get(), 12));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetKind(), 1);
    EXPECT_EQ(file->GetSize(), 12);
    EXPECT_TRUE(file.query<ursa::IFilesystemObjectCreator>(103));
    CPtr<ursa::IReadStreamLocator> source(file->GetDataSource());
    CPtr<ursa::IString> uri(source->GetLocator());
    EXPECT_EQ(text(uri.get()), "file:///x/a.txt");
    CPtr<ursa::IProjectFileNode> copy(folder->CreateFileNode(name("b.txt").get(), name("b.txt").get(), source.get(), 12));
    ASSERT_TRUE(copy);
    CPtr<ursa::IReadStreamLocator> sameSource(copy->GetDataSource());
    EXPECT_EQ(sameSource.get(), source.get());
    EXPECT_FALSE(folder->CreateFileNode(name("c.txt").get(), name("c.txt").get(), nullptr, 1));

    const ursa::EngineTime time{3600000000000, 13300000000000000000ull};
    EXPECT_TRUE(file->SetTime(1, &time));
    EXPECT_FALSE(file->SetTime(3, &time));
    ursa::EngineTime read;
    EXPECT_TRUE(file->GetTime(&read, 1));
    EXPECT_EQ(read.instant, time.instant);
    EXPECT_EQ(read.offset, time.offset);
    EXPECT_TRUE(file->SetName(name("renamed.txt").get(), name("renamed.txt").get()));
    CPtr<ursa::IString> renamed(file->GetName());
    EXPECT_EQ(text(renamed.get()), "renamed.txt");

    EXPECT_FALSE(folder->EnumerateChildren(3));
    CPtr<ursa::IEnum> children(folder->EnumerateChildren(7));
    EXPECT_EQ(children->GetCount(), 2u);
    std::vector<std::string> names;
    while (children->HasMore()) {
        CPtr<ursa::IInterface> child(children->Next(60));
        CPtr<ursa::IString> childName(static_cast<ursa::IProjectNode*>(child.get())->GetName());
        names.push_back(text(childName.get()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"renamed.txt", "b.txt"}));

    CPtr<ursa::IProjectNode> asNode = file.query<ursa::IProjectNode>(60);
    EXPECT_TRUE(folder->RemoveChild(asNode.get()));
    EXPECT_FALSE(folder->RemoveChild(asNode.get()));
    EXPECT_FALSE(root->RemoveChild(asNode.get()));
    CPtr<ursa::IEnum> after(folder->EnumerateChildren(7));
    EXPECT_EQ(after->GetCount(), 1u);
}

TEST(Engine, ProjectTreesTakeNodesFromSeveralThreads) {
    CPtr<ursa::IDataProject> project = newProject();
    CPtr<ursa::IDataComponent> component(project->GetDataComponent());
    CPtr<ursa::IProjectFolderNode> root(component->GetRootNode());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&root, t] {
            for (int i = 0; i < 300; ++i) {
                CPtr<ursa::IString> name(Engine::get().string("f" + std::to_string(t) + "-" + std::to_string(i)));
                CPtr<ursa::IString> uri(Engine::get().string("file:///x"));
                CPtr<ursa::IProjectFileNode> file(root->CreateFileNode(name.get(), name.get(), uri.get(), i));
                if (i % 3 == 0) {
                    CPtr<ursa::IProjectNode> node = file.query<ursa::IProjectNode>(60);
                    root->RemoveChild(node.get());
                }
                CPtr<ursa::IEnum>(root->EnumerateChildren(7));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    CPtr<ursa::IEnum> children(root->EnumerateChildren(7));
    EXPECT_EQ(children->GetCount(), 4u * 200);
}

} // namespace

#include "EngineObjectsTestSupport.h"

#include "engineobjects/CV2PROVolume.h"

#include <set>
#include <sstream>

using namespace eo_test;
using ursa_test::TempFolder;
using ursa_test::runTool;

namespace {

class CTrack final : public ursa::CInterface_Impl<ursa::ITrack, 0> {
public:
    class CDisc final : public ursa::CInterface_Impl<ursa::IDisc, 0> {
    public:
        std::string uri;
        ursa::IString* GetTrackSourceUri(uint32_t) override { return manager()->CreateString(uri.c_str(), -1); }
    };
    CPtr<CDisc> disc{new CDisc()};
    int64_t start = 0;
    ursa::IDisc* GetDisc() override {
        disc->AddRef();
        return disc.get();
    }
    uint32_t GetIndex() override { return 1; }
    int64_t GetStartBlock() override { return start; }
    uint32_t GetBlockSize() override { return 2048; }
};

// The paths isoinfo lists, without the leading "/" and the version; folders end in "/".
std::set<std::string> isoinfoListing(const std::string& image, bool joliet) {
    std::vector<std::string> arguments{"isoinfo", "-f", "-i", image};
    if (joliet)
        arguments.insert(arguments.end(), {"-J", "-j", "iso8859-1"});
    const ursa_test::ToolResult listing = runTool(arguments);
    std::set<std::string> paths;
    std::istringstream lines(listing.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        line.erase(0, 1);
        const size_t version = line.rfind(';');
        if (version != std::string::npos) {
            line.erase(version);
            // "NAME." is a name with an empty extension; the dot only separates.
            if (!line.empty() && line.back() == '.')
                line.pop_back();
        }
        std::string utf8;
        for (unsigned char c : line) {
            if (c < 0x80 || !joliet) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        paths.insert(utf8);
    }
    return paths;
}

std::set<std::string> volumeListing(ursa::IISOVolume* volume) {
    CPtr<ursa::IDirectory> root(volume->GetRootDirectory());
    std::map<std::string, int64_t> tree;
    listTree(root.get(), "", tree);
    std::set<std::string> paths;
    for (const auto& [path, size] : tree)
        paths.insert(path.back() == '/' ? path.substr(0, path.size() - 1) : path);
    return paths;
}

class ReadOnlyVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ursa_test::haveTool("xorriso") || !ursa_test::haveTool("genisoimage") || !ursa_test::haveTool("isoinfo"))
            GTEST_SKIP() << "xorriso, genisoimage and isoinfo are needed";
        bindRealEngine();
        m_fs = CPtr<CV2PFS>(createV2PFileSystem(realEngine().get()));
        const std::string tree = m_temp.path("tree");
        std::filesystem::create_directories(tree + "/Sub Folder/deeper");
        std::filesystem::create_directories(tree + "/empty");
        writeFile(tree + "/readme.txt", "hello disc\n");
        writeFile(tree + "/Sub Folder/Long file name with spaces.bin", std::string(70000, 'q'));
        writeFile(tree + "/Sub Folder/deeper/noext", "x");
        writeFile(tree + "/\xc3\x9c" "ber.txt", "u");
        ASSERT_EQ(runTool({"xorriso", "-as", "mkisofs", "-J", "-r", "-V", "JDISC", "-o", m_temp.path("joliet.iso"), tree}).status, 0);
        ASSERT_EQ(runTool({"genisoimage", "-quiet", "-V", "PLAIN", "-o", m_temp.path("plain.iso"), tree}).status, 0);
    }

    CPtr<ursa::IISOVolume> openImage(const std::string& path) {
        CPtr<ursa::IReadStreamCreator> factory = manager().query<ursa::IReadStreamCreator>(47);
        CPtr<ursa::IReadStreamLocator> source(factory->CreateFromPath(str(ursa_test::fileUriOf(path)).get(), 0));
        return CPtr<ursa::IISOVolume>(m_fs->openImageVolume(source.get(), 0));
    }

    TempFolder m_temp;
    CPtr<CV2PFS> m_fs;
};

TEST_F(ReadOnlyVolumeTest, JolietIsPreferredAndMatchesIsoinfo) {
    CPtr<ursa::IISOVolume> volume = openImage(m_temp.path("joliet.iso"));
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->UsesJoliet());
    EXPECT_TRUE(volume->IsReadOnly());
    EXPECT_EQ(volume->GetFileSystemFlags(), 9u);
    CPtr<ursa::IString> label(volume->GetLabel());
    EXPECT_EQ(text(label.get()), "JDISC");
    EXPECT_EQ(volumeListing(volume.get()), isoinfoListing(m_temp.path("joliet.iso"), true));
    EXPECT_FALSE(volume.query<IP2VLayer>(eIdP2VLayer));

    CPtr<ursa::IDirectory> root(volume->GetRootDirectory());
    CPtr<ursa::IDirectory> parent(root->GetParent());
    EXPECT_EQ(parent.get(), root.get());
    ASSERT_TRUE(root->Load(3));
    CPtr<ursa::INode> readme = childNamed(root.get(), "readme.txt");
    ASSERT_TRUE(readme);
    EXPECT_TRUE(readme->GetMark());
    EXPECT_FALSE(readme->SetName(str("x").get()));
    ursa::EngineTime time;
    EXPECT_TRUE(readme->GetTime(&time, 0));
    EXPECT_GT(time.instant, 0u);
    EXPECT_FALSE(readme->SetTime(0, &time));
    CPtr<ursa::IFile> file = readme.query<ursa::IFile>(17);
    EXPECT_FALSE(file->IsProjectFile());
    CPtr<ursa::IReadStreamLocator> source(file->GetDataSource());
    CPtr<ursa::IReadStream> stream(source->CreateReadStream(nullptr, 0));
    std::string content(11, '\0');
    ASSERT_TRUE(stream->ReadExact(content.data(), 11));
    EXPECT_EQ(content, "hello disc\n");
    EXPECT_FALSE(root->AddDirectory(str("new").get()));
    EXPECT_FALSE(root->AddFile(str("new").get(), source.get()));
    EXPECT_FALSE(root->AddCopyOf(file.get()));
    EXPECT_FALSE(root->RemoveNode(readme.get()));

    // Folders only: no files are counted.
    ASSERT_TRUE(root->Load(1));
    CPtr<ursa::IEnum> files(root->Enumerate(2));
    EXPECT_EQ(files->GetCount(), 0u);
    EXPECT_FALSE(files->HasMore());
    CPtr<ursa::IEnum> folders(root->Enumerate(1));
    EXPECT_EQ(folders->GetCount(), 2u);
    root->Unload();
    CPtr<ursa::IEnum> none(root->Enumerate(3));
    EXPECT_EQ(none->GetCount(), 0u);

    // The ISO 9660 tree of the same image on request.
    EXPECT_TRUE(volume->SetFileSystemFlags(1));
    EXPECT_FALSE(volume->UsesJoliet());
    EXPECT_EQ(volumeListing(volume.get()), isoinfoListing(m_temp.path("joliet.iso"), false));
}

TEST_F(ReadOnlyVolumeTest, WithoutJolietTheIso9660TreeIsUsed) {
    CPtr<ursa::IISOVolume> volume = openImage(m_temp.path("plain.iso"));
    ASSERT_TRUE(volume);
    EXPECT_FALSE(volume->UsesJoliet());
    EXPECT_EQ(volumeListing(volume.get()), isoinfoListing(m_temp.path("plain.iso"), false));
    EXPECT_FALSE(volume->SetFileSystemFlags(8 | 0x80) && volume->UsesJoliet());
}

TEST_F(ReadOnlyVolumeTest, TracksOpenAtTheirStartBlock) {
    std::ifstream in(m_temp.path("joliet.iso"), std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(runTool({"dd", "if=/dev/zero", "of=" + m_temp.path("padded.bin"), "bs=2048", "count=21"}).status, 0);
    std::ofstream(m_temp.path("padded.bin"), std::ios::binary | std::ios::app) << image;

    CPtr<CTrack> track(new CTrack());
    track->disc->uri = ursa_test::fileUriOf(m_temp.path("padded.bin"));
    EXPECT_FALSE(CPtr<ursa::IISOVolume>(m_fs->openTrackVolume(track.get(), 0)));
    track->start = 21;
    CPtr<ursa::IISOVolume> volume(m_fs->openTrackVolume(track.get(), 0));
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->UsesJoliet());
    EXPECT_EQ(volumeListing(volume.get()), isoinfoListing(m_temp.path("joliet.iso"), true));
    EXPECT_TRUE(volume->IsBoundToTrack(track.get()));
    EXPECT_FALSE(volume->BindToTrack(track.get()));
    EXPECT_FALSE(volume->Open(0));
    EXPECT_EQ(volume->SubmitTrackStream(), 0);
}

TEST_F(ReadOnlyVolumeTest, WhatIsNoImageGivesNoVolume) {
    writeFile(m_temp.path("text.iso"), std::string(300000, 't'));
    EXPECT_FALSE(openImage(m_temp.path("text.iso")));
    EXPECT_FALSE(openImage(m_temp.path("missing.iso")));
    EXPECT_FALSE(m_fs->openImageVolume(nullptr, 0));
    EXPECT_FALSE(m_fs->openTrackVolume(nullptr, 0));
}

} // namespace

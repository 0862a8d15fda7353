#include "UrsaTestSupport.h"

#include "ursa/IManager.h"
#include "ursa/ursa.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using ursa::CPtr;
using namespace ursa_test;

namespace {

CPtr<ursa::IManager> manager() {
    static void* handle = dlopen(enginePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    auto getMan = reinterpret_cast<URSA_GetMan_t>(handle ? dlsym(handle, "URSA_GetMan") : nullptr);
    return CPtr<ursa::IManager>(getMan ? getMan() : nullptr);
}

CPtr<ursa::IString> string(const std::string& text) {
    return CPtr<ursa::IString>(manager()->CreateString(text.c_str(), -1));
}

std::string text(ursa::IString* value) {
    return value ? std::string(value->GetText()) : std::string("<null>");
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string readAll(ursa::IReadStream* stream) {
    std::string result;
    char buffer[1000];
    while (uint32_t got = stream->Read(buffer, sizeof buffer))
        result.append(buffer, got);
    return result;
}

// Every entry below a lister: path -> size (folders end in "/", size -1).
void walk(ursa::IEntryLister* lister, const std::string& prefix, std::map<std::string, int64_t>& out) {
    ASSERT_TRUE(lister->Start());
    while (lister->Next()) {
        CPtr<ursa::IEntryNode> node(lister->GetEntryNode());
        CPtr<ursa::IString> name(node->GetName());
        if (lister->IsFolder()) {
            out[prefix + text(name.get()) + "/"] = -1;
            CPtr<ursa::IEntryLister> sub(lister->GetSubLister());
            walk(sub.get(), prefix + text(name.get()) + "/", out);
        } else {
            EXPECT_FALSE(lister->GetSubLister());
            out[prefix + text(name.get())] = node->GetSize();
        }
    }
    lister->End();
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTool("xorriso") || !haveTool("genisoimage"))
            GTEST_SKIP() << "xorriso and genisoimage are needed";
        std::filesystem::create_directories(m_folder.path("tree/Sub Folder/deeper"));
        writeFile(m_folder.path("tree/readme.txt"), "hello disc\n");
        m_big.resize(300000);
        for (size_t i = 0; i < m_big.size(); ++i)
            m_big[i] = static_cast<char>(i * 13 + i / 7);
        writeFile(m_folder.path("tree/Sub Folder/Long file name with spaces.bin"), m_big);
        writeFile(m_folder.path("tree/Sub Folder/deeper/x.dat"), "x");
        ASSERT_EQ(runTool({"xorriso", "-as", "mkisofs", "-J", "-r", "-V", "MYDISC", "-o", m_folder.path("joliet.iso"),
                           m_folder.path("tree")})
                      .status,
                  0);
        ASSERT_EQ(runTool({"genisoimage", "-quiet", "-V", "PLAIN", "-o", m_folder.path("plain.iso"), m_folder.path("tree")})
                      .status,
                  0);
    }

    std::string base(const std::string& image, uint64_t offset, bool joliet) {
        return "embobj:" + fileUriOf(m_folder.path(image)) + "#fs@" + std::to_string(offset) + ":/" +
               (joliet ? "joliet/" : "iso9660/");
    }

    TempFolder m_folder;
    std::string m_big;
};

TEST_F(BrowserTest, ListsTheJolietTreeAndReadsItsFiles) {
    CPtr<ursa::IEmbeddedBrowser> browser = manager().query<ursa::IEmbeddedBrowser>(91);
    ASSERT_TRUE(browser);
    CPtr<ursa::IEntryNode> root(browser->OpenNode(string(base("joliet.iso", 0, true)).get()));
    ASSERT_TRUE(root);
    CPtr<ursa::IString> label(root->GetName());
    EXPECT_EQ(text(label.get()), "MYDISC");
    EXPECT_TRUE(root->IsFolder());

    CPtr<ursa::IEntryLister> lister(browser->OpenLister(string(base("joliet.iso", 0, true) + "*.*").get()));
    ASSERT_TRUE(lister);
    std::map<std::string, int64_t> entries;
    walk(lister.get(), "", entries);
    const std::map<std::string, int64_t> expected{{"Sub Folder/", -1},
                                                  {"Sub Folder/Long file name with spaces.bin", 300000},
                                                  {"Sub Folder/deeper/", -1},
                                                  {"Sub Folder/deeper/x.dat", 1},
                                                  {"readme.txt", 11}};
    EXPECT_EQ(entries, expected);

    CPtr<ursa::IEntryNode> file(
        browser->OpenNode(string(base("joliet.iso", 0, true) + "Sub%20Folder/Long%20file%20name%20with%20spaces.bin").get()));
    ASSERT_TRUE(file);
    CPtr<ursa::IString> uri(file->GetUri());
    EXPECT_EQ(text(uri.get()), base("joliet.iso", 0, true) + "Sub%20Folder/Long%20file%20name%20with%20spaces.bin");
    CPtr<ursa::IInterface> object(file->GetFilesystemObject());
    CPtr<ursa::IReadStreamLocator> source = object.query<ursa::IReadStreamLocator>(31);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetDataSize(nullptr), 300000);
    CPtr<ursa::IReadStream> stream(source->CreateReadStream(nullptr, 0));
    ASSERT_TRUE(stream);
    EXPECT_EQ(readAll(stream.get()), m_big);
    // Going back reads the same bytes again.
    ASSERT_TRUE(stream->Rewind());
    ASSERT_TRUE(stream->Skip(250000));
    std::string tail(50000, '\0');
    ASSERT_TRUE(stream->ReadExact(tail.data(), 50000));
    EXPECT_EQ(tail, m_big.substr(250000));

    EXPECT_FALSE(browser->OpenNode(string(base("joliet.iso", 0, true) + "missing.txt").get()));
    EXPECT_FALSE(browser->OpenLister(string(base("joliet.iso", 0, true) + "readme.txt").get()));
}

TEST_F(BrowserTest, ImagesWithoutJolietOfferOnlyTheIso9660Tree) {
    CPtr<ursa::IEmbeddedBrowser> browser = manager().query<ursa::IEmbeddedBrowser>(91);
    EXPECT_FALSE(browser->OpenNode(string(base("plain.iso", 0, true)).get()));
    EXPECT_FALSE(browser->OpenLister(string(base("plain.iso", 0, true) + "*.*").get()));
    CPtr<ursa::IEntryLister> lister(browser->OpenLister(string(base("plain.iso", 0, false) + "*.*").get()));
    ASSERT_TRUE(lister);
    std::map<std::string, int64_t> entries;
    walk(lister.get(), "", entries);
    EXPECT_EQ(entries.count("README.TXT"), 1u);
    EXPECT_EQ(entries["README.TXT"], 11);
}

TEST_F(BrowserTest, OpensAFileSystemAtAByteOffset) {
    const std::string image = [&] {
        std::ifstream in(m_folder.path("joliet.iso"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    writeFile(m_folder.path("padded.bin"), std::string(7 * 2048, '\x55') + image);
    CPtr<ursa::IEmbeddedBrowser> browser = manager().query<ursa::IEmbeddedBrowser>(91);
    EXPECT_FALSE(browser->OpenNode(string(base("padded.bin", 0, true)).get()));
    CPtr<ursa::IEntryNode> file(browser->OpenNode(string(base("padded.bin", 7 * 2048, true) + "readme.txt").get()));
    ASSERT_TRUE(file);
    CPtr<ursa::IInterface> object(file->GetFilesystemObject());
    CPtr<ursa::IReadStreamLocator> source = object.query<ursa::IReadStreamLocator>(31);
    CPtr<ursa::IReadStream> stream(source->CreateReadStream(nullptr, 0));
    EXPECT_EQ(readAll(stream.get()), "hello disc\n");
}

TEST_F(BrowserTest, RefusesWhatIsNoImage) {
    writeFile(m_folder.path("text.iso"), std::string(100000, 'a'));
    CPtr<ursa::IEmbeddedBrowser> browser = manager().query<ursa::IEmbeddedBrowser>(91);
    for (const std::string& uri : {base("text.iso", 0, false), base("missing.iso", 0, false),
                                   base("joliet.iso", 1u << 30, false), std::string("embobj:nothing"),
                                   "embobj:" + fileUriOf(m_folder.path("joliet.iso")) + "#fs@x:/iso9660/",
                                   "embobj:" + fileUriOf(m_folder.path("joliet.iso")) + "#fs@0:/udf/"})
        EXPECT_FALSE(CPtr<ursa::IEntryNode>(browser->OpenNode(string(uri).get()))) << uri;
}

} // namespace

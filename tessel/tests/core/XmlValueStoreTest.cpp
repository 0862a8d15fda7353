#include "CoreTestText.h"
#include "StoreTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CURIError.h"
#include "tessel/CXmlDocument.h"
#include "tessel/CXmlValueStore.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IString.h"
#include "tessel/IValueStoreManager.h"
#include "tessel/cast.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tessel;
using storetest::contentOf;
using storetest::fixture;
using storetest::namesIn;
using storetest::streamWith;
using streamtest::fileURI;
using streamtest::readBytes;
using streamtest::writeBytes;

using storetest::names;

namespace {

const std::string kBOM = "\xEF\xBB\xBF";

// A store for a file in a private folder, and checks on what the file holds.
class XmlValueStoreFile : public ::testing::Test {
protected:
    std::string path(const std::string& name = "settings.xml") { return m_folder.file(name); }
    P<CXmlValueStore> open(int32_t mode = 3, const std::string& name = "settings.xml") {
        return make<CXmlValueStore>(*fileURI(path(name)), mode);
    }
    void expectWellFormed(const std::string& name = "settings.xml") {
        EXPECT_EQ(0, storetest::xmllint(path(name), m_folder.file("lint.txt")))
            << name << "\n" << readBytes(path(name)) << readBytes(m_folder.file("lint.txt"));
        unlink(m_folder.file("lint.txt").c_str());
    }
    // Every XML file a test leaves must satisfy xmllint, but the ones named here.
    void TearDown() override {
        for (const std::string& name : namesIn(m_folder.file(""))) {
            if (name.size() > 4 && name.substr(name.size() - 4) == ".xml" && !m_notWellFormed.count(name))
                expectWellFormed(name);
        }
    }

    streamtest::TempFolder m_folder;
    std::set<std::string> m_notWellFormed;
};

} // namespace

TEST(XmlValueStoreKeys, EncodeAndDecode) {
    struct Case {
        const char16_t* key;
        const char* name;
        const char16_t* decoded; // the key again, unless a marker inside it is lost
    };
    const Case cases[] = {
        {u"1st key", "__L__1st__32__key", u"1st key"},
        {u"-x", "__L__-x", u"-x"},
        {u"plain", "plain", u"plain"},
        {u"a__L__b", "a__L__b", u"ab"},
        {u"a__32__b", "a__32__b", u"a b"},
        {u"a/b", "a__47__b", u"a/b"},
        {u"a:b", "a__58__b", u"a:b"},
        {u".hidden", "__46__hidden", u".hidden"},
        {u"in.side-dash_9", "in.side-dash_9", u"in.side-dash_9"},
        {u"\u00e4", "\xC3\xA4", u"\u00e4"},
        {u"\u00d7<&>\"", "__215____60____38____62____34__", u"\u00d7<&>\""},
        {u"", "__L__", u""},
        {u"tab\tend", "tab__9__end", u"tab\tend"},
    };
    for (const Case& c : cases) {
        String name = CXmlValueStore::encodeKey(String(c.key));
        EXPECT_EQ(c.name, textOf(name)) << textOf(String(c.key));
        EXPECT_EQ(textOf(String(c.decoded)), textOf(CXmlValueStore::decodeKey(name))) << c.name;
    }
    // Numbers that name no character stay as they are.
    EXPECT_EQ("a__0__b__55296__c__9999999__", textOf(CXmlValueStore::decodeKey(u"a__0__b__55296__c__9999999__")));
}

TEST_F(XmlValueStoreFile, KeysRoundTripThroughTheFile) {
    const char16_t* keys[] = {u"1st key", u"-x", u"a/b", u"\u00e4", u"a:b", u".hidden", u"with space", u""};
    {
        P<CXmlValueStore> store = open();
        for (const char16_t* key : keys)
            store->storeString(key, String(u"v:") + key);
        store->getSubStore(u"2 sub/store", 3)->storeInt(u"9", 9);
    }
    expectWellFormed();
    P<CXmlValueStore> store = open(1);
    std::vector<std::string> expected;
    for (const char16_t* key : keys) {
        expected.push_back(textOf(String(key)));
        EXPECT_EQ(textOf(String(u"v:") + key), textOf(store->loadString(key, u"-")));
    }
    EXPECT_EQ(expected, names(store->getValueNames()));
    EXPECT_EQ(std::vector<std::string>{"2 sub/store"}, names(store->getSubStoreNames()));
    EXPECT_EQ(9, store->getSubStore(u"2 sub/store", 1)->loadInt(u"9", 0));
}

TEST_F(XmlValueStoreFile, AttributeLayoutMatchesTheFixture) {
    P<CXmlValueStore> store = open();
    store->storeInt(u"version", 2);
    store->storeBool(u"3d mode", true);
    P<IValueStore> window = store->getSubStore(u"window", 3);
    window->storeInt(u"left", 10);
    window->storeInt(u"top", 20);
    EXPECT_EQ(readBytes(fixture("xml/store-attributes.xml")), readBytes(path()));
    expectWellFormed();
    EXPECT_EQ(0600u, storetest::permissionsOf(path()));

    // A loaded file is taken whatever its root is called.
    writeBytes(path("other.xml"), "<config a=\"1\"><x b=\"2\"/></config>");
    P<CXmlValueStore> other = open(3, "other.xml");
    EXPECT_EQ(1, other->loadInt(u"a", 0));
    other->storeInt(u"a", 3);
    EXPECT_EQ(kBOM + "<config a=\"3\">\n\t<x b=\"2\" />\n</config>\n", readBytes(path("other.xml")));
}

TEST_F(XmlValueStoreFile, ElementLayoutMatchesTheFixture) {
    P<CXmlValueStore> store = open();
    store->setValuesAsAttributes(false);
    store->storeInt(u"version", 2);
    EXPECT_EQ(readBytes(fixture("xml/store-elements.xml")), readBytes(path()));
    expectWellFormed();

    // An empty store is in the element form from the start and prints the same.
    P<CXmlValueStore> empty = make<CXmlValueStore>();
    empty->storeInt(u"version", 2);
    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    empty->writeTo(output.get(), true);
    EXPECT_EQ(readBytes(fixture("xml/store-elements.xml")), contentOf(output.get()));
    P<CMemoryIOStream> plain = make<CMemoryIOStream>();
    empty->writeTo(plain.get(), false);
    EXPECT_EQ(readBytes(fixture("xml/store-elements.xml")).substr(3), contentOf(plain.get()));
    empty->writeTo(nullptr, true);
}

TEST_F(XmlValueStoreFile, ElementFormReplacesValuesAndSharesNamesWithSubStores) {
    P<CXmlValueStore> store = open();
    store->setValuesAsAttributes(false);
    store->storeString(u"name", u"first");
    store->storeString(u"name", u"second");
    EXPECT_EQ(String(u"second"), store->loadString(u"name", u""));
    EXPECT_EQ(kBOM + "<valuestore>\n\t<name>\n\t\t<![CDATA[second]]>\n\t</name>\n</valuestore>\n", readBytes(path()));

    // Values are elements here: not values for hasValue, names for the sub-store list.
    EXPECT_FALSE(store->hasValue(u"name"));
    EXPECT_TRUE(store->hasSubStore(u"name"));
    EXPECT_EQ(std::vector<std::string>{"name"}, names(store->getSubStoreNames()));
    EXPECT_TRUE(names(store->getValueNames()).empty());

    // A value stored under a sub-store's name keeps the sub-store's own entries.
    P<IValueStore> sub = store->getSubStore(u"group", 3);
    sub->storeString(u"inner", u"kept");
    store->storeString(u"group", u"value");
    EXPECT_EQ(String(u"value"), store->loadString(u"group", u""));
    EXPECT_EQ(String(u"kept"), store->getSubStore(u"group", 1)->loadString(u"inner", u""));
    expectWellFormed();

    // Empty value elements read as absent, in either spelling.
    writeBytes(path("empty.xml"), "<valuestore><a/><b></b><c><d/></c></valuestore>");
    P<CXmlValueStore> empty = open(1, "empty.xml");
    empty->setValuesAsAttributes(false);
    for (const char16_t* key : {u"a", u"b", u"c", u"missing"}) {
        bool found = true;
        EXPECT_EQ(String(u"-"), empty->loadString(key, u"-", &found)) << textOf(String(key));
        EXPECT_FALSE(found);
    }
}

TEST_F(XmlValueStoreFile, MissingFileIsWrittenOnlyAtTheFirstChange) {
    P<CXmlValueStore> store = open();
    EXPECT_TRUE(names(store->getValueNames()).empty());
    EXPECT_FALSE(store->getSubStore(u"absent", 1));
    store->removeSubStore(u"absent");
    store->flush();
    EXPECT_FALSE(streamtest::exists(path()));

    store->removeValue(u"absent");
    EXPECT_EQ(kBOM + "<valuestore />\n", readBytes(path()));

    // Once changed, every change rewrites the file, and sub-stores of mode 3 appear at once.
    unlink(path().c_str());
    store->removeSubStore(u"absent");
    EXPECT_FALSE(streamtest::exists(path()));
    store->getSubStore(u"made", 3);
    EXPECT_EQ(kBOM + "<valuestore>\n\t<made />\n</valuestore>\n", readBytes(path()));
    store->removeSubStore(u"made");
    EXPECT_EQ(kBOM + "<valuestore />\n", readBytes(path()));
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, namesIn(m_folder.file("")));
}

TEST_F(XmlValueStoreFile, StoresWithoutTheWriteBitKeepChangesInMemory) {
    writeBytes(path(), "<valuestore a=\"1\"/>");
    P<CXmlValueStore> store = open(1);
    store->storeInt(u"a", 2);
    EXPECT_EQ(2, store->loadInt(u"a", 0));
    P<IValueStore> sub = store->getSubStore(u"sub", 3);
    ASSERT_TRUE(sub);
    sub->storeString(u"x", u"y");
    store->flush();
    EXPECT_EQ("<valuestore a=\"1\"/>", readBytes(path()));
    EXPECT_EQ(1, store->getMode());
    EXPECT_EQ(3, sub->getMode());
}

TEST_F(XmlValueStoreFile, TypedValuesReadTheirText) {
    writeBytes(path(), "<valuestore upper=\"TRUE\" one=\"1\" yes=\"true\" empty=\"\" bad=\"12a\" big=\"9000000000\""
                       " real=\"2.5e-3\" nan=\"x\"/>");
    P<CXmlValueStore> store = open(1);
    EXPECT_FALSE(store->loadBool(u"upper", true));
    EXPECT_FALSE(store->loadBool(u"one", true));
    EXPECT_TRUE(store->loadBool(u"yes", false));
    EXPECT_TRUE(store->loadBool(u"absent", true));
    EXPECT_EQ(0, store->loadInt(u"empty", 5));
    EXPECT_EQ(0, store->loadInt64(u"empty", 5));
    EXPECT_EQ(0.0, store->loadDouble(u"empty", 5));
    EXPECT_THROW(store->loadInt(u"bad", 5), CParseError);
    EXPECT_THROW(store->loadDouble(u"nan", 5), CParseError);
    EXPECT_EQ(9000000000LL, store->loadInt64(u"big", 0));
    EXPECT_EQ(2.5e-3, store->loadDouble(u"real", 0));
    // The default of an absent key comes back as it is, not rounded through text.
    EXPECT_EQ(0.123456789, store->loadDouble(u"absent", 0.123456789));

    bool found = false;
    EXPECT_EQ(7, store->loadInt(u"absent", 7, &found));
    EXPECT_FALSE(found);
    store->loadInt(u"one", 7, &found);
    EXPECT_TRUE(found);
    // `found` is set by every loader, the binary one too.
    found = true;
    P<IMemoryBlock> fallback = make<CMemoryBlock>(2, "xy");
    EXPECT_EQ(fallback.get(), store->loadBinary(u"absent", fallback, &found).get());
    EXPECT_FALSE(found);
}

TEST_F(XmlValueStoreFile, ValuesRoundTripThroughTheFile) {
    const unsigned char bytes[] = {0, 1, 2, 0xFF, 'a'};
    {
        P<CXmlValueStore> store = open();
        store->storeInt(u"int", -2147483647 - 1);
        store->storeInt64(u"int64", -9000000000LL);
        store->storeDouble(u"double", 0.1);
        store->storeDouble(u"tiny", 1e-300);
        store->storeBool(u"bool", true);
        store->storeBinary(u"bytes", bytes, int32_t(sizeof bytes));
        store->storeString(u"text", u"tab\tline\nquote\" amp& lt< \u00e4 \U0001F600");
        store->storeString(u"reference", u"&#x41;");
        EXPECT_THROW(store->storeBinary(u"block", static_cast<IMemoryBlock*>(nullptr)), CMethodNotImplementedError);
        EXPECT_THROW(store->storeBinary(u"bad", nullptr, 3), CInvalidArgError);
    }
    expectWellFormed();
    P<CXmlValueStore> store = open(1);
    EXPECT_EQ(-2147483647 - 1, store->loadInt(u"int", 0));
    EXPECT_EQ(-9000000000LL, store->loadInt64(u"int64", 0));
    EXPECT_EQ(0.1, store->loadDouble(u"double", 0));
    EXPECT_EQ(1e-300, store->loadDouble(u"tiny", 0));
    EXPECT_TRUE(store->loadBool(u"bool", false));
    bool found = false;
    P<IMemoryBlock> block = store->loadBinary(u"bytes", nullptr, &found);
    EXPECT_TRUE(found);
    ASSERT_TRUE(block);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), sizeof bytes),
              std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize())));
    EXPECT_EQ(String(u"tab\tline\nquote\" amp& lt< \u00e4 \U0001F600"), store->loadString(u"text", u""));
    // TinyXML's escape leaves nothing for the parser to read as a reference.
    EXPECT_EQ(String(u"&#x41;"), store->loadString(u"reference", u""));
    EXPECT_EQ(String(u"AAEC/2E="), store->loadString(u"bytes", u""));
}

TEST_F(XmlValueStoreFile, ControlCharactersComeBack) {
    // XML 1.0 has no such characters; TinyXML reads its own references back.
    m_notWellFormed.insert("settings.xml");
    open()->storeString(u"c", u"a\u0001b\u001f");
    EXPECT_NE(std::string::npos, readBytes(path()).find("a&#x01;b&#x1F;"));
    EXPECT_EQ(String(u"a\u0001b\u001f"), open(1)->loadString(u"c", u""));
}

TEST_F(XmlValueStoreFile, SubStoresShareTheDocumentAndWriteTheRootFile) {
    P<CXmlValueStore> store = open();
    P<IValueStore> first = store->getSubStore(u"a", 3);
    P<IValueStore> second = store->getSubStore(u"a", 1);
    first->getSubStore(u"b", 3)->storeString(u"deep", u"1");
    EXPECT_EQ(String(u"1"), second->getSubStore(u"b", 1)->loadString(u"deep", u""));
    EXPECT_NE(std::string::npos, readBytes(path()).find("<b deep=\"1\" />"));
    EXPECT_TRUE(first->hasSubStore(u"b"));
    EXPECT_FALSE(first->hasValue(u"b"));
    second->removeValue(u"none");
    EXPECT_EQ(3, first->getMode());

    // The root goes out of reach first; the sub-store keeps the document alive.
    P<IValueStore> kept = store->getSubStore(u"a", 3);
    store = nullptr;
    first = nullptr;
    second = nullptr;
    kept->storeInt(u"later", 5);
    EXPECT_NE(std::string::npos, readBytes(path()).find("<a later=\"5\">"));
}

TEST_F(XmlValueStoreFile, ReloadReadsTheFileAgainAndRetiresOldSubStores) {
    P<CXmlValueStore> store = open();
    P<IValueStore> sub = store->getSubStore(u"old", 3);
    writeBytes(path(), "<valuestore fresh=\"yes\"><old/></valuestore>");
    store->reload();
    EXPECT_EQ(String(u"yes"), store->loadString(u"fresh", u""));
    EXPECT_THROW(sub->loadString(u"x", u""), CInvalidObjectStateError);
    EXPECT_THROW(sub->storeString(u"x", u""), CInvalidObjectStateError);
    EXPECT_TRUE(store->getSubStore(u"old", 1));

    // A broken file leaves the store as it was.
    m_notWellFormed.insert("settings.xml");
    writeBytes(path(), "<valuestore");
    try {
        store->reload();
        FAIL() << "reloaded";
    } catch (const CParseError& error) {
        EXPECT_EQ("XML Parse Error in file '" + textOf(fileURI(path())->toString()) + "', line ?.",
                  textOf(error.getMessage()));
    }
    EXPECT_EQ(String(u"yes"), store->loadString(u"fresh", u""));
    // ... and a store cannot be made over it.
    EXPECT_THROW(open(), CParseError);
    P<IValueStoreManager> manager = getValueStoreManager();
    EXPECT_THROW(manager->createValueStore(*fileURI(path()), 3), CParseError);
}

TEST(XmlValueStore, StreamsAndUnimplementedOperations) {
    P<CMemoryIOStream> input = streamWith("<root k=\"v\"><child/></root>");
    P<CXmlValueStore> store = make<CXmlValueStore>(input.get());
    EXPECT_EQ(3, store->getMode());
    EXPECT_FALSE(store->getURI());
    EXPECT_EQ(String(u"v"), store->loadString(u"k", u""));
    store->storeString(u"k", u"w"); // nothing to write to
    store->flush();
    store->reload();
    EXPECT_EQ(String(u"w"), store->loadString(u"k", u""));

    try {
        make<CXmlValueStore>(static_cast<IInStream*>(nullptr));
        FAIL() << "made";
    } catch (const CException& error) {
        EXPECT_EQ(String(u"XML Parse Error in file '?', line ?."), error.getMessage());
    }
    P<CMemoryIOStream> broken = streamWith("<a><b></a>");
    EXPECT_THROW(make<CXmlValueStore>(broken.get()), CParseError);

    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    P<CXmlValueStore> target = make<CXmlValueStore>();
    for (auto [call, method] : std::initializer_list<std::pair<std::function<void()>, const char*>>{
             {[&] { store->load(*stream); }, "CXmlValueStore::load"},
             {[&] { store->store(*stream); }, "CXmlValueStore::store"},
             {[&] { store->assignTo(*target); }, "CXmlValueStore::assignTo"}}) {
        try {
            call();
            ADD_FAILURE() << method;
        } catch (const CMethodNotImplementedError& error) {
            EXPECT_EQ(String(method), error.getMethodName());
        }
    }
}

TEST_F(XmlValueStoreFile, AFullDiskLeavesTheOldFile) {
    P<CXmlValueStore> store = open();
    store->storeString(u"kept", u"old");
    const std::string before = readBytes(path());

    // A full disk: the temporary file cannot grow, the old file stays, and nothing is left.
    std::optional<CException> failure = storetest::failureUnderFileSizeLimit<CException>(
        16, [&] { store->storeString(u"big", String(u"a value longer than the limit")); });
    ASSERT_TRUE(failure);
    EXPECT_NE(-1, failure->getMessage()->find("too large").index) << textOf(failure->getMessage());
    EXPECT_EQ(before, readBytes(path()));
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, namesIn(m_folder.file("")));
    // The change stays in memory and reaches the file with the next write.
    store->storeString(u"other", u"1");
    EXPECT_EQ(String(u"a value longer than the limit"), open(1)->loadString(u"big", u""));

}

TEST_F(XmlValueStoreFile, ACrashWhileWritingLeavesTheOldFile) {
    P<CXmlValueStore> store = open();
    store->storeString(u"kept", u"old");
    const std::string before = readBytes(path());
    // The writing process dies halfway through the new file.
    EXPECT_EXIT(
        {
            struct rlimit noCore {};
            setrlimit(RLIMIT_CORE, &noCore);
            struct rlimit tight {};
            getrlimit(RLIMIT_FSIZE, &tight);
            tight.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &tight);
            signal(SIGXFSZ, SIG_DFL);
            store->storeString(u"big", u"a value longer than the limit");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(before, readBytes(path()));
    EXPECT_EQ(String(u"old"), open(1)->loadString(u"kept", u""));
}

TEST_F(XmlValueStoreFile, ReadOnlyFilesAndFoldersAreNotReplaced) {
    if (!storetest::canMakeReadOnlyFolders())
        GTEST_SKIP() << "root writes into read-only folders";
    P<CXmlValueStore> store = open();
    store->storeString(u"kept", u"old");
    const std::string written = readBytes(path());
    chmod(path().c_str(), 0444);
    EXPECT_THROW(store->storeString(u"k", u"v"), CFileAccessDeniedError);
    chmod(path().c_str(), 0644);
    chmod(m_folder.file("").c_str(), 0555);
    EXPECT_THROW(store->storeString(u"k", u"v"), CFileAccessDeniedError);
    chmod(m_folder.file("").c_str(), 0755);
    EXPECT_EQ(written, readBytes(path()));
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, namesIn(m_folder.file("")));
}

TEST_F(XmlValueStoreFile, ALinkedFileIsReplacedBehindItsLink) {
    writeBytes(path("real.xml"), "<valuestore/>");
    ASSERT_EQ(0, symlink("real.xml", path().c_str()));
    open()->storeInt(u"n", 1);
    struct stat status {};
    ASSERT_EQ(0, lstat(path().c_str(), &status));
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(kBOM + "<valuestore n=\"1\" />\n", readBytes(path("real.xml")));
}

TEST(XmlValueStore, CondensesWhiteSpaceWhileDocumentsOnOtherThreadsKeepIt) {
    // The store reads element text with runs of white space condensed, the document model
    // keeps it; TinyXML has one switch for both, which must not flip under either parse.
    std::atomic<int> storeMisreads{0};
    std::atomic<int> documentMisreads{0};
    std::thread stores([&] {
        for (int i = 0; i < 300; ++i) {
            P<CMemoryIOStream> input = streamWith("<valuestore><k>a   b</k></valuestore>");
            P<CXmlValueStore> store = make<CXmlValueStore>(input.get());
            store->setValuesAsAttributes(false);
            if (!store->loadString(u"k", u"")->equals("a b"))
                ++storeMisreads;
        }
    });
    for (int i = 0; i < 300; ++i) {
        P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
        P<CMemoryIOStream> input = streamWith("<r>a   b</r>");
        document->load(*input);
        if (!document->getRoot()->getText()->equals("a   b"))
            ++documentMisreads;
    }
    stores.join();
    EXPECT_EQ(0, storeMisreads.load());
    EXPECT_EQ(0, documentMisreads.load());
}

// Element-form values are CDATA sections: a value that holds the section's end must still
// leave a well-formed file and come back whole.
TEST_F(XmlValueStoreFile, ElementValuesHoldingTheCDataEndComeBack) {
    const String value(u"a]]>b<c>&]]]]>");
    {
        P<CXmlValueStore> store = open();
        store->setValuesAsAttributes(false);
        store->storeString(u"text", value);
    }
    expectWellFormed();
    P<CXmlValueStore> again = open();
    again->setValuesAsAttributes(false);
    bool found = false;
    EXPECT_EQ(textOf(value), textOf(again->loadString(u"text", u"", &found)));
    EXPECT_TRUE(found);
    // Storing again replaces every section of the old value.
    again->storeString(u"text", u"plain");
    P<CXmlValueStore> third = open();
    third->setValuesAsAttributes(false);
    EXPECT_EQ("plain", textOf(third->loadString(u"text", u"")));
}

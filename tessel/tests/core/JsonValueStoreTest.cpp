#include "CoreTestText.h"
#include "StoreTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CJsonValueStore.h"
#include "tessel/CURIError.h"
#include "tessel/CXmlValueStore.h"
#include "tessel/IString.h"
#include "tessel/IValueStoreManager.h"
#include "tessel/cast.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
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

class JsonValueStoreFile : public ::testing::Test {
protected:
    std::string path(const std::string& name = "settings.json") { return m_folder.file(name); }
    P<CJsonValueStore> open(int32_t mode = 3, const std::string& name = "settings.json") {
        return make<CJsonValueStore>(*fileURI(path(name)), mode);
    }
    // jq and Python's json module both take the file.
    void expectValidJson(const std::string& name = "settings.json") {
        EXPECT_EQ(0, streamtest::runTool({"jq", "-e", ".", path(name)}, m_folder.file("jq.txt"))) << readBytes(path(name));
        EXPECT_EQ(0, streamtest::runTool({"python3", "-m", "json.tool", path(name)}, m_folder.file("py.txt")))
            << readBytes(path(name));
        unlink(m_folder.file("jq.txt").c_str());
        unlink(m_folder.file("py.txt").c_str());
    }
    // Every JSON file a test leaves must pass both, but the broken inputs named here.
    void TearDown() override {
        for (const std::string& name : namesIn(m_folder.file(""))) {
            if (name.size() > 5 && name.substr(name.size() - 5) == ".json" && !m_notValid.count(name))
                expectValidJson(name);
        }
    }

    streamtest::TempFolder m_folder;
    std::set<std::string> m_notValid;
};

} // namespace

TEST_F(JsonValueStoreFile, AccessModesAreCheckedOnEachOperation) {
    const std::pair<const char*, std::function<void(IValueStore&)>> needingRead[] = {
        {"loadInt", [](IValueStore& s) { s.loadInt(u"int", 0); }},
        {"loadInt64", [](IValueStore& s) { s.loadInt64(u"int", 0); }},
        {"loadBool", [](IValueStore& s) { s.loadBool(u"int", false); }},
        {"loadDouble", [](IValueStore& s) { s.loadDouble(u"int", 0); }},
    };
    const std::pair<const char*, std::function<void(IValueStore&)>> needingWrite[] = {
        {"storeString", [](IValueStore& s) { s.storeString(u"k", u"v"); }},
        {"storeInt", [](IValueStore& s) { s.storeInt(u"k", 1); }},
        {"storeInt64", [](IValueStore& s) { s.storeInt64(u"k", 1); }},
        {"storeBool", [](IValueStore& s) { s.storeBool(u"k", true); }},
        {"storeDouble", [](IValueStore& s) { s.storeDouble(u"k", 1.5); }},
        {"removeValue", [](IValueStore& s) { s.removeValue(u"int"); }},
        {"removeSubStore", [](IValueStore& s) { s.removeSubStore(u"sub"); }},
        {"flush", [](IValueStore& s) { s.flush(); }},
        {"getSubStore", [](IValueStore& s) { s.getSubStore(u"new", 3); }},
    };
    for (int32_t mode : {0, 1, 2, 3}) {
        writeBytes(path(), "{\"int\": 1, \"sub\": {}}");
        // Without the read bit nothing is read from the file.
        P<CJsonValueStore> store = open(mode);
        EXPECT_EQ(mode, store->getMode());
        EXPECT_EQ((mode & 1) != 0, store->hasValue(u"int")) << mode;
        for (const auto& [name, operation] : needingRead) {
            try {
                operation(*store);
                EXPECT_TRUE(mode & 1) << name << " mode " << mode;
            } catch (const CFileAccessDeniedError& error) {
                EXPECT_FALSE(mode & 1) << name << " mode " << mode;
                EXPECT_EQ(String(u"No read access"), error.getMessage());
                EXPECT_EQ(fileURI(path())->toString(), error.getURI()->toString());
            }
        }
        for (const auto& [name, operation] : needingWrite) {
            try {
                operation(*store);
                EXPECT_TRUE(mode & 2) << name << " mode " << mode;
            } catch (const CFileAccessDeniedError& error) {
                EXPECT_FALSE(mode & 2) << name << " mode " << mode;
                EXPECT_EQ(String(u"No write access"), error.getMessage());
            }
        }
    }
    // A refused change changes nothing; names and loadString need no access.
    writeBytes(path(), "{\"int\": 1, \"sub\": {}}");
    P<CJsonValueStore> reader = open(1);
    EXPECT_THROW(reader->storeString(u"int", u"text"), CFileAccessDeniedError);
    EXPECT_EQ(1, reader->loadInt(u"int", 0));
    P<CJsonValueStore> writer = open(2);
    EXPECT_EQ(String(u"-"), writer->loadString(u"absent", u"-"));
    EXPECT_TRUE(names(writer->getValueNames()).empty());
    // Byte values are not kept; the access check comes first.
    EXPECT_THROW(reader->storeBinary(u"b", "x", 1), CFileAccessDeniedError);
    try {
        writer->storeBinary(u"b", "x", 1);
        FAIL() << "stored";
    } catch (const CFileAccessDeniedError&) {
        FAIL() << "wrong error";
    } catch (const CException& error) {
        EXPECT_EQ(String(u"Not implemented"), error.getMessage());
    }
    EXPECT_THROW(writer->loadBinary(u"b", nullptr), CFileAccessDeniedError);
    EXPECT_THROW(reader->loadBinary(u"b", nullptr), CMethodNotImplementedError);
}

TEST_F(JsonValueStoreFile, NumbersKeepTheirRange) {
    P<CJsonValueStore> store = open();
    const std::pair<int64_t, int32_t> cases[] = {
        {2147483647LL, 2147483647}, {2147483646LL, 2147483646}, {-5, -5},
        {-2147483648LL, -2147483647 - 1}, {-2147483649LL, 77}, {2147483648LL, 77}, {9000000000LL, 77},
    };
    for (auto [stored, expected] : cases) {
        store->storeInt64(u"n", stored);
        bool found = false;
        EXPECT_EQ(expected, store->loadInt(u"n", 77, &found)) << stored;
        EXPECT_EQ(expected != 77, found) << stored;
        EXPECT_EQ(stored, store->loadInt64(u"n", 0));
    }
    store->storeString(u"text", u"12");
    EXPECT_EQ(5, store->loadInt64(u"text", 5));
    EXPECT_EQ(5, store->loadInt(u"text", 5));
    EXPECT_EQ(0.5, store->loadDouble(u"text", 0.5));
    store->storeInt(u"number", 12);
    EXPECT_EQ(String(u"-"), store->loadString(u"number", u"-"));
    // An integer entry is a double's value too.
    EXPECT_EQ(12.0, store->loadDouble(u"number", 0));
}

TEST_F(JsonValueStoreFile, BooleansFromBooleansAndFromText) {
    P<CJsonValueStore> store = open();
    store->storeString(u"true text", u"true");
    store->storeString(u"yes", u"yes");
    store->storeString(u"upper", u"TRUE");
    store->storeBool(u"flag", true);
    store->storeInt(u"one", 1);
    for (bool fallback : {false, true}) {
        EXPECT_TRUE(store->loadBool(u"true text", fallback));
        EXPECT_FALSE(store->loadBool(u"yes", fallback));
        EXPECT_FALSE(store->loadBool(u"upper", fallback));
        EXPECT_TRUE(store->loadBool(u"flag", fallback));
        EXPECT_EQ(fallback, store->loadBool(u"one", fallback));
        EXPECT_EQ(fallback, store->loadBool(u"absent", fallback));
    }
    bool found = true;
    store->loadString(u"absent", u"", &found);
    EXPECT_FALSE(found);
    store->loadString(u"yes", u"", &found);
    EXPECT_TRUE(found);
}

TEST_F(JsonValueStoreFile, SubStoresAreSharedMaps) {
    P<CJsonValueStore> store = open();
    store->storeString(u"was text", u"x");
    P<IValueStore> replaced = store->getSubStore(u"was text", 3);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(store->hasSubStore(u"was text"));
    replaced->storeInt(u"inner", 4);
    EXPECT_EQ(4, store->getSubStore(u"was text", 1)->loadInt(u"inner", 0));

    EXPECT_FALSE(store->getSubStore(u"absent", 1));
    EXPECT_FALSE(store->hasValue(u"absent"));
    try {
        store->getSubStore(u"was text", 2);
        FAIL() << "opened";
    } catch (const CFileAccessDeniedError& error) {
        EXPECT_EQ(String(u"No read access"), error.getMessage());
    }
    // A read-only sub-store refuses changes and writes nothing itself.
    P<IValueStore> readOnly = store->getSubStore(u"was text", 1);
    EXPECT_THROW(readOnly->storeInt(u"x", 1), CFileAccessDeniedError);
    EXPECT_THROW(readOnly->flush(), CFileAccessDeniedError);
    replaced->flush();
    EXPECT_FALSE(streamtest::exists(path()));

    store->storeInt(u"a", 1);
    EXPECT_EQ((std::vector<std::string>{"a", "was text"}), names(store->getValueNames()));
    EXPECT_EQ(std::vector<std::string>{"was text"}, names(store->getSubStoreNames()));
    store->removeSubStore(u"a");
    store->removeValue(u"was text");
    EXPECT_TRUE(names(store->getValueNames()).empty());
    // The sub-store keeps its map after it left the tree.
    EXPECT_EQ(4, replaced->loadInt(u"inner", 0));
}

TEST_F(JsonValueStoreFile, FlushedValuesReadBackExactly) {
    {
        P<CJsonValueStore> store = open();
        EXPECT_FALSE(streamtest::exists(path())); // nothing before flush
        store->storeDouble(u"e", 2.718281);
        store->storeDouble(u"five", 5.0);
        store->storeDouble(u"half", 2.5);
        store->storeDouble(u"tiny", 1e-300);
        store->storeString(u"control", u"a\u0001b\tc\"d\\e/\u00e4\U0001F600");
        store->storeInt64(u"big", -9000000000LL);
        store->storeBool(u"off", false);
        store->getSubStore(u"nested", 3)->getSubStore(u"deeper", 3)->storeString(u"k", u"v");
        store->flush();
        EXPECT_EQ(0600u, storetest::permissionsOf(path()));
    }
    expectValidJson();
    EXPECT_NE(0xEF, static_cast<unsigned char>(readBytes(path())[0]));
    P<CJsonValueStore> store = open(1);
    EXPECT_EQ(2.718281, store->loadDouble(u"e", 0));
    EXPECT_EQ(5.0, store->loadDouble(u"five", 0));
    EXPECT_EQ(2.5, store->loadDouble(u"half", 0));
    EXPECT_EQ(1e-300, store->loadDouble(u"tiny", 0));
    EXPECT_EQ(String(u"a\u0001b\tc\"d\\e/\u00e4\U0001F600"), store->loadString(u"control", u""));
    EXPECT_EQ(-9000000000LL, store->loadInt64(u"big", 0));
    EXPECT_FALSE(store->loadBool(u"off", true));
    EXPECT_EQ(String(u"v"),
              store->getSubStore(u"nested", 1)->getSubStore(u"deeper", 1)->loadString(u"k", u""));

    // Python reads the same values.
    std::string check = "import json,sys; d=json.load(open(sys.argv[1])); "
                        "print(d['e']==2.718281, d['five']==5.0, d['control']=='a\\u0001b\\tc\"d\\\\e/\\u00e4\\U0001F600')";
    ASSERT_EQ(0, streamtest::runTool({"python3", "-c", check, path()}, m_folder.file("py.txt")));
    EXPECT_EQ("True True True\n", readBytes(m_folder.file("py.txt")));
}

TEST_F(JsonValueStoreFile, FilesOfOtherShapes) {
    // A fixture written by hand: arrays and nulls stay when the store writes it again.
    std::string copy = path("fixture.json");
    writeBytes(copy, readBytes(fixture("jsonstore/settings.json")));
    P<CJsonValueStore> store = open(3, "fixture.json");
    EXPECT_EQ(String(u"Gr\u00fcn \"quoted\""), store->loadString(u"name", u""));
    EXPECT_EQ(42, store->loadInt(u"count", 0));
    EXPECT_EQ(0.75, store->loadDouble(u"ratio", 0));
    EXPECT_EQ(9000000000LL, store->loadInt64(u"big", 0));
    EXPECT_EQ(-20, store->getSubStore(u"window", 1)->loadInt(u"top", 0));
    EXPECT_FALSE(store->getSubStore(u"window", 1)->getSubStore(u"state", 1)->loadBool(u"maximized", true));
    EXPECT_EQ((std::vector<std::string>{"big", "count", "enabled", "name", "nothing", "ratio", "recent", "window"}),
              names(store->getValueNames()));
    EXPECT_EQ(std::vector<std::string>{"window"}, names(store->getSubStoreNames()));
    store->storeInt(u"count", 43);
    store->flush();
    expectValidJson("fixture.json");
    ASSERT_EQ(0, streamtest::runTool({"jq", "-c", "[.recent, .nothing, .count, .window.state]", copy},
                                     m_folder.file("jq.txt")));
    EXPECT_EQ("[[\"a.vlm\",\"b.vlm\"],null,43,{\"maximized\":false}]\n", readBytes(m_folder.file("jq.txt")));

    // An array, an empty file and a missing file give empty stores; a broken one an error.
    writeBytes(path("array.json"), readBytes(fixture("jsonstore/array.json")));
    EXPECT_TRUE(names(open(3, "array.json")->getValueNames()).empty());
    m_notValid = {"empty.json", "broken.json", "fixture.json"};
    writeBytes(path("empty.json"), "");
    EXPECT_TRUE(names(open(3, "empty.json")->getValueNames()).empty());
    EXPECT_TRUE(names(open(3, "missing.json")->getValueNames()).empty());
    writeBytes(path("broken.json"), "{\"a\": ");
    EXPECT_THROW(open(3, "broken.json"), CException);
    P<IValueStoreManager> manager = getValueStoreManager();
    EXPECT_THROW(manager->createValueStore(*fileURI(path("broken.json")), 1), CException);

    // A broken file on reload keeps what the store had.
    P<CJsonValueStore> kept = open(3, "fixture.json");
    writeBytes(copy, "{\"a\": [");
    EXPECT_THROW(kept->reload(), CException);
    EXPECT_EQ(43, kept->loadInt(u"count", 0));
    // A file that went away empties the store.
    unlink(copy.c_str());
    kept->reload();
    EXPECT_FALSE(kept->hasValue(u"count"));
}

TEST(JsonValueStore, StreamsDetachTheStoreFromItsFile) {
    streamtest::TempFolder folder;
    std::string path = folder.file("s.json");
    P<CJsonValueStore> store = make<CJsonValueStore>(*fileURI(path), 3);
    EXPECT_TRUE(store->getURI());
    P<CMemoryIOStream> input = streamWith("\xEF\xBB\xBF{\"from\": \"stream\", \"n\": 1}");
    store->load(*input);
    EXPECT_FALSE(store->getURI());
    EXPECT_EQ(String(u"stream"), store->loadString(u"from", u""));
    store->flush();
    EXPECT_FALSE(streamtest::exists(path));

    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    store->store(*output);
    EXPECT_EQ("{\n\t\"from\": \"stream\",\n\t\"n\": 1\n}", contentOf(output.get()));

    P<CMemoryIOStream> array = streamWith("[{\"a\": 1}]");
    store->load(*array);
    EXPECT_TRUE(names(store->getValueNames()).empty());
}

TEST(JsonValueStore, AssignToCopiesIntoAnotherKindOfStore) {
    streamtest::TempFolder folder;
    P<CMemoryIOStream> input =
        streamWith("{\"i\": 5, \"s\": \"text\", \"d\": 0.25, \"b\": true, \"n\": null, \"a\": [1], \"m\": {\"x\": 1}}");
    P<CJsonValueStore> source = make<CJsonValueStore>(*fileURI(folder.file("unused.json")), 3);
    source->load(*input);
    P<CXmlValueStore> target = make<CXmlValueStore>(*fileURI(folder.file("copy.xml")), 3);
    source->assignTo(*target);
    EXPECT_EQ(5, target->loadInt(u"i", 0));
    EXPECT_EQ(String(u"text"), target->loadString(u"s", u""));
    EXPECT_EQ(0.25, target->loadDouble(u"d", 0));
    EXPECT_TRUE(target->loadBool(u"b", false));
    EXPECT_FALSE(target->hasValue(u"n"));
    EXPECT_FALSE(target->hasValue(u"a"));
    EXPECT_EQ(1, target->getSubStore(u"m", 1)->loadInt(u"x", 0));
    EXPECT_EQ("\xEF\xBB\xBF<valuestore b=\"true\" d=\"0.25\" i=\"5\" s=\"text\">\n\t<m x=\"1\" />\n</valuestore>\n",
              readBytes(folder.file("copy.xml")));
    EXPECT_EQ(0, storetest::xmllint(folder.file("copy.xml"), folder.file("lint.txt")));
}

TEST_F(JsonValueStoreFile, AFullDiskLeavesTheOldFile) {
    P<CJsonValueStore> store = open();
    store->storeString(u"kept", u"old");
    store->flush();
    const std::string before = readBytes(path());
    store->storeString(u"big", u"a value longer than the limit");
    std::optional<CException> failure = storetest::failureUnderFileSizeLimit<CException>(16, [&] { store->flush(); });
    ASSERT_TRUE(failure);
    EXPECT_NE(-1, failure->getMessage()->find("too large").index) << textOf(failure->getMessage());
    EXPECT_EQ(before, readBytes(path()));
    EXPECT_EQ(std::vector<std::string>{"settings.json"}, namesIn(m_folder.file("")));
    store->flush();
    EXPECT_EQ(String(u"a value longer than the limit"), open(1)->loadString(u"big", u""));

}

TEST_F(JsonValueStoreFile, ReadOnlyFoldersAreNotWritten) {
    if (!storetest::canMakeReadOnlyFolders())
        GTEST_SKIP() << "root writes into read-only folders";
    P<CJsonValueStore> store = open();
    store->storeString(u"kept", u"old");
    store->flush();
    const std::string written = readBytes(path());
    store->storeString(u"more", u"x");
    chmod(m_folder.file("").c_str(), 0555);
    EXPECT_THROW(store->flush(), CFileAccessDeniedError);
    chmod(m_folder.file("").c_str(), 0755);
    EXPECT_EQ(written, readBytes(path()));
    EXPECT_EQ(std::vector<std::string>{"settings.json"}, namesIn(m_folder.file("")));
}

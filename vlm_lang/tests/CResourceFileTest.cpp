#include "LangTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "vlm_lang/CResourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

using namespace vlm_lang;
using namespace langtest;

namespace {

tessel::String path(const std::string& file) {
    return tessel::fromUTF8(file.c_str());
}

std::map<std::u16string, std::u16string> table(const CResourceFile& file) {
    std::map<std::u16string, std::u16string> entries;
    CResourceFile::CCursor cursor(file);
    while (cursor.next())
        entries[cursor.getEntry().key.value_or(u"")] = cursor.getEntry().text.value_or(u"<absent>");
    return entries;
}

} // namespace

TEST(CResourceFileTest, HeaderOfAPack) {
    TempFolder folder;
    const std::string file = folder.write("p.vlmlang", packFile(u"de-DE", {{u"k", u"v", u"w"}}, u"Anna"));
    CResourceFile reader;
    reader.readHeader(path(file));
    EXPECT_EQ("de-DE", utf8(reader.getLanguageTag()));
    EXPECT_EQ("Deutsch", utf8(reader.getLanguageText()));
    EXPECT_EQ("Deutschland", utf8(reader.getCountryText()));
    EXPECT_EQ("app", utf8(reader.getApplicationText1()));
    EXPECT_EQ("1.0", utf8(reader.getApplicationText2()));
    EXPECT_EQ("a comment", utf8(reader.getComment()));
    EXPECT_EQ("Anna", utf8(reader.getAuthor()));
    // The header read leaves the tables alone.
    EXPECT_EQ(0, reader.getEntryCount());
    reader.readAll(path(file));
    EXPECT_EQ((std::map<std::u16string, std::u16string>{{u"k", u"v"}}), table(reader));
}

TEST(CResourceFileTest, LanguageChunkMustComeFirst) {
    TempFolder folder;
    const std::string resourceIdFirst =
        folder.write("a", chunkFile(chunk("RSID", Bytes().text(u"x").str()) + langChunk(u"fr-FR")));
    const std::string commentFirst =
        folder.write("b", chunkFile(chunk("cmnt", Bytes().text(u"c").str()) + langChunk(u"fr-FR")));
    CResourceFile reader;
    reader.readHeader(path(resourceIdFirst));
    EXPECT_EQ("fr-FR", utf8(reader.getLanguageTag()));
    reader.readHeader(path(commentFirst));
    EXPECT_EQ("", utf8(reader.getLanguageTag()));
    EXPECT_EQ("c", utf8(reader.getComment()));
    EXPECT_EQ(0, reader.getVersion());
}

TEST(CResourceFileTest, TextCountsAndVersion) {
    TempFolder folder;
    // Count 0 is absent, count 1 an empty text; the stored terminator is ignored.
    const std::string file = folder.write(
        "t", chunkFile(chunk("apid", Bytes().absent().i32(1).u32(0x41).str()) + chunk("vers", Bytes().i32(7).str()) +
                       tableChunk({{u"k", u"", u""}}) +
                       chunk("STMP", chunk("data", Bytes().u32(1).u32(0).text(u"x").absent().absent().absent().str()))));
    CResourceFile reader;
    reader.readAll(path(file));
    EXPECT_EQ("", utf8(reader.getApplicationText1()));
    EXPECT_EQ("", utf8(reader.getApplicationText2()));
    EXPECT_EQ(7, reader.getVersion());
    CResourceFile::CCursor cursor(reader);
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(u"x", cursor.getEntry().key.value());
    EXPECT_FALSE(cursor.getEntry().text.has_value());
    EXPECT_FALSE(cursor.next());
    EXPECT_FALSE(cursor.next());
}

TEST(CResourceFileTest, OnlyTheLastTableCounts) {
    TempFolder folder;
    const std::string file = folder.write(
        "t", chunkFile(langChunk(u"de-DE") + tableChunk({{u"a", u"1", u""}, {u"b", u"2", u""}}) +
                       chunk("STMP", chunk("lang", Bytes().text(u"x").str())) + tableChunk({{u"c", u"3", u""}})));
    CResourceFile reader;
    reader.readAll(path(file));
    EXPECT_EQ((std::map<std::u16string, std::u16string>{{u"c", u"3"}}), table(reader));
}

TEST(CResourceFileTest, Dictionary) {
    TempFolder folder;
    const std::string file = folder.write(
        "t", chunkFile(chunk("xdid", Bytes()
                                         .i32(5)
                                         .text(u"gone")
                                         .text(u"first")
                                         .text(u"kept")
                                         .text(u"old")
                                         .absent()
                                         .text(u"no key")
                                         .text(u"gone")
                                         .absent()
                                         .text(u"kept")
                                         .text(u"new")
                                         .str())));
    CResourceFile reader;
    reader.readHeader(path(file));
    EXPECT_EQ("new", utf8(reader.getValue(u"kept")));
    // A missing key reads empty, and the missing author is inserted empty.
    EXPECT_EQ("", utf8(reader.getValue(u"gone")));
    EXPECT_EQ("", utf8(reader.getAuthor()));
    EXPECT_EQ("", utf8(reader.getValue(u"VLM_LANG_AUTHOR")));
}

TEST(CResourceFileTest, TableGrowsBeyondEightyPercent) {
    std::vector<Entry> entries;
    for (int i = 0; i < 801; ++i) {
        std::u16string key = u"key";
        for (char c : std::to_string(i))
            key.push_back(char16_t(c));
        entries.push_back({key, key + u"-text", u""});
    }
    TempFolder folder;
    CResourceFile reader;
    EXPECT_EQ(1000u, reader.getBucketCount());
    const std::string small(folder.write("s", chunkFile(tableChunk({entries.begin(), entries.begin() + 800}))));
    reader.readAll(path(small));
    EXPECT_EQ(1000u, reader.getBucketCount());
    reader.readAll(path(folder.write("t", chunkFile(tableChunk(entries)))));
    EXPECT_EQ(2000u, reader.getBucketCount());
    auto read = table(reader);
    EXPECT_EQ(801u, read.size());
    EXPECT_EQ(u"key800-text", read[u"key800"]);
}

TEST(CResourceFileTest, HashOfKeys) {
    // h = h ^ ((h << 5) + (h >> 2) + c) over the UTF-16 units, worked by hand.
    EXPECT_EQ(0u, hashResourceKey(u""));
    EXPECT_EQ(0x61u, hashResourceKey(u"a"));
    EXPECT_EQ(0xCFBu, hashResourceKey(u"ab"));
}

TEST(CResourceFileTest, DamagedFiles) {
    TempFolder folder;
    CResourceFile reader;
    // The type is checked with its case.
    EXPECT_THROW(reader.readHeader(path(folder.write("lower", chunkFile(langChunk(u"de-DE"), "uresfile")))),
                 std::exception);
    EXPECT_THROW(reader.readHeader(path(folder.file("missing"))), tessel::CException);

    // The chunk (and the file) end inside a text.
    Bytes cut;
    cut.i32(6).raw(std::string("d\0e\0", 4));
    EXPECT_THROW(reader.readHeader(path(folder.write("cut", chunkFile(chunk("lang", cut.str()))))),
                 tessel::CEndOfStreamError);
    // The same bytes truncated inside the chunk's own length.
    const std::string whole = packFile(u"de-DE", {{u"k", u"v", u"w"}});
    EXPECT_THROW(reader.readAll(path(folder.write("truncated", whole.substr(0, whole.size() - 5)))), std::exception);

    // Counts beyond what the chunk holds fail before anything is allocated.
    for (int32_t count : {0x7fffffff, -1, 4}) {
        SCOPED_TRACE(count);
        const std::string file = folder.write(
            "count", chunkFile(chunk("cmnt", Bytes().i32(count).raw(std::string(6, 'x')).str()) + langChunk(u"de-DE")));
        EXPECT_THROW(reader.readHeader(path(file)), tessel::CEndOfStreamError);
    }
    const std::string entries =
        folder.write("entries", chunkFile(chunk("STMP", chunk("data", Bytes().u32(0xffffffffu).u32(0).str()))));
    EXPECT_THROW(reader.readAll(path(entries)), tessel::CEndOfStreamError);
    const std::string pairs = folder.write("pairs", chunkFile(chunk("xdid", Bytes().i32(0x7fffffff).str())));
    EXPECT_THROW(reader.readHeader(path(pairs)), tessel::CEndOfStreamError);
    // A fixed field cut short.
    EXPECT_THROW(reader.readHeader(path(folder.write("vers", chunkFile(chunk("vers", "ab"))))),
                 tessel::CEndOfStreamError);
}

TEST(CResourceFileTest, MutatedPacksFailCleanly) {
    // Packs come from discs: any damage must end in an exception or a read, never in a
    // crash, a hang or a huge allocation.
    const std::string original = packFile(u"de-DE", {{u"id:Open", u"\u00d6ffnen", u"Open"}, {u"k", u"v", u"w"}});
    TempFolder folder;
    uint32_t seed = 12345;
    auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    int failures = 0;
    for (int round = 0; round < 600; ++round) {
        std::string bytes = original;
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i) {
            const size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes[at] = char(0xff);
                break;
            default:
                bytes.resize(std::max<size_t>(at, 1));
                break;
            }
        }
        const std::string file = folder.write("mutated", bytes);
        CResourceFile reader;
        try {
            reader.readAll(path(file));
        } catch (const std::exception&) {
            ++failures;
        }
    }
    EXPECT_GT(failures, 0);
}

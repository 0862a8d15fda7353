#include "LangTestSupport.h"
#include "isoTables.h"

#include "vlm_lang/SLanguage.h"
#include "vlm_lang/languageConstants.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

using namespace vlm_lang;
using langtest::utf8;

namespace {

std::string text(const char16_t* value) {
    return value ? utf8(tessel::String(value)) : std::string("<null>");
}

struct TagCase {
    const char16_t* tag;
    bool valid;
    const char* text;
    const char* language;
    const char* country;
};

} // namespace

TEST(SLanguageTest, TagsParseAndPrint) {
    const TagCase cases[] = {
        {u"de-DE", true, "de-DE", "German", "Germany"},
        {u"DE-de", true, "de-DE", "German", "Germany"},
        {u"deu-DE", true, "de-DE", "German", "Germany"},
        {u"-de-DE-", true, "de-DE", "German", "Germany"},
        {u"de--DE", true, "de-DE", "German", "Germany"},
        // Tags never match bibliographic codes.
        {u"ger-DE", false, "", "<null>", "<null>"},
        {u"de", false, "", "<null>", "<null>"},
        {u"sr-Latn-RS", false, "", "<null>", "<null>"},
        // The language stays when the country is unknown.
        {u"de-XX", false, "de", "German", "<null>"},
        {u"fil-PH", true, "fil-PH", "Filipino; Pilipino", "Philippines"},
        {u"en-US", true, "en-US", "English", "United States"},
        {u"", false, "", "<null>", "<null>"},
        {u"---", false, "", "<null>", "<null>"},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(text(c.tag));
        SLanguage language(c.tag, SLanguage::byTag);
        EXPECT_EQ(c.valid, language.isValid());
        EXPECT_EQ(c.text, utf8(language.toString()));
        EXPECT_EQ(c.language, text(language.languageName));
        EXPECT_EQ(c.country, text(language.countryName));
        EXPECT_EQ(-1, language.numericId);
    }
}

TEST(SLanguageTest, OtherKinds) {
    SLanguage country(u"DE", SLanguage::byCountryCode);
    EXPECT_TRUE(country.isValid());
    EXPECT_EQ("Germany", text(country.countryName));
    EXPECT_EQ("DE", utf8(country.toString()));
    EXPECT_FALSE(country.hasLanguageName());
    // Country codes are compared exactly.
    EXPECT_FALSE(SLanguage(u"de", SLanguage::byCountryCode).isValid());

    SLanguage byName(u"gErMaNy", SLanguage::byCountryName);
    EXPECT_TRUE(byName.isValid());
    EXPECT_EQ("DE", utf8(byName.toString()));
    EXPECT_EQ("CI",
              utf8(SLanguage(u"C\u00f4te D'Ivoire", SLanguage::byCountryName).toString()));

    SLanguage dutch(u"dutch; flemish", SLanguage::byLanguageName);
    EXPECT_TRUE(dutch.isValid());
    EXPECT_EQ("nl", utf8(dutch.toString()));
    EXPECT_EQ("nld", text(dutch.getLanguageCode3()));
    EXPECT_EQ("dut/nld", text(dutch.languageCode3));

    EXPECT_EQ("de", utf8(SLanguage(u"DE", SLanguage::byLanguageCode2).toString()));
    // Kind 2 compares the whole code column.
    EXPECT_TRUE(SLanguage(u"ger/deu", SLanguage::byLanguageCode3).isValid());
    EXPECT_FALSE(SLanguage(u"deu", SLanguage::byLanguageCode3).isValid());
    SLanguage zaza(u"zza", SLanguage::byLanguageCode3);
    EXPECT_EQ("zza", utf8(zaza.toString()));
    EXPECT_TRUE(zaza.hasLanguageCode3());
    EXPECT_FALSE(zaza.hasLanguageCode2());
    // The reserved range's effective code is its last three letters.
    EXPECT_EQ("qtz", utf8(SLanguage(u"Reserved for local use", SLanguage::byLanguageName).toString()));

    SLanguage unknownKind(u"de-DE", 6);
    EXPECT_FALSE(unknownKind.isValid());
    EXPECT_TRUE(unknownKind.isEmpty());
    EXPECT_EQ("", utf8(unknownKind.toString()));
}

TEST(SLanguageTest, DefaultAndComparison) {
    SLanguage standard;
    EXPECT_TRUE(standard.isValid());
    EXPECT_TRUE(standard.isEmpty());
    EXPECT_EQ("", utf8(standard.toString()));
    EXPECT_TRUE(standard == LANGUAGE_DEFAULT);
    EXPECT_TRUE(standard == SLanguage(u"ger-DE", SLanguage::byTag));
    EXPECT_TRUE(standard != LANGUAGE_DE_DE);

    EXPECT_TRUE(SLanguage(u"DE-de", SLanguage::byTag) == LANGUAGE_DE_DE);
    EXPECT_FALSE(LANGUAGE_EN_GB == LANGUAGE_EN_US);
    EXPECT_TRUE(LANGUAGE_EN_GB.sameLanguage(LANGUAGE_EN_US));
    EXPECT_FALSE(LANGUAGE_DE_DE.sameLanguage(LANGUAGE_ES_ES));
    // A language without country differs from one with a country.
    SLanguage german(u"de-XX", SLanguage::byTag);
    EXPECT_TRUE(german.sameLanguage(LANGUAGE_DE_DE));
    EXPECT_FALSE(german == LANGUAGE_DE_DE);
    EXPECT_EQ("uk-UA", utf8(LANGUAGE_UK_UA.toString()));
    EXPECT_EQ("es-ES", utf8(LANGUAGE_ES_ES.toString()));
}

namespace {

// The flat objects of one of iso-codes' JSON lists, as maps of their string fields
// (the lists hold no escapes and no nested values).
std::vector<std::map<std::string, std::string>> isoEntries(const std::string& file) {
    std::ifstream in(std::string(ISO_CODES_JSON) + "/" + file);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::map<std::string, std::string>> entries;
    size_t at = json.find('[');
    while (at != std::string::npos && (at = json.find('{', at)) != std::string::npos) {
        const size_t end = json.find('}', at);
        if (end == std::string::npos)
            break;
        const std::string body = json.substr(at + 1, end - at - 1);
        std::vector<std::string> quoted;
        for (size_t q = body.find('"'); q != std::string::npos; q = body.find('"', q)) {
            const size_t close = body.find('"', q + 1);
            quoted.push_back(body.substr(q + 1, close - q - 1));
            q = close + 1;
        }
        std::map<std::string, std::string> entry;
        for (size_t i = 0; i + 1 < quoted.size(); i += 2)
            entry[quoted[i]] = quoted[i + 1];
        entries.push_back(entry);
        at = end + 1;
    }
    return entries;
}

} // namespace

TEST(SLanguageTest, LanguageTableMatchesIsoCodes) {
    auto entries = isoEntries("iso_639-2.json");
    if (entries.empty())
        GTEST_SKIP() << "iso-codes is not installed";
    // Codes assigned after the table was published.
    std::set<std::string> expected;
    for (auto& entry : entries) {
        if (entry["alpha_3"] == "cnr" || entry["alpha_3"] == "zgh")
            continue;
        std::string code = entry["alpha_3"];
        if (entry.count("bibliographic"))
            code = entry["bibliographic"] + "/" + code;
        expected.insert(code + " " + entry["alpha_2"]);
    }
    std::set<std::string> actual;
    int twoLetter = 0;
    int pairs = 0;
    for (int32_t i = 0; i < LANGUAGE_TABLE_SIZE; ++i) {
        const std::string code3 = text(LANGUAGE_TABLE[i].code3);
        const std::string code2 = text(LANGUAGE_TABLE[i].code2);
        actual.insert(code3 + " " + code2);
        twoLetter += !code2.empty();
        pairs += code3.size() == 7 && code3[3] == '/';
    }
    EXPECT_EQ(485, LANGUAGE_TABLE_SIZE);
    EXPECT_EQ(184, twoLetter);
    EXPECT_EQ(20, pairs);
    EXPECT_EQ(expected, actual);
    EXPECT_EQ("aar", text(LANGUAGE_TABLE[0].code3));
    EXPECT_EQ("zza", text(LANGUAGE_TABLE[LANGUAGE_TABLE_SIZE - 1].code3));
}

TEST(SLanguageTest, CountryTableMatchesIsoCodes) {
    auto entries = isoEntries("iso_3166-1.json");
    if (entries.empty())
        GTEST_SKIP() << "iso-codes is not installed";
    std::set<std::string> expected;
    for (auto& entry : entries)
        if (entry.count("alpha_2"))
            expected.insert(entry["alpha_2"]);
    for (const char* later : {"SS", "CW", "SX", "BQ"})
        EXPECT_EQ(1u, expected.erase(later)) << later;
    // The withdrawn codes still in the table come from iso-codes' list of former countries.
    std::set<std::string> withdrawn;
    for (auto& entry : isoEntries("iso_3166-3.json"))
        withdrawn.insert(entry["alpha_2"]);
    for (const char* old : {"AN", "YU"}) {
        EXPECT_TRUE(withdrawn.count(old)) << old;
        expected.insert(old);
    }
    std::set<std::string> actual;
    for (int32_t i = 0; i < COUNTRY_TABLE_SIZE; ++i)
        actual.insert(text(COUNTRY_TABLE[i].code));
    EXPECT_EQ(247, COUNTRY_TABLE_SIZE);
    EXPECT_EQ(expected, actual);
    EXPECT_EQ("Afghanistan", text(COUNTRY_TABLE[0].name));
    EXPECT_EQ("AX", text(COUNTRY_TABLE[1].code));
}

TEST(SLanguageTest, UserLocale) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool valid;
        const char* text;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", true, "de-DE"},
        {"", "de_AT@euro", "en_US.UTF-8", true, "de-AT"},
        {"fr_FR", "de_DE", "en_US", true, "fr-FR"},
        {nullptr, nullptr, "C", false, ""},
        {nullptr, nullptr, "POSIX", false, ""},
        {nullptr, nullptr, nullptr, false, ""},
        {nullptr, nullptr, "sr_Latn_RS.UTF-8", false, ""},
        {nullptr, nullptr, "de", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "unset");
        langtest::Environment environment;
        environment.set("LC_ALL", c.lcAll);
        environment.set("LC_MESSAGES", c.lcMessages);
        environment.set("LANG", c.lang);
        SLanguage language = getUserLocaleLanguage();
        EXPECT_EQ(c.valid, language.isValid());
        EXPECT_EQ(c.text, utf8(language.toString()));
    }
}

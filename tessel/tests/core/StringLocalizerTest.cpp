#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/CStringLocalizer.h"
#include "tessel/IString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace {

// A fallback of another class that shows what it was asked.
class CEchoLocalizer : public CObject, public virtual IStringLocalizer {
public:
    void clearTranslations() override {}
    void setFallback(const P<IStringLocalizer>&) override {}
    void setTranslation(const String&, const String&) override {}
    String translate(const String& key, const String& defaultText) override {
        ++asked;
        return String((textOf(key) + "|" + textOf(defaultText)).c_str());
    }

    std::atomic<int> asked{0};
};

const char16_t kKey[] = u"tessel.CFileNotFoundError.Desc";
const char16_t kDefault[] = u"The file '%FILE%' could not be found.";

TEST(StringLocalizerTest, AMissingKeyGivesTheDefaultUnchanged) {
    P<CStringLocalizer> localizer = make<CStringLocalizer>();
    EXPECT_EQ(textOf(localizer->translate(kKey, kDefault)), "The file '%FILE%' could not be found.");
    localizer->setTranslation(u"tessel.Other", u"other");
    EXPECT_EQ(textOf(localizer->translate(kKey, kDefault)), "The file '%FILE%' could not be found.");
    // A null default stays null.
    EXPECT_TRUE(localizer->translate(kKey, String())->isNull());
}

TEST(StringLocalizerTest, OwnTextsAnswerByKeyText) {
    P<CStringLocalizer> localizer = make<CStringLocalizer>();
    localizer->setTranslation(kKey, u"Die Datei '%FILE%' wurde nicht gefunden.");
    EXPECT_EQ(textOf(localizer->translate(kKey, kDefault)), "Die Datei '%FILE%' wurde nicht gefunden.");
    // The same key in another encoding finds the same entry, and setting it again replaces the text.
    localizer->setTranslation("tessel.CFileNotFoundError.Desc", u"Fichier '%FILE%' introuvable.");
    EXPECT_EQ(textOf(localizer->translate(kKey, kDefault)), "Fichier '%FILE%' introuvable.");
    EXPECT_EQ(textOf(localizer->translate("tessel.CFileNotFoundError.desc", u"d")), "d"); // case counts
}

TEST(StringLocalizerTest, AnEmptyTextWinsButANullTextDoesNot) {
    P<CStringLocalizer> localizer = make<CStringLocalizer>();
    localizer->setTranslation(u"k.empty", u"");
    localizer->setTranslation(u"k.null", String());
    String empty = localizer->translate(u"k.empty", u"default");
    EXPECT_FALSE(empty->isNull());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(textOf(localizer->translate(u"k.null", u"default")), "default");

    P<CEchoLocalizer> fallback = make<CEchoLocalizer>();
    localizer->setFallback(fallback);
    EXPECT_EQ(textOf(localizer->translate(u"k.empty", u"default")), "");
    EXPECT_EQ(textOf(localizer->translate(u"k.null", u"default")), "k.null|default");
}

TEST(StringLocalizerTest, TheFallbackAnswersUnknownKeysAndLosesToOwnTexts) {
    P<CStringLocalizer> fallback = make<CStringLocalizer>();
    fallback->setTranslation(u"k.both", u"fallback both");
    fallback->setTranslation(u"k.fallback", u"fallback only");
    P<CStringLocalizer> localizer = make<CStringLocalizer>();
    localizer->setTranslation(u"k.both", u"own both");
    localizer->setTranslation(u"k.own", u"own only");
    localizer->setFallback(fallback);

    struct {
        const char16_t* key;
        const char* expected;
    } cases[] = {{u"k.both", "own both"}, {u"k.own", "own only"}, {u"k.fallback", "fallback only"}, {u"k.none", "def"}};
    for (const auto& c : cases)
        EXPECT_EQ(textOf(localizer->translate(c.key, u"def")), c.expected) << textOf(c.key);

    // Fallbacks chain, and each is asked with the same key and default.
    P<CEchoLocalizer> last = make<CEchoLocalizer>();
    fallback->setFallback(last);
    EXPECT_EQ(textOf(localizer->translate(u"k.none", u"def %URI%")), "k.none|def %URI%");
    EXPECT_EQ(textOf(localizer->translate(u"k.fallback", u"def")), "fallback only");
    EXPECT_EQ(last->asked.load(), 1);

    localizer->setFallback(nullptr);
    EXPECT_EQ(textOf(localizer->translate(u"k.fallback", u"def")), "def");
    EXPECT_EQ(fallback->getReferenceCount(), 1);
}

TEST(StringLocalizerTest, AfterClearingKeysFallThrough) {
    P<CStringLocalizer> fallback = make<CStringLocalizer>();
    fallback->setTranslation(u"k.a", u"fallback a");
    P<CStringLocalizer> localizer = make<CStringLocalizer>();
    localizer->setTranslation(u"k.a", u"own a");
    localizer->setTranslation(u"k.b", u"own b");
    localizer->setFallback(fallback);

    localizer->clearTranslations();
    EXPECT_EQ(textOf(localizer->translate(u"k.a", u"def")), "fallback a");
    EXPECT_EQ(textOf(localizer->translate(u"k.b", u"def")), "def");
    // The table is usable again after clearing.
    localizer->setTranslation(u"k.b", u"own b again");
    EXPECT_EQ(textOf(localizer->translate(u"k.b", u"def")), "own b again");
}

TEST(StringLocalizerTest, AFallbackChainMayNotLeadBack) {
    P<CStringLocalizer> a = make<CStringLocalizer>();
    P<CStringLocalizer> b = make<CStringLocalizer>();
    P<CStringLocalizer> c = make<CStringLocalizer>();
    EXPECT_THROW(a->setFallback(a), CInvalidArgError);
    a->setFallback(b);
    b->setFallback(c);
    EXPECT_THROW(c->setFallback(a), CInvalidArgError);
    EXPECT_THROW(b->setFallback(a), CInvalidArgError);
    // The refused calls changed nothing.
    c->setTranslation(u"k", u"from c");
    EXPECT_EQ(textOf(a->translate(u"k", u"def")), "from c");
    EXPECT_EQ(textOf(c->translate(u"other", u"def")), "def");
}

TEST(StringLocalizerTest, LocalizeAsksTheProcessWideLocalizer) {
    const char16_t key[] = u"tessel.StringLocalizerTest.Desc";
    EXPECT_EQ(textOf(localize(key, u"Copy '%SRC%' to '%DEST%'?")), "Copy '%SRC%' to '%DEST%'?");
    P<IStringLocalizer> localizer = getStringLocalizer();
    ASSERT_TRUE(localizer);
    EXPECT_EQ(localizer.get(), getStringLocalizer().get());
    localizer->setTranslation(key, u"'%SRC%' nach '%DEST%' kopieren?");
    EXPECT_EQ(textOf(localize(key, u"Copy '%SRC%' to '%DEST%'?")), "'%SRC%' nach '%DEST%' kopieren?");
    // Other tests share the process-wide table: take the text out again.
    localizer->setTranslation(key, String());
    EXPECT_EQ(textOf(localize(key, u"d")), "d");
}

// Lookups on several threads while another thread keeps replacing the fallback and the
// texts: each lookup sees one whole state, and no fallback dies while it is asked.
TEST(StringLocalizerTest, LookupsRaceWithChanges) {
    P<CStringLocalizer> localizer = make<CStringLocalizer>();
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};

    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                std::string text = textOf(localizer->translate(u"k.fallback", u"def"));
                if (text != "def" && text != "from fallback")
                    ++wrong;
                text = textOf(localizer->translate(u"k.own", u"def"));
                if (text != "def" && text != "own")
                    ++wrong;
            }
        });
    }
    for (int round = 0; round < 3000; ++round) {
        P<CStringLocalizer> fallback = make<CStringLocalizer>();
        fallback->setTranslation(u"k.fallback", u"from fallback");
        localizer->setFallback(round % 3 == 0 ? nullptr : fallback);
        fallback = nullptr; // the localiser holds the only reference now
        if (round % 2)
            localizer->setTranslation(u"k.own", u"own");
        else
            localizer->clearTranslations();
    }
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace

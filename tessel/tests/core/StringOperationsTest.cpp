#include "CoreTestText.h"
#include "tessel/CCPCharEncoding.h"
#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;

namespace {

using Pos = IString::Position;

String utf32Of(const std::u32string& text) {
    return String(make<CUTF32String>(text.c_str(), int32_t(text.size()), CString::STORAGE_COPY));
}

bool fitsCodePage(const std::u32string& text) {
    for (char32_t c : text) {
        if (getCPCharEncoding()->getEncodedSize(c) == 0)
            return false;
    }
    return true;
}

bool fitsLatin1(const std::u32string& text) {
    for (char32_t c : text) {
        if (c > 0xFF)
            return false;
    }
    return true;
}

// The same text in every encoding that can hold it, and as slices of a longer text.
// Results of the operations must not depend on which one is used.
std::vector<std::pair<std::string, String>> variantsOf(const std::u32string& text) {
    std::vector<std::pair<std::string, String>> variants;
    const String source = utf32Of(text);
    const String framed = utf32Of(U"[#" + text + U"#]");
    auto sliceOf = [&](const String& whole) { return String(whole->slice(2, 2 + int32_t(text.size()))); };
    variants.emplace_back("UTF-8", String(make<CUTF8String>(source.get())));
    variants.emplace_back("UTF-16", String(make<CUTF16String>(source.get())));
    variants.emplace_back("UTF-32", source);
    variants.emplace_back("UTF-8 slice", sliceOf(String(make<CUTF8String>(framed.get()))));
    variants.emplace_back("UTF-16 slice", sliceOf(String(make<CUTF16String>(framed.get()))));
    if (fitsLatin1(text)) {
        variants.emplace_back("Latin-1", String(make<CLatin1String>(source.get())));
        variants.emplace_back("Latin-1 slice", sliceOf(String(make<CLatin1String>(framed.get()))));
    }
    if (fitsCodePage(text)) {
        variants.emplace_back("code page", String(make<CCPString>(source.get())));
        variants.emplace_back("code page slice", sliceOf(String(make<CCPString>(framed.get()))));
    }
    return variants;
}

// An argument in each form that can carry it: narrow (Latin-1), wide, String.
struct Arg {
    explicit Arg(const std::u32string& text) : string(utf32Of(text)) {
        latin1Valid = fitsLatin1(text);
        for (char32_t c : text) {
            latin1.push_back(char(c));
            if (c >= 0x10000) {
                wide.push_back(char16_t(0xD800 | ((c - 0x10000) >> 10)));
                wide.push_back(char16_t(0xDC00 | (c & 0x3FF)));
            } else {
                wide.push_back(char16_t(c));
            }
        }
    }
    template <class F> void forEach(F f) const {
        if (latin1Valid)
            f(latin1.c_str());
        f(wide.c_str());
        f(string);
    }

    std::string latin1;
    bool latin1Valid;
    std::u16string wide;
    String string;
};

// Runs a check over every variant of the text and every form of the argument.
template <class F> void check(const std::u32string& text, const std::u32string& argument, F f) {
    for (const auto& [name, self] : variantsOf(text)) {
        SCOPED_TRACE(name);
        Arg(argument).forEach([&](const auto& arg) { f(self, arg); });
    }
}

} // namespace

TEST(StringOperations, ComparisonEdgeCases) {
    check(U"abc", U"ab", [](const String& s, const auto& a) { EXPECT_EQ(s->compare(a, 0, -1), 1); });
    check(U"abc", U"abcd", [](const String& s, const auto& a) { EXPECT_EQ(s->compare(a, 0, -1), -1); });
    check(U"abc", U"abc", [](const String& s, const auto& a) { EXPECT_EQ(s->compare(a, 0, -1), 0); });
    check(U"abc", U"abd", [](const String& s, const auto& a) {
        EXPECT_EQ(s->compare(a, 0, 2), 0);
        EXPECT_EQ(s->compare(a, IString::START, 3), -1);
    });
    check(U"b", U"a\u00E9", [](const String& s, const auto& a) { EXPECT_EQ(s->compare(a), 1); });
    check(U"\u00E9", U"z", [](const String& s, const auto& a) { EXPECT_EQ(s->compare(a), 1); });
    check(U"ABC", U"abd", [](const String& s, const auto& a) { EXPECT_EQ(s->compareNoCase(a), -1); });
    check(U"ABC", U"abc", [](const String& s, const auto& a) { EXPECT_EQ(s->compareNoCase(a), 0); });
    check(U"A", U"_", [](const String& s, const auto& a) { EXPECT_EQ(s->compareNoCase(a), 1); });
    check(U"\u00DF", U"SS", [](const String& s, const auto& a) { EXPECT_NE(s->compareNoCase(a), 0); });
    check(U"\u03C2", U"\u03C3", [](const String& s, const auto& a) { EXPECT_NE(s->compareNoCase(a), 0); });
    check(U"\U00010428x", U"\U00010400X", [](const String& s, const auto& a) { EXPECT_TRUE(s->equalsNoCase(a)); });
    check(U"hello", U"llo", [](const String& s, const auto& a) { EXPECT_TRUE(s->equals(a, 2, -1)); });
    check(U"hello", U"ll", [](const String& s, const auto& a) {
        EXPECT_FALSE(s->equals(a, 2, -1));
        EXPECT_TRUE(s->equals(a, 2, 2));
        EXPECT_TRUE(s->equals(a, s->position(2), 2));
    });
    check(U"hello", U"ell", [](const String& s, const auto& a) { EXPECT_TRUE(s->startsWith(a, 1)); });
    check(U"hello", U"", [](const String& s, const auto& a) {
        EXPECT_TRUE(s->startsWith(a, 0));
        EXPECT_TRUE(s->startsWith(a, 5));
        EXPECT_TRUE(s->endsWith(a));
    });
    check(U"hello", U"hello!", [](const String& s, const auto& a) { EXPECT_FALSE(s->startsWith(a, 0)); });
    check(U"hello", U"lo", [](const String& s, const auto& a) { EXPECT_TRUE(s->endsWith(a)); });
    check(U"lo", U"hello", [](const String& s, const auto& a) { EXPECT_FALSE(s->endsWith(a)); });
    check(U"Hello", U"LO", [](const String& s, const auto& a) {
        EXPECT_TRUE(s->endsWithNoCase(a));
        EXPECT_FALSE(s->endsWith(a));
        EXPECT_TRUE(s->startsWithNoCase(Arg(U"hE").string));
    });
    // A narrow argument is Latin-1, whatever the encoding of the string.
    check(U"\u00E4", U"\u00E4", [](const String& s, const auto&) { EXPECT_TRUE(s->equals("\xE4")); });
}

TEST(StringOperations, HashesAndCaseInsensitiveKeys) {
    EXPECT_EQ(String("")->hashCode(), 0u);
    EXPECT_EQ(String("a")->hashCode(), 97u);
    EXPECT_EQ(String("ab")->hashCode(), 882u);
    const String whole = utf32Of(U"Stra\u00DFe \U0001F600 \u0130");
    for (const auto& [name, s] : variantsOf(U"Stra\u00DFe \U0001F600 \u0130")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(s->hashCode(), whole->hashCode());
    }
    // Texts equal without case fold to one key, which hashes alike.
    const String upper(u"\u00C9T\u00C9 \u0391\u0392 \U00010400");
    const String lower(u"\u00E9t\u00E9 \u03B1\u03B2 \U00010428");
    ASSERT_TRUE(upper->equalsNoCase(lower));
    EXPECT_EQ(upper.foldCase().hashCode(), lower.foldCase().hashCode());
    EXPECT_TRUE(upper.foldCase() == lower.foldCase());
}

TEST(StringOperations, CompareToAnotherObject) {
    String text("abc");
    EXPECT_EQ(text->compareTo(String(u"abd").get()), -1);
    EXPECT_EQ(text->compareTo(String(u"abc").get()), 0);
    class COther : public CObject, public virtual IComparable {
    public:
        int compareTo(IComparable*) override { return 0; }
    };
    P<COther> other = make<COther>();
    const int order = text->compareTo(other.get());
    EXPECT_TRUE(order == 1 || order == -1);
}

TEST(StringOperations, CollationFollowsTheLocale) {
    String text(u"b");
    EXPECT_GT(text->collate(u"a"), 0);
    EXPECT_LT(text->collate("c"), 0);
    EXPECT_EQ(text->collate(String("b")), 0);
    EXPECT_EQ(String("ABC")->collateNoCase(u"abc"), 0);
    EXPECT_EQ(text->collate(static_cast<const char16_t*>(nullptr)) > 0, true);
}

TEST(StringOperations, SearchEdgeCases) {
    auto indexIs = [](const String& s, Pos found, int32_t index) {
        if (index < 0) {
            EXPECT_EQ(found, IString::NOT_FOUND);
        } else {
            EXPECT_EQ(found.index, index);
            EXPECT_EQ(found, s->position(index)); // the byte offset belongs to the index
        }
    };
    check(U"abcabc", U"bc", [&](const String& s, const auto& a) {
        indexIs(s, s->find(a, 0), 1);
        indexIs(s, s->find(a, 2), 4);
        indexIs(s, s->find(a, s->position(5)), -1);
        indexIs(s, s->findLast(a, -1), 4);
        indexIs(s, s->findLast(a, 3), 1);
        indexIs(s, s->findLast(a, 0), -1);
        EXPECT_EQ(s->count(a), 2);
    });
    check(U"abcabc", U"bd", [&](const String& s, const auto& a) { indexIs(s, s->find(a), -1); });
    check(U"abc", U"abcd", [&](const String& s, const auto& a) {
        indexIs(s, s->find(a), -1);
        indexIs(s, s->findLast(a), -1);
        EXPECT_EQ(s->count(a), 0);
    });
    check(U"abcabc", U"", [&](const String& s, const auto& a) {
        indexIs(s, s->find(a, 3), 3);
        indexIs(s, s->findLast(a, 2), 2);
        EXPECT_EQ(s->findLast(a, -1), Pos({6, s->getByteLength()}));
        EXPECT_EQ(s->count(a), 0);
    });
    check(U"Hello", U"LL", [&](const String& s, const auto& a) {
        indexIs(s, s->findNoCase(a), 2);
        indexIs(s, s->find(a), -1);
        indexIs(s, s->findLastNoCase(a), 2);
    });
    check(U"aaaa", U"aa", [&](const String& s, const auto& a) { EXPECT_EQ(s->count(a), 2); });
    check(U"aAa", U"a", [&](const String& s, const auto& a) {
        EXPECT_EQ(s->countNoCase(a), 3);
        EXPECT_EQ(s->count(a), 2);
    });
    for (const auto& [name, s] : variantsOf(U"abcabc \u00E9\U0001F600")) {
        SCOPED_TRACE(name);
        indexIs(s, s->findLast(U'a', 3), 3);
        indexIs(s, s->findLast(U'a', 2), 0);
        indexIs(s, s->findLast(U'\u00C9'), -1);
        indexIs(s, s->findLastNoCase(U'\u00C9'), 7);
        indexIs(s, s->find(U'c', 3), 5);
        EXPECT_EQ(s->count(U'a'), 2);
        int32_t which = 7;
        const char* caBc[] = {"ca", "bc", nullptr};
        const char16_t* bcB[] = {u"bc", u"b", nullptr};
        const char* abC[] = {"ab", "c", nullptr};
        const char* abcA[] = {"abc", "a", nullptr};
        indexIs(s, s->findFirstOf(TextList<const char*>(caBc), 0, &which), 1);
        EXPECT_EQ(which, 1);
        indexIs(s, s->findFirstOf(TextList<const char16_t*>(bcB), 0, &which), 1);
        EXPECT_EQ(which, 0);
        const String entries[] = {String("zz"), String(u"")};
        indexIs(s, s->findFirstOf(TextList<String>(entries, 2), 0, &which), -1);
        EXPECT_EQ(which, -1);
        indexIs(s, s->findLastOf(TextList<const char*>(abC), -1, &which), 5);
        EXPECT_EQ(which, 1);
        indexIs(s, s->findLastOf(TextRef<char>("ba"), 4, &which), 4);
        EXPECT_EQ(which, 0);
        indexIs(s, s->findFirstOfNoCase(TextRef<char16_t>(u"\u00C9C"), 0, &which), 2);
        EXPECT_EQ(which, 1);
        indexIs(s, s->findFirstOf(TextRef<char32_t>(U"\U0001F600"), 0, &which), 8);
        EXPECT_EQ(which, 0);
        EXPECT_EQ(s->countOf(TextRef<char>("ab")), 4);
        EXPECT_EQ(s->countOf(TextList<const char*>(abcA)), 2);
    }
    check(U"hello", U"ol", [&](const String& s, const auto&) {
        int32_t which = -5;
        indexIs(s, s->findFirstOf(TextRef<char>("ol"), 0, &which), 2);
        EXPECT_EQ(which, 1);
        EXPECT_EQ(s->countOf(TextRef<char16_t>(u"lo")), 3);
        indexIs(s, s->findFirstOf(TextRef<char>("xyz"), 0, &which), -1);
        EXPECT_EQ(which, -1);
    });
}

TEST(StringOperations, SlicesAndSplicing) {
    check(U"hello", U"EY", [](const String& s, const auto& a) {
        EXPECT_EQ(textOf(s->splice(a, 1, 3)), "hEYo");
        EXPECT_EQ(textOf(s->splice(a, 1, -1)), "hEY");
        EXPECT_EQ(textOf(s->splice(a, 1, 0)), "hEYello");
        EXPECT_EQ(textOf(s->splice(a, s->position(5), 0)), "helloEY");
        EXPECT_EQ(textOf(s->splice(a, 0, 99)), "EY");
        String sliced(s->slice(1, 3));
        EXPECT_EQ(textOf(sliced), "el");
        String tail(s->slice(2, -1));
        EXPECT_EQ(textOf(tail), "llo");
        EXPECT_FALSE(tail->isZeroTerminated());
    });
    check(U"ab", U"cd", [](const String& s, const auto& a) {
        String appended(s->append(a));
        EXPECT_EQ(textOf(appended), "abcd");
        EXPECT_TRUE(appended->isZeroTerminated());
        EXPECT_EQ(appended->getEncodingId(), s->getEncodingId());
        EXPECT_EQ(textOf(s->prepend(a)), "cdab");
    });
    check(U"ab", U"", [](const String& s, const auto& a) {
        String appended(s->append(a));
        EXPECT_NE(appended.get(), s.get()); // always a new string
        EXPECT_EQ(textOf(appended), "ab");
    });
    // The code page cannot hold U+4E00: the result is UTF-8, inserted at the copy's end.
    String cp(make<CCPString>("\xE9", -1, -1, CString::STORAGE_STATIC));
    String appended(cp->append(u"\u4E00"));
    EXPECT_EQ(appended->getEncodingId(), ICharEncoding::UTF8_ID);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(appended->getData())), "\xC3\xA9\xE4\xB8\x80");
    String spliced(String(make<CCPString>("hello", -1, -1, CString::STORAGE_STATIC))->splice(u"\u4E00", 1, 3));
    EXPECT_EQ(spliced->getEncodingId(), ICharEncoding::UTF8_ID);
    EXPECT_EQ(textOf(spliced), "h\u4E00o");
    // Latin-1 writes "?" and stays Latin-1; UTF-16 keeps the euro sign.
    String latin1(String(make<CLatin1String>("ab", -1, CString::STORAGE_STATIC))->append(u"\u20AC"));
    EXPECT_EQ(latin1->getEncodingId(), ICharEncoding::LATIN1_ID);
    EXPECT_EQ(textOf(latin1), "ab?");
    EXPECT_EQ(textOf(String(u"ab")->append(u"\u20AC")), "ab\u20AC");
    // A null string is an ordinary empty operand; the result is never null.
    String joined(String()->append(String()));
    EXPECT_FALSE(joined->isNull());
    EXPECT_TRUE(joined->isEmpty());
}

TEST(StringOperations, Tokens) {
    for (const auto& [name, s] : variantsOf(U"a,b,,c")) {
        SCOPED_TRACE(name);
        std::vector<std::string> tokens;
        Pos pos = IString::START;
        while (P<IString> token = s->nextToken(U',', pos))
            tokens.push_back(textOf(String(token)));
        EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "", "c"}));
        EXPECT_EQ(pos, IString::END);
        pos = IString::START;
        tokens.clear();
        while (P<IString> token = s->nextToken(",,", pos))
            tokens.push_back(textOf(String(token)));
        EXPECT_EQ(tokens, (std::vector<std::string>{"a,b", "c"}));
    }
    for (const auto& [name, s] : variantsOf(U"a, b")) {
        SCOPED_TRACE(name);
        const char16_t* separators[] = {u", ", u",", nullptr};
        Pos pos = IString::START;
        int32_t which = 9;
        EXPECT_EQ(textOf(String(s->nextTokenOf(TextList<const char16_t*>(separators), pos, &which))), "a");
        EXPECT_EQ(which, 0);
        EXPECT_EQ(pos, s->position(3));
        EXPECT_EQ(textOf(String(s->nextTokenOf(TextList<const char16_t*>(separators), pos, &which))), "b");
        EXPECT_EQ(which, -1);
        EXPECT_EQ(pos, IString::END);
        EXPECT_EQ(s->nextTokenOf(TextList<const char16_t*>(separators), pos, &which).get(), nullptr);
        EXPECT_EQ(which, -1);
        pos = IString::START;
        EXPECT_EQ(textOf(String(s->nextTokenOfNoCase(TextRef<char>(" ,"), pos, &which))), "a");
        EXPECT_EQ(which, 1);
        EXPECT_EQ(textOf(String(s->nextTokenOfNoCase(TextRef<char>(" ,"), pos, &which))), "");
        EXPECT_EQ(which, 0);
    }
    for (const auto& [name, s] : variantsOf(U"aXbxc")) {
        SCOPED_TRACE(name);
        Pos pos = IString::START;
        EXPECT_EQ(textOf(String(s->nextTokenNoCase(u"x", pos))), "a");
        EXPECT_EQ(textOf(String(s->nextTokenNoCase(u"x", pos))), "b");
        EXPECT_EQ(textOf(String(s->nextTokenNoCase(u"x", pos))), "c");
        EXPECT_EQ(s->nextTokenNoCase(u"x", pos).get(), nullptr);
        pos = IString::START;
        EXPECT_THROW(s->nextToken("", pos), CInvalidArgError);
    }
    String empty(u"");
    Pos pos = IString::START;
    P<IString> first = empty->nextToken(u",", pos);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isEmpty());
    EXPECT_EQ(empty->nextToken(u",", pos).get(), nullptr);
}

TEST(StringOperations, Trimming) {
    for (const auto& [name, s] : variantsOf(U"  ab  ")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(String(s->trim(U' '))), "ab");
        EXPECT_EQ(textOf(String(s->trimLeft(U' '))), "ab  ");
        EXPECT_EQ(textOf(String(s->trimRight(U' '))), "  ab");
    }
    for (const auto& [name, s] : variantsOf(U"    ")) {
        SCOPED_TRACE(name);
        String trimmed(s->trim(U' '));
        EXPECT_TRUE(trimmed->isEmpty());
        EXPECT_FALSE(trimmed->isNull());
        EXPECT_TRUE(String(s->trimRight(TextRef<char>(" ")))->isEmpty());
    }
    for (const auto& [name, s] : variantsOf(U"ab")) {
        SCOPED_TRACE(name);
        String same(s->trim(U' '));
        EXPECT_EQ(textOf(same), "ab");
        EXPECT_EQ(same->getData(), s->getData()); // a slice over the same bytes
    }
    for (const auto& [name, s] : variantsOf(U"xXabx")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(String(s->trimNoCase(U'x'))), "ab");
        EXPECT_EQ(textOf(String(s->trim(U'x'))), "Xab");
        EXPECT_EQ(textOf(String(s->trimLeftNoCase(TextRef<char16_t>(u"X")))), "abx");
        EXPECT_EQ(textOf(String(s->trimRightNoCase(TextRef<char32_t>(U"X")))), "xXab");
    }
    for (const auto& [name, s] : variantsOf(U"\t a b \t")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(String(s->trim(TextRef<char>(" \t")))), "a b");
    }
}

TEST(StringOperations, Replacing) {
    for (const auto& [name, s] : variantsOf(U"aaa")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(String(s->replace("aa", "b"))), "ba");
        EXPECT_EQ(textOf(String(s->replace(u"aa", u"b"))), "ba");
        EXPECT_EQ(textOf(String(s->replace(String("aa"), String(u"\u00E9\u00E9")))), "\u00E9\u00E9a");
    }
    for (const auto& [name, s] : variantsOf(U"abc")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(String(s->replace("x", "y")).get(), s.get());
        EXPECT_EQ(String(s->replace("", "y")).get(), s.get());
        EXPECT_EQ(String(s->replace(U'x', U'y')).get(), s.get());
        EXPECT_EQ(String(s->replaceEach(TextRef<char>("xyz"), U'.')).get(), s.get());
    }
    for (const auto& [name, s] : variantsOf(U"aAb")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(String(s->replaceNoCase("a", "c"))), "ccb");
        EXPECT_EQ(textOf(String(s->replaceNoCase(U'a', U'c'))), "ccb");
        EXPECT_EQ(textOf(String(s->replace(U'a', U'c'))), "cAb");
    }
    for (const auto& [name, s] : variantsOf(U"a-b_c")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(String(s->replaceEach(TextRef<char>("-_"), U'.'))), "a.b.c");
        EXPECT_EQ(textOf(String(s->replaceEach(TextRef<char16_t>(u"-_"), String("==")))), "a==b==c");
    }
    for (const auto& [name, s] : variantsOf(U"one two")) {
        SCOPED_TRACE(name);
        const char* list[] = {"one", "on", nullptr};
        EXPECT_EQ(textOf(String(s->replaceEach(TextList<const char*>(list), "X"))), "X two");
        const char* upper[] = {"TWO", "O", nullptr};
        EXPECT_EQ(textOf(String(s->replaceEachNoCase(TextList<const char*>(upper), "_"))), "_ne _");
    }
    // A replacement the encoding cannot hold: UTF-16 keeps it, the code page turns to
    // UTF-8, Latin-1 writes "?".
    const struct {
        String text;
        int32_t encoding;
        std::string expected;
    } cases[] = {
        {String(u"a-b"), ICharEncoding::UTF16_ID, "a\U0001F600b"},
        {String("a-b"), ICharEncoding::UTF8_ID, "a\U0001F600b"},
        {String(make<CLatin1String>("a-b", -1, CString::STORAGE_STATIC)), ICharEncoding::LATIN1_ID, "a?b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        String replaced(c.text->replace(U'-', U'\U0001F600'));
        EXPECT_EQ(replaced->getEncodingId(), c.encoding);
        EXPECT_EQ(textOf(replaced), c.expected);
        EXPECT_TRUE(replaced->isZeroTerminated());
    }
}

TEST(StringOperations, CaseConversion) {
    for (const auto& [name, s] : variantsOf(U"stra\u00DFe \u00E9")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(String(s->toUpperCase())), "STRA\u00DFE \u00C9");
    }
    for (const auto& [name, s] : variantsOf(U"ABC")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textOf(String(s->toLowerCase())), "abc");
    }
    for (const auto& [name, s] : variantsOf(U"abc 1")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(String(s->toLowerCase()).get(), s.get());
    }
    for (const auto& [name, s] : variantsOf(U"\U00010428\u03C3")) {
        SCOPED_TRACE(name);
        String upper(s->toUpperCase());
        EXPECT_EQ(textOf(upper), "\U00010400\u03A3");
        EXPECT_EQ(upper->getEncodingId(), s->getEncodingId());
    }
    String latin1(make<CLatin1String>("a\xE9", -1, CString::STORAGE_STATIC));
    String upper(latin1->toUpperCase());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(upper->getData()), 2), "A\xC9");
    // The lower case of U+0130 is one byte shorter in UTF-8.
    String dotted(make<CUTF8String>("\xC4\xB0", -1, -1, CString::STORAGE_STATIC));
    String lower(dotted->toLowerCase());
    EXPECT_EQ(lower->getByteLength(), 1);
    EXPECT_EQ(lower->getData()[0], 0x69);
    // The upper case of the micro sign is not in the code page.
    String micro(make<CCPString>("\xB5", -1, -1, CString::STORAGE_STATIC));
    String microUpper(micro->toUpperCase());
    EXPECT_EQ(microUpper->getEncodingId(), ICharEncoding::UTF8_ID);
    EXPECT_EQ(textOf(microUpper), "\u039C");
    EXPECT_EQ(String(String()->toUpperCase()).get(), String().get());
}

TEST(StringOperations, CharacterAccess) {
    String text(make<CUTF8String>("a\xC3\xA9", -1, -1, CString::STORAGE_STATIC));
    EXPECT_EQ(text->position(-1), IString::END);
    EXPECT_EQ(text->position(0), IString::START);
    EXPECT_EQ(text->position(1), Pos({1, 1}));
    EXPECT_EQ(text->position(2), Pos({2, 3}));
    Pos pos = IString::START;
    EXPECT_EQ(text->next(pos), U'a');
    EXPECT_EQ(text->next(pos), U'\u00E9');
    EXPECT_EQ(pos, Pos({2, 3}));
    EXPECT_EQ(text->next(pos), 0u);
    EXPECT_EQ(pos, Pos({2, 3}));
    EXPECT_EQ(text->previous(pos), U'\u00E9');
    EXPECT_EQ(pos, Pos({1, 1}));
    EXPECT_EQ(text->previous(pos), U'a');
    EXPECT_EQ(text->previous(pos), 0u);
    EXPECT_EQ(text->advance(IString::START, 2), Pos({2, 3}));
    EXPECT_EQ(text->advance(Pos({2, 3}), -1), Pos({1, 1}));
    EXPECT_EQ(text->advance(IString::END, 0), Pos({2, 3}));
    EXPECT_TRUE(text->canReverse());

    for (const auto& [name, s] : variantsOf(U"x\u00E9\U0001F600")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(s->charAt(2), U'\U0001F600');
        EXPECT_EQ(s->charAt(s->position(1)), U'\u00E9');
        EXPECT_EQ(s->safeCharAt(5), 0u);
        EXPECT_EQ(s->safeCharAt(-1), 0u);
        EXPECT_EQ(s->safeCharAt(3), 0u);
        // Indexes and positions outside the text are refused rather than read.
        EXPECT_THROW(s->charAt(3), CInvalidArgError);
        EXPECT_THROW(s->position(4), CInvalidArgError);
        EXPECT_THROW(s->advance(IString::START, 4), CInvalidArgError);
        EXPECT_THROW(s->slice(Pos({0, 0}), Pos({1, 999})), CInvalidArgError);
        EXPECT_THROW(s->slice(2, 1), CInvalidArgError);
        EXPECT_THROW(s->compare("x", 0, -2), CInvalidArgError);
    }

    String codePage("ab");
    Pos end = codePage->position(2);
    EXPECT_FALSE(codePage->canReverse());
    EXPECT_THROW(codePage->previous(end), CMethodNotImplementedError);
    // Backward searches still work on the code page, forwards.
    EXPECT_EQ(codePage->findLast(U'a').index, 0);
    EXPECT_EQ(textOf(String(codePage->trimRight(U'b'))), "a");

    String invalid(make<CUTF8String>("a\xFF"
                                     "b",
                                     -1, -1, CString::STORAGE_STATIC));
    EXPECT_EQ(invalid->getLength(), 2);
    EXPECT_EQ(textOf(invalid), "ab");
    EXPECT_EQ(invalid->charAt(1), U'b');
    String overlong(make<CUTF8String>("\xC0\x80\xC1\x81\xED\xA0\x80", -1, -1, CString::STORAGE_STATIC));
    EXPECT_EQ(overlong->getLength(), 2);
    EXPECT_EQ(overlong->charAt(0), U'A');
    EXPECT_EQ(overlong->charAt(1), char32_t(0xD800));

    String copied(make<CUTF8String>("abc", -1, -1, CString::STORAGE_COPY));
    EXPECT_EQ(String(copied->toZeroTerminated()).get(), copied.get());
    String slice(copied->slice(0, -1));
    EXPECT_NE(String(slice->toZeroTerminated()).get(), slice.get());
}

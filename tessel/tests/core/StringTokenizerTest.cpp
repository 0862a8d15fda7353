#include "CoreTestText.h"
#include "tessel/CStringTokenizerEnum.h"
#include "tessel/ICharEncoding.h"
#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tessel;

namespace {

using Token = std::optional<std::string>; // nullopt: the null string

struct Case {
    String text;
    char16_t separator;
    std::vector<Token> tokens;
};

} // namespace

TEST(StringTokenizer, TokensCountsAndEnd) {
    const Case cases[] = {
        {String("a,,b"), u',', {"a", std::nullopt, "b"}},
        {String("a,"), u',', {"a"}},
        {String(",a"), u',', {std::nullopt, "a"}},
        {String(","), u',', {std::nullopt}},
        {String(",,"), u',', {std::nullopt, std::nullopt}},
        {String(""), u',', {}},
        {String(), u',', {}},
        {String("abc"), u',', {"abc"}},
        {String("one two  three"), u' ', {"one", "two", std::nullopt, "three"}},
        {fromUTF8("\xC3\xA9;\xF0\x9F\x98\x80x;"), u';', {"\u00E9", "\U0001F600x"}},
        {fromLatin1("a\xE9" "b\xE9"), u'\u00E9', {"a", "b"}},
        {String(String("[p|q|r]")->slice(1, 6)), u'|', {"p", "q", "r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + textOf(c.text) + "'");
        const P<CStringTokenizerEnum> tokenizer = make<CStringTokenizerEnum>(c.text, c.separator);
        EXPECT_EQ(tokenizer->countTokens(), static_cast<int32_t>(c.tokens.size()));
        for (size_t i = 0; i < c.tokens.size(); ++i) {
            SCOPED_TRACE("token " + std::to_string(i));
            ASSERT_TRUE(tokenizer->hasMoreElements());
            EXPECT_EQ(tokenizer->countTokens(), static_cast<int32_t>(c.tokens.size() - i));
            const String token = tokenizer->next();
            if (c.tokens[i]) {
                EXPECT_FALSE(token->isNull());
                EXPECT_EQ(textOf(token), *c.tokens[i]);
                EXPECT_EQ(token->getEncodingId(), ICharEncoding::UTF16_ID);
                EXPECT_TRUE(token->isZeroTerminated());
            } else {
                EXPECT_TRUE(token->isNull());
            }
        }
        EXPECT_FALSE(tokenizer->hasMoreElements());
        EXPECT_EQ(tokenizer->countTokens(), 0);
        // At the end it stays at the end.
        EXPECT_TRUE(tokenizer->next()->isNull());
        EXPECT_FALSE(tokenizer->hasMoreElements());
    }
}

TEST(StringTokenizer, TokensOutliveTheTokenizerAndTheText) {
    String token;
    {
        String text = fromUTF8("first,second");
        const P<CStringTokenizerEnum> tokenizer = make<CStringTokenizerEnum>(text, u',');
        text = String();
        tokenizer->next();
        token = tokenizer->next();
    }
    EXPECT_EQ(textOf(token), "second");
}

TEST(StringTokenizer, CountingDoesNotMove) {
    const P<CStringTokenizerEnum> tokenizer = make<CStringTokenizerEnum>(String(u"x;y;z"), u';');
    EXPECT_EQ(tokenizer->countTokens(), 3);
    EXPECT_EQ(tokenizer->countTokens(), 3);
    EXPECT_EQ(textOf(tokenizer->next()), "x");
    EXPECT_EQ(tokenizer->countTokens(), 2);
    EXPECT_EQ(textOf(tokenizer->next()), "y");
}

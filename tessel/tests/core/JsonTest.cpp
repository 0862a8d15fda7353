#include "CoreTestText.h"
#include "StreamTestSupport.h"
#include "tessel/CException.h"
#include "tessel/CJsonParser.h"
#include "tessel/CJsonPrinter.h"
#include "tessel/CStreamError.h"
#include "tessel/CVariant.h"
#include "tessel/CVariantArray.h"
#include "tessel/CVariantMap.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace tessel;

namespace {

String utf8(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

P<IVariant> parseText(const std::string& text) {
    return make<CJsonParser>()->parse(utf8(text));
}

std::string compact(IVariant* value) {
    return textOf(make<CJsonPrinter>(false)->printValue(value));
}

std::string pretty(IVariant* value) {
    return textOf(make<CJsonPrinter>(true)->printValue(value));
}

enum class Failure { NONE, PARSE, JSON, END_OF_STREAM };

struct ParseCase {
    std::string text;
    // Compact print of the result, or the expected message.
    std::string expected;
    Failure failure = Failure::NONE;
};

void checkParse(const ParseCase& c) {
    SCOPED_TRACE(c.text);
    try {
        P<IVariant> result = parseText(c.text);
        EXPECT_EQ(c.failure, Failure::NONE) << "no error";
        EXPECT_EQ(compact(result), c.expected);
    } catch (const CParseError& error) {
        EXPECT_EQ(c.failure, Failure::PARSE);
        EXPECT_EQ(textOf(error.getMessage()), c.expected);
    } catch (const CJsonParserError& error) {
        EXPECT_EQ(c.failure, Failure::JSON);
        EXPECT_EQ(textOf(error.getName()), "JSONParser Error");
        EXPECT_EQ(textOf(error.getMessage()), c.expected);
    } catch (const CEndOfStreamError&) {
        EXPECT_EQ(c.failure, Failure::END_OF_STREAM);
    }
}

std::string nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

template <class T> T* as(IVariant* value) {
    return queryCast<T>(value);
}

} // namespace

TEST(JsonParser, RootsPreamblesAndTrailingText) {
    EXPECT_EQ(parseText("").get(), nullptr);
    const ParseCase cases[] = {
        {"   ", "unexpected end of stream", Failure::PARSE},
        {"42", "unexpected end of stream", Failure::PARSE},
        {"xyz {\"a\":1}", "{\"a\":1}"},
        {"\"a[1]\"", "[1]"},
        {"[1] garbage", "[1]"},
        {" \r\n\t{ \"a\" :\t[ ] , \"b\" : { } }", "{\"a\":[],\"b\":{}}"},
        {"[1", "unexpected end of stream", Failure::PARSE},
        {"[1 ", "end of stream found while advancing ignored chars", Failure::PARSE},
        {"{\"a\" 1}", "Expected char ':' not found at postion 12 - found '1'", Failure::PARSE},
        {"{a:1}", "Expected char '\"' not found at postion 4 - found 'a'", Failure::PARSE},
        {"{\"a\":1,\"a\":2}", "{\"a\":2}"},
        {"[1,]", "unknown object for parse value", Failure::JSON},
        {"[1 2]", "Expected char ']' not found at postion 8 - found '2'", Failure::PARSE},
        {"{\"a\":1 \"b\":2}", "Expected char '}' not found at postion 16 - found '\"'", Failure::PARSE},
        {"[x]", "unknown object for parse value", Failure::JSON},
    };
    for (const ParseCase& c : cases)
        checkParse(c);
}

TEST(JsonParser, Numbers) {
    const ParseCase cases[] = {
        {"[0]", "[0]"},
        {"[-0]", "[0]"},
        {"[1.5]", "[1.5]"},
        {"[-1.5]", "[-1.5]"},
        {"[1.000001]", "[1.000001]"},
        {"[1e1]", "[10.0]"},
        {"[1e2]", "[100.0]"},
        {"[1E+2]", "[100.0]"},
        {"[2.5e-1]", "[0.25]"},
        {"[5e-1]", "[0.5]"},
        {"[1.]", "[1.0]"},
        {"[0123]", "Expected char ']' not found at postion 6 - found '1'", Failure::PARSE},
        {"[9007199254740993]", "[9007199254740993]"},
        {"[-9223372036854775808]", "[-9223372036854775808]"},
        {"[9223372036854775807]", "[9223372036854775807]"},
        {"[9223372036854775808]", "[9.223372036854776e+18]"},
        {"[99999999999999999999]", "[1e+20]"},
        {"[0.1,-0.0,1e-7]", "[0.1,-0.0,1e-07]"},
        {"[123456789012345678901234567890e-10]", "[1.2345678901234567e+19]"},
    };
    for (const ParseCase& c : cases)
        checkParse(c);

    P<CVariantArray> array = queryCast<CVariantArray>(parseText("[0, 1.0, 1e1, 9007199254740993]"));
    ASSERT_NE(array.get(), nullptr);
    EXPECT_NE(as<CVariantInt64>(array->get(0)), nullptr);
    EXPECT_NE(as<CVariantDouble>(array->get(1)), nullptr);
    EXPECT_NE(as<CVariantDouble>(array->get(2)), nullptr);
    EXPECT_EQ(as<CVariantInt64>(array->get(3))->getValue(), 9007199254740993LL);
}

TEST(JsonParser, HugeExponentsSaturateQuickly) {
    P<CVariantArray> array =
        queryCast<CVariantArray>(parseText("[1e999999999, -1e999999999, 1e-999999999, -1e-999999999, 5e-324, "
                                           "0.0000000000000000000001e-400, 100000000000000000000000e300]"));
    ASSERT_NE(array.get(), nullptr);
    auto value = [&](int i) { return as<CVariantDouble>(array->get(i))->getValue(); };
    EXPECT_EQ(value(0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(value(1), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(value(2), 0.0);
    EXPECT_FALSE(std::signbit(value(2)));
    EXPECT_EQ(value(3), 0.0);
    EXPECT_TRUE(std::signbit(value(3)));
    EXPECT_EQ(value(4), 5e-324);
    EXPECT_EQ(value(5), 0.0);
    EXPECT_EQ(value(6), std::numeric_limits<double>::infinity());
}

TEST(JsonParser, Strings) {
    const ParseCase cases[] = {
        {"[\"\\u0041\"]", "[\"A\"]"},
        {"[\"\\U00e9\\u00E9\"]", "[\"\xC3\xA9\xC3\xA9\"]"},
        {"[\"\\ud83d\\ude00\"]", "[\"\xF0\x9F\x98\x80\"]"},
        {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "[\"\\\"\\\\/\\b\\f\\n\\r\\t\"]"},
        {"[\"\"]", "[\"\"]"},
        {"[\"\xE2\x82\xAC\"]", "[\"\xE2\x82\xAC\"]"},
        {"[\"\\x\"]", "unknown char in excaped string: x", Failure::JSON},
        {"[\"\\u12", "stream size to small for reading unicode char", Failure::JSON},
        {"[\"\\u00g1\"]", "could not parse unicode escaped string", Failure::JSON},
        {"[\"ab\\", "unexspected end of stream", Failure::JSON},
        {"[\"ab", "unexpected end of stream", Failure::PARSE},
        {"[\"", "unexpected end of stream", Failure::PARSE},
    };
    for (const ParseCase& c : cases)
        checkParse(c);

    // A surrogate pair stays two code units.
    P<CVariantArray> array = queryCast<CVariantArray>(parseText("[\"\\ud83d\\ude00\"]"));
    String text = toWChar(as<CVariantString>(array->get(0))->getValue());
    EXPECT_EQ(text->getByteLength(), 4);
}

TEST(JsonParser, LiteralsAndTheirMisspellings) {
    const ParseCase cases[] = {
        {"[true,false]", "[true,false]"},
        {"[True]", "could not parse boolean value", Failure::JSON},
        {"[FALSE]", "could not parse boolean value", Failure::JSON},
        {"[fals]", "could not parse boolean value", Failure::JSON},
        {"[tru", "", Failure::END_OF_STREAM},
        {"[null,NULL,Null,nUlL]", "[null,null,null,null]"},
        {"[nul]", "Expected char 'l' not found at postion 10 - found ']'", Failure::JSON},
        {"[nu", "unexpected end of stream", Failure::JSON},
    };
    for (const ParseCase& c : cases)
        checkParse(c);
}

TEST(JsonParser, NestingIsLimited) {
    P<IVariant> deepest = parseText(nested(CJsonParser::kMaxDepth));
    EXPECT_NE(deepest.get(), nullptr);
    checkParse({nested(CJsonParser::kMaxDepth + 1), "nesting too deep", Failure::JSON});
    checkParse({nested(300), "nesting too deep", Failure::JSON});
    std::string objects;
    for (int i = 0; i < 300; ++i)
        objects += "{\"a\":";
    checkParse({objects, "nesting too deep", Failure::JSON});
    // Depth counts nesting, not containers seen: many siblings are fine.
    std::string siblings = "[";
    for (int i = 0; i < 1000; ++i)
        siblings += "[[]],";
    siblings += "[]]";
    EXPECT_NE(parseText(siblings).get(), nullptr);
}

TEST(JsonParser, AParserServesOneParseAfterAnother) {
    P<CJsonParser> parser = make<CJsonParser>();
    EXPECT_THROW(parser->parse(utf8("[1,]")), CJsonParserError);
    EXPECT_EQ(compact(parser->parse(utf8("[1]"))), "[1]");
    EXPECT_EQ(compact(parser->parse(utf8("{\"a\":{}}"))), "{\"a\":{}}");
}

TEST(JsonParser, FilesAreUTF8UnlessMarked) {
    streamtest::TempFolder folder;
    streamtest::writeBytes(folder.file("plain.json"), "{\"name\": \"caf\xC3\xA9 \xE2\x82\xAC\"}");
    P<IVariant> plain = make<CJsonParser>()->parse(*streamtest::fileURI(folder.file("plain.json")));
    EXPECT_EQ(compact(plain), "{\"name\":\"caf\xC3\xA9 \xE2\x82\xAC\"}");

    std::string wide = "\xFF\xFE";
    for (char c : std::string("[\"\xE9\"]")) {
        wide += c;
        wide += '\0';
    }
    streamtest::writeBytes(folder.file("wide.json"), wide);
    P<IVariant> marked = make<CJsonParser>()->parse(*streamtest::fileURI(folder.file("wide.json")));
    EXPECT_EQ(compact(marked), "[\"\xC3\xA9\"]");

    EXPECT_THROW(make<CJsonParser>()->parse(*streamtest::fileURI(folder.file("missing.json"))), CException);
}

TEST(JsonPrinter, CompactAndPrettyShapes) {
    P<IVariant> tree = parseText("{\"b\":\"x\",\"a\":[1,2]}");
    EXPECT_EQ(compact(tree), "{\"a\":[1,2],\"b\":\"x\"}");
    EXPECT_EQ(pretty(tree), "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t],\n\t\"b\": \"x\"\n}");
    EXPECT_EQ(compact(parseText("[]")), "[]");
    EXPECT_EQ(pretty(parseText("[]")), "[\n\n]");
    EXPECT_EQ(pretty(parseText("{\"a\":{}}")), "{\n\t\"a\": {\n\n\t}\n}");
    EXPECT_EQ(compact(parseText("{\"b\":1,\"a\":[true,null]}")), "{\"a\":[true,null],\"b\":1}");

    // The indentation is back to nothing after each call.
    P<CJsonPrinter> printer = make<CJsonPrinter>(true);
    std::string first = textOf(printer->printValue(tree));
    EXPECT_EQ(textOf(printer->printValue(tree)), first);
}

TEST(JsonPrinter, StringsAreEscaped) {
    P<CVariantArray> array = make<CVariantArray>();
    array->add(make<CVariantString>(String(u"q\"b\\t\t/\u0001\u001f\b\f\n\r\u00e9\U0001F600")));
    EXPECT_EQ(compact(array), "[\"q\\\"b\\\\t\\t/\\u0001\\u001f\\b\\f\\n\\r\xC3\xA9\xF0\x9F\x98\x80\"]");
    P<CVariantMap> map = make<CVariantMap>();
    map->setInt64(String(u"k\"\n"), 1);
    EXPECT_EQ(compact(map), "{\"k\\\"\\n\":1}");
}

TEST(JsonPrinter, NumbersAndOtherKinds) {
    const struct {
        P<IVariant> value;
        const char* text;
    } cases[] = {
        {make<CVariantDouble>(0.1), "[0.1]"},
        {make<CVariantDouble>(3.0), "[3.0]"},
        {make<CVariantDouble>(-0.0), "[-0.0]"},
        {make<CVariantDouble>(1e20), "[1e+20]"},
        {make<CVariantDouble>(1.5e-5), "[1.5e-05]"},
        {make<CVariantDouble>(std::nan("")), "[null]"},
        {make<CVariantDouble>(-std::numeric_limits<double>::infinity()), "[null]"},
        {make<CVariantInt32>(-7), "[-7]"},
        {make<CVariantInt64>(-9223372036854775807LL - 1), "[-9223372036854775808]"},
        {make<CVariantBoolean>(false), "[false]"},
        {make<CVariantNull>(), "[null]"},
        {nullptr, "[null]"},
    };
    for (const auto& c : cases) {
        P<CVariantArray> array = make<CVariantArray>();
        array->add(c.value);
        EXPECT_EQ(compact(array), c.text);
    }
    EXPECT_TRUE(make<CJsonPrinter>(false)->printValue(nullptr)->isNull());
    EXPECT_EQ(compact(make<CVariantInt64>(5)), "5");
}

TEST(JsonPrinter, PrintedTreesParseBackEqual) {
    const char* trees[] = {
        "{\"a\":[1,2],\"b\":\"x\"}",
        "[[],{},[[{}]],\"\",0,-1,1.25,1e+300,5e-324,true,false,null]",
        "{\"\":{\"\":{\"\":[\"\\u0000\\\"\\\\\"]}},\"Z\":9223372036854775807,\"a\":-0.0}",
    };
    for (const char* text : trees) {
        P<IVariant> tree = parseText(text);
        for (bool isPretty : {false, true}) {
            String printed = make<CJsonPrinter>(isPretty)->printValue(tree);
            EXPECT_EQ(compact(make<CJsonParser>()->parse(printed)), compact(tree)) << text;
        }
        EXPECT_EQ(compact(tree), text);
    }
}

// Texts written by Python's json module in several styles parse into the trees Python
// had, and what we print from them reads back in Python (and jq) as those trees.
TEST(JsonFixture, PythonTextsParseAndPrintBack) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/json/cases.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::vector<std::pair<std::string, std::string>> cases;
    std::string line, text, canon;
    enum { NONE, TEXT, CANON } part = NONE;
    auto finish = [&] {
        if (part == CANON)
            cases.emplace_back(text, canon);
        text.clear();
        canon.clear();
    };
    while (std::getline(in, line)) {
        if (line == "--- text") {
            finish();
            part = TEXT;
        } else if (line == "--- canon") {
            part = CANON;
        } else if (part == TEXT) {
            text += line + "\n";
        } else if (part == CANON) {
            canon = line;
        }
    }
    finish();
    ASSERT_GE(cases.size(), 60u);

    streamtest::TempFolder folder;
    std::ofstream expected(folder.file("expected.txt"), std::ios::binary);
    std::ofstream printed(folder.file("printed.json"), std::ios::binary);
    for (const auto& [source, want] : cases) {
        P<IVariant> tree = parseText(source);
        ASSERT_NE(tree.get(), nullptr) << source;
        std::string ours = compact(tree);
        EXPECT_EQ(ours, want) << source;
        expected << want << "\n" << want << "\n";
        printed << ours << "\n" << pretty(tree) << "\n";
    }
    expected.close();
    printed.close();

    EXPECT_EQ(streamtest::runTool({"python3", std::string(TESSEL_TEST_DATA) + "/json/check_outputs.py",
                                   folder.file("expected.txt"), folder.file("printed.json")},
                                  folder.file("python.txt")),
              0)
        << streamtest::readBytes(folder.file("python.txt"));
    EXPECT_EQ(streamtest::runTool({"jq", "-e", ".", folder.file("printed.json")}, folder.file("jq.txt")), 0);
}

#include "CoreTestText.h"
#include "tessel/CString.h"
#include "tessel/String.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tessel;

namespace {

std::string fromHex(const std::string& hex) {
    if (hex == "-")
        return std::string();
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

String utf8String(const std::string& bytes) {
    return String(make<CUTF8String>(bytes.data(), int32_t(bytes.size()), -1, CString::STORAGE_COPY));
}

std::vector<std::string> fields(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    if (!line.empty() && line.back() == separator)
        parts.emplace_back();
    return parts;
}

} // namespace

// Python's str operations on random text, run once into a fixture by the script beside it.
TEST(StringPythonCases, AgreeWithPythonStr) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/strings/python_cases.txt");
    ASSERT_TRUE(in);
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = fields(line, '\t');
        ASSERT_EQ(f.size(), 4u) << line;
        const std::string& op = f[0];
        // Full case mappings and the final sigma are Python's, not ours.
        if (op[0] == '#')
            continue;
        SCOPED_TRACE(line);
        const String utf8 = utf8String(fromHex(f[1]));
        for (const String& text : {utf8, String(make<CUTF16String>(utf8.get()))}) {
            if (op == "find") {
                const std::vector<std::string> arg = fields(f[2], '@');
                const IString::Position found = text->find(utf8String(fromHex(arg[0])), std::stoi(arg[1]));
                EXPECT_EQ(found.index, std::stoi(f[3]));
            } else if (op == "rfind") {
                EXPECT_EQ(text->findLast(utf8String(fromHex(f[2]))).index, std::stoi(f[3]));
            } else if (op == "count") {
                EXPECT_EQ(text->count(utf8String(fromHex(f[2]))), std::stoi(f[3]));
            } else if (op == "split") {
                const std::string separator = fromHex(f[2]);
                std::vector<std::string> tokens;
                IString::Position pos = IString::START;
                while (P<IString> token = text->nextToken(separator.c_str(), pos))
                    tokens.push_back(textOf(String(token)));
                std::vector<std::string> expected;
                for (const std::string& part : fields(f[3], ','))
                    expected.push_back(fromHex(part));
                EXPECT_EQ(tokens, expected);
            } else if (op == "strip" || op == "lstrip" || op == "rstrip") {
                const std::string chars = fromHex(f[2]);
                const String setText = utf8String(chars);
                String wide(make<CUTF16String>(setText.get()));
                const TextRef<char16_t> ref(reinterpret_cast<const char16_t*>(wide->getData()),
                                            wide->getByteLength() / 2);
                String result(op == "strip"    ? text->trim(ref)
                              : op == "lstrip" ? text->trimLeft(ref)
                                               : text->trimRight(ref));
                EXPECT_EQ(textOf(result), fromHex(f[3]));
            } else if (op == "replace") {
                String result(text->replace(utf8String(fromHex(f[2])), String("<>")));
                EXPECT_EQ(textOf(result), fromHex(f[3]));
            } else if (op == "lower") {
                EXPECT_EQ(textOf(String(text->toLowerCase())), fromHex(f[3]));
            } else if (op == "upper") {
                EXPECT_EQ(textOf(String(text->toUpperCase())), fromHex(f[3]));
            } else {
                ADD_FAILURE() << "unknown operation " << op;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 5000);
}

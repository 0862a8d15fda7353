#include "tessel/CCharacterTables.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <string>
#include <vector>

using tessel::CCharacterTables;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char32_t kTableLimit = 0x2FA1E;

TEST(RunLengthDecodingTest, BytesExpandEveryHeaderForm) {
    const Bytes input{0x05, 0xC2, 0x07, 0x80, 0x00, 0x09};
    auto out = tessel::decodeRunLengthBytes(input, 69);
    ASSERT_TRUE(out.has_value());
    Bytes expected{5, 7, 7, 7};
    expected.insert(expected.end(), 65, 9);
    EXPECT_EQ(*out, expected);
}

TEST(RunLengthDecodingTest, LongestRunsOfEachForm) {
    auto shortRun = tessel::decodeRunLengthBytes(Bytes{0xFF, 0x80}, 64);
    ASSERT_TRUE(shortRun.has_value());
    EXPECT_EQ(*shortRun, Bytes(64, 0x80));

    auto longRun = tessel::decodeRunLengthBytes(Bytes{0xBF, 0xFF, 0xAA}, 16448);
    ASSERT_TRUE(longRun.has_value());
    EXPECT_EQ(*longRun, Bytes(16448, 0xAA));

    auto empty = tessel::decodeRunLengthBytes(Bytes{}, 0);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(RunLengthDecodingTest, MalformedStreamsGiveNothing) {
    struct Case {
        const char* what;
        Bytes input;
        size_t count;
    };
    const Case cases[] = {
        {"one element too few", {0x05, 0xC2, 0x07, 0x80, 0x00, 0x09}, 70},
        {"one element too many", {0x05, 0xC2, 0x07, 0x80, 0x00, 0x09}, 68},
        {"input left over", {0x05, 0x06}, 1},
        {"run value missing", {0x05, 0xC2}, 4},
        {"long run length byte missing", {0x80}, 65},
        {"long run value missing", {0x80, 0x00}, 65},
        {"empty input", {}, 1},
        {"elements from empty count", {0x01}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(tessel::decodeRunLengthBytes(c.input, c.count).has_value()) << c.what;
    }
}

TEST(RunLengthDecodingTest, SixteenBitValuesAreHighByteFirst) {
    // A header below 0x80 is the high byte of a single value.
    const Bytes input{0x12, 0x34, 0xC1, 0xAB, 0xCD, 0x80, 0x01, 0xFF, 0xFE};
    auto out = tessel::decodeRunLength16(input, 69);
    ASSERT_TRUE(out.has_value());
    std::vector<uint16_t> expected{0x1234, 0xABCD, 0xABCD};
    expected.insert(expected.end(), 66, 0xFFFE);
    EXPECT_EQ(*out, expected);

    EXPECT_FALSE(tessel::decodeRunLength16(input, 68).has_value());
    EXPECT_FALSE(tessel::decodeRunLength16(input, 70).has_value());
    EXPECT_FALSE(tessel::decodeRunLength16(Bytes{0x12}, 1).has_value());
    EXPECT_FALSE(tessel::decodeRunLength16(Bytes{0xC0, 0x12}, 1).has_value());
}

TEST(RunLengthDecodingTest, ThirtyTwoBitValuesAreSigned) {
    const Bytes input{0x00, 0x01, 0x02, 0x03, 0xC0, 0xFF, 0xFF, 0xFF, 0xFE, 0x80, 0x00, 0x00, 0x00, 0xA4, 0x21};
    auto out = tessel::decodeRunLength32(input, 67);
    ASSERT_TRUE(out.has_value());
    std::vector<int32_t> expected{0x00010203, -2};
    expected.insert(expected.end(), 65, 0xA421);
    EXPECT_EQ(*out, expected);

    EXPECT_FALSE(tessel::decodeRunLength32(input, 66).has_value());
    EXPECT_FALSE(tessel::decodeRunLength32(input, 68).has_value());
    EXPECT_FALSE(tessel::decodeRunLength32(Bytes{0x00, 0x01, 0x02}, 1).has_value());
}

// Small hand-made tables over 600 code points: two 512-blocks and five 128-blocks.
class SmallTablesTest : public ::testing::Test {
public:
    // Byte table: block 0 all 0x11, block 1 all 0x12. Index: 0 1 0 1 1.
    Bytes byteTable{0xFF, 0x11, 0xFF, 0x11, 0xFF, 0x12, 0xFF, 0x12};
    Bytes byteIndex{0x00, 0x01, 0x00, 0x01, 0x01};
    // Delta store: block 0 all zero; block 1 with 0 at entry 0, +32 at entries 1 to 26
    // and -100000 at entry 27, zero after.
    Bytes deltaStore{0x81, 0xC0, 0x00, 0x00, 0x00, 0x00,  // 512 + 1 zeros
                     0xD9, 0x00, 0x00, 0x00, 0x20,        // 26 x 32
                     0xC0, 0xFF, 0xFE, 0x79, 0x60,        // -100000
                     0x81, 0xA3, 0x00, 0x00, 0x00, 0x00}; // 484 zeros
    Bytes lowerMap{0x01, 0x00};
    Bytes upperMap{0x00, 0x01};
    Bytes titleMap{0x00, 0x00};

    tessel::SCharacterTableData data() const {
        tessel::SCharacterTableData d;
        d.limit = 600;
        d.byteTable = byteTable;
        d.byteBlockCount = 2;
        d.byteIndex = byteIndex;
        d.deltaStore = deltaStore;
        d.deltaBlockCount = 2;
        d.maps[0] = lowerMap;
        d.maps[1] = upperMap;
        d.maps[2] = titleMap;
        return d;
    }

    static void expectEmpty(const CCharacterTables& tables) {
        EXPECT_EQ(tables.getLimit(), 0u);
        for (char32_t c : {0x00u, 0x01u, 0x1Bu, 0x200u, 0x201u, 0x21Bu, 0x257u}) {
            EXPECT_EQ(tables.toLower(c), c);
            EXPECT_EQ(tables.toUpper(c), c);
            EXPECT_EQ(tables.toTitle(c), c);
            EXPECT_EQ(tables.getCategory(c), 0);
        }
    }
};

TEST_F(SmallTablesTest, LooksUpThroughSharedBlocks) {
    CCharacterTables tables(data());
    ASSERT_EQ(tables.getLimit(), 600u);

    EXPECT_EQ(tables.toLower(0x00), 0x00u);
    EXPECT_EQ(tables.toLower(0x01), 0x21u);
    EXPECT_EQ(tables.toLower(0x1A), 0x3Au);
    EXPECT_EQ(tables.toLower(0x1B), static_cast<char32_t>(0x1B - 100000));
    EXPECT_EQ(tables.toLower(0x201), 0x201u);
    EXPECT_EQ(tables.toUpper(0x01), 0x01u);
    EXPECT_EQ(tables.toUpper(0x201), 0x221u);
    EXPECT_EQ(tables.toUpper(0x257), 0x257u);
    EXPECT_EQ(tables.toTitle(0x201), 0x201u);

    EXPECT_EQ(tables.getCategory(0x00), 0x11);
    EXPECT_EQ(tables.getCategory(0x80), 0x12);
    EXPECT_EQ(tables.getCategory(0x100), 0x11);
    EXPECT_EQ(tables.getCategory(0x257), 0x12);

    // Block 1 of the upper map reaches up to 1023, but the limit ends the table.
    EXPECT_EQ(tables.toUpper(600), 600u);
    EXPECT_EQ(tables.getCategory(600), 0);
}

TEST_F(SmallTablesTest, AnyMalformedPartLeavesTheTablesEmpty) {
    struct Case {
        const char* what;
        Bytes SmallTablesTest::*member;
        Bytes value;
    };
    const Case cases[] = {
        {"byte table one element short", &SmallTablesTest::byteTable, {0xFF, 0x11, 0xFF, 0x11, 0xFF, 0x12, 0xFE, 0x12}},
        {"byte table one element over",
         &SmallTablesTest::byteTable,
         {0xFF, 0x11, 0xFF, 0x11, 0xFF, 0x12, 0xFF, 0x12, 0x00}},
        {"byte index one element short", &SmallTablesTest::byteIndex, {0x00, 0x01, 0x00, 0x01}},
        {"byte index one element over", &SmallTablesTest::byteIndex, {0x00, 0x01, 0x00, 0x01, 0x01, 0x01}},
        {"byte index names a missing block", &SmallTablesTest::byteIndex, {0x00, 0x01, 0x00, 0x02, 0x01}},
        {"delta store one element short", &SmallTablesTest::deltaStore, {0x81, 0xC0, 0x00, 0x00, 0x00, 0x00, 0xD9, 0x00,
                                                                         0x00, 0x00, 0x20, 0xC0, 0xFF, 0xFE, 0x79, 0x60,
                                                                         0x81, 0xA2, 0x00, 0x00, 0x00, 0x00}},
        {"delta store one element over", &SmallTablesTest::deltaStore, {0x81, 0xC0, 0x00, 0x00, 0x00, 0x00, 0xD9, 0x00,
                                                                        0x00, 0x00, 0x20, 0xC0, 0xFF, 0xFE, 0x79, 0x60,
                                                                        0x81, 0xA4, 0x00, 0x00, 0x00, 0x00}},
        {"delta store cut in a value", &SmallTablesTest::deltaStore, {0x81, 0xC0, 0x00, 0x00, 0x00}},
        {"lower map one element short", &SmallTablesTest::lowerMap, {0x01}},
        {"upper map one element over", &SmallTablesTest::upperMap, {0x00, 0x01, 0x01}},
        {"title map names a missing block", &SmallTablesTest::titleMap, {0x00, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes saved = this->*c.member;
        this->*c.member = c.value;
        CCharacterTables tables(data());
        expectEmpty(tables);
        this->*c.member = saved;
    }
}

TEST(CharacterTablesSizeTest, SizesBeyondWhatBlockNumbersAndUnicodeReachAreRefused) {
    // Well-formed streams of zeros; only the sizes are out of bounds.
    tessel::SCharacterTableData d;

    // Past the last code point: 0x110001 needs 8705 byte blocks and 2177 delta blocks.
    const Bytes byteTable{0xFF, 0x00, 0xFF, 0x00};
    const Bytes byteIndex{0xA1, 0xC0, 0x00};
    const Bytes deltaStore{0x81, 0xBF, 0x00, 0x00, 0x00, 0x00};
    const Bytes map{0x88, 0x40, 0x00};
    d.limit = 0x110001;
    d.byteTable = byteTable;
    d.byteBlockCount = 1;
    d.byteIndex = byteIndex;
    d.deltaStore = deltaStore;
    d.deltaBlockCount = 1;
    d.maps[0] = d.maps[1] = d.maps[2] = map;
    EXPECT_EQ(CCharacterTables(d).getLimit(), 0u);
    d.limit = 0x110000;
    const Bytes byteIndexFull{0xA1, 0xBF, 0x00};
    const Bytes mapFull{0x88, 0x3F, 0x00};
    d.byteIndex = byteIndexFull;
    d.maps[0] = d.maps[1] = d.maps[2] = mapFull;
    EXPECT_EQ(CCharacterTables(d).getLimit(), 0x110000u);

    // More delta blocks than a one-byte block number can reach: 257 x 512 = 8 x 16448.
    Bytes manyBlocks;
    for (int i = 0; i < 8; ++i)
        manyBlocks.insert(manyBlocks.end(), {0xBF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    d.deltaStore = manyBlocks;
    d.deltaBlockCount = 257;
    EXPECT_EQ(CCharacterTables(d).getLimit(), 0u);
}

TEST(BuiltinCharacterTablesTest, SimpleCaseMappings) {
    const CCharacterTables& t = CCharacterTables::get();
    ASSERT_EQ(t.getLimit(), static_cast<uint32_t>(kTableLimit));

    struct Case {
        char32_t c, lower, upper, title;
    };
    const Case cases[] = {
        {0x41, 0x61, 0x41, 0x41},
        {0x61, 0x61, 0x41, 0x41},
        {0xC0, 0xE0, 0xC0, 0xC0},
        {0x391, 0x3B1, 0x391, 0x391},
        {0x410, 0x430, 0x410, 0x410},
        {0x130, 0x69, 0x130, 0x130},
        {0x131, 0x131, 0x49, 0x49},
        {0x3C2, 0x3C2, 0x3A3, 0x3A3},
        {0x1C4, 0x1C6, 0x1C4, 0x1C5},
        {0x1C5, 0x1C6, 0x1C4, 0x1C5},
        {0x1C6, 0x1C6, 0x1C4, 0x1C5},
        {0x10400, 0x10428, 0x10400, 0x10400},
        // Characters whose upper case is several characters stay unchanged.
        {0xDF, 0xDF, 0xDF, 0xDF},
        {0x1E9E, 0xDF, 0x1E9E, 0x1E9E},
        // Deltas far beyond 15 bits.
        {0x25C, 0x25C, 0xA7AB, 0xA7AB},
        {0xA7AB, 0x25C, 0xA7AB, 0xA7AB},
        {0x13A0, 0xAB70, 0x13A0, 0x13A0},
        {0xAB70, 0xAB70, 0x13A0, 0x13A0},
        // Georgian: the title case of Mkhedruli is the letter itself.
        {0x10D0, 0x10D0, 0x1C90, 0x10D0},
        {0x1E900, 0x1E922, 0x1E900, 0x1E900},
        {0x1E922, 0x1E922, 0x1E900, 0x1E900},
        {0x30, 0x30, 0x30, 0x30},
        {0x2FA1D, 0x2FA1D, 0x2FA1D, 0x2FA1D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c.c));
        EXPECT_EQ(t.toLower(c.c), c.lower);
        EXPECT_EQ(t.toUpper(c.c), c.upper);
        EXPECT_EQ(t.toTitle(c.c), c.title);
    }
}

TEST(BuiltinCharacterTablesTest, CodePointsFromTheLimitOnAreUnchanged) {
    const CCharacterTables& t = CCharacterTables::get();
    for (char32_t c : {kTableLimit, char32_t{0x2FA1F}, char32_t{0xE0041}, char32_t{0x10FFFF}, char32_t{0x110000},
                       char32_t{0xFFFFFFFF}}) {
        EXPECT_EQ(t.toLower(c), c);
        EXPECT_EQ(t.toUpper(c), c);
        EXPECT_EQ(t.toTitle(c), c);
        EXPECT_EQ(t.getCategory(c), 0);
    }
}

// Our category code for each of ICU's general categories.
uint8_t categoryFromIcu(int8_t icu) {
    switch (static_cast<UCharCategory>(icu)) {
    case U_UPPERCASE_LETTER:
        return 0x11;
    case U_LOWERCASE_LETTER:
        return 0x12;
    case U_TITLECASE_LETTER:
        return 0x13;
    case U_MODIFIER_LETTER:
        return 0x14;
    case U_OTHER_LETTER:
        return 0x15;
    case U_NON_SPACING_MARK:
        return 0x21;
    case U_COMBINING_SPACING_MARK:
        return 0x22;
    case U_ENCLOSING_MARK:
        return 0x23;
    case U_DECIMAL_DIGIT_NUMBER:
        return 0x31;
    case U_LETTER_NUMBER:
        return 0x32;
    case U_OTHER_NUMBER:
        return 0x33;
    case U_CONNECTOR_PUNCTUATION:
        return 0x41;
    case U_DASH_PUNCTUATION:
        return 0x42;
    case U_START_PUNCTUATION:
        return 0x43;
    case U_END_PUNCTUATION:
        return 0x44;
    case U_INITIAL_PUNCTUATION:
        return 0x45;
    case U_FINAL_PUNCTUATION:
        return 0x46;
    case U_OTHER_PUNCTUATION:
        return 0x47;
    case U_MATH_SYMBOL:
        return 0x51;
    case U_CURRENCY_SYMBOL:
        return 0x52;
    case U_MODIFIER_SYMBOL:
        return 0x53;
    case U_OTHER_SYMBOL:
        return 0x54;
    case U_SPACE_SEPARATOR:
        return 0x61;
    case U_LINE_SEPARATOR:
        return 0x62;
    case U_PARAGRAPH_SEPARATOR:
        return 0x63;
    case U_CONTROL_CHAR:
        return 0x71;
    case U_FORMAT_CHAR:
        return 0x72;
    case U_SURROGATE:
        return 0x73;
    case U_PRIVATE_USE_CHAR:
        return 0x74;
    default:
        return 0x00;
    }
}

std::string hex(uint32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", c);
    return buffer;
}

// ICU 72 and the tables are both Unicode 15.0, so they agree on every code point.
TEST(BuiltinCharacterTablesTest, AgreeWithIcuBelowTheLimit) {
    ASSERT_EQ(U_ICU_VERSION_MAJOR_NUM, 72) << "the expected results are Unicode 15.0";
    const CCharacterTables& t = CCharacterTables::get();
    std::vector<std::string> mismatches;
    for (UChar32 c = 0; c < static_cast<UChar32>(kTableLimit); ++c) {
        const char32_t cp = static_cast<char32_t>(c);
        if (t.toLower(cp) != static_cast<char32_t>(u_tolower(c)))
            mismatches.push_back("lower " + hex(c));
        if (t.toUpper(cp) != static_cast<char32_t>(u_toupper(c)))
            mismatches.push_back("upper " + hex(c));
        if (t.toTitle(cp) != static_cast<char32_t>(u_totitle(c)))
            mismatches.push_back("title " + hex(c));
        if (t.getCategory(cp) != categoryFromIcu(u_charType(c)))
            mismatches.push_back("category " + hex(c));
        if (tessel::getUnicodeCategory(cp) != t.getCategory(cp))
            mismatches.push_back("getUnicodeCategory " + hex(c));
    }
    std::string listed;
    for (size_t i = 0; i < mismatches.size() && i < 20; ++i)
        listed += mismatches[i] + " ";
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " differences: " << listed;
}

TEST(UnicodeCategoryTest, CodePointsBeyondTheTable) {
    struct Case {
        char32_t c;
        uint8_t category;
    };
    const Case cases[] = {
        {0x41, 0x11},    {0x61, 0x12},    {0x01C5, 0x13},   {0x0300, 0x21},  {0x39, 0x31},     {0x20, 0x61},
        {0x0378, 0x00},  {0x2FA1D, 0x15}, {kTableLimit, 0}, {0x30000, 0},    {0xE0000, 0x72},  {0xE0001, 0x72},
        {0xE007F, 0x72}, {0xE0080, 0},    {0xE00FF, 0},     {0xE0100, 0x21}, {0xE01EF, 0x21},  {0xE01F0, 0},
        {0xEFFFF, 0},    {0xF0000, 0x74}, {0xFFFFD, 0x74},  {0xFFFFE, 0},    {0x100000, 0x74}, {0x10FFFD, 0x74},
        {0x10FFFF, 0},   {0x110000, 0},   {0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tessel::getUnicodeCategory(c.c), c.category) << hex(static_cast<uint32_t>(c.c));
    }
}

} // namespace

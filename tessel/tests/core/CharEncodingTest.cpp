#include "tessel/CCPCharEncoding.h"
#include "tessel/CException.h"
#include "tessel/CLatin1CharEncoding.h"
#include "tessel/CUTF16CharEncoding.h"
#include "tessel/CUTF32CharEncoding.h"
#include "tessel/CUTF8CharEncoding.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tessel;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes units16(std::initializer_list<char16_t> units) {
    Bytes bytes;
    for (char16_t unit : units) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return bytes;
}

ICharEncoding* encodingNamed(const std::string& name) {
    if (name == "cp")
        return getCPCharEncoding().get();
    if (name == "latin1")
        return getLatin1CharEncoding().get();
    if (name == "utf8")
        return getUTF8CharEncoding().get();
    if (name == "utf16")
        return getUTF16CharEncoding().get();
    return getUTF32CharEncoding().get();
}

Bytes readFile(const std::string& name) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/encodings/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(CharEncoding, IdentityOfTheFiveEncodings) {
    struct Case {
        const char* encoding;
        int32_t id;
        const char* letters;
        const char* name;
        int32_t maxCharSize;
        bool backward;
    };
    const Case cases[] = {
        {"cp", 0x47504443, "CDPG", "CodePage", 1, false}, {"latin1", 0x3154414C, "LAT1", "Latin-1", 1, true},
        {"utf8", 0x38465455, "UTF8", "UTF-8", 4, true},   {"utf16", 0x36314655, "UF16", "UTF-16", 4, true},
        {"utf32", 0x32334655, "UF32", "UTF-32", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        ICharEncoding* encoding = encodingNamed(c.encoding);
        EXPECT_EQ(encoding->getID(), c.id);
        const int32_t id = encoding->getID();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&id), 4), c.letters);
        EXPECT_STREQ(encoding->getName(), c.name);
        EXPECT_EQ(encoding->getMaxCharSize(), c.maxCharSize);
        EXPECT_EQ(encoding->canDecodeBackward(), c.backward);
    }
    // One object per encoding for the whole process.
    EXPECT_EQ(getUTF8CharEncoding().get(), getUTF8CharEncoding().get());
}

// Reading: decodeStrict and decode at position 0 of a byte vector.
TEST(CharEncoding, DecodeTable) {
    struct Case {
        const char* encoding;
        Bytes bytes;
        int32_t strictEnd; // -1: invalid for decodeStrict
        int32_t end;       // what decode answers
        char32_t codePoint;
    };
    const Case cases[] = {
        {"latin1", {0xE9}, 1, 1, 0xE9},
        {"utf8", {0xC3, 0xA9}, 2, 2, 0xE9},
        {"utf8", {0xC0, 0x80}, -1, -1, 0},
        {"utf8", {0xC1, 0xBF}, 2, 2, 0x7F},
        {"utf8", {0xC1, 0x81}, 2, 2, 0x41},
        {"utf8", {0xF4, 0x90, 0x80, 0x80}, -1, -1, 0},
        {"utf8", {0xF4, 0x8F, 0xBF, 0xBF}, 4, 4, 0x10FFFF},
        {"utf8", {0xE0, 0x80, 0x80}, 3, 3, 0},
        {"utf8", {0xED, 0xA0, 0x80}, 3, 3, 0xD800},
        {"utf8", {0x80, 0x41}, -1, 2, 0x41},
        {"utf8", {0xF8, 0x88, 0x80, 0x80, 0x80}, -1, -1, 0},
        {"utf8", {0xE2, 0x82}, -1, -1, 0},
        {"utf8", {0xE2, 0x41}, -1, 2, 0x41},
        {"utf16", units16({0xD83D, 0xDE00}), 4, 4, 0x1F600},
        {"utf16", units16({0xDC00}), -1, -1, 0},
        {"utf16", units16({0xDC00, 0x41}), -1, 4, 0x41},
        {"utf16", units16({0xD83D, 0x41}), -1, 4, 0x41},
        {"utf16", units16({0xD83D}), -1, -1, 0},
        {"utf16", {0x41}, -1, -1, 0},
        {"utf32", {0x00, 0xF6, 0x01, 0x00}, 4, 4, 0x1F600},
        {"utf32", {0x41, 0x00, 0x00}, -1, -1, 0},
        {"cp", {0x80}, 1, 1, 0x20AC},
        {"cp", {0x81}, 1, 1, 0x81},
        {"cp", {0x9F}, 1, 1, 0x178},
        {"cp", {0xE9}, 1, 1, 0xE9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " case " + std::to_string(&c - cases));
        ICharEncoding* encoding = encodingNamed(c.encoding);
        const int32_t size = int32_t(c.bytes.size());
        char32_t codePoint = 0xFFFFFF;
        EXPECT_EQ(encoding->decodeStrict(codePoint, c.bytes.data(), size, 0), c.strictEnd);
        if (c.strictEnd >= 0) {
            EXPECT_EQ(codePoint, c.codePoint);
            EXPECT_EQ(encoding->getCharSize(c.bytes.data(), size, 0), c.strictEnd);
        } else {
            EXPECT_EQ(encoding->getCharSize(c.bytes.data(), size, 0), -1);
        }
        codePoint = 0xFFFFFF;
        EXPECT_EQ(encoding->decode(codePoint, c.bytes.data(), size, 0), c.end);
        if (c.end >= 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
    }
}

// Writing: what encode puts into a buffer with a given room, and getEncodedSize.
TEST(CharEncoding, EncodeTable) {
    struct Case {
        const char* encoding;
        char32_t codePoint;
        int32_t room;
        Bytes written; // empty: nothing written, position unchanged
        int32_t encodedSize;
    };
    const Case cases[] = {
        {"latin1", 0x20AC, 4, {'?'}, 1},
        {"latin1", 0xE9, 4, {0xE9}, 1},
        {"latin1", 0x41, 0, {}, 1},
        {"utf8", 0xE9, 4, {0xC3, 0xA9}, 2},
        {"utf8", 0x20AC, 4, {0xE2, 0x82, 0xAC}, 3},
        {"utf8", 0xD800, 4, {0xED, 0xA0, 0x80}, 3},
        {"utf8", 0x1F600, 4, {0xF0, 0x9F, 0x98, 0x80}, 4},
        {"utf8", 0x1F600, 3, {}, 4},
        {"utf8", 0x110000, 4, {}, 0},
        {"utf16", 0x1F600, 4, units16({0xD83D, 0xDE00}), 4},
        {"utf16", 0x1F600, 3, {}, 4},
        {"utf16", 0x41, 1, {}, 2},
        {"utf16", 0xD800, 4, {}, 0},
        {"utf16", 0xDC00, 4, {}, 0},
        {"utf16", 0x110000, 4, {}, 0},
        {"utf32", 0x110000, 4, {0x00, 0x00, 0x11, 0x00}, 4},
        {"utf32", 0x41, 3, {}, 4},
        {"cp", 0x20AC, 4, {0x80}, 1},
        {"cp", 0x81, 4, {0x81}, 1},
        {"cp", 0x80, 4, {}, 0},
        {"cp", 0x4E00, 4, {}, 0},
        {"cp", 0x1F600, 4, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " case " + std::to_string(&c - cases));
        ICharEncoding* encoding = encodingNamed(c.encoding);
        Bytes buffer(8, 0xEE);
        // The room is what is left behind position 2.
        const int32_t behind = encoding->encode(c.codePoint, buffer.data(), 2 + c.room, 2);
        EXPECT_EQ(behind, 2 + int32_t(c.written.size()));
        EXPECT_EQ(Bytes(buffer.begin() + 2, buffer.begin() + behind), c.written);
        EXPECT_EQ(buffer[behind], 0xEE);
        EXPECT_EQ(encoding->getEncodedSize(c.codePoint), c.encodedSize);
    }
}

TEST(CharEncoding, CountingAndOffsets) {
    ICharEncoding* utf16 = getUTF16CharEncoding().get();
    const Bytes lone = units16({0x41, 0xDC00, 0x42, 0x43});
    EXPECT_EQ(utf16->countChars(lone.data(), 8, 0), 3);
    EXPECT_EQ(utf16->getCharOffset(lone.data(), 8, 0), 0);
    EXPECT_EQ(utf16->getCharOffset(lone.data(), 8, 2), 6);
    EXPECT_EQ(utf16->getCharOffset(lone.data(), 8, 3), 8);
    EXPECT_EQ(utf16->getCharOffset(lone.data(), 8, 4), -1);
    EXPECT_EQ(utf16->findCharStart(lone.data(), 8, 2), 4);

    const Bytes two16 = units16({0x41, 0x42, 0});
    EXPECT_EQ(utf16->getTerminatedByteLength(two16.data()), 4);
    const Bytes two32 = {0x41, 0, 0, 0, 0x42, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(getUTF32CharEncoding()->getTerminatedByteLength(two32.data()), 8);
    EXPECT_EQ(getUTF32CharEncoding()->countChars(two32.data(), 8, 0), 2);

    const Bytes utf8 = {0x61, 0xFF, 0x62, 0xC3, 0xA9};
    ICharEncoding* u8 = getUTF8CharEncoding().get();
    EXPECT_EQ(u8->countChars(utf8.data(), 5, 0), 3);
    EXPECT_EQ(u8->getCharOffset(utf8.data(), 5, 1), 1);
    EXPECT_EQ(u8->getCharOffset(utf8.data(), 5, 2), 3);
    EXPECT_EQ(u8->getCharOffset(utf8.data(), 5, 3), 5);
    EXPECT_EQ(u8->getCharOffset(utf8.data(), 5, 4), -1);
    EXPECT_EQ(u8->findCharStart(utf8.data(), 5, 1), 2);
    EXPECT_EQ(u8->findCharStart(utf8.data(), 5, 4), -1);

    const Bytes five = {1, 2, 3, 4, 5};
    ICharEncoding* latin1 = getLatin1CharEncoding().get();
    EXPECT_EQ(latin1->getCharOffset(five.data(), 5, 5), 5);
    EXPECT_EQ(latin1->getCharOffset(five.data(), 5, 6), -1);
    EXPECT_EQ(latin1->countChars(five.data(), 5, 2), 3);
}

TEST(CharEncoding, ReadingBackwards) {
    char32_t codePoint = 0;
    ICharEncoding* utf16 = getUTF16CharEncoding().get();
    const Bytes high = units16({0xD83D});
    EXPECT_EQ(utf16->decodeBackwardStrict(codePoint, high.data(), 2, 2), 0);
    EXPECT_EQ(codePoint, 0xD83D);
    const Bytes pair = units16({0x41, 0xD83D, 0xDE00});
    EXPECT_EQ(utf16->decodeBackwardStrict(codePoint, pair.data(), 6, 6), 2);
    EXPECT_EQ(codePoint, 0x1F600);
    const Bytes lowAfterA = units16({0x41, 0xDC00});
    EXPECT_EQ(utf16->decodeBackwardStrict(codePoint, lowAfterA.data(), 4, 4), -1);
    EXPECT_EQ(utf16->decodeBackward(codePoint, lowAfterA.data(), 4, 4), 0);
    EXPECT_EQ(codePoint, 0x41);
    EXPECT_EQ(utf16->findPrevCharStart(lowAfterA.data(), 4, 4), 0);

    ICharEncoding* utf8 = getUTF8CharEncoding().get();
    const Bytes text = {0x61, 0xC3, 0xA9, 0x80, 0xF0, 0x9F, 0x98, 0x80};
    EXPECT_EQ(utf8->decodeBackwardStrict(codePoint, text.data(), 8, 8), 4);
    EXPECT_EQ(codePoint, 0x1F600);
    EXPECT_EQ(utf8->decodeBackwardStrict(codePoint, text.data(), 8, 4), -1);
    EXPECT_EQ(utf8->decodeBackward(codePoint, text.data(), 8, 4), 1);
    EXPECT_EQ(codePoint, 0xE9);
    EXPECT_EQ(utf8->decodeBackward(codePoint, text.data(), 8, 1), 0);
    EXPECT_EQ(utf8->decodeBackward(codePoint, text.data(), 8, 0), -1);

    char32_t points[4];
    int32_t positions[4];
    int32_t count = 0;
    EXPECT_EQ(utf8->decodeManyBackward(points, 4, count, text.data(), 8, 8, positions), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(points[0], 0x1F600);
    EXPECT_EQ(positions[0], 4);
    EXPECT_EQ(points[1], 0xE9);
    EXPECT_EQ(positions[1], 1);
    EXPECT_EQ(points[2], 0x61);
    EXPECT_EQ(positions[2], 0);

    EXPECT_EQ(utf8->decodeMany(points, 2, count, text.data(), 8, 1, positions), 8);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(points[1], 0x1F600);
    EXPECT_EQ(positions[1], 4);
    EXPECT_EQ(utf8->decodeMany(points, 4, count, text.data(), 8, 3, positions), 8);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(utf8->decodeMany(points, 4, count, text.data(), 3, 3, positions), 3);
    EXPECT_EQ(count, 0);
}

TEST(CharEncoding, CodePageCannotReadBackwards) {
    ICharEncoding* cp = getCPCharEncoding().get();
    const Bytes text = {0x41, 0x42};
    char32_t codePoint;
    char32_t points[2];
    int32_t count;
    EXPECT_FALSE(cp->canDecodeBackward());
    EXPECT_THROW(cp->decodeBackward(codePoint, text.data(), 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(cp->decodeBackwardStrict(codePoint, text.data(), 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(cp->findPrevCharStart(text.data(), 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(cp->decodeManyBackward(points, 2, count, text.data(), 2, 2, nullptr), CMethodNotImplementedError);
    try {
        cp->decodeBackward(codePoint, text.data(), 2, 2);
    } catch (const CMethodNotImplementedError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Method not implemented (object: class tessel::CCPCharEncoding object): unspecified method.");
    }
}

// Positions and lengths from outside the buffer never read outside it.
TEST(CharEncoding, OutOfRangePositionsFindNothing) {
    const Bytes text = units16({0x41, 0x42});
    char32_t codePoint;
    for (const char* name : {"cp", "latin1", "utf8", "utf16", "utf32"}) {
        SCOPED_TRACE(name);
        ICharEncoding* encoding = encodingNamed(name);
        EXPECT_EQ(encoding->decodeStrict(codePoint, text.data(), 4, -1), -1);
        EXPECT_EQ(encoding->decode(codePoint, text.data(), 4, 4), -1);
        EXPECT_EQ(encoding->decode(codePoint, text.data(), 4, 9), -1);
        EXPECT_EQ(encoding->countChars(text.data(), 4, 9), 0);
        EXPECT_EQ(encoding->countChars(text.data(), 4, -3), 0);
        EXPECT_EQ(encoding->findCharStart(text.data(), 4, -3), -1);
        EXPECT_EQ(encoding->getCharOffset(text.data(), 4, -1), -1);
        if (encoding->canDecodeBackward()) {
            EXPECT_EQ(encoding->decodeBackward(codePoint, text.data(), 4, 9), -1);
        }
        uint8_t out[4];
        EXPECT_EQ(encoding->encode(0x41, out, 4, -2), -2);
        EXPECT_EQ(encoding->encode(0x41, out, 4, 7), 7);
    }
}

// Checked against glibc's own Windows-1252 converter, both ways.
TEST(CharEncoding, CodePageMatchesIconvCP1252) {
    iconv_t toUnicode = iconv_open("UTF-32LE", "CP1252");
    iconv_t fromUnicode = iconv_open("CP1252", "UTF-32LE");
    ASSERT_NE(toUnicode, iconv_t(-1));
    ASSERT_NE(fromUnicode, iconv_t(-1));
    ICharEncoding* cp = getCPCharEncoding().get();
    int assigned = 0;
    for (int byte = 0; byte < 256; ++byte) {
        char in = char(byte);
        char32_t expected = 0;
        char* inPtr = &in;
        size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(&expected);
        size_t outLeft = 4;
        const bool known = iconv(toUnicode, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
        const uint8_t bytes[1] = {uint8_t(byte)};
        char32_t mine = 0;
        cp->decode(mine, bytes, 1, 0);
        if (!known) {
            // The five bytes Windows-1252 leaves unassigned read as the C1 control of their value.
            EXPECT_TRUE(byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) << byte;
            EXPECT_EQ(mine, char32_t(byte));
            continue;
        }
        ++assigned;
        EXPECT_EQ(mine, expected) << "byte " << byte;
    }
    EXPECT_EQ(assigned, 251);

    // Every character of the Basic Multilingual Plane: encodable here exactly when iconv can.
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        char32_t in = c;
        char out[4];
        char* inPtr = reinterpret_cast<char*>(&in);
        size_t inLeft = 4;
        char* outPtr = out;
        size_t outLeft = sizeof out;
        const bool known = iconv(fromUnicode, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
        uint8_t mine[2] = {0, 0};
        const int32_t written = cp->encode(c, mine, 2, 0);
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
            EXPECT_EQ(written, 1);
            EXPECT_EQ(mine[0], uint8_t(c));
        } else if (known) {
            ASSERT_EQ(written, 1) << "U+" << std::hex << uint32_t(c);
            EXPECT_EQ(mine[0], uint8_t(out[0])) << "U+" << std::hex << uint32_t(c);
        } else {
            EXPECT_EQ(written, 0) << "U+" << std::hex << uint32_t(c);
            EXPECT_EQ(cp->getEncodedSize(c), 0);
        }
    }
    iconv_close(toUnicode);
    iconv_close(fromUnicode);
}

// Random valid text written by Python's codecs decodes here and encodes back byte for byte.
TEST(CharEncoding, PythonFixturesRoundTrip) {
    const Bytes utf32 = readFile("random.utf32le");
    ASSERT_EQ(utf32.size(), 16000u);
    std::vector<char32_t> expected(utf32.size() / 4);
    std::memcpy(expected.data(), utf32.data(), utf32.size());

    for (const char* name : {"utf8", "utf16", "utf32"}) {
        SCOPED_TRACE(name);
        const Bytes bytes = readFile(std::string("random.") + (name == std::string("utf8")    ? "utf8"
                                                               : name == std::string("utf16") ? "utf16le"
                                                                                              : "utf32le"));
        ICharEncoding* encoding = encodingNamed(name);
        const int32_t size = int32_t(bytes.size());
        EXPECT_EQ(encoding->countChars(bytes.data(), size, 0), int32_t(expected.size()));

        // Decode in batches, as the strings do.
        std::vector<char32_t> decoded;
        int32_t position = 0;
        for (;;) {
            char32_t batch[16];
            int32_t count = 0;
            position = encoding->decodeMany(batch, 16, count, bytes.data(), size, position, nullptr);
            if (count == 0)
                break;
            decoded.insert(decoded.end(), batch, batch + count);
        }
        EXPECT_EQ(position, size);
        ASSERT_EQ(decoded, expected);

        // Backwards gives the same characters in reverse.
        std::vector<char32_t> backwards;
        for (position = size;;) {
            char32_t codePoint;
            position = encoding->decodeBackward(codePoint, bytes.data(), size, position);
            if (position < 0)
                break;
            backwards.insert(backwards.begin(), codePoint);
        }
        EXPECT_EQ(backwards, expected);

        Bytes encoded(bytes.size() + 4, 0);
        position = 0;
        for (char32_t c : expected) {
            ASSERT_GT(encoding->getEncodedSize(c), 0);
            position = encoding->encode(c, encoded.data(), int32_t(bytes.size()), position);
        }
        encoded.resize(position);
        EXPECT_EQ(encoded, bytes);
    }
}

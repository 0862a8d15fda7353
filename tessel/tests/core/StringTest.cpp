#include "tessel/String.h"
#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/CStringCharReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tessel;

namespace {

int32_t referencesOf(IString* text) {
    return dynamic_cast<CReferencable*>(text)->getReferenceCount();
}

std::vector<uint8_t> bytesOf(const String& text) {
    return std::vector<uint8_t>(text->getData(), text->getData() + text->getByteLength());
}

constexpr int32_t CP = ICharEncoding::CODEPAGE_ID;
constexpr int32_t LATIN1 = ICharEncoding::LATIN1_ID;
constexpr int32_t UTF8 = ICharEncoding::UTF8_ID;
constexpr int32_t UTF16 = ICharEncoding::UTF16_ID;
constexpr int32_t UTF32 = ICharEncoding::UTF32_ID;

const char kStatic[] = "abc\0def";
const unsigned int kUtf32[] = {0x41, 0x1F600, 0xE9, 0};
const char16_t kWide[] = u"h\u00E9llo";

} // namespace

// What each way of making a string gives.
TEST(String, ConstructionTable) {
    struct Case {
        const char* name;
        std::function<String()> make;
        bool isNull;
        int32_t encoding;
        int32_t length;
        int32_t byteLength;
        bool terminated;
        std::string text;
    };
    const char* nullText = nullptr;
    const char16_t* nullWide = nullptr;
    const unsigned int* nullUtf32 = nullptr;
    const Case cases[] = {
        {"default", [] { return String(); }, true, UTF8, 0, 0, true, ""},
        {"emptyString", [] { return String(emptyString()); }, false, UTF8, 0, 0, false, ""},
        {"null char*", [&] { return String(nullText); }, true, CP, 0, 0, true, ""},
        {"null char16_t*", [&] { return String(nullWide); }, true, UTF16, 0, 0, true, ""},
        {"null UTF-32", [&] { return String(nullUtf32); }, true, UTF32, 0, 0, true, ""},
        {"null IString*", [] { return String(static_cast<IString*>(nullptr)); }, true, UTF8, 0, 0, true, ""},
        {"empty P", [] { return String(P<IString>()); }, true, UTF8, 0, 0, true, ""},
        {"narrow literal", [] { return String("caf\xE9"); }, false, CP, 4, 4, true, "caf\u00E9"},
        {"empty literal", [] { return String(""); }, false, CP, 0, 0, true, ""},
        {"wide literal", [] { return String(u"h\u00E9llo"); }, false, UTF16, 5, 10, true, "h\u00E9llo"},
        {"char* copy", [] { return String(static_cast<const char*>("x\x80")); }, false, CP, 2, 2, true, "x\u20AC"},
        {"char16_t* copy", [] { return String(static_cast<const char16_t*>(kWide)); }, false, UTF16, 5, 10, true,
         "h\u00E9llo"},
        {"UTF-32 copy", [] { return String(kUtf32); }, false, UTF32, 3, 12, true, "A\U0001F600\u00E9"},
        {"static with length", [] { return String(make<CLatin1String>(kStatic, 3, CString::STORAGE_STATIC)); }, false,
         LATIN1, 3, 3, false, "abc"},
        {"static measured", [] { return String(make<CLatin1String>(kStatic, -1, CString::STORAGE_STATIC)); }, false,
         LATIN1, 3, 3, true, "abc"},
        {"copy with length", [] { return String(make<CLatin1String>(kStatic + 4, 2, CString::STORAGE_COPY)); }, false,
         LATIN1, 2, 2, true, "de"},
        {"storage 5 copies",
         [] { return String(make<CUTF8String>(kStatic, 3, -1, static_cast<CString::StorageKind>(5))); }, false, UTF8, 3,
         3, true, "abc"},
        {"UTF-32 length 3", [] { return String(make<CUTF32String>(kUtf32, 3, CString::STORAGE_STATIC)); }, false, UTF32,
         3, 12, false, "A\U0001F600\u00E9"},
        {"UTF-8 counted",
         [] { return String(make<CUTF8String>("a\xC3\xA9\xF0\x9F\x98\x80", -1, -1, CString::STORAGE_STATIC)); }, false,
         UTF8, 3, 7, true, "a\u00E9\U0001F600"},
        {"UTF-8 invalid byte",
         [] {
             return String(make<CUTF8String>("a\xFF"
                                             "b",
                                             -1, -1, CString::STORAGE_COPY));
         },
         false, UTF8, 2, 3, true, "ab"},
        {"UTF-16 buffer", [] { return String(make<CUTF16String>(kWide, 4, -1, CString::STORAGE_STATIC)); }, false,
         UTF16, 2, 4, false, "h\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const String text = c.make();
        EXPECT_EQ(text->isNull(), c.isNull);
        EXPECT_EQ(text->getEncodingId(), c.encoding);
        EXPECT_TRUE(text->hasEncodingId(c.encoding));
        EXPECT_EQ(text->getEncoding()->getID(), c.encoding);
        EXPECT_EQ(text->getLength(), c.length);
        EXPECT_EQ(text->isEmpty(), c.length == 0);
        EXPECT_EQ(text->getByteLength(), c.byteLength);
        EXPECT_EQ(text->isZeroTerminated(), c.terminated);
        EXPECT_EQ(textOf(text), c.text);
        if (c.terminated) {
            // The encoded zero really follows the text.
            const int32_t zeroSize = text->getEncoding()->getEncodedSize(0);
            for (int32_t i = 0; i < zeroSize; ++i)
                EXPECT_EQ(text->getData()[text->getByteLength() + i], 0);
        }
    }
}

TEST(String, SharedStringsAreCreatedOnce) {
    EXPECT_EQ(String().get(), String().get());
    EXPECT_EQ(getNullUTF8String().get(), String().get());
    EXPECT_EQ(emptyString().get(), emptyString().get());
    std::vector<IString*> nulls = {getNullUTF8String().get(),   getNullWCharString().get(), getNullCPString().get(),
                                   getNullLatin1String().get(), getNullUTF16String().get(), getNullUTF32String().get(),
                                   emptyString().get()};
    for (size_t i = 0; i < nulls.size(); ++i) {
        for (size_t j = i + 1; j < nulls.size(); ++j)
            EXPECT_NE(nulls[i], nulls[j]);
    }
    EXPECT_EQ(getNullLatin1String()->getEncodingId(), LATIN1);
    EXPECT_TRUE(getNullLatin1String()->isNull());
    EXPECT_FALSE(emptyString()->isNull());
}

TEST(String, LiteralsAreReferredToAndCopiesShare) {
    const char* literal = "shared";
    String a("shared");
    String b("shared");
    // Two objects over the literal's own bytes.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->getData(), b->getData());
    const String copiedText(literal);
    EXPECT_NE(reinterpret_cast<const char*>(copiedText->getData()), literal);

    const int32_t before = referencesOf(a.get());
    {
        String c(a);
        EXPECT_EQ(c.get(), a.get());
        EXPECT_EQ(referencesOf(a.get()), before + 1);
    }
    EXPECT_EQ(referencesOf(a.get()), before);

    String d("other");
    d = a;
    EXPECT_EQ(d.get(), a.get());
    d = d; // self-assignment keeps the object
    EXPECT_EQ(textOf(d), "shared");
    d.assign(nullptr);
    EXPECT_TRUE(d->isNull());
    d = P<IString>();
    EXPECT_EQ(d.get(), getNullUTF8String().get());
}

TEST(String, UnterminatedTextIsCopiedForTermination) {
    // A zero byte follows, but the length given says the text is not terminated.
    String text(make<CUTF8String>(kStatic, 3, -1, CString::STORAGE_STATIC));
    EXPECT_FALSE(text->isZeroTerminated());
    String terminated(text->toZeroTerminated());
    EXPECT_NE(terminated.get(), text.get());
    EXPECT_TRUE(terminated->isZeroTerminated());
    EXPECT_EQ(terminated->getEncodingId(), UTF8);
    EXPECT_EQ(terminated->getLength(), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(terminated->getData()), "abc");
    // A terminated string answers itself.
    String again(terminated->toZeroTerminated());
    EXPECT_EQ(again.get(), terminated.get());
}

TEST(String, AdoptedBufferIsOwned) {
    uint8_t* buffer = new uint8_t[4]{'x', 'y', 'z', 0};
    String text(make<CCPString>(buffer, 3, -1, CString::STORAGE_ADOPT));
    EXPECT_EQ(text->getData(), buffer);
    EXPECT_FALSE(text->isZeroTerminated());
    EXPECT_EQ(textOf(text), "xyz");
    // Released with the string; the leak checker of the sanitizer build would see it otherwise.
}

TEST(String, SliceKeepsItsParentAlive) {
    String slice;
    {
        String parent(make<CUTF8String>("hello world", -1, -1, CString::STORAGE_COPY));
        slice = parent->slice(6, -1);
        EXPECT_EQ(slice->getData(), parent->getData() + 6);
        EXPECT_FALSE(slice->isZeroTerminated()); // even though it runs to the parent's end
    }
    EXPECT_EQ(textOf(slice), "world");
    String sliceOfSlice(slice->slice(1, 3));
    slice = String();
    EXPECT_EQ(textOf(sliceOfSlice), "or");
    String copy(sliceOfSlice->toZeroTerminated());
    EXPECT_NE(copy.get(), sliceOfSlice.get());
    EXPECT_STREQ(reinterpret_cast<const char*>(copy->getData()), "or");
}

TEST(String, ConversionConstructorAlwaysCopies) {
    String source(u"a\u00E9\u20AC\U0001F600");
    struct Case {
        std::function<P<IString>(IString*)> convert;
        int32_t encoding;
        std::vector<uint8_t> bytes;
        int32_t length;
    };
    const Case cases[] = {
        {[](IString* s) { return P<IString>(make<CUTF8String>(s)); },
         UTF8,
         {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80},
         4},
        {[](IString* s) { return P<IString>(make<CLatin1String>(s)); }, LATIN1, {0x61, 0xE9, '?', '?'}, 4},
        // The code page drops what it cannot hold.
        {[](IString* s) { return P<IString>(make<CCPString>(s)); }, CP, {0x61, 0xE9, 0x80}, 3},
        {[](IString* s) { return P<IString>(make<CUTF32String>(s)); },
         UTF32,
         {0x61, 0, 0, 0, 0xE9, 0, 0, 0, 0xAC, 0x20, 0, 0, 0x00, 0xF6, 0x01, 0},
         4},
        {[](IString* s) { return P<IString>(make<CUTF16String>(s)); },
         UTF16,
         {0x61, 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        String converted(c.convert(source.get()));
        EXPECT_NE(converted.get(), source.get());
        EXPECT_EQ(converted->getEncodingId(), c.encoding);
        EXPECT_EQ(bytesOf(converted), c.bytes);
        EXPECT_EQ(converted->getLength(), c.length);
        EXPECT_TRUE(converted->isZeroTerminated());
    }
    // Into the encoding it already has: still a new owned copy.
    String same(make<CWCharString>(source.get()));
    EXPECT_NE(same->getData(), source->getData());
    EXPECT_TRUE(same->equals(source));
}

TEST(String, BadBuffersRaiseInvalidArg) {
    EXPECT_THROW(make<CUTF8String>("abc", -2, -1, CString::STORAGE_COPY), CInvalidArgError);
    EXPECT_THROW(make<CUTF8String>("abc", 3, -5, CString::STORAGE_COPY), CInvalidArgError);
    EXPECT_THROW(make<CUTF8String>(nullptr, 3, -1, CString::STORAGE_COPY), CInvalidArgError);
    EXPECT_THROW(make<CLatin1String>("abc", -3, CString::STORAGE_STATIC), CInvalidArgError);
    EXPECT_THROW(make<CUTF32String>(kUtf32, 0x40000000, CString::STORAGE_STATIC), CInvalidArgError);
    String empty(make<CUTF8String>(nullptr, 0, 0, CString::STORAGE_STATIC));
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_NE(empty->getData(), nullptr);
}

TEST(String, ValueOperations) {
    String text("ab");
    String other(text);
    text.append(String(u"\u20ACd"));
    EXPECT_EQ(textOf(text), "ab\u20ACd");
    EXPECT_EQ(text->getEncodingId(), CP); // the euro sign is in the code page
    EXPECT_EQ(textOf(other), "ab");       // the shared old object is unchanged
    String doubled("xy");
    doubled.append(doubled);
    EXPECT_EQ(textOf(doubled), "xyxy");

    String joined = String("a") + u"\u4E00";
    EXPECT_EQ(joined->getEncodingId(), UTF8);
    EXPECT_EQ(textOf(joined), "a\u4E00");

    EXPECT_TRUE(String("caf\xE9") == String(u"caf\u00E9"));
    EXPECT_FALSE(String("cafe") == String(u"caf\u00E9"));
    EXPECT_TRUE(String() == String(emptyString()));
    EXPECT_EQ(String("ab").hashCode(), String(u"ab").hashCode());
}

// The character reader over its sources, in batches that cross the 16-character boundary.
TEST(StringCharReader, ReadsEverySourceBothWays) {
    std::u32string expected;
    for (char32_t c = 0; c < 40; ++c)
        expected.push_back(c % 2 ? 0x41 + c : 0x1F600 + c);
    String utf32(make<CUTF32String>(expected.c_str(), -1, CString::STORAGE_COPY));
    String utf8(make<CUTF8String>(utf32.get()));
    for (const String& text : {utf32, utf8, String(make<CUTF16String>(utf32.get()))}) {
        SCOPED_TRACE(text->getEncodingId());
        CStringCharReader forward(text.get());
        std::u32string read;
        char32_t c;
        IString::Position where;
        while (forward.next(c, &where)) {
            EXPECT_EQ(where.index, int32_t(read.size()));
            EXPECT_EQ(where, text->position(where.index));
            read.push_back(c);
        }
        EXPECT_EQ(read, expected);
        EXPECT_EQ(forward.getPosition(), IString::Position({40, text->getByteLength()}));

        CStringCharReader backward(text.get(), false);
        std::u32string reversed;
        while (backward.next(c, &where)) {
            EXPECT_EQ(where, text->position(39 - int32_t(reversed.size())));
            reversed.insert(reversed.begin(), c);
        }
        EXPECT_EQ(reversed, expected);

        // From a start position: what remains is counted from it.
        CStringCharReader middle(text.get(), text->position(30));
        read.clear();
        while (middle.next(c))
            read.push_back(c);
        EXPECT_EQ(read, expected.substr(30));
        CStringCharReader before(text.get(), text->position(3), false);
        ASSERT_TRUE(before.next(c));
        EXPECT_EQ(c, expected[2]);
    }

    char32_t c;
    CStringCharReader empty(String().get());
    EXPECT_FALSE(empty.hasMore());
    EXPECT_FALSE(empty.next(c));
    CStringCharReader narrow("\xE9z");
    ASSERT_TRUE(narrow.next(c));
    EXPECT_EQ(c, 0xE9u);
    CStringCharReader wide(u"\U0001F600x", -1, false);
    ASSERT_TRUE(wide.next(c));
    EXPECT_EQ(c, char32_t('x'));
    ASSERT_TRUE(wide.next(c));
    EXPECT_EQ(c, 0x1F600u);
    EXPECT_FALSE(wide.next(c));
    CStringCharReader single(char32_t(0x10FFFF));
    ASSERT_TRUE(single.next(c));
    EXPECT_EQ(c, 0x10FFFFu);
    EXPECT_FALSE(single.next(c));
}

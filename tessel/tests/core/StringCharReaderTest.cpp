#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/CStringCharReader.h"
#include "tessel/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tessel;

namespace {

using Reader = std::unique_ptr<CStringCharReader>;

int32_t utf8Size(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

int32_t utf16Size(char32_t c) {
    return c < 0x10000 ? 2 : 4;
}

// One source of characters: how to open a reader over it and how wide each character is.
struct Source {
    std::string name;
    std::u32string text;
    std::function<int32_t(char32_t)> size;
    bool backward;
    // Opens a reader from `start` (START or END pick the natural end for the direction).
    std::function<Reader(const IString::Position& start, bool forward)> open;
};

std::u32string sample(bool astral, bool latin1Only) {
    std::u32string text;
    for (char32_t i = 0; i < 37; ++i) {
        switch (i % 4) {
        case 0: text.push_back('a' + i % 26); break;
        case 1: text.push_back(0xC0 + i); break;
        case 2: text.push_back(latin1Only ? 0xF7 : 0x20AC); break;
        default: text.push_back(astral ? 0x1F600 + i : 'Z'); break;
        }
    }
    return text;
}

// A string object of the given kind holding `text`.
String stringOf(const std::u32string& text, int32_t encoding) {
    String utf32(make<CUTF32String>(text.data(), int32_t(text.size()), CString::STORAGE_COPY));
    switch (encoding) {
    case ICharEncoding::CODEPAGE_ID: return String(make<CCPString>(utf32.get()));
    case ICharEncoding::LATIN1_ID: return String(make<CLatin1String>(utf32.get()));
    case ICharEncoding::UTF8_ID: return String(make<CUTF8String>(utf32.get()));
    case ICharEncoding::UTF16_ID: return String(make<CUTF16String>(utf32.get()));
    default: return utf32;
    }
}

Source stringSource(const std::string& name, const String& text, const std::u32string& chars,
                    std::function<int32_t(char32_t)> size, bool backward) {
    return {name, chars, size, backward, [text](const IString::Position& start, bool forward) {
                return std::make_unique<CStringCharReader>(text.get(), start, forward);
            }};
}

// Every source the reader is made over, each holding `chars` (or what the source can hold).
std::vector<Source> sources(const std::u32string& chars, std::vector<String>& keep) {
    std::vector<Source> all;
    auto one = [](char32_t) { return 1; };
    auto four = [](char32_t) { return 4; };
    const std::u32string astral = chars;
    std::u32string latin1;
    for (char32_t c : chars)
        latin1.push_back(c > 0xFF ? 0xF7 : c);
    std::u32string bmp;
    for (char32_t c : chars)
        bmp.push_back(c > 0xFFFF ? 0x20AC : c);

    all.push_back(stringSource("code page", stringOf(bmp, ICharEncoding::CODEPAGE_ID), bmp, one, false));
    all.push_back(stringSource("Latin-1", stringOf(latin1, ICharEncoding::LATIN1_ID), latin1, one, true));
    all.push_back(stringSource("UTF-8", stringOf(astral, ICharEncoding::UTF8_ID), astral, utf8Size, true));
    all.push_back(stringSource("UTF-16", stringOf(astral, ICharEncoding::UTF16_ID), astral, utf16Size, true));
    all.push_back(stringSource("UTF-32", stringOf(astral, ICharEncoding::UTF32_ID), astral, four, true));
    // A slice in the middle of a longer text reads only its own part.
    String padded = stringOf(U"\U0001F601<" + astral + U">\U0001F601", ICharEncoding::UTF8_ID);
    all.push_back(stringSource("UTF-8 slice", String(padded->slice(2, 2 + int32_t(astral.size()))), astral,
                               utf8Size, true));

    // Narrow and wide texts, zero-terminated and with a length that stops before the zero.
    std::string narrow;
    for (char32_t c : latin1)
        narrow.push_back(char(c));
    std::u16string wide;
    for (char32_t c : astral) {
        if (c > 0xFFFF) {
            wide.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            wide.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(char16_t(c));
        }
    }
    keep.push_back(String(make<CLatin1String>(narrow.c_str(), int32_t(narrow.size()), CString::STORAGE_COPY)));
    const char* narrowText = reinterpret_cast<const char*>(keep.back()->getData());
    keep.push_back(String(make<CUTF16String>(wide.c_str(), int32_t(wide.size() * 2), -1, CString::STORAGE_COPY)));
    const char16_t* wideText = reinterpret_cast<const char16_t*>(keep.back()->getData());
    auto reposition = [](Reader reader, const IString::Position& start, bool forward) {
        if (!(start == (forward ? IString::START : IString::END)))
            reader->reset(start);
        return reader;
    };
    all.push_back({"narrow", latin1, one, true, [=](const IString::Position& start, bool forward) {
                       return reposition(std::make_unique<CStringCharReader>(narrowText, -1, forward), start,
                                         forward);
                   }});
    all.push_back({"wide", astral, utf16Size, true, [=](const IString::Position& start, bool forward) {
                       return reposition(std::make_unique<CStringCharReader>(wideText, -1, forward), start,
                                         forward);
                   }});
    // A length shorter than the text: the reader never looks beyond it.
    const std::u32string narrowPart = latin1.substr(0, 20);
    all.push_back({"narrow with length", narrowPart, one, true, [=](const IString::Position& start, bool forward) {
                       return reposition(std::make_unique<CStringCharReader>(narrowText, 20, forward), start,
                                         forward);
                   }});
    std::u32string widePart;
    int32_t units = 0;
    for (char32_t c : astral) {
        if (units + utf16Size(c) / 2 > 21)
            break;
        units += utf16Size(c) / 2;
        widePart.push_back(c);
    }
    all.push_back({"wide with length", widePart, utf16Size, true, [=](const IString::Position& start, bool forward) {
                       return reposition(std::make_unique<CStringCharReader>(wideText, units, forward), start,
                                         forward);
                   }});
    const char32_t single = chars.empty() ? 0x1F600 : chars.back();
    all.push_back({"single character", std::u32string(1, single), four, true,
                   [=](const IString::Position& start, bool forward) {
                       return reposition(std::make_unique<CStringCharReader>(single, forward), start, forward);
                   }});
    return all;
}

IString::Position positionOf(const Source& source, int32_t index) {
    int32_t offset = 0;
    for (int32_t i = 0; i < index; ++i)
        offset += source.size(source.text[i]);
    return {index, offset};
}

} // namespace

// Every source read forwards, backwards and from a given position: the characters, where
// each starts, and what remains after the start.
TEST(StringCharReaderTable, EverySourceEveryDirection) {
    std::vector<String> keep;
    for (const Source& source : sources(sample(true, false), keep)) {
        SCOPED_TRACE(source.name);
        const int32_t length = int32_t(source.text.size());
        char32_t c;
        IString::Position where;

        Reader forward = source.open(IString::START, true);
        EXPECT_EQ(forward->getLength(), length);
        std::u32string read;
        while (forward->next(c, &where)) {
            ASSERT_EQ(where, positionOf(source, int32_t(read.size())));
            read.push_back(c);
        }
        EXPECT_EQ(read, source.text);
        EXPECT_EQ(forward->getPosition(), positionOf(source, length));
        EXPECT_FALSE(forward->hasMore());

        if (source.backward) {
            Reader backward = source.open(IString::END, false);
            std::u32string reversed;
            while (backward->next(c, &where)) {
                ASSERT_EQ(where, positionOf(source, length - 1 - int32_t(reversed.size())));
                reversed.insert(reversed.begin(), c);
            }
            EXPECT_EQ(reversed, source.text);
            EXPECT_EQ(backward->getPosition(), IString::START);
        }

        // A start position: forwards the characters behind it remain, backwards those before it.
        for (int32_t at : {0, 1, length / 2, length - 1, length}) {
            if (at < 0)
                continue;
            SCOPED_TRACE(at);
            Reader from = source.open(positionOf(source, at), true);
            read.clear();
            while (from->next(c))
                read.push_back(c);
            EXPECT_EQ(read, source.text.substr(size_t(at)));
            if (!source.backward)
                continue;
            Reader before = source.open(positionOf(source, at), false);
            read.clear();
            while (before->next(c))
                read.insert(read.begin(), c);
            EXPECT_EQ(read, source.text.substr(0, size_t(at)));
        }
    }
}

TEST(StringCharReaderTable, EmptySourcesEndAtOnce) {
    std::vector<String> keep;
    char32_t c = 'x';
    for (int32_t encoding : {ICharEncoding::CODEPAGE_ID, ICharEncoding::LATIN1_ID, ICharEncoding::UTF8_ID,
                             ICharEncoding::UTF16_ID, ICharEncoding::UTF32_ID}) {
        SCOPED_TRACE(encoding);
        String empty = stringOf(U"", encoding);
        CStringCharReader forward(empty.get());
        EXPECT_FALSE(forward.hasMore());
        EXPECT_FALSE(forward.next(c));
        EXPECT_EQ(forward.getPosition(), IString::START);
        // Backwards from the end of an empty text there is nothing to decode, not even for
        // the code page.
        CStringCharReader backward(empty.get(), false);
        EXPECT_FALSE(backward.next(c));
    }
    CStringCharReader narrow("", -1, false);
    EXPECT_FALSE(narrow.next(c));
    CStringCharReader narrowCut("abc", 0);
    EXPECT_FALSE(narrowCut.next(c));
    CStringCharReader wide(u"");
    EXPECT_FALSE(wide.next(c));
    CStringCharReader none(static_cast<const char16_t*>(nullptr));
    EXPECT_FALSE(none.next(c));
    EXPECT_EQ(c, char32_t('x'));
}

// One refill serves at most 16 characters; reading on crosses into the next batch with the
// positions still right, also when a batch ends inside a run of four-byte characters.
TEST(StringCharReaderTable, BatchesCrossTheBoundary) {
    std::u32string text;
    for (int32_t i = 0; i < 50; ++i)
        text.push_back(i % 3 ? 0x10000 + i : 'a' + i % 26);
    const String utf8 = stringOf(text, ICharEncoding::UTF8_ID);
    for (int32_t start : {0, 15, 16, 17}) {
        SCOPED_TRACE(start);
        CStringCharReader reader(utf8.get(), utf8->position(start));
        char32_t c;
        IString::Position where;
        for (int32_t i = start; i < 50; ++i) {
            ASSERT_TRUE(reader.next(c, &where));
            EXPECT_EQ(c, text[size_t(i)]);
            EXPECT_EQ(where, utf8->position(i));
        }
        EXPECT_FALSE(reader.next(c));
    }
}

TEST(StringCharReaderTable, CodePageCannotBeReadBackwards) {
    String text = stringOf(U"abc", ICharEncoding::CODEPAGE_ID);
    CStringCharReader backward(text.get(), false);
    char32_t c;
    EXPECT_THROW(backward.next(c), CMethodNotImplementedError);
}

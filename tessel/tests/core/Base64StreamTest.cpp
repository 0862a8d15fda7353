#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CBase64InStream.h"
#include "tessel/CBase64OutStream.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStreamError.h"
#include "tessel/CMemoryManager.h"
#include "tessel/CStringOutStream.h"
#include "tessel/createMemoryIOStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace tessel;

namespace {

P<CMemoryIOStream> streamWith(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

std::string contentOf(CMemoryIOStream* stream) {
    P<IMemoryBlock> block = stream->getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

std::string encode(const std::string& bytes) {
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    P<CBase64OutStream> out = make<CBase64OutStream>(target.get());
    out->write(bytes.data(), int32_t(bytes.size()));
    out->flush();
    return contentOf(target.get());
}

std::string decode(const std::string& text) {
    P<CBase64InStream> in = make<CBase64InStream>(streamWith(text).get());
    std::string out;
    char buffer[100];
    while (int32_t n = in->read(buffer, int32_t(sizeof buffer)))
        out.append(buffer, size_t(n));
    return out;
}

std::string randomBytes(std::mt19937& rng, size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(rng() & 0xFF);
    return bytes;
}

} // namespace

TEST(Base64StreamTest, EncodesWithoutPaddingAndEndsWithZeroByte) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"abc", std::string("YWJj\0", 5)}, {"ab", std::string("YWI\0", 4)}, {"a", std::string("YQ\0", 3)},
        {"", std::string("\0", 1)},        {"\xff\xfe\xfd\xfc", std::string("//79/A\0", 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encode(c.bytes), c.text) << c.bytes;
}

TEST(Base64StreamTest, FlushWritesEverythingReleaseOnlyWhatIsNew) {
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    {
        P<CBase64OutStream> out = make<CBase64OutStream>(target.get());
        out->write("ab", 2);
        out->flush();
        out->flush();
    }
    EXPECT_EQ(contentOf(target.get()), std::string("YWI\0YWI\0", 8));

    target = make<CMemoryIOStream>();
    {
        P<CBase64OutStream> out = make<CBase64OutStream>(target.get());
        out->write("ab", 2);
        out->flush();
    }
    EXPECT_EQ(contentOf(target.get()), std::string("YWI\0", 4));

    target = make<CMemoryIOStream>();
    {
        P<CBase64OutStream> out = make<CBase64OutStream>(target.get());
        out->write("ab", 2);
        out->flush();
        out->write("c", 1);
    }
    EXPECT_EQ(contentOf(target.get()), std::string("YWI\0Yw\0", 7));

    target = make<CMemoryIOStream>();
    {
        P<CBase64OutStream> out = make<CBase64OutStream>(target.get());
        out->write("abc", 3);
    }
    EXPECT_EQ(contentOf(target.get()), std::string("YWJj\0", 5));
}

TEST(Base64StreamTest, ReleaseIntoClosedTargetDoesNotThrow) {
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    P<CBase64OutStream> out = make<CBase64OutStream>(target.get());
    out->write("abc", 3);
    out->close();
    EXPECT_TRUE(target->isClosed());
    EXPECT_THROW(out->flush(), CException);
    out = nullptr;
}

TEST(Base64StreamTest, DecodesTextInTheFormsItMeets) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {std::string("YWI\0junk", 8), "ab"},
        {"YWJj", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"YQ", "a"},
        {"Y", ""},
        {"", ""},
        {"YW\r\nJj\n", "abc"},
        {" Y W J j Y Q ", "abca"},
        {"YQ==YWJj", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.text), c.bytes) << c.text;
}

TEST(Base64StreamTest, CharacterOutsideTheAlphabetIsAParseError) {
    for (const std::string text : {"YW*j", "YWJj-", "\xc3\xa4YWJj", "YW.", "Y_"})
        EXPECT_THROW(decode(text), CParseError) << text;
}

TEST(Base64StreamTest, InputCountsDeliveredBytesAndHasNoSize) {
    const std::string bytes = "0123456789abcdefghij";
    P<CBase64InStream> in = make<CBase64InStream>(streamWith(encode(bytes)).get());
    EXPECT_EQ(in->getSize(), -1);
    EXPECT_FALSE(in->isEnd());
    char buffer[10];
    in->readExactly(buffer, 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(in->getPosition(), 10);
    EXPECT_EQ(in->skip(4), 4);
    EXPECT_EQ(in->getPosition(), 14);
    EXPECT_EQ(in->read(buffer, 10), 6);
    EXPECT_EQ(std::string(buffer, 6), "efghij");
    EXPECT_EQ(in->getPosition(), 20);
    EXPECT_TRUE(in->isEnd());
    EXPECT_EQ(in->read(buffer, 10), 0);
    EXPECT_THROW(in->readExactly(buffer, 1), CEndOfStreamError);
    EXPECT_THROW(in->skipExactly(1), CEndOfStreamError);
    EXPECT_THROW(in->read(buffer, -1), CInvalidArgError);
}

TEST(Base64StreamTest, SharedManagerAndLargeRoundTrip) {
    P<CMemoryManager> manager = make<CMemoryManager>(30);
    std::mt19937 rng(7);
    const std::string bytes = randomBytes(rng, 3 * 1048576 + 1);
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    P<CBase64OutStream> out = make<CBase64OutStream>(target.get(), manager.get());
    out->write(bytes.data(), int32_t(bytes.size()));
    out->flush();
    P<CBase64InStream> in = make<CBase64InStream>(streamWith(contentOf(target.get())).get(), manager.get());
    std::string back(bytes.size() + 10, '\0');
    EXPECT_EQ(in->read(back.data(), int32_t(back.size())), int32_t(bytes.size()));
    back.resize(bytes.size());
    EXPECT_TRUE(back == bytes);
}

// coreutils' base64 is the reference: its text without "=" is what the encoder
// writes, and its text as it is, padded and wrapped, decodes back.
TEST(Base64StreamTest, AgreesWithCoreutils) {
    streamtest::TempFolder folder;
    std::mt19937 rng(2024);
    for (size_t size : {0, 1, 2, 3, 4, 5, 57, 58, 59, 1000, 4097}) {
        const std::string bytes = randomBytes(rng, size);
        const std::string input = folder.file("in.bin");
        streamtest::writeBytes(input, bytes);
        ASSERT_EQ(streamtest::runTool({"base64", "-w0", input}, folder.file("flat.txt")), 0);
        ASSERT_EQ(streamtest::runTool({"base64", input}, folder.file("wrapped.txt")), 0);
        const std::string flat = streamtest::readBytes(folder.file("flat.txt"));
        std::string unpadded = flat.substr(0, flat.find('='));
        EXPECT_EQ(encode(bytes), unpadded + '\0') << size;
        EXPECT_TRUE(decode(flat) == bytes) << size;
        EXPECT_TRUE(decode(streamtest::readBytes(folder.file("wrapped.txt"))) == bytes) << size;
        EXPECT_TRUE(decode(unpadded) == bytes) << size;
    }
}

TEST(Base64StreamTest, StringOutStreamCollectsBytes) {
    P<CStringOutStream> out = make<CStringOutStream>(0);
    const std::string chunk(1000, 'x');
    for (int i = 0; i < 70; ++i)
        out->write(chunk.data(), int32_t(chunk.size()));
    EXPECT_EQ(out->getSize(), 70000);
    EXPECT_EQ(out->getPosition(), 70000);
    EXPECT_EQ(out->getString()->getLength(), 70000);
    EXPECT_FALSE(out->isClosed());
    out->close();
    EXPECT_TRUE(out->isClosed());
    out->write("y", 1);
    EXPECT_EQ(out->getSize(), 70001);
    EXPECT_EQ(out->getURI().get(), nullptr);

    P<CStringOutStream> ab = make<CStringOutStream>(1);
    ab->write("\x41\x42", 2);
    EXPECT_EQ(textOf(ab->getString()), "AB");
    P<CStringOutStream> umlaut = make<CStringOutStream>(16);
    umlaut->write("\xc3\xa4", 2);
    const String text = umlaut->getStringFromUTF8();
    ASSERT_EQ(text->getLength(), 1);
    EXPECT_EQ(text->charAt(0), U'\u00e4');
    // The code page reads the same two bytes as two characters.
    EXPECT_EQ(umlaut->getString()->getLength(), 2);
}

TEST(Base64StreamTest, Base64IntoStringStream) {
    P<CStringOutStream> text = make<CStringOutStream>(0);
    {
        P<CBase64OutStream> out = make<CBase64OutStream>(text.get());
        out->write("abc", 3);
    }
    EXPECT_EQ(text->getSize(), 5);
    EXPECT_EQ(textOf(text->getString()), std::string("YWJj\0", 5));
}

TEST(Base64StreamTest, CreateMemoryIOStreamSharesOrMakesBlock) {
    P<CMemoryIOStream> fresh = createMemoryIOStream(__FILE__, __LINE__);
    EXPECT_EQ(fresh->getSize(), 0);
    P<IMemoryBlock> block = make<CMemoryBlock>(3, "xyz");
    P<CMemoryIOStream> shared = createMemoryIOStream(__FILE__, __LINE__, block.get());
    EXPECT_EQ(shared->getSize(), 3);
    EXPECT_EQ(shared->getMemoryBlock().get(), block.get());
}

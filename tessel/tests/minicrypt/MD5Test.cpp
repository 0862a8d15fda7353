#include "../core/CommandOutput.h"
#include "../core/CoreTestText.h"
#include "minicrypt/hashlib/CMD5.h"
#include "minicrypt/hashlib/hashlib.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CStringInStream.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IInStream.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tessel;
using namespace minicrypt::hashlib;

namespace {

// The test suite of RFC 1321.
struct Vector {
    const char* text;
    const char* digest;
};
const Vector RFC1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// A file of the test's own, removed again.
class TempFile {
public:
    explicit TempFile(const std::string& content) {
        char name[] = "/tmp/tessel-md5-test-XXXXXX";
        const int handle = mkstemp(name);
        m_path = name;
        if (handle >= 0) {
            const ssize_t written = write(handle, content.data(), content.size());
            (void)written;
            close(handle);
        }
    }
    ~TempFile() { unlink(m_path.c_str()); }
    const std::string& path() const { return m_path; }
    P<IURI> uri() const { return make<CURI>(fromUTF8(("file://" + m_path).c_str())); }

private:
    std::string m_path;
};

// Counts the reads that reach the stream under it.
class CountingStream : public CStringInStream {
public:
    explicit CountingStream(const char* text) : CStringInStream(text) {}
    int32_t read(void* buffer, int32_t count) override {
        ++reads;
        return CStringInStream::read(buffer, count);
    }
    int reads = 0;
};

TEST(MD5Test, TheRFCVectorsComeOutAsTextStreamAndFile) {
    for (const Vector& v : RFC1321) {
        P<IHash> fromText = createMD5();
        fromText->updateText(String(v.text));
        EXPECT_EQ(textOf(fromText->getHexDigest()), v.digest) << v.text;

        P<IHash> fromStream = createMD5();
        P<IInStream> stream = make<CStringInStream>(v.text);
        fromStream->update(stream);
        EXPECT_FALSE(stream->isClosed());
        EXPECT_EQ(textOf(fromStream->getHexDigest()), v.digest) << v.text;

        TempFile file(v.text);
        P<IHash> fromFile = createMD5();
        fromFile->updateFromUri(*file.uri());
        EXPECT_EQ(textOf(fromFile->getHexDigest()), v.digest) << v.text;
        EXPECT_EQ(commandOutput("md5sum " + file.path()).substr(0, 32), v.digest);
    }
}

TEST(MD5Test, UpdatesOfAnyKindAddUp) {
    P<IHash> hash = createMD5();
    hash->updateText(u"message");
    P<IInStream> stream = make<CStringInStream>(" ");
    hash->update(stream);
    TempFile file("digest");
    hash->updateFromUri(*file.uri());
    EXPECT_EQ(textOf(hash->getHexDigest()), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(MD5Test, ALargeStreamIsReadInBlocksAndMatchesMd5sum) {
    std::string content((3u << 20) + 1, '\0');
    uint32_t state = 41;
    for (char& c : content) {
        state = state * 1664525u + 1013904223u;
        c = char((state >> 24) ? (state >> 24) : 1);
    }
    TempFile file(content);
    const std::string expected = commandOutput("md5sum " + file.path()).substr(0, 32);
    ASSERT_EQ(expected.size(), 32u);

    P<CountingStream> stream = make<CountingStream>(content.c_str());
    P<IHash> hash = createMD5();
    hash->update(stream);
    // Three full blocks, the one byte left, and the read that finds the end.
    EXPECT_EQ(stream->reads, 5);
    EXPECT_EQ(textOf(hash->getHexDigest()), expected);

    P<IHash> fromFile = createMD5();
    fromFile->updateFromUri(*file.uri());
    EXPECT_EQ(textOf(fromFile->getHexDigest()), expected);
}

TEST(MD5Test, TextIsHashedAsUTF8) {
    P<IHash> hash = createMD5();
    hash->updateText(u"\u00e9");
    // The two bytes C3 A9, as md5sum sees them.
    TempFile file("\xC3\xA9");
    EXPECT_EQ(textOf(hash->getHexDigest()), commandOutput("md5sum " + file.path()).substr(0, 32));
    // The same text given in the code page gives the same digest.
    P<IHash> codePage = createMD5();
    codePage->updateText(String("\xE9"));
    EXPECT_EQ(textOf(codePage->getHexDigest()), commandOutput("md5sum " + file.path()).substr(0, 32));
}

TEST(MD5Test, TheDigestIsFinishedOnceAndKept) {
    P<IHash> hash = createMD5();
    hash->updateText(u"abc");
    P<CMemoryBlock> digest = hash->getDigest();
    ASSERT_EQ(digest->getSize(), 16);
    const uint8_t expected[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                  0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    EXPECT_EQ(std::vector<uint8_t>(digest->getData(), digest->getData() + 16),
              std::vector<uint8_t>(expected, expected + 16));
    EXPECT_EQ(textOf(hash->getHexDigest()), "900150983cd24fb0d6963f7d28e17f72");
    P<CMemoryBlock> again = hash->getDigest();
    EXPECT_NE(again.get(), digest.get());
    EXPECT_EQ(std::vector<uint8_t>(again->getData(), again->getData() + 16),
              std::vector<uint8_t>(expected, expected + 16));
}

TEST(MD5Test, AURIThatCannotBeOpenedPassesItsErrorOn) {
    P<IHash> hash = createMD5();
    EXPECT_THROW(hash->updateFromUri(*make<CURI>(String(u"file:///nonexistent/tessel-md5-test"))), CFileError);
}

TEST(MD5Test, TheMediaTempFileExtension) {
    EXPECT_EQ(textOf(getMediaTempFileExtension()), ".vlmmediafiletmp");
}

} // namespace

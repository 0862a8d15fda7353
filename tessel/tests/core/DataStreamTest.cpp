#include "CoreTestText.h"
#include "tessel/CDataInStream.h"
#include "tessel/CDataOutStream.h"
#include "tessel/CException.h"
#include "tessel/CFileCorruptedError.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStreamError.h"
#include "tessel/CURI.h"
#include "tessel/ISerializable.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace tessel;

namespace {

std::string contentOf(CMemoryIOStream* stream) {
    P<IMemoryBlock> block = stream->getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string bytesOf(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

P<CMemoryIOStream> streamWith(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

// What one write puts into a fresh stream, in hex.
std::string written(const std::function<void(CDataOutStream*)>& writeValue) {
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    writeValue(make<CDataOutStream>(memory));
    return hexOf(contentOf(memory));
}

// An object with a number of 32-bit fields; it reads as many as it expects.
class Fields : public CObject, public virtual ISerializable {
public:
    Fields(int written, int read) : m_written(written), m_read(read) {}
    void writeTo(IDataOutStream* stream) override {
        for (int i = 0; i < m_written; ++i)
            stream->writeInt32(100 + i);
    }
    bool readFrom(IDataInStream* stream) override {
        values.clear();
        for (int i = 0; i < m_read; ++i)
            values.push_back(stream->readInt32());
        return true;
    }
    std::vector<int32_t> values;

private:
    int m_written;
    int m_read;
};

// An output stream with nothing but writes.
class PlainOut : public CObject, public virtual IOutStream {
public:
    int64_t getPosition() override { return int64_t(bytes.size()); }
    int64_t getSize() override { return int64_t(bytes.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void write(const void* buffer, int32_t count) override {
        bytes.append(static_cast<const char*>(buffer), size_t(count));
    }
    int32_t writeSome(const void* buffer, int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override {}
    std::string bytes;
};

// An input stream that cannot tell its size and delivers the given bytes.
class SizelessIn : public CObject, public virtual IInStream {
public:
    explicit SizelessIn(std::string data) : m_data(std::move(data)) {}
    int64_t getPosition() override { return -1; }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readExactly(void* buffer, int32_t count) override {
        if (read(buffer, count) < count)
            throw CEndOfStreamError();
    }
    int32_t read(void* buffer, int32_t count) override {
        int32_t n = int32_t(std::min<size_t>(size_t(count), m_data.size() - m_at));
        std::memcpy(buffer, m_data.data() + m_at, size_t(n));
        m_at += size_t(n);
        return n;
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExactly(int32_t) override {}
    int32_t skip(int32_t) override { return 0; }
    int32_t skipSome(int32_t) override { return 0; }
    bool isEnd() override { return m_at == m_data.size(); }

private:
    std::string m_data;
    size_t m_at = 0;
};

} // namespace

TEST(DataStream, ByteLayoutOfEachValueKind) {
    const struct {
        std::function<void(CDataOutStream*)> write;
        const char* hex;
    } cases[] = {
        {[](CDataOutStream* s) { s->writeInt32(1); }, "01000000"},
        {[](CDataOutStream* s) { s->writeInt16(0x1234); }, "3412"},
        {[](CDataOutStream* s) { s->writeInt8(-2); }, "fe"},
        {[](CDataOutStream* s) { s->writeInt64(-2); }, "feffffffffffffff"},
        {[](CDataOutStream* s) { s->writeUInt8(0x80); }, "80"},
        {[](CDataOutStream* s) { s->writeUInt16(0xFFFE); }, "feff"},
        {[](CDataOutStream* s) { s->writeUInt32(0x80000001u); }, "01000080"},
        {[](CDataOutStream* s) { s->writeUInt64(0x0102030405060708ull); }, "0807060504030201"},
        {[](CDataOutStream* s) { s->writeInt(-1); }, "ffffffff"},
        {[](CDataOutStream* s) { s->writeUInt(2); }, "02000000"},
        {[](CDataOutStream* s) { s->writeFloat(1.0f); }, "0000803f"},
        {[](CDataOutStream* s) { s->writeDouble(-2.0); }, "00000000000000c0"},
        {[](CDataOutStream* s) { s->writeBool(true); }, "01"},
        {[](CDataOutStream* s) { s->writeBool(false); }, "00"},
        {[](CDataOutStream* s) { s->writeString(String(u"")); }, "00000000"},
        {[](CDataOutStream* s) { s->writeString(String(u"ab")); }, "020000006162"},
        {[](CDataOutStream* s) { s->writeString(String(u"\u00e9")); }, "02000000c3a9"},
        {[](CDataOutStream* s) { s->writeWideString(String(u"ab")); }, "0200000061006200"},
        {[](CDataOutStream* s) { s->writeWideString(String(u"\U0001F600")); }, "020000003dd800de"},
        {[](CDataOutStream* s) { s->writeObject(nullptr); }, "01"},
        {[](CDataOutStream* s) { s->writeObject(P<Fields>(make<Fields>(1, 1))); }, "006400000040e20100"},
        {[](CDataOutStream* s) { s->writeURI(nullptr); }, "01"},
        {[](CDataOutStream* s) { s->writeURI(make<CURI>(String(u"http://a/b"))); }, "000a000000687474703a2f2f612f62"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.write), c.hex);
}

TEST(DataStream, ReadsBackWhatWasWritten) {
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    P<CDataOutStream> out = make<CDataOutStream>(memory);
    out->writeInt8(-128);
    out->writeInt16(-2);
    out->writeInt64(INT64_MIN);
    out->writeUInt64(UINT64_MAX);
    out->writeFloat(-0.5f);
    out->writeDouble(1e-300);
    out->writeString(String(u"caf\u00e9 \U0001F600"));
    out->writeWideString(String(u"w\u20ac\U0001F600"));
    out->writeURI(make<CURI>(String(u"file:///home/a%20b")));
    out->writeObject(P<Fields>(make<Fields>(2, 2)));
    memory->seek(0);
    P<CDataInStream> in = make<CDataInStream>(memory);
    EXPECT_EQ(in->readInt8(), -128);
    EXPECT_EQ(in->readInt16(), -2);
    EXPECT_EQ(in->readInt64(), INT64_MIN);
    EXPECT_EQ(in->readUInt64(), UINT64_MAX);
    EXPECT_EQ(in->readFloat(), -0.5f);
    EXPECT_EQ(in->readDouble(), 1e-300);
    EXPECT_EQ(textOf(in->readString()), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(textOf(in->readWideString()), "w\xE2\x82\xAC\xF0\x9F\x98\x80");
    P<IURI> uri = in->readURI();
    ASSERT_NE(uri.get(), nullptr);
    EXPECT_EQ(textOf(uri->toString()), "file:///home/a%20b");
    P<Fields> target = make<Fields>(0, 2);
    P<ISerializable> filled = in->readObject(target);
    EXPECT_EQ(filled.get(), static_cast<ISerializable*>(target.get()));
    EXPECT_EQ(target->values, (std::vector<int32_t>{100, 101}));
    EXPECT_TRUE(in->isEnd());
}

TEST(DataStream, ObjectsUrisAndBooleansOnTheReadingSide) {
    P<Fields> target = make<Fields>(0, 1);
    target->values = {7};
    EXPECT_EQ(make<CDataInStream>(streamWith("\x01"))->readObject(target).get(), nullptr);
    EXPECT_EQ(target->values, std::vector<int32_t>{7});
    EXPECT_EQ(make<CDataInStream>(streamWith("\x01"))->readURI().get(), nullptr);
    EXPECT_TRUE(make<CDataInStream>(streamWith("\x02"))->readBool());
    EXPECT_FALSE(make<CDataInStream>(streamWith(std::string(1, '\0')))->readBool());

    // One field more written than read: the end marker does not match.
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    make<CDataOutStream>(memory)->writeObject(P<Fields>(make<Fields>(2, 1)));
    memory->seek(0);
    try {
        make<CDataInStream>(memory)->readObject(P<Fields>(make<Fields>(0, 1)));
        FAIL() << "no error for a wrong end marker";
    } catch (const CException& error) {
        EXPECT_EQ(textOf(error.getMessage()), "Error in object serialization.. write/read differ?");
    }
}

TEST(DataStream, TheEndOfTheStream) {
    EXPECT_EQ(textOf(make<CDataInStream>(streamWith(""))->readStringOrEmpty()), "");
    EXPECT_EQ(textOf(make<CDataInStream>(streamWith("\x02\x00"))->readStringOrEmpty()), "");
    EXPECT_EQ(textOf(make<CDataInStream>(streamWith(std::string("\x02\x00\x00\x00"
                                                                "ab",
                                                                6)))
                         ->readStringOrEmpty()),
              "ab");
    EXPECT_THROW(make<CDataInStream>(streamWith(""))->readString(), CEndOfStreamError);
    EXPECT_THROW(make<CDataInStream>(streamWith("\x01\x02\x03"))->readInt32(), CEndOfStreamError);
    EXPECT_THROW(make<CDataInStream>(streamWith("\x01"))->readInt16(), CEndOfStreamError);
}

TEST(DataStream, CorruptCountsFailBeforeAllocating) {
    // A text count far beyond the ten bytes that follow.
    std::string huge = std::string("\xF0\xFF\xFF\xFF", 4) + std::string(10, 'x');
    EXPECT_THROW(make<CDataInStream>(streamWith(huge))->readString(), CFileCorruptedError);
    EXPECT_THROW(make<CDataInStream>(streamWith(huge))->readStringOrEmpty(), CFileCorruptedError);
    EXPECT_THROW(make<CDataInStream>(streamWith(std::string("\x06\x00\x00\x00"
                                                            "abcdefghij",
                                                            14)))
                     ->readWideString(),
                 CFileCorruptedError);
    // Without a known size the bound and the chunked reads still hold.
    EXPECT_THROW(make<CDataInStream>(P<SizelessIn>(make<SizelessIn>(huge)))->readString(), CFileCorruptedError);
    std::string above = std::string("\x00\x00\x00\x0F", 4) + std::string(10, 'x');
    EXPECT_THROW(make<CDataInStream>(P<SizelessIn>(make<SizelessIn>(above)))->readString(), CEndOfStreamError);
    try {
        make<CDataInStream>(streamWith(huge))->readString();
    } catch (const CFileCorruptedError& error) {
        EXPECT_EQ(textOf(error.getMessage()), "The file is corrupted.");
        EXPECT_EQ(textOf(error.getName()), "FileCorruptedError");
    }
}

TEST(DataStream, SeekAndMarkersOnlyWhereTheWrappedStreamHasThem) {
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    P<CDataOutStream> out = make<CDataOutStream>(memory);
    ISeekableDataOutStream* seekableOut = queryCast<ISeekableDataOutStream>(out.get());
    ASSERT_NE(seekableOut, nullptr);
    out->writeInt32(1);
    seekableOut->seek(0);
    out->writeInt8(9);
    EXPECT_EQ(hexOf(contentOf(memory)), "09000000");
    P<IStreamMarker> marker = out->createMarker();
    out->seekFromEnd(0);
    out->resetToMarker(marker);
    EXPECT_EQ(out->getPosition(), 1);

    P<CDataInStream> in = make<CDataInStream>(memory);
    ASSERT_NE(queryCast<ISeekableDataInStream>(in.get()), nullptr);
    in->seek(1);
    EXPECT_EQ(in->readUInt8(), 0);
    in->seekRelative(-1);
    EXPECT_EQ(in->getPosition(), 1);

    P<PlainOut> plain = make<PlainOut>();
    P<CDataOutStream> plainOut = make<CDataOutStream>(plain);
    EXPECT_EQ(queryCast<ISeekableDataOutStream>(plainOut.get()), nullptr);
    EXPECT_EQ(queryCast<ISeekableOutStream>(plainOut.get()), nullptr);
    EXPECT_EQ(queryCast<IResetableDataOutStream>(plainOut.get()), nullptr);
    EXPECT_EQ(queryCast<ISeekableStream>(plainOut.get()), nullptr);
    EXPECT_NE(queryCast<IDataOutStream>(plainOut.get()), nullptr);
    EXPECT_THROW(plainOut->seek(0), CMethodNotImplementedError);
    EXPECT_THROW(plainOut->createMarker(), CMethodNotImplementedError);
    plainOut->writeInt16(0x1234);
    EXPECT_EQ(hexOf(plain->bytes), "3412");

    P<CDataInStream> plainIn = make<CDataInStream>(P<SizelessIn>(make<SizelessIn>("ab")));
    EXPECT_EQ(queryCast<ISeekableDataInStream>(plainIn.get()), nullptr);
    EXPECT_EQ(queryCast<IResetableInStream>(plainIn.get()), nullptr);
    EXPECT_THROW(plainIn->seekFromEnd(0), CMethodNotImplementedError);
    EXPECT_THROW(plainIn->resetToMarker(nullptr), CMethodNotImplementedError);
}

// The writer's bytes equal what Python's struct module and its UTF-8 and UTF-16LE
// encoders make of the same values, and the reader reads them back.
TEST(DataStream, MatchesPythonStruct) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/datastream/struct_cases.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int b, h, flag;
        int64_t i, q;
        uint64_t B, H, I, Q;
        std::string fBits, dBits, textHex, packedHex;
        fields >> b >> h >> i >> q >> B >> H >> I >> Q >> fBits >> dBits >> flag >> textHex >> packedHex;
        ASSERT_FALSE(fields.fail()) << line;
        float f = std::bit_cast<float>(uint32_t(std::stoul(fBits, nullptr, 16)));
        double d = std::bit_cast<double>(uint64_t(std::stoull(dBits, nullptr, 16)));
        std::string utf8 = textHex == "-" ? "" : bytesOf(textHex);
        String text = fromUTF8(utf8.data(), int32_t(utf8.size()));
        std::string ours = written([&](CDataOutStream* s) {
            s->writeInt8(int8_t(b));
            s->writeInt16(int16_t(h));
            s->writeInt32(int32_t(i));
            s->writeInt64(q);
            s->writeUInt8(uint8_t(B));
            s->writeUInt16(uint16_t(H));
            s->writeUInt32(uint32_t(I));
            s->writeUInt64(Q);
            s->writeFloat(f);
            s->writeDouble(d);
            s->writeBool(flag != 0);
            s->writeString(text);
            s->writeWideString(text);
        });
        EXPECT_EQ(ours, packedHex) << line;

        P<CDataInStream> reader = make<CDataInStream>(streamWith(bytesOf(packedHex)));
        EXPECT_EQ(reader->readInt8(), b);
        EXPECT_EQ(reader->readInt16(), h);
        EXPECT_EQ(reader->readInt32(), i);
        EXPECT_EQ(reader->readInt64(), q);
        EXPECT_EQ(reader->readUInt8(), B);
        EXPECT_EQ(reader->readUInt16(), H);
        EXPECT_EQ(reader->readUInt32(), I);
        EXPECT_EQ(reader->readUInt64(), Q);
        EXPECT_EQ(std::bit_cast<uint32_t>(reader->readFloat()), std::bit_cast<uint32_t>(f));
        EXPECT_EQ(std::bit_cast<uint64_t>(reader->readDouble()), std::bit_cast<uint64_t>(d));
        EXPECT_EQ(reader->readBool(), flag != 0);
        EXPECT_EQ(textOf(reader->readString()), utf8);
        EXPECT_EQ(textOf(reader->readWideString()), utf8);
        EXPECT_TRUE(reader->isEnd());
        ++cases;
    }
    EXPECT_GE(cases, 20);
}

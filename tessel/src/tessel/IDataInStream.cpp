#include "tessel/IDataInStream.h"

#include "tessel/CException.h"
#include "tessel/CFileCorruptedError.h"
#include "tessel/CStreamError.h"
#include "tessel/CURI.h"
#include "tessel/IDataOutStream.h"
#include "tessel/ISerializable.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <bit>
#include <string>

namespace tessel {

namespace {

// Bodies are read in pieces of this size, so a count the data does not back costs at
// most one piece.
constexpr uint64_t kTextChunk = 1 << 20;

template <class T> T readLittleEndian(IDataInStream* stream) {
    uint8_t bytes[sizeof(T)];
    stream->readExactly(bytes, int32_t(sizeof(T)));
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return T(value);
}

// What the stream still holds, or -1 when it cannot tell.
int64_t remainderOf(IDataInStream* stream) {
    try {
        int64_t size = stream->getSize();
        int64_t position = stream->getPosition();
        if (size >= 0 && position >= 0 && size >= position)
            return size - position;
    } catch (const CMethodNotImplementedError&) {
    }
    return -1;
}

void checkTextCount(IDataInStream* stream, uint64_t byteCount) {
    int64_t remainder = remainderOf(stream);
    if (byteCount > uint64_t(IDataInStream::kMaxTextBytes) || (remainder >= 0 && byteCount > uint64_t(remainder)))
        throw CFileCorruptedError(stream->getURI());
}

std::string readBody(IDataInStream* stream, uint64_t byteCount) {
    checkTextCount(stream, byteCount);
    std::string bytes;
    while (bytes.size() < byteCount) {
        size_t done = bytes.size();
        size_t step = size_t(std::min(kTextChunk, byteCount - done));
        bytes.resize(done + step);
        stream->readExactly(bytes.data() + done, int32_t(step));
    }
    return bytes;
}

String utf8Text(const std::string& bytes) {
    if (bytes.empty())
        return String(u"");
    return fromUTF8(bytes.data(), int32_t(bytes.size()));
}

} // namespace

int8_t IDataInStream::readInt8() {
    return int8_t(readLittleEndian<uint8_t>(this));
}

int16_t IDataInStream::readInt16() {
    return int16_t(readLittleEndian<uint16_t>(this));
}

int32_t IDataInStream::readInt32() {
    return int32_t(readLittleEndian<uint32_t>(this));
}

int64_t IDataInStream::readInt64() {
    return int64_t(readLittleEndian<uint64_t>(this));
}

uint8_t IDataInStream::readUInt8() {
    return readLittleEndian<uint8_t>(this);
}

uint16_t IDataInStream::readUInt16() {
    return readLittleEndian<uint16_t>(this);
}

uint32_t IDataInStream::readUInt32() {
    return readLittleEndian<uint32_t>(this);
}

uint64_t IDataInStream::readUInt64() {
    return readLittleEndian<uint64_t>(this);
}

double IDataInStream::readDouble() {
    return std::bit_cast<double>(readLittleEndian<uint64_t>(this));
}

float IDataInStream::readFloat() {
    return std::bit_cast<float>(readLittleEndian<uint32_t>(this));
}

bool IDataInStream::readBool() {
    return readUInt8() != 0;
}

int IDataInStream::readInt() {
    return readInt32();
}

unsigned int IDataInStream::readUInt() {
    return readUInt32();
}

String IDataInStream::readString() {
    uint32_t count = readUInt();
    return utf8Text(readBody(this, count));
}

String IDataInStream::readWideString() {
    uint32_t count = readUInt32();
    std::string bytes = readBody(this, uint64_t(count) * 2);
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    if (units.empty())
        return String(u"");
    return fromWChar(units.data(), int32_t(units.size()));
}

String IDataInStream::readStringOrEmpty() {
    uint8_t bytes[4];
    if (read(bytes, 4) < 4)
        return String(u"");
    uint32_t count = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return utf8Text(readBody(this, count));
}

P<ISerializable> IDataInStream::readObject(ISerializable* target) {
    if (readBool())
        return nullptr;
    if (!target)
        throw CInvalidArgError(u"no target object", u"IDataInStream::readObject", this);
    target->readFrom(this);
    if (readInt() != IDataOutStream::kObjectEndMarker)
        throw CException(u"Error in object serialization.. write/read differ?");
    return target;
}

P<IURI> IDataInStream::readURI() {
    if (readBool())
        return nullptr;
    return make<CURI>(readString());
}

} // namespace tessel

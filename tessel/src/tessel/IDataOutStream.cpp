#include "tessel/IDataOutStream.h"

#include "tessel/CException.h"
#include "tessel/ISerializable.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <bit>
#include <cstring>
#include <vector>

namespace tessel {

namespace {

template <class T> void writeLittleEndian(IDataOutStream* stream, T value) {
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
    stream->write(bytes, int32_t(sizeof(T)));
}

} // namespace

void IDataOutStream::writeInt8(int8_t value) {
    writeLittleEndian(this, uint8_t(value));
}

void IDataOutStream::writeInt16(int16_t value) {
    writeLittleEndian(this, uint16_t(value));
}

void IDataOutStream::writeInt32(int32_t value) {
    writeLittleEndian(this, uint32_t(value));
}

void IDataOutStream::writeInt64(int64_t value) {
    writeLittleEndian(this, uint64_t(value));
}

void IDataOutStream::writeUInt8(uint8_t value) {
    writeLittleEndian(this, value);
}

void IDataOutStream::writeUInt16(uint16_t value) {
    writeLittleEndian(this, value);
}

void IDataOutStream::writeUInt32(uint32_t value) {
    writeLittleEndian(this, value);
}

void IDataOutStream::writeUInt64(uint64_t value) {
    writeLittleEndian(this, value);
}

void IDataOutStream::writeInt(int value) {
    writeInt32(value);
}

void IDataOutStream::writeUInt(unsigned int value) {
    writeUInt32(value);
}

void IDataOutStream::writeString(const String& text) {
    String utf8 = toUTF8(text);
    int32_t length = utf8->getByteLength();
    writeUInt(uint32_t(length));
    write(utf8->getData(), length);
}

void IDataOutStream::writeWideString(const String& text) {
    String wide = toWChar(text);
    int32_t length = wide->getByteLength();
    writeUInt(uint32_t(length / 2));
    // The units go out little-endian whatever the machine's order.
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    const uint8_t* data = wide->getData();
    for (int32_t i = 0; i + 1 < length; i += 2) {
        char16_t unit;
        std::memcpy(&unit, data + i, 2);
        bytes[size_t(i)] = uint8_t(unit);
        bytes[size_t(i) + 1] = uint8_t(unit >> 8);
    }
    write(bytes.data(), length);
}

void IDataOutStream::writeFloat(float value) {
    writeLittleEndian(this, std::bit_cast<uint32_t>(value));
}

void IDataOutStream::writeDouble(double value) {
    writeLittleEndian(this, std::bit_cast<uint64_t>(value));
}

void IDataOutStream::writeBool(bool value) {
    writeUInt8(value ? 1 : 0);
}

void IDataOutStream::writeObject(ISerializable* object) {
    writeBool(object == nullptr);
    if (!object)
        return;
    object->writeTo(this);
    writeInt(kObjectEndMarker);
}

void IDataOutStream::writeURI(IURI* uri) {
    writeBool(uri == nullptr);
    if (uri)
        writeString(uri->toString());
}

} // namespace tessel

#pragma once

#include "tessel/IOutStream.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class ISerializable;
class IURI;

// An output stream that writes typed values in the library's serialisation format: values
// back to back without tags; numbers little-endian (floating point as IEEE 754); a bool as
// one byte 1 or 0; a text as its UTF-8 byte count (32-bit) and the bytes; a wide text as
// its count of UTF-16 units and the units; an object as a bool "absent" and, when present,
// its own contents followed by the end marker 123456 (32-bit); a URI as a bool "absent"
// and, when present, its text. The typed writes are built on `write`.
class IDataOutStream : public virtual IOutStream {
public:
    // The end marker behind every object's contents.
    static constexpr int32_t kObjectEndMarker = 123456;

    virtual void writeInt8(int8_t value);
    virtual void writeInt16(int16_t value);
    virtual void writeInt32(int32_t value);
    virtual void writeInt64(int64_t value);
    virtual void writeUInt8(uint8_t value);
    virtual void writeUInt16(uint16_t value);
    virtual void writeUInt32(uint32_t value);
    virtual void writeUInt64(uint64_t value);
    virtual void writeInt(int value);
    virtual void writeUInt(unsigned int value);
    virtual void writeString(const String& text);
    virtual void writeWideString(const String& text);
    virtual void writeFloat(float value);
    virtual void writeDouble(double value);
    virtual void writeBool(bool value);
    virtual void writeObject(ISerializable* object);
    virtual void writeURI(IURI* uri);
};

} // namespace tessel

#pragma once

#include "tessel/IInStream.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class ISerializable;
class IURI;

// An input stream that reads the typed values an IDataOutStream wrote, built on
// `readExactly` and `read`. A value the stream cannot deliver in full raises
// CEndOfStreamError. A text count larger than what the stream still holds, or above
// kMaxTextBytes, raises CFileCorruptedError before anything is allocated.
class IDataInStream : public virtual IInStream {
public:
    static constexpr int64_t kMaxTextBytes = int64_t(256) << 20;

    virtual int8_t readInt8();
    virtual int16_t readInt16();
    virtual int32_t readInt32();
    virtual int64_t readInt64();
    virtual uint8_t readUInt8();
    virtual uint16_t readUInt16();
    virtual uint32_t readUInt32();
    virtual uint64_t readUInt64();
    virtual double readDouble();
    virtual float readFloat();
    // Any byte other than 0 is true.
    virtual bool readBool();
    virtual int readInt();
    virtual unsigned int readUInt();
    virtual String readString();
    virtual String readWideString();
    // As readString, but an empty text when fewer than the four count bytes remain.
    virtual String readStringOrEmpty();
    // Fills the given object: none when the stream says the object is absent (the target
    // is left alone), else the target. A wrong end marker raises CException.
    virtual P<ISerializable> readObject(ISerializable* target);
    virtual P<IURI> readURI();
};

} // namespace tessel

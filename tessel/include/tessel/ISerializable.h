#pragma once

#include "tessel/IBase.h"

namespace tessel {

class IDataInStream;
class IDataOutStream;

// An object that writes its contents to a data stream and reads them back into itself.
class ISerializable : public virtual IBase {
public:
    virtual void writeTo(IDataOutStream* stream) = 0;
    virtual bool readFrom(IDataInStream* stream) = 0;
};

} // namespace tessel

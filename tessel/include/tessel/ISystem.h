#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/IString.h"
#include "tessel/String.h"

namespace tessel {

class IURI;

// The system service of the process.
class ISystem : public virtual IBase {
public:
    // "\r\n", the same string object on every call.
    virtual String getLineSeparator() = 0;
    // Asks the program to end; any thread may ask.
    virtual void requestStop() = 0;
    virtual bool isStopRequested() = 0;
    // The local path of a "file" URI (or of one without scheme); for any other URI its
    // text when allowOther is true, else an empty text. Messages show URIs this way.
    virtual String toNativePath(const IURI& uri, bool allowOther) = 0;
};

P<ISystem>& getSystem();

} // namespace tessel

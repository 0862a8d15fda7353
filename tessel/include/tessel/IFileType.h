#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {

class IConstEnum;
class IURI;

// A kind of file as the desktop knows it: its icon, description, extensions and the
// program that opens it.
class IFileType : public virtual IBase {
public:
    virtual P<IURI> getIconURI() = 0;
    // The description shown for files of the type.
    virtual String getName() = 0;
    // The extensions (Strings).
    virtual P<IConstEnum> getExtensions() = 0;
    virtual String getApplicationName() = 0;
    virtual P<IURI> getApplication() = 0;
};

} // namespace tessel

#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {
class IURI;
}

namespace tessel::gui {

// The main program's skin provider, as far as the wx editors ask it for files.
class IBaseSkinProvider : public virtual IBase {
public:
    // The URI of "<module>/<file>" below the current skin's root when that file exists in
    // the skin, else null.
    virtual P<IURI> getModuleFile(const String& moduleName, const String& fileName) = 0;
};

} // namespace tessel::gui

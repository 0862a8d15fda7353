#pragma once

#include "tessel/IBase.h"
#include "tessel/IHelp.h"
#include "tessel/P.h"

namespace tessel {

class IURI;

// Opens the program's help documents.
class IHelpManager : public virtual IBase {
public:
    // The help of a ".chm" file (any case); none for other files.
    virtual P<IHelp> createHelp(const IURI& uri) = 0;
};

P<IHelpManager>& getHelpManager();

} // namespace tessel

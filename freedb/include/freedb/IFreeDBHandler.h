#pragma once

#include "tessel/CException.h"
#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace freedb {

class CFreeDBDiscDesc;

// What the owner of a CD database lookup offers it: error reports and, for owners that
// want it, a choice among several matches.
class IFreeDBHandler : public virtual tessel::IBase {
public:
    // A failure to show to the user; context names where it happened.
    virtual void onError(const tessel::CException& error, tessel::String context) = 0;
    // The user's choice among the matches (CFreeDBDiscDesc objects), or null.
    virtual tessel::P<CFreeDBDiscDesc> selectDisc(tessel::IConstEnum* matches) = 0;
    // Closes an open selection as aborted.
    virtual void cancelSelection() = 0;
};

} // namespace freedb

#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"

#include <cstdint>

namespace kmx2::common {

// Folders a media context carries: a temporary folder, two pairs of folders against
// which relative URIs are resolved (the second of a pair is the fallback) and an extra
// folder.
class IBaseDirectories : public virtual tessel::IBase {
public:
    virtual tessel::P<tessel::IURI> getTempDirectory() = 0;
    virtual void setTempDirectory(tessel::IURI* uri) = 0;
    virtual tessel::P<tessel::IURI> resolveInPairA(tessel::IURI* relative) = 0;
    // Kind 3 gives the second folder of pair A, any other the first.
    virtual tessel::P<tessel::IURI> getPairADirectory(int32_t kind) = 0;
    // Kind 2 sets the first folder of pair A, any other the second.
    virtual void setPairADirectory(int32_t kind, tessel::IURI* uri) = 0;
    virtual tessel::P<tessel::IURI> resolveInPairB(tessel::IURI* relative) = 0;
    virtual tessel::P<tessel::IURI> getPairBDirectory(bool second) = 0;
    virtual void setPairBDirectory(bool second, tessel::IURI* uri) = 0;
    virtual tessel::P<tessel::IURI> getExtraDirectory() = 0;
    virtual void setExtraDirectory(tessel::IURI* uri) = 0;
};

} // namespace kmx2::common

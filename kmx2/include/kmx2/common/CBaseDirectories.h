#pragma once

#include "kmx2/common/IBaseDirectories.h"
#include "tessel/CObject.h"

namespace kmx2::common {

// Stores clones of the URIs it is given; starts with the system's temporary folder.
class CBaseDirectories : public tessel::CObject, public virtual IBaseDirectories {
public:
    CBaseDirectories();

    tessel::P<tessel::IURI> getTempDirectory() override;
    void setTempDirectory(tessel::IURI* uri) override;
    tessel::P<tessel::IURI> resolveInPairA(tessel::IURI* relative) override;
    tessel::P<tessel::IURI> getPairADirectory(int32_t kind) override;
    void setPairADirectory(int32_t kind, tessel::IURI* uri) override;
    tessel::P<tessel::IURI> resolveInPairB(tessel::IURI* relative) override;
    tessel::P<tessel::IURI> getPairBDirectory(bool second) override;
    void setPairBDirectory(bool second, tessel::IURI* uri) override;
    tessel::P<tessel::IURI> getExtraDirectory() override;
    void setExtraDirectory(tessel::IURI* uri) override;

private:
    tessel::P<tessel::IURI> m_temp;
    tessel::P<tessel::IURI> m_pairAFirst;
    tessel::P<tessel::IURI> m_pairASecond;
    tessel::P<tessel::IURI> m_pairBFirst;
    tessel::P<tessel::IURI> m_pairBSecond;
    tessel::P<tessel::IURI> m_extra;
};

} // namespace kmx2::common

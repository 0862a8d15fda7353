#pragma once

#include "orix2/utils/IAudioDisc.h"
#include "tessel/CObject.h"

namespace orix2::utils {

// The wrapper of an audio disc handle.
class CAudioDisc : public tessel::CObject, public virtual IAudioDisc {
public:
    CAudioDisc(ORIX_HANDLE handle, const tessel::IURI* sourceUri);
    ~CAudioDisc() override;
    CAudioDisc(const CAudioDisc&) = delete;
    CAudioDisc& operator=(const CAudioDisc&) = delete;

    bool isVirtual() override;
    tessel::P<tessel::IURI> getSourceUri() override;
    ORIX_HANDLE getHandle() override;
    int32_t getTrackCount() override;

private:
    ORIX_HANDLE m_handle;
    tessel::P<tessel::IURI> m_sourceUri;
};

} // namespace orix2::utils

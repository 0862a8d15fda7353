#pragma once

#include "orix2/utils/CAudioDisc.h"
#include "orix2/utils/CDataDisc.h"

namespace orix2::utils {

// A disc with data and audio: the title and cursors come from an inner data disc, the track
// count from an inner audio disc, both on the same handle.
class CMixedDisc : public tessel::CObject, public virtual IDataDisc, public virtual IAudioDisc {
public:
    CMixedDisc(ORIX_HANDLE handle, const tessel::IURI* sourceUri);
    ~CMixedDisc() override;
    CMixedDisc(const CMixedDisc&) = delete;
    CMixedDisc& operator=(const CMixedDisc&) = delete;

    bool isVirtual() override;
    tessel::P<tessel::IURI> getSourceUri() override;
    ORIX_HANDLE getHandle() override;
    tessel::String getTitle() override;
    tessel::P<tessel::IFileObjectCursor> createCursor(const tessel::String& path) override;
    int32_t getTrackCount() override;

private:
    ORIX_HANDLE m_handle;
    tessel::P<tessel::IURI> m_sourceUri;
    tessel::P<CDataDisc> m_dataDisc;
    tessel::P<CAudioDisc> m_audioDisc;
};

} // namespace orix2::utils

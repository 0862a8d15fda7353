#pragma once

#include "playlist/cuesheet/ICueSheetTrack.h"

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace playlist::cuesheet {

// A FILE section of a CUE sheet: one audio file and its tracks.
class ICueSheetFile : public virtual tessel::IBase {
public:
    // Null is ignored.
    virtual void addTrack(ICueSheetTrack* track) = 0;
    virtual tessel::P<ICueSheetTrack> addNewTrack() = 0;
    // A negative position or a null track is ignored.
    virtual void insertTrack(int32_t position, ICueSheetTrack* track) = 0;
    virtual int32_t getTrackCount() = 0;
    // Null outside the tracks.
    virtual tessel::P<ICueSheetTrack> getTrack(int32_t position) = 0;
    virtual tessel::P<tessel::IURI> getUri() = 0;
    // Keeps a copy.
    virtual void setUri(const tessel::IURI* uri) = 0;
    virtual tessel::String getDiscId() = 0;
    virtual void setDiscId(const tessel::String& discId) = 0;
    virtual tessel::String getCatalog() = 0;
    virtual void setCatalog(const tessel::String& catalog) = 0;
    virtual tessel::String getCdTextFile() = 0;
    virtual void setCdTextFile(const tessel::String& name) = 0;
};

} // namespace playlist::cuesheet

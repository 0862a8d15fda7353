#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace playlist {

// One entry of a playlist: the media file and what is known of it. Durations and starts
// are seconds; a duration of -1 means unknown.
class IPlaylistItem : public virtual tessel::IBase {
public:
    virtual tessel::String getTitle() = 0;
    virtual void setTitle(const tessel::String& title) = 0;
    virtual tessel::P<tessel::IURI> getLocation() = 0;
    // Keeps a copy of the URI; null clears the location.
    virtual void setLocation(const tessel::IURI* uri) = 0;
    virtual double getStart() = 0;
    virtual void setStart(double seconds) = 0;
    virtual double getDuration() = 0;
    virtual void setDuration(double seconds) = 0;
    virtual tessel::String getAlbum() = 0;
    virtual void setAlbum(const tessel::String& album) = 0;
    virtual tessel::String getArtist() = 0;
    virtual void setArtist(const tessel::String& artist) = 0;
};

} // namespace playlist

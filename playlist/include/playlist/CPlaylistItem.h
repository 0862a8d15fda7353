#pragma once

#include "playlist/IPlaylistItem.h"

#include "tessel/CObject.h"

namespace playlist {

class CPlaylistItem : public tessel::CObject, public virtual IPlaylistItem {
public:
    CPlaylistItem(const tessel::IURI* location, const tessel::String& title, double duration);

    // A copy of the location, the title and an unknown duration.
    static tessel::P<IPlaylistItem> create(const tessel::IURI* location, const tessel::String& title);
    static tessel::P<IPlaylistItem> create(const tessel::IURI* location, const tessel::String& title,
                                           double duration);
    // The location is the URI the path service makes of the path text.
    static tessel::P<IPlaylistItem> createFromPath(const tessel::String& path, const tessel::String& title);

    tessel::String getTitle() override;
    void setTitle(const tessel::String& title) override;
    tessel::P<tessel::IURI> getLocation() override;
    void setLocation(const tessel::IURI* uri) override;
    double getStart() override;
    void setStart(double seconds) override;
    double getDuration() override;
    void setDuration(double seconds) override;
    tessel::String getAlbum() override;
    void setAlbum(const tessel::String& album) override;
    tessel::String getArtist() override;
    void setArtist(const tessel::String& artist) override;

private:
    tessel::P<tessel::IURI> m_location;
    tessel::String m_title;
    double m_start = 0;
    double m_duration;
    tessel::String m_album;
    tessel::String m_artist;
};

} // namespace playlist

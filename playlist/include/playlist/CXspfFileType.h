#pragma once

#include "playlist/CPlaylistFileTypeBase.h"

namespace playlist {

// "XML Shareable Playlist Format": ".xspf".
class CXspfFileType : public CPlaylistFileTypeBase {
public:
    CXspfFileType();

    tessel::P<IPlaylist> createPlaylist(const tessel::IURI& uri) override;
    void save(IPlaylist* playlist, const tessel::IURI& uri) override;
};

} // namespace playlist

#pragma once

#include "playlist/CPlaylistFileTypeBase.h"

namespace playlist {

// "iTunes": ".xml" (property list) and ".txt" (text export).
class CITunesFileType : public CPlaylistFileTypeBase {
public:
    CITunesFileType();

    tessel::P<IPlaylist> createPlaylist(const tessel::IURI& uri) override;
    void save(IPlaylist* playlist, const tessel::IURI& uri) override;
};

} // namespace playlist

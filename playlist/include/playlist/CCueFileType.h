#pragma once

#include "playlist/CPlaylistFileTypeBase.h"

namespace playlist {

// "CUE sheet": ".cue".
class CCueFileType : public CPlaylistFileTypeBase {
public:
    CCueFileType();

    tessel::P<IPlaylist> createPlaylist(const tessel::IURI& uri) override;
    void save(IPlaylist* playlist, const tessel::IURI& uri) override;
};

} // namespace playlist

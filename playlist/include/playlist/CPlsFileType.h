#pragma once

#include "playlist/CPlaylistFileTypeBase.h"

namespace playlist {

// "PLS": ".pls".
class CPlsFileType : public CPlaylistFileTypeBase {
public:
    CPlsFileType();

    tessel::P<IPlaylist> createPlaylist(const tessel::IURI& uri) override;
    void save(IPlaylist* playlist, const tessel::IURI& uri) override;
};

} // namespace playlist

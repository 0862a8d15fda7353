#pragma once

#include "playlist/CPlaylistFileTypeBase.h"

namespace playlist {

// "M3U": ".m3u" and ".m3u8".
class CM3uFileType : public CPlaylistFileTypeBase {
public:
    CM3uFileType();

    tessel::P<IPlaylist> createPlaylist(const tessel::IURI& uri) override;
    void save(IPlaylist* playlist, const tessel::IURI& uri) override;
};

} // namespace playlist

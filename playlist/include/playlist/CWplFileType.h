#pragma once

#include "playlist/CPlaylistFileTypeBase.h"

namespace playlist {

// "WPL": ".wpl".
class CWplFileType : public CPlaylistFileTypeBase {
public:
    CWplFileType();

    tessel::P<IPlaylist> createPlaylist(const tessel::IURI& uri) override;
    void save(IPlaylist* playlist, const tessel::IURI& uri) override;
};

} // namespace playlist

#pragma once

#include "playlist/CPlaylistBase.h"

namespace playlist {

// A PLS playlist: its "File" lines with the "Title" and "Length" lines right behind them.
class CPlsPlaylist : public CPlaylistBase {
public:
    // Reads the file at once; a reading failure leaves the constructor.
    explicit CPlsPlaylist(const tessel::IURI& uri);

    void load(const tessel::IURI& uri) override;
};

} // namespace playlist

#pragma once

#include "playlist/CPlaylistBase.h"

namespace playlist {

// An M3U playlist: UTF-8 for ".m3u8" files, the code page for the others.
class CM3uPlaylist : public CPlaylistBase {
public:
    // Reads the file at once; a reading failure leaves the constructor.
    explicit CM3uPlaylist(const tessel::IURI& uri);

    void load(const tessel::IURI& uri) override;
};

} // namespace playlist

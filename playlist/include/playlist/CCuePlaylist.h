#pragma once

#include "playlist/CPlaylistBase.h"

namespace playlist {

// The tracks of a CUE sheet as items on their FILE sections' files, with starts and
// durations.
class CCuePlaylist : public CPlaylistBase {
public:
    // Reads the file at once; a reading failure leaves the constructor.
    explicit CCuePlaylist(const tessel::IURI& uri);

    void load(const tessel::IURI& uri) override;
};

} // namespace playlist

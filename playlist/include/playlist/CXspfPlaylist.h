#pragma once

#include "playlist/CPlaylistXmlBase.h"

namespace playlist {

// An XSPF playlist: the "track" elements of its "trackList".
class CXspfPlaylist : public CPlaylistXmlBase {
public:
    // Reads the file at once; a reading failure leaves the constructor.
    explicit CXspfPlaylist(const tessel::IURI& uri);

protected:
    void parseDocument(const TiXmlElement* root, const tessel::IURI& uri) override;
};

} // namespace playlist

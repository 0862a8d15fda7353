#pragma once

#include "playlist/CPlaylistXmlBase.h"

namespace playlist {

// A WPL playlist: the "media" elements of a SMIL document's "body/seq".
class CWplPlaylist : public CPlaylistXmlBase {
public:
    // Reads the file at once; a reading failure leaves the constructor.
    explicit CWplPlaylist(const tessel::IURI& uri);

protected:
    void parseDocument(const TiXmlElement* root, const tessel::IURI& uri) override;
};

} // namespace playlist

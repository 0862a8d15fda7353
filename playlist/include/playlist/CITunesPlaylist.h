#pragma once

#include "playlist/CPlaylistXmlBase.h"

namespace playlist {

// The first playlist of an iTunes library (".xml" property list) or a playlist's
// tab-separated text export (".txt").
class CITunesPlaylist : public CPlaylistXmlBase {
public:
    // Reads the file at once; a reading failure leaves the constructor.
    explicit CITunesPlaylist(const tessel::IURI& uri);

    // "Format not supported" for other extensions.
    void load(const tessel::IURI& uri) override;

protected:
    void parseDocument(const TiXmlElement* root, const tessel::IURI& uri) override;

private:
    void loadText(const tessel::IURI& uri);
};

} // namespace playlist

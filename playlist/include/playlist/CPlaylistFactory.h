#pragma once

#include "playlist/IPlaylist.h"
#include "playlist/IPlaylistFileType.h"

#include "tessel/CArray.h"
#include "tessel/CObject.h"

namespace playlist {

// The registry of playlist formats, chosen by the extension of a file's URI.
class CPlaylistFactory : public tessel::CObject {
public:
    CPlaylistFactory();

    // A new, empty in-memory playlist (kind 3) to fill and save.
    tessel::P<IPlaylist> createPlaylist();
    bool isSupported(const tessel::IURI& uri);
    // Null when no format has the extension; reading failures raise tessel::CException.
    tessel::P<IPlaylist> load(const tessel::IURI& uri);
    // Writes nothing when no format has the extension.
    void save(IPlaylist* playlist, const tessel::IURI& uri);

private:
    tessel::P<IPlaylistFileType> findType(const tessel::IURI& uri);

    tessel::P<tessel::CArray> m_types;
};

// The process-wide factory, made on first use by the global object factory.
tessel::P<CPlaylistFactory>& getPlaylistFactory();

} // namespace playlist

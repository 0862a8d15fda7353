#pragma once

#include "playlist/IPlaylist.h"

#include "tessel/IArray.h"
#include "tessel/IFileType.h"
#include "tessel/IURI.h"
#include "tessel/P.h"

namespace playlist {

// One playlist format: reads its files into playlists and writes playlists in it.
class IPlaylistFileType : public virtual tessel::IFileType {
public:
    // The format's playlist, loaded from the URI.
    virtual tessel::P<IPlaylist> createPlaylist(const tessel::IURI& uri) = 0;
    // Writes the playlist to the URI; a playlist with nothing to write leaves the target
    // as it was.
    virtual void save(IPlaylist* playlist, const tessel::IURI& uri) = 0;
    // The extension with or without its dot, ignoring case.
    virtual bool supportsExtension(const tessel::String& extension) = 0;
    // The extensions as an array of Strings (IFileType::getExtensions enumerates them).
    virtual tessel::P<tessel::IArray> getExtensionArray() = 0;
};

} // namespace playlist

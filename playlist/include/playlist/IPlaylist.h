#pragma once

#include "playlist/IPlaylistItem.h"

#include "tessel/IArray.h"
#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace playlist {

// An ordered list of items with a title and a performer.
class IPlaylist : public virtual tessel::IBase {
public:
    // 0 for M3U, WPL and PLS playlists, 3 for the others; nothing interprets it.
    virtual int32_t getKind() = 0;
    virtual tessel::String getTitle() = 0;
    virtual void setTitle(const tessel::String& title) = 0;
    virtual tessel::String getPerformer() = 0;
    virtual void setPerformer(const tessel::String& performer) = 0;
    // Reads the file into this playlist; failures raise tessel::CException.
    virtual void load(const tessel::IURI& uri) = 0;
    // The live array of IPlaylistItem objects.
    virtual tessel::P<tessel::IArray> getItems() = 0;
    // Items without a location, or with an empty one, are ignored.
    virtual void addItem(IPlaylistItem* item) = 0;
    // Before the item at the index; an index outside the items (the end too) is ignored.
    virtual void insertItem(int32_t index, IPlaylistItem* item) = 0;
};

} // namespace playlist

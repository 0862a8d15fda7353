#pragma once

#include "../FuzzSupport.h"

#include "playlist/CPlaylistFactory.h"

#include "tessel/CException.h"
#include "tessel/IArray.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

#include <string>

namespace fuzz {

// Writes the playlist in one of the formats, as "Save as" does; `choice` picks it, so that
// each input costs one file replacement.
inline void savePlaylist(playlist::IPlaylist& list, size_t choice) {
    static const char* const kTargets[] = {"out.m3u", "out.m3u8", "out.wpl", "out.xspf", "out.xml",
                                           "out.txt", "out.pls", "out.cue"};
    const char* name = kTargets[choice % (sizeof kTargets / sizeof kTargets[0])];
    try {
        playlist::getPlaylistFactory()->save(&list, *fileURI(scratchFolder() + "/" + name));
    } catch (const tessel::CException&) {
    }
}

// Loads the input as a playlist file of that name through the factory, reads every item
// as the callers do and writes the playlist again in a format the input picks.
inline void loadPlaylist(const char* name, const uint8_t* data, size_t size) {
    if (size > kMaxInput)
        size = kMaxInput;
    try {
        const std::string path = writeScratchFile(name, data, size);
        tessel::P<playlist::IPlaylist> list = playlist::getPlaylistFactory()->load(*fileURI(path));
        if (!list)
            return;
        list->getTitle();
        list->getPerformer();
        tessel::P<tessel::IArray> items = list->getItems();
        for (int32_t i = 0; i < items->getSize(); ++i) {
            auto* item = tessel::checkedCast<playlist::IPlaylistItem>(items->get(i));
            item->getLocation();
            item->getTitle();
            item->getArtist();
            item->getAlbum();
            item->getStart();
            item->getDuration();
        }
        savePlaylist(*list, size);
    } catch (const tessel::CException&) {
    }
}

} // namespace fuzz

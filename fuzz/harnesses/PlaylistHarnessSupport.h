#pragma once

#include "../FuzzSupport.h"

#include "playlist/CPlaylistFactory.h"

#include "tessel/CException.h"
#include "tessel/IArray.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

#include <string>

namespace fuzz {

// Writes a playlist in every format, as "Save as" does.
inline void savePlaylistEverywhere(playlist::IPlaylist& list) {
    static const char* const kTargets[] = {"out.m3u", "out.m3u8", "out.wpl", "out.xspf", "out.xml",
                                           "out.txt", "out.pls", "out.cue"};
    tessel::P<playlist::CPlaylistFactory> factory = playlist::getPlaylistFactory();
    for (const char* name : kTargets) {
        try {
            factory->save(&list, *fileURI(scratchFolder() + "/" + name));
        } catch (const tessel::CException&) {
        }
    }
}

// Loads the input as a playlist file of that name through the factory, reads every item
// as the callers do and writes the playlist again.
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
        savePlaylistEverywhere(*list);
    } catch (const tessel::CException&) {
    }
}

} // namespace fuzz

#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// An M3U8 playlist in UTF-8, read and written again.
TAVISTREL_FUZZ_TARGET(m3u8) {
    fuzz::loadPlaylist("list.m3u8", data, size);
}

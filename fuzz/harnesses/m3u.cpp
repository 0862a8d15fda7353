#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// An M3U playlist in the code page, read and written again.
TAVISTREL_FUZZ_TARGET(m3u) {
    fuzz::loadPlaylist("list.m3u", data, size);
}

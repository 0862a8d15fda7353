#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// An M3U playlist in the code page, read and written in every format.
TAVISTREL_FUZZ_TARGET(m3u) {
    fuzz::loadPlaylist("list.m3u", data, size);
}

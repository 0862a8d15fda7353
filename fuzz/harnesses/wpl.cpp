#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// A WPL playlist (SMIL), read and written again.
TAVISTREL_FUZZ_TARGET(wpl) {
    fuzz::loadPlaylist("list.wpl", data, size);
}

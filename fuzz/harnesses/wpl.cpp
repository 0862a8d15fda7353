#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// A WPL playlist (SMIL), read and written in every format.
TAVISTREL_FUZZ_TARGET(wpl) {
    fuzz::loadPlaylist("list.wpl", data, size);
}

#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// An XSPF playlist, read and written again.
TAVISTREL_FUZZ_TARGET(xspf) {
    fuzz::loadPlaylist("list.xspf", data, size);
}

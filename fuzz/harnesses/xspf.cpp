#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// An XSPF playlist, read and written in every format.
TAVISTREL_FUZZ_TARGET(xspf) {
    fuzz::loadPlaylist("list.xspf", data, size);
}

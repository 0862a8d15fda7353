#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// A PLS playlist, read and written again.
TAVISTREL_FUZZ_TARGET(pls) {
    fuzz::loadPlaylist("list.pls", data, size);
}

#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// A PLS playlist, read and written in every format.
TAVISTREL_FUZZ_TARGET(pls) {
    fuzz::loadPlaylist("list.pls", data, size);
}

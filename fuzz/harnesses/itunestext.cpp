#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// An iTunes text export, read and written again.
TAVISTREL_FUZZ_TARGET(itunestext) {
    fuzz::loadPlaylist("list.txt", data, size);
}

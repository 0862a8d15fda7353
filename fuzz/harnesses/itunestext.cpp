#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// An iTunes text export, read and written in every format.
TAVISTREL_FUZZ_TARGET(itunestext) {
    fuzz::loadPlaylist("list.txt", data, size);
}

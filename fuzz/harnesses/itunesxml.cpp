#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

// An iTunes library (property list), read and written again.
TAVISTREL_FUZZ_TARGET(itunesxml) {
    fuzz::loadPlaylist("Library.xml", data, size);
}

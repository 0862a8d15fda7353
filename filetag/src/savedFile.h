#pragma once

#include <taglib/tfile.h>

namespace filetag {

// TagLib writes through a buffered C stream and leaves the last bytes of a save in its
// buffer until the file object goes; a seek hands them to the system, so another program
// reading the file right after `save` sees all of it.
inline void saveAndFlush(TagLib::File* file) {
    file->save();
    file->seek(0);
}

} // namespace filetag

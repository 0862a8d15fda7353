#pragma once

#include <ioapi.h>

#include <cstdint>

namespace tessel::archive {

// minizip's seek callback over one of our streams: 0 on success, -1 on anything else.
// No exception may unwind through minizip. Any stream with seek, seekRelative and
// seekFromEnd will do.
template <class Stream> long seekByOrigin(Stream* stream, ZPOS64_T offset, int origin) noexcept {
    if (!stream)
        return -1;
    try {
        const auto distance = static_cast<int64_t>(offset);
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            stream->seek(distance);
            return 0;
        case ZLIB_FILEFUNC_SEEK_CUR:
            stream->seekRelative(distance);
            return 0;
        case ZLIB_FILEFUNC_SEEK_END:
            stream->seekFromEnd(distance);
            return 0;
        default:
            return -1;
        }
    } catch (...) {
        return -1;
    }
}

// minizip's tell callback: the stream's position, or -1 when it has none to tell.
template <class Stream> ZPOS64_T tellPosition(Stream* stream) noexcept {
    if (!stream)
        return static_cast<ZPOS64_T>(-1);
    try {
        return static_cast<ZPOS64_T>(stream->getPosition());
    } catch (...) {
        return static_cast<ZPOS64_T>(-1);
    }
}

} // namespace tessel::archive

#pragma once

#include "tessel/String.h"

#include <cstdint>

namespace filetag {

// Picture types. The front cover comes first here, unlike the numbering of ID3v2, FLAC and
// ASF pictures (see toPictureTypeNumber). The enumerators' names are their texts.
enum CoverArtType : int32_t {
    COVERARTTYPE_FRONTCOVER = 0,
    COVERARTTYPE_BACKCOVER = 1,
    COVERARTTYPE_OTHER = 2,
    COVERARTTYPE_FILEICON = 3,
    COVERARTTYPE_OTHERFILEICON = 4,
    COVERARTTYPE_LEAFLETPAGE = 5,
    COVERARTTYPE_MEDIA = 6,
    COVERARTTYPE_LEADARTIST = 7,
    COVERARTTYPE_ARTIST = 8,
    COVERARTTYPE_CONDUCTOR = 9,
    COVERARTTYPE_BAND = 10,
    COVERARTTYPE_COMPOSER = 11,
    COVERARTTYPE_LYRICIST = 12,
    COVERARTTYPE_RECORDINGLOCATION = 13,
    COVERARTTYPE_DURINGRECORDING = 14,
    COVERARTTYPE_DURINGPERFORMANCE = 15,
    COVERARTTYPE_MOVIESCREENCAPTURE = 16,
    COVERARTTYPE_COLOUREDFISH = 17,
    COVERARTTYPE_ILLUSTRATION = 18,
    COVERARTTYPE_BANDLOGO = 19,
    COVERARTTYPE_PUBLISHERLOGO = 20,
};

// The picture-type number of ID3v2, FLAC and ASF pictures; 0 for a value outside the enumeration.
int toPictureTypeNumber(CoverArtType type);
// Number 0 and any number outside 1 to 20 read as COVERARTTYPE_OTHER.
CoverArtType fromPictureTypeNumber(int number);

// "COVERARTTYPE_FRONTCOVER" and so on; "COVERARTTYPE_UNKNOWN" outside the enumeration.
tessel::String coverArtTypeToString(CoverArtType type);
// Names compare without regard to case; a text naming no enumerator gives COVERARTTYPE_OTHER.
CoverArtType coverArtTypeFromString(const tessel::String& text);

} // namespace filetag

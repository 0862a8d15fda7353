#include "filetag/CoverArtType.h"

#include "tessel/IString.h"

using namespace tessel;

namespace filetag {

namespace {

// Picture-type numbers by enumerator.
const int kPictureTypeNumbers[] = {3, 4, 0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

const char16_t* const kTypeNames[] = {
    u"COVERARTTYPE_FRONTCOVER",        u"COVERARTTYPE_BACKCOVER",         u"COVERARTTYPE_OTHER",
    u"COVERARTTYPE_FILEICON",          u"COVERARTTYPE_OTHERFILEICON",     u"COVERARTTYPE_LEAFLETPAGE",
    u"COVERARTTYPE_MEDIA",             u"COVERARTTYPE_LEADARTIST",        u"COVERARTTYPE_ARTIST",
    u"COVERARTTYPE_CONDUCTOR",         u"COVERARTTYPE_BAND",              u"COVERARTTYPE_COMPOSER",
    u"COVERARTTYPE_LYRICIST",          u"COVERARTTYPE_RECORDINGLOCATION", u"COVERARTTYPE_DURINGRECORDING",
    u"COVERARTTYPE_DURINGPERFORMANCE", u"COVERARTTYPE_MOVIESCREENCAPTURE", u"COVERARTTYPE_COLOUREDFISH",
    u"COVERARTTYPE_ILLUSTRATION",      u"COVERARTTYPE_BANDLOGO",          u"COVERARTTYPE_PUBLISHERLOGO",
};

constexpr int kTypeCount = 21;

} // namespace

int toPictureTypeNumber(CoverArtType type) {
    int value = int(type);
    return value >= 0 && value < kTypeCount ? kPictureTypeNumbers[value] : 0;
}

CoverArtType fromPictureTypeNumber(int number) {
    for (int value = 0; value < kTypeCount; ++value) {
        if (number != 0 && kPictureTypeNumbers[value] == number)
            return CoverArtType(value);
    }
    return COVERARTTYPE_OTHER;
}

String coverArtTypeToString(CoverArtType type) {
    int value = int(type);
    return value >= 0 && value < kTypeCount ? String(kTypeNames[value]) : String(u"COVERARTTYPE_UNKNOWN");
}

CoverArtType coverArtTypeFromString(const String& text) {
    for (int value = 0; value < kTypeCount; ++value) {
        if (text->equalsNoCase(kTypeNames[value]))
            return CoverArtType(value);
    }
    return COVERARTTYPE_OTHER;
}

} // namespace filetag

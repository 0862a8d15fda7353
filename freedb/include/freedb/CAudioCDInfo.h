#pragma once

#include "tessel/CArray.h"
#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace freedb {

// The texts of one track. The second and fourth texts are carried along; the CD database
// lookup leaves them empty.
class CAudioTrackInfo : public tessel::CObject {
public:
    CAudioTrackInfo();
    CAudioTrackInfo(const CAudioTrackInfo& source);

    tessel::String title;
    tessel::String second;
    tessel::String artist;
    tessel::String fourth;
};

// The texts of an audio CD; tracks holds CAudioTrackInfo records, position n for track n + 1.
class CAudioCDInfo : public tessel::CObject {
public:
    CAudioCDInfo();
    // A deep copy: every track record is copied too.
    CAudioCDInfo(const CAudioCDInfo& source);

    int32_t getTrackCount() const;
    // Null outside the tracks.
    tessel::P<CAudioTrackInfo> getTrack(int32_t i) const;

    tessel::String title;
    tessel::String year;
    tessel::String artist;
    tessel::String genre;
    tessel::P<tessel::CArray> tracks;
};

} // namespace freedb

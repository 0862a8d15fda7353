#pragma once

#include "orix2/utils/IDisc.h"

namespace orix2::utils {

// A disc with audio tracks.
class IAudioDisc : public virtual IDisc {
public:
    virtual int32_t getTrackCount() = 0;
};

} // namespace orix2::utils

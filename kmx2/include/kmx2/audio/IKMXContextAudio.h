#pragma once

#include "kmx2/common/IKMXContext.h"

namespace kmx2::audio {

// A media context for audio work.
class IKMXContextAudio : public virtual common::IKMXContext {};

} // namespace kmx2::audio

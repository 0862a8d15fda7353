#pragma once

#include "tessel/P.h"

// Creator of the media system. A program that uses it calls
// tessel::media::registerServices once at start.
namespace tessel::media {

class ISystem;

// Binds getMediaSystem to its creator.
void registerServices();

} // namespace tessel::media

namespace tessel {

P<media::ISystem> createMediaSystem();

} // namespace tessel

// Creator of the media system, and its registration.
#include "tessel/media/services.h"

#include "tessel/media/win32/CSystem.h"
#include "tessel/services.h"

namespace tessel {

P<media::ISystem> createMediaSystem() {
    return make<media::win32::CSystem>();
}

} // namespace tessel

namespace tessel::media {

void registerServices() {
    TAreaService<ISystem>::setCreator(&createMediaSystem);
}

} // namespace tessel::media

#include "freedb/CAudioCDInfo.h"

#include "tessel/cast.h"

namespace freedb {

CAudioTrackInfo::CAudioTrackInfo() : title(u""), second(u""), artist(u""), fourth(u"") {}

CAudioTrackInfo::CAudioTrackInfo(const CAudioTrackInfo& source)
    : tessel::CObject(), title(source.title), second(source.second), artist(source.artist), fourth(source.fourth) {}

CAudioCDInfo::CAudioCDInfo() : title(u""), year(u""), artist(u""), genre(u""), tracks(tessel::make<tessel::CArray>(10)) {}

CAudioCDInfo::CAudioCDInfo(const CAudioCDInfo& source)
    : tessel::CObject(), title(source.title), year(source.year), artist(source.artist), genre(source.genre),
      tracks(tessel::make<tessel::CArray>(10)) {
    for (int32_t i = 0; i < source.getTrackCount(); ++i) {
        tessel::P<CAudioTrackInfo> track = source.getTrack(i);
        tracks->add(track ? tessel::make<CAudioTrackInfo>(*track).get() : tessel::make<CAudioTrackInfo>().get());
    }
}

int32_t CAudioCDInfo::getTrackCount() const {
    return tracks->getSize();
}

tessel::P<CAudioTrackInfo> CAudioCDInfo::getTrack(int32_t i) const {
    if (i < 0 || i >= tracks->getSize())
        return nullptr;
    return tessel::P<CAudioTrackInfo>(dynamic_cast<CAudioTrackInfo*>(tracks->get(i)));
}

} // namespace freedb

#include "tessel/CAllocationTracker.h"

#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/cast.h"

namespace tessel {

namespace {

void checkListener(IBase* listener, const char16_t* method, IBase* tracker) {
    if (!listener)
        throw CInvalidArgError(u"no listener given", method, tracker);
}

} // namespace

// First to last, re-reading the count before each call, so a listener added meanwhile
// is called too. A listener that removes itself (or an earlier one) during its call
// does not make the next one lose its turn.
template <class F> void CAllocationTracker::notify(F call) {
    CFrailArrayStorage& entries = *m_listeners.getStorage();
    for (int32_t i = 0; i < entries.getCount();) {
        IBase* entry = entries[i].get();
        P<IAllocationTrackerListener> listener(checkedCast<IAllocationTrackerListener>(entry));
        call(listener.get());
        if (i < entries.getCount() && entries[i].get() == entry)
            ++i;
    }
}

void CAllocationTracker::notifyAllocated(int32_t byteCount) {
    notify([byteCount](IAllocationTrackerListener* listener) { listener->allocated(byteCount); });
}

void CAllocationTracker::notifyReleased(int32_t byteCount) {
    notify([byteCount](IAllocationTrackerListener* listener) { listener->released(byteCount); });
}

void CAllocationTracker::addFrailListener(IAllocationTrackerListener* listener) {
    checkListener(listener, u"CAllocationTracker::addFrailListener", this);
    m_listeners.add(listener, false);
}

void CAllocationTracker::addListener(IAllocationTrackerListener* listener) {
    checkListener(listener, u"CAllocationTracker::addListener", this);
    m_listeners.add(listener, true);
}

void CAllocationTracker::removeListener(IAllocationTrackerListener* listener) {
    m_listeners.remove(listener);
}

P<IAllocationTracker>& getAllocationTracker() {
    static char key;
    return CGlobalObjFactory::access<IAllocationTracker>(
        &key, []() -> P<IAllocationTracker> { return make<CAllocationTracker>(); });
}

} // namespace tessel

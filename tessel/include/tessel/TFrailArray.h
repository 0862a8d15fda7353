#pragma once

#include "tessel/CObject.h"
#include "tessel/PFrail.h"
#include "tessel/TCleaningSimpleArray.h"

#include <vector>

namespace tessel {

using CFrailArrayStorage = TCleaningSimpleArray<PFrail<IBase>>;

// An empty array of frail entries with step 10.
P<CFrailArrayStorage> newFrailArray();

class CFrailArrayTemplateBase : public CObject {
public:
    // The enumeration of a frail array's entries (tessel/CFrailEnum.h).
    class CFrailEnum;
};

// A list of listeners T, each kept owning (with a reference) or weak (without one; a
// weak listener removes itself before it is destroyed).
template <class T> class TFrailArray : public CFrailArrayTemplateBase {
public:
    TFrailArray() : m_storage(newFrailArray()) {}

    void add(T* listener, bool owning) { m_storage->add(PFrail<IBase>(static_cast<IBase*>(listener), owning)); }
    // Removes the first entry of the listener; false when it is not listed.
    bool remove(T* listener) { return m_storage->remove(static_cast<IBase*>(listener)); }
    bool contains(T* listener) const { return m_storage->indexOf(static_cast<IBase*>(listener)) >= 0; }
    int32_t getCount() const { return m_storage->getCount(); }
    T* get(int32_t index) const { return dynamic_cast<T*>(m_storage->at(index).get()); }
    CFrailArrayStorage* getStorage() const { return m_storage.get(); }

    // Calls `notify` with each listener, the last added first. Listeners may add or
    // remove listeners meanwhile: one removed before its turn is skipped, one added is
    // not called this time, and each is held until its call returns.
    template <class F> void notifyAll(F&& notify) const {
        std::vector<P<T>> listeners;
        listeners.reserve(size_t(getCount()));
        for (int32_t i = getCount() - 1; i >= 0; --i)
            listeners.emplace_back(get(i));
        for (const P<T>& listener : listeners) {
            if (contains(listener.get()))
                notify(listener.get());
        }
    }

private:
    P<CFrailArrayStorage> m_storage;
};

} // namespace tessel

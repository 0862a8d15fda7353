#pragma once

#include "tessel/CConstArray.h"

namespace tessel {

// Typed view of a CConstArray holding T objects, made empty and filled by its owner.
// Copies share the array.
template <class T> class WConstArray {
public:
    WConstArray() : m_array(newConstArray()) {}
    // Wraps an existing array (adding a reference); none gives a new one.
    WConstArray(CConstArray* array) : m_array(array) {
        if (!m_array)
            m_array = newConstArray();
    }

    CConstArray* getArray() const { return m_array.get(); }
    operator CConstArray*() const { return m_array.get(); }
    CConstArray* operator->() const { return m_array.get(); }

    void add(T* item) { m_array->add(static_cast<IBase*>(item)); }
    void addAll(IConstEnum* items) { m_array->addAll(items); }
    P<IConstEnum> getEnum() const { return m_array->getEnum(); }

private:
    P<CConstArray> m_array;
};

} // namespace tessel

#pragma once

#include "tessel/CArray.h"
#include "tessel/IArray.h"
#include "tessel/cast.h"

namespace tessel {

// Typed view of an IArray holding T objects. Copies share the array.
template <class T> class WArray {
public:
    WArray() : m_array(newArray(10)) {}
    // Wraps an existing array (adding a reference); none gives a new one.
    WArray(IArray* array) : m_array(array) {
        if (!m_array)
            m_array = newArray(10);
    }
    WArray(const P<IArray>& array) : WArray(array.get()) {}

    IArray* getArray() const { return m_array.get(); }
    operator IArray*() const { return m_array.get(); }
    IArray* operator->() const { return m_array.get(); }

    void add(T* item) { m_array->add(base(item)); }
    void addAll(IConstEnum* items) { m_array->addAll(items); }
    void addAll(const WArray& items) { m_array->addAll(items.getArray()); }
    void insert(int32_t index, T* item) { m_array->insert(index, base(item)); }
    void insertAll(int32_t index, IConstEnum* items) { m_array->insertAll(index, items); }
    void insertAll(int32_t index, const WArray& items) { m_array->insertAll(index, items.getArray()); }
    void insertBefore(T* reference, T* item) { m_array->insertBefore(base(reference), base(item)); }
    bool remove(T* item) { return m_array->remove(base(item)); }
    void removeAt(int32_t index) { m_array->removeAt(index); }
    void removeAll(const WArray& items) { m_array->removeAll(items.getArray()); }
    void clear() { m_array->clear(); }
    void insertOrMove(int32_t index, T* item) { m_array->insertOrMove(index, base(item)); }
    void move(int32_t to, int32_t from) { m_array->move(to, from); }
    int32_t indexOf(T* item, int32_t start = 0) { return m_array->indexOf(base(item), start); }
    bool contains(T* item) { return m_array->contains(base(item)); }
    void setSize(int32_t n) { m_array->setSize(n); }
    int32_t getSize() const { return m_array->getSize(); }
    bool isEmpty() const { return m_array->isEmpty(); }
    void trimToSize() { m_array->trimToSize(); }
    // The item as a T, without a reference added; CCastError for an item of another kind.
    T* get(int32_t index) const { return checkedCast<T>(m_array->get(index)); }
    void set(int32_t index, T* item) { m_array->set(index, base(item)); }
    P<IEnum> getEnum() const { return m_array->getEnum(); }
    P<IConstEnum> getConstEnum() const { return m_array->getConstEnum(); }
    P<IEnum> getReverseEnum() const { return m_array->getReverseEnum(); }
    P<IConstEnum> getReverseConstEnum() const { return m_array->getReverseConstEnum(); }
    void sort(IArray::CompareFunction compare, void* userData) { m_array->sort(compare, userData); }
    void sort(bool ascending = true) { m_array->sort(ascending); }

private:
    static IBase* base(T* item) { return item; }

    P<IArray> m_array;
};

} // namespace tessel

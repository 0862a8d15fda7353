#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace tessel {

// An ordered list of counted objects of interface type T (null entries allowed), walked
// with iterators in the standard library's style. Entries are compared by identity.
// An iterator must not be used after the list changed.
template <class T> class IList : public virtual IBase {
public:
    class IIterator : public virtual IBase {
    public:
        // True for an iterator of the same kind at the same place; false for null.
        virtual bool equals(IIterator* other) = 0;
        virtual void next() = 0;
        virtual P<T> get() = 0;
    };

    // Value handles on a counted IIterator.
    class iterator {
    public:
        explicit iterator(P<IIterator> iterator) : m_iterator(std::move(iterator)) {}
        bool operator!=(const iterator& other) const { return !m_iterator->equals(other.m_iterator.get()); }
        iterator& operator++() {
            m_iterator->next();
            return *this;
        }
        P<T> operator*() const { return m_iterator->get(); }

    private:
        P<IIterator> m_iterator;
    };

    class const_iterator {
    public:
        explicit const_iterator(P<IIterator> iterator) : m_iterator(std::move(iterator)) {}
        bool operator!=(const const_iterator& other) const { return !m_iterator->equals(other.m_iterator.get()); }
        const_iterator& operator++() {
            m_iterator->next();
            return *this;
        }
        P<T> operator*() const { return m_iterator->get(); }

    private:
        P<IIterator> m_iterator;
    };

    using Less = std::function<bool(const P<T>&, const P<T>&)>;

    virtual void add(T* entry) = 0;
    // Index below size.
    virtual void set(int32_t index, T* entry) = 0;
    // Index below size; later entries move one place toward the front.
    virtual void removeAt(int32_t index) = 0;
    // Removes the first entry that is this very object; false when there is none.
    virtual bool remove(T* entry) = 0;
    // An index outside the list raises std::out_of_range "invalid vector subscript".
    virtual P<T> get(int32_t index) const = 0;
    // The first entry that is this very object, or -1.
    virtual int32_t indexOf(const T* entry) const = 0;
    virtual bool contains(const T* entry) const = 0;
    virtual bool isEmpty() const = 0;
    virtual int32_t size() const = 0;
    virtual void clear() = 0;
    // Not stable: entries that compare equal may change order.
    virtual void sort(Less less) = 0;
    virtual const_iterator begin() const = 0;
    virtual iterator begin() = 0;
    virtual const_iterator end() const = 0;
    virtual iterator end() = 0;
    virtual const_iterator cbegin() const = 0;
    virtual const_iterator cend() const = 0;
};

} // namespace tessel

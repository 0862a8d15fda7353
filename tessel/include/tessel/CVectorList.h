#pragma once

#include "tessel/CObject.h"
#include "tessel/IList.h"
#include "tessel/cast.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tessel {

// The list as a growable array of counted references.
template <class T> class CVectorList : public CObject, public virtual IList<T> {
public:
    using typename IList<T>::IIterator;
    using typename IList<T>::iterator;
    using typename IList<T>::const_iterator;
    using typename IList<T>::Less;
    using Storage = std::vector<P<T>>;

    // A place in a list's storage; it holds no reference to the list.
    class _iterator : public CObject, public virtual IIterator {
    public:
        _iterator(const Storage* storage, size_t index) : m_storage(storage), m_index(index) {}
        bool equals(IIterator* other) override {
            const _iterator* same = queryCast<_iterator>(other);
            return same && same->m_storage == m_storage && same->m_index == m_index;
        }
        void next() override { ++m_index; }
        P<T> get() override { return checkedEntry(*m_storage, m_index); }

    private:
        const Storage* m_storage;
        size_t m_index;
    };

    class _const_iterator : public CObject, public virtual IIterator {
    public:
        _const_iterator(const Storage* storage, size_t index) : m_storage(storage), m_index(index) {}
        bool equals(IIterator* other) override {
            const _const_iterator* same = queryCast<_const_iterator>(other);
            return same && same->m_storage == m_storage && same->m_index == m_index;
        }
        void next() override { ++m_index; }
        P<T> get() override { return checkedEntry(*m_storage, m_index); }

    private:
        const Storage* m_storage;
        size_t m_index;
    };

    void add(T* entry) override { m_entries.emplace_back(entry); }
    void set(int32_t index, T* entry) override { m_entries[checkedIndex(index)] = entry; }
    void removeAt(int32_t index) override { m_entries.erase(m_entries.begin() + checkedIndex(index)); }
    bool remove(T* entry) override {
        const int32_t index = indexOf(entry);
        if (index < 0)
            return false;
        m_entries.erase(m_entries.begin() + index);
        return true;
    }
    P<T> get(int32_t index) const override { return m_entries[checkedIndex(index)]; }
    int32_t indexOf(const T* entry) const override {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].get() == entry)
                return int32_t(i);
        }
        return -1;
    }
    bool contains(const T* entry) const override { return indexOf(entry) != -1; }
    bool isEmpty() const override { return m_entries.empty(); }
    int32_t size() const override { return int32_t(m_entries.size()); }
    void clear() override { m_entries.clear(); }
    void sort(Less less) override { std::sort(m_entries.begin(), m_entries.end(), less); }
    const_iterator begin() const override { return constAt(0); }
    iterator begin() override { return iterator(make<_iterator>(&m_entries, 0)); }
    const_iterator end() const override { return constAt(m_entries.size()); }
    iterator end() override { return iterator(make<_iterator>(&m_entries, m_entries.size())); }
    const_iterator cbegin() const override { return constAt(0); }
    const_iterator cend() const override { return constAt(m_entries.size()); }

private:
    static const P<T>& checkedEntry(const Storage& entries, size_t index) {
        if (index >= entries.size())
            throw std::out_of_range("invalid vector subscript");
        return entries[index];
    }
    size_t checkedIndex(int32_t index) const {
        if (index < 0 || size_t(index) >= m_entries.size())
            throw std::out_of_range("invalid vector subscript");
        return size_t(index);
    }
    const_iterator constAt(size_t index) const { return const_iterator(make<_const_iterator>(&m_entries, index)); }

    Storage m_entries;
};

} // namespace tessel

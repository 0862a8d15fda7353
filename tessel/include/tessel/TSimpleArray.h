#pragma once

#include "tessel/CObject.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace tessel {

// Raise CInvalidArgError for an index or count that an array operation cannot take.
[[noreturn]] void throwArrayIndexError(const char16_t* method, int64_t index, IBase* object);
[[noreturn]] void throwArrayCountError(const char16_t* method, int64_t count, IBase* object);

// What identifies an item when an array searches for it: the object pointer of a
// counted or frail pointer, the value itself otherwise.
template <class T> auto arrayItemKey(const T& item) {
    if constexpr (requires { item.get(); })
        return item.get();
    else
        return item;
}

// A growable array of values in one heap block, growing by a fixed step. Every slot of
// the block is constructed, so counted pointers start empty.
template <class T> class TSimpleArray : public CObject {
public:
    explicit TSimpleArray(int32_t step = 10) : m_step(step > 0 ? step : 10) {}
    TSimpleArray(const TSimpleArray&) = delete;
    TSimpleArray& operator=(const TSimpleArray&) = delete;
    ~TSimpleArray() override {
        m_count = 0;
        reserve(0);
    }

    int32_t getCount() const { return m_count; }
    int32_t getCapacity() const { return m_capacity; }
    int32_t getStep() const { return m_step; }

    // Unchecked slot access for the owner, who keeps to 0 .. capacity - 1.
    T& operator[](int32_t index) { return m_items[index]; }
    const T& operator[](int32_t index) const { return m_items[index]; }

    // Checked access to a slot in use.
    T& at(int32_t index) {
        checkIndex(index, m_count - 1, u"TSimpleArray::at");
        return m_items[index];
    }

    // Makes the block exactly n slots (none for n <= 0), keeping the first items.
    // A failed allocation leaves the array as it was.
    void reserve(int32_t n) {
        if (n < 0)
            n = 0;
        if (n == m_capacity)
            return;
        std::unique_ptr<T[]> block;
        if (n > 0)
            block.reset(new T[n]());
        int32_t kept = std::min(m_count, n);
        for (int32_t i = 0; i < kept; ++i)
            block[i] = std::move(m_items[i]);
        std::unique_ptr<T[]> old = std::exchange(m_items, std::move(block));
        m_capacity = n;
        m_count = kept;
        old.reset();
    }

    // Room for m slots: the capacity grows by the step, or to m when that is not enough.
    void ensureCapacity(int64_t m) {
        if (m > std::numeric_limits<int32_t>::max())
            throwArrayCountError(u"TSimpleArray::ensureCapacity", m, this);
        if (m_capacity >= m)
            return;
        int64_t grown = int64_t(m_capacity) + m_step;
        if (grown < m)
            grown = m;
        if (grown > std::numeric_limits<int32_t>::max())
            grown = std::numeric_limits<int32_t>::max();
        reserve(int32_t(grown));
    }

    void add(T item) {
        ensureCapacity(int64_t(m_count) + 1);
        m_items[m_count] = std::move(item);
        ++m_count;
    }

    // Opens a gap of k slots at the index, moving the items from there back by k.
    void openGap(int32_t index, int32_t k) {
        checkIndex(index, m_count, u"TSimpleArray::openGap");
        if (k < 0)
            throwArrayCountError(u"TSimpleArray::openGap", k, this);
        ensureCapacity(int64_t(m_count) + k);
        for (int32_t i = m_count - 1; i >= index; --i)
            m_items[i + k] = std::move(m_items[i]);
        m_count += k;
    }

    // Moves length items from source to destination within the block; the ranges may
    // overlap. The count is left alone.
    void moveRange(int32_t destination, int32_t source, int32_t length) {
        if (length < 0)
            throwArrayCountError(u"TSimpleArray::moveRange", length, this);
        if (destination < 0)
            throwArrayIndexError(u"TSimpleArray::moveRange", destination, this);
        if (source < 0 || int64_t(source) + length > m_capacity)
            throwArrayIndexError(u"TSimpleArray::moveRange", source, this);
        ensureCapacity(int64_t(destination) + length);
        if (destination < source) {
            for (int32_t i = 0; i < length; ++i)
                m_items[destination + i] = std::move(m_items[source + i]);
        } else if (destination > source) {
            for (int32_t i = length - 1; i >= 0; --i)
                m_items[destination + i] = std::move(m_items[source + i]);
        }
    }

    // Removes the item at the index, moving the following ones forward.
    void removeAt(int32_t index) {
        checkIndex(index, m_count - 1, u"TSimpleArray::removeAt");
        for (int32_t i = index; i < m_count - 1; ++i)
            m_items[i] = std::move(m_items[i + 1]);
        --m_count;
        leaveSlots(m_count, m_count + 1);
    }

    template <class K> int32_t indexOf(const K& key, int32_t start = 0) const {
        for (int32_t i = std::max(start, 0); i < m_count; ++i) {
            if (arrayItemKey(m_items[i]) == key)
                return i;
        }
        return -1;
    }

    // Removes the first item whose pointer (or value) equals the key.
    template <class K> bool remove(const K& key) {
        int32_t index = indexOf(key);
        if (index < 0)
            return false;
        removeAt(index);
        return true;
    }

    // Sets the count; the capacity grows by the growth rule when needed.
    void setCount(int32_t n) {
        if (n < 0)
            throwArrayCountError(u"TSimpleArray::setCount", n, this);
        ensureCapacity(n);
        int32_t old = m_count;
        m_count = n;
        if (n < old)
            leaveSlots(n, old);
    }

    void clear() { setCount(0); }

protected:
    // Called for the slots from..to-1 when they leave the used range.
    virtual void leaveSlots(int32_t from, int32_t to) {
        (void)from;
        (void)to;
    }

    void checkIndex(int32_t index, int32_t last, const char16_t* method) {
        if (index < 0 || index > last)
            throwArrayIndexError(method, index, this);
    }

private:
    std::unique_ptr<T[]> m_items;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_step;
};

} // namespace tessel

#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class IArray;

// An array of counted objects that its readers only look at; the array itself can be
// changed. Items are compared by identity and may be null. Index -1 means the end where
// an operation says so; any other index outside the array raises CInvalidArgError.
class IConstArray : public virtual IBase {
public:
    // Three-way comparison for `sort`: the two items' slots and the caller's data.
    using CompareFunction = int (*)(IBase* const* a, IBase* const* b, void* userData);

    virtual void add(IBase* item) = 0;
    virtual void addAll(IConstEnum* items) = 0;
    // Index 0 .. count, or -1 for the end.
    virtual void insert(int32_t index, IBase* item) = 0;
    virtual void insertAll(int32_t index, IConstEnum* items) = 0;
    virtual void insertAll(int32_t index, IConstArray* items) = 0;
    virtual void insertAll(int32_t index, IArray* items) = 0;
    // Before the first occurrence of the reference item, or at the end without one.
    virtual void insertBefore(IBase* reference, IBase* item) = 0;
    virtual void insertAllBefore(IBase* reference, IConstEnum* items) = 0;
    virtual void insertAllBefore(IBase* reference, IConstArray* items) = 0;
    virtual void insertAllBefore(IBase* reference, IArray* items) = 0;
    // Removes the first occurrence; false when absent.
    virtual bool remove(IBase* item) = 0;
    virtual void removeAt(int32_t index) = 0;
    // One `remove` for each item yielded.
    virtual void removeAll(IConstEnum* items) = 0;
    // Releases every item; the capacity stays.
    virtual void clear() = 0;
    // Moves the item's first occurrence to the index (-1: the end), or inserts it there.
    virtual void put(int32_t index, IBase* item) = 0;
    // The item at `from` ends up before the item that stood at `to` (0 .. count).
    virtual void move(int32_t to, int32_t from) = 0;
    virtual int32_t indexOf(IBase* item) = 0;
    // First index at or after a start of 0 or more; -1 when none.
    virtual int32_t indexOf(int32_t start, IBase* item) = 0;
    virtual int32_t getCount() = 0;
    // Grows with null items, or releases the items beyond n at once.
    virtual void setCount(int32_t n) = 0;
    virtual int32_t size() = 0;
    // The item without a reference added.
    virtual IBase* get(int32_t index) = 0;
    virtual void set(int32_t index, IBase* item) = 0;
    // A forward enumeration that reads the array live and keeps its items alive after
    // the array goes.
    virtual P<IConstEnum> getEnum() = 0;
    virtual bool contains(IBase* item) = 0;
    virtual bool isEmpty() = 0;
    // The same as `clear`.
    virtual void removeAll() = 0;
    // Gives back the slots beyond the count.
    virtual void compact() = 0;
    virtual IBase* elementAt(int32_t index) = 0;
    // Heap sort, not stable; ascending in the function's order.
    virtual void sort(CompareFunction compare, void* userData) = 0;
    // By the items' own IComparable; nulls first when ascending and last when
    // descending. An item that is not comparable raises CCastError.
    virtual void sort(bool ascending) = 0;
};

} // namespace tessel

#pragma once

#include "tessel/CArrayEnumCursor.h"
#include "tessel/CObject.h"
#include "tessel/IArray.h"

#include <vector>

namespace tessel {

// The library's array of counted objects, growing by a fixed step.
class CArray : public CObject, public virtual IArray {
public:
    // Enumerations over the array's storage; they hold the storage, not the array.
    class CEnum : public CObject, public virtual IEnum {
    public:
        CEnum(CObjectArrayStorage* storage, bool reverse);
        bool hasMoreElements() override;
        int32_t getCount() override;
        P<IBase> next() override;
        void reset() override;
        P<IBase> nextMutable() override;

    private:
        CArrayEnumCursor m_cursor;
    };

    class CConstEnum : public CObject, public virtual IConstEnum {
    public:
        CConstEnum(CObjectArrayStorage* storage, bool reverse);
        bool hasMoreElements() override;
        int32_t getCount() override;
        P<IBase> next() override;
        void reset() override;

    private:
        CArrayEnumCursor m_cursor;
    };

    // A step of 0 or less means 10.
    explicit CArray(int32_t step = 10);

    void add(IBase* item) override;
    void addAll(IConstEnum* items) override;
    void addAll(IArray* items) override;
    void insert(int32_t index, IBase* item) override;
    void insertAll(int32_t index, IConstEnum* items) override;
    void insertAll(int32_t index, IArray* items) override;
    void insertBefore(IBase* reference, IBase* item) override;
    void insertAllBefore(IBase* reference, IConstEnum* items) override;
    void insertAllBefore(IBase* reference, IArray* items) override;
    bool remove(IBase* item) override;
    void removeAt(int32_t index) override;
    void removeAll(IConstEnum* items) override;
    void removeAll(IArray* items) override;
    void clear() override;
    void insertOrMove(int32_t index, IBase* item) override;
    void move(int32_t to, int32_t from) override;
    int32_t indexOf(IBase* item) override;
    int32_t indexOf(IBase* item, int32_t start) override;
    void setSize(int32_t n) override;
    int32_t getSize() override;
    IBase* get(int32_t index) override;
    void set(int32_t index, IBase* item) override;
    P<IEnum> getEnum() override;
    P<IConstEnum> getConstEnum() override;
    P<IEnum> getReverseEnum() override;
    P<IConstEnum> getReverseConstEnum() override;
    bool contains(IBase* item) override;
    bool isEmpty() override;
    void trimToSize() override;
    void sort(CompareFunction compare, void* userData) override;
    void sort(bool ascending) override;

    int32_t getCapacity() const;

private:
    int32_t insertionIndex(int32_t index, const char16_t* method);
    void checkIndex(int32_t index, const char16_t* method);
    void insertItems(int32_t index, std::vector<P<IBase>>& items);

    P<CObjectArrayStorage> m_storage;
};

// A new, empty array with the given growth step.
P<IArray> newArray(int32_t step = 10);

// Items an enumeration yields: at most its count when it tells one, else all of them.
std::vector<P<IBase>> collectEnumItems(IConstEnum* items);

// In-place heap sort (not stable) of the storage's items, ascending by a three-way
// comparison of two items and the caller's context. A failing comparison leaves the
// items partly sorted.
using ItemCompare = int (*)(IBase* a, IBase* b, void* context);
void heapSortItems(CObjectArrayStorage& storage, ItemCompare compare, void* context);
// The comparison of `sort (ascending)`; context points to the ascending flag.
int compareComparableItems(IBase* a, IBase* b, void* ascending);
// Heap sort by the arrays' public compare function, which sees pointers to the two items.
void heapSortItemsWith(CObjectArrayStorage& storage, int (*compare)(IBase* const*, IBase* const*, void*),
                       void* userData);

} // namespace tessel

#pragma once

#include "tessel/CArrayEnumCursor.h"
#include "tessel/CObject.h"
#include "tessel/IConstArray.h"
#include "tessel/IConstEnum.h"

#include <vector>

namespace tessel {

// The library's array of read-only counted items, growing by steps of 10.
class CConstArray : public CObject, public virtual IConstArray {
public:
    // Forward enumeration over the array's storage, read live; it outlives the array.
    class CConstEnum : public CObject, public virtual IConstEnum {
    public:
        explicit CConstEnum(CObjectArrayStorage* storage);
        bool hasMoreElements() override;
        int32_t getCount() override;
        P<IBase> next() override;
        void reset() override;

    private:
        CArrayEnumCursor m_cursor;
    };

    CConstArray();

    void add(IBase* item) override;
    // Makes room once when the enumeration tells its count.
    void addAll(IConstEnum* items) override;
    void insert(int32_t index, IBase* item) override;
    void insertAll(int32_t index, IConstEnum* items) override;
    void insertAll(int32_t index, IConstArray* items) override;
    void insertAll(int32_t index, IArray* items) override;
    void insertBefore(IBase* reference, IBase* item) override;
    void insertAllBefore(IBase* reference, IConstEnum* items) override;
    void insertAllBefore(IBase* reference, IConstArray* items) override;
    void insertAllBefore(IBase* reference, IArray* items) override;
    bool remove(IBase* item) override;
    void removeAt(int32_t index) override;
    void removeAll(IConstEnum* items) override;
    void clear() override;
    void put(int32_t index, IBase* item) override;
    void move(int32_t to, int32_t from) override;
    int32_t indexOf(IBase* item) override;
    int32_t indexOf(int32_t start, IBase* item) override;
    int32_t getCount() override;
    void setCount(int32_t n) override;
    int32_t size() override;
    IBase* get(int32_t index) override;
    void set(int32_t index, IBase* item) override;
    P<IConstEnum> getEnum() override;
    bool contains(IBase* item) override;
    bool isEmpty() override;
    void removeAll() override;
    void compact() override;
    IBase* elementAt(int32_t index) override;
    void sort(CompareFunction compare, void* userData) override;
    void sort(bool ascending) override;

    int32_t getCapacity() const;

private:
    int32_t insertionIndex(int32_t index, const char16_t* method);
    void checkIndex(int32_t index, const char16_t* method);
    void insertItems(int32_t index, std::vector<P<IBase>>& items);

    P<CObjectArrayStorage> m_storage;
};

// A new, empty read-only array.
P<CConstArray> newConstArray();

} // namespace tessel

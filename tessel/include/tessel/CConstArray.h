#pragma once

#include "tessel/CArrayEnumCursor.h"
#include "tessel/CObject.h"
#include "tessel/IConstEnum.h"

namespace tessel {

// An array of counted items that its readers only look at; its owner fills it.
class CConstArray : public CObject {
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

    void add(IBase* item);
    // Appends every item the enumeration yields, making room once when it tells its count.
    void addAll(IConstEnum* items);
    P<IConstEnum> getEnum();

private:
    P<CObjectArrayStorage> m_storage;
};

// A new, empty read-only array.
P<CConstArray> newConstArray();

} // namespace tessel

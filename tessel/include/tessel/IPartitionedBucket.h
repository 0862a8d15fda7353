#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/IEnum.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// Counted objects sorted into partitions named by keys that ignore case. The null key
// (a String whose isNull is true) stands for the whole bucket in the operations that
// read, remove or tidy up; adding under it fills the partition of the empty name.
class IPartitionedBucket : public virtual IBase {
public:
    // Adding makes the partition when it does not exist yet.
    virtual void add(const String& key, IBase* element) = 0;
    virtual void addAll(const String& key, IEnum* elements) = 0;
    // The first occurrence (with the null key: in every partition); true when any went.
    virtual bool remove(const String& key, IBase* element) = 0;
    virtual void removeAll(const String& key, IEnum* elements) = 0;
    // Drops the partition (with the null key: all of them).
    virtual void clear(const String& key) = 0;
    virtual int32_t getCount(const String& key) = 0;
    virtual bool contains(const String& key, IBase* element) = 0;
    // Live views of the partitions; an empty enumeration for a partition that does not
    // exist. With the null key: every partition that exists now, one after the other.
    virtual P<IEnum> getEnum(const String& key) = 0;
    virtual P<IConstEnum> getConstEnum(const String& key) = 0;
    virtual bool isEmpty(const String& key) = 0;
    // The same as `clear`.
    virtual void removePartition(const String& key) = 0;
    virtual void compact(const String& key) = 0;
};

} // namespace tessel

#pragma once

#include "tessel/CObject.h"
#include "tessel/CValueList.h"
#include "tessel/IArray.h"
#include "tessel/IPartitionedBucket.h"

#include <vector>

namespace tessel {

// A partitioned bucket whose partitions are arrays kept in a value list that ignores the
// case of their names. It takes no lock: it belongs to one thread at a time or to callers that lock around it.
class CPartitionedBucket : public CObject, public virtual IPartitionedBucket {
public:
    CPartitionedBucket();
    ~CPartitionedBucket() override;
    CPartitionedBucket(const CPartitionedBucket&) = delete;
    CPartitionedBucket& operator=(const CPartitionedBucket&) = delete;

    void add(const String& key, IBase* element) override;
    void addAll(const String& key, IEnum* elements) override;
    bool remove(const String& key, IBase* element) override;
    void removeAll(const String& key, IEnum* elements) override;
    void clear(const String& key) override;
    int32_t getCount(const String& key) override;
    bool contains(const String& key, IBase* element) override;
    P<IEnum> getEnum(const String& key) override;
    P<IConstEnum> getConstEnum(const String& key) override;
    bool isEmpty(const String& key) override;
    void removePartition(const String& key) override;
    void compact(const String& key) override;

private:
    // The partition of the key, or null; asking never makes one.
    IArray* find(const String& key);
    IArray* findOrCreate(const String& key);
    // Every partition, in the order of the list's names. Held apart from the list for
    // passes that remove elements: a released element's destructor may come back here.
    std::vector<P<IArray>> partitions();

    // Partition name (case folded) to its array.
    CValueList m_partitions{false};
};

} // namespace tessel

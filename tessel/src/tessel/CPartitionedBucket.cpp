#include "tessel/CPartitionedBucket.h"

#include "tessel/CArray.h"
#include "tessel/CEmptyEnum.h"
#include "tessel/CException.h"
#include "tessel/CMultiEnum.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

namespace tessel {

namespace {

bool isWholeBucket(const String& key) {
    return key->isNull();
}

// The partition name of a key; adding under the null key fills the empty name's.
String partitionName(const String& key) {
    return isWholeBucket(key) ? String(u"") : key;
}

} // namespace

CPartitionedBucket::CPartitionedBucket() = default;

CPartitionedBucket::~CPartitionedBucket() = default;

IArray* CPartitionedBucket::find(const String& key) {
    P<IBase> value = m_partitions.getValue(partitionName(key));
    // The list keeps the array alive.
    return queryCast<IArray>(value.get());
}

IArray* CPartitionedBucket::findOrCreate(const String& key) {
    if (IArray* elements = find(key))
        return elements;
    P<IArray> created = make<CArray>(10);
    m_partitions.setValue(partitionName(key), created.get());
    return created.get();
}

std::vector<P<IArray>> CPartitionedBucket::partitions() {
    std::vector<P<IArray>> arrays;
    P<IConstEnum> names = m_partitions.getNameEnum();
    while (names->hasMoreElements()) {
        String name(queryCast<IString>(names->next().get()));
        if (IArray* elements = queryCast<IArray>(m_partitions.getValue(name).get()))
            arrays.emplace_back(elements);
    }
    return arrays;
}

void CPartitionedBucket::add(const String& key, IBase* element) {
    findOrCreate(key)->add(element);
}

void CPartitionedBucket::addAll(const String& key, IEnum* elements) {
    if (!elements)
        throw CInvalidArgError(u"no elements given", u"CPartitionedBucket::addAll", this);
    findOrCreate(key)->addAll(static_cast<IConstEnum*>(elements));
}

bool CPartitionedBucket::remove(const String& key, IBase* element) {
    if (!isWholeBucket(key)) {
        IArray* elements = find(key);
        return elements && elements->remove(element);
    }
    bool removed = false;
    for (const P<IArray>& partition : partitions())
        removed = partition->remove(element) || removed;
    return removed;
}

void CPartitionedBucket::removeAll(const String& key, IEnum* elements) {
    if (!elements)
        throw CInvalidArgError(u"no elements given", u"CPartitionedBucket::removeAll", this);
    if (!isWholeBucket(key)) {
        if (IArray* partition = find(key))
            partition->removeAll(static_cast<IConstEnum*>(elements));
        return;
    }
    // Taken once, then removed from every partition.
    std::vector<P<IBase>> removing;
    while (elements->hasMoreElements())
        removing.push_back(elements->next());
    for (const P<IArray>& partition : partitions()) {
        for (const P<IBase>& element : removing)
            partition->remove(element.get());
    }
}

void CPartitionedBucket::clear(const String& key) {
    if (isWholeBucket(key))
        m_partitions.clear();
    else
        m_partitions.remove(key);
}

int32_t CPartitionedBucket::getCount(const String& key) {
    if (!isWholeBucket(key)) {
        IArray* elements = find(key);
        return elements ? elements->getSize() : 0;
    }
    int32_t total = 0;
    for (const P<IArray>& partition : partitions())
        total += partition->getSize();
    return total;
}

bool CPartitionedBucket::contains(const String& key, IBase* element) {
    if (!isWholeBucket(key)) {
        IArray* elements = find(key);
        return elements && elements->contains(element);
    }
    for (const P<IArray>& partition : partitions()) {
        if (partition->contains(element))
            return true;
    }
    return false;
}

P<IEnum> CPartitionedBucket::getEnum(const String& key) {
    if (!isWholeBucket(key)) {
        IArray* elements = find(key);
        if (!elements)
            return make<CEmptyEnum>();
        return elements->getEnum();
    }
    P<CMultiEnum> all = make<CMultiEnum>();
    for (const P<IArray>& partition : partitions())
        all->add(partition->getEnum().get());
    return all;
}

P<IConstEnum> CPartitionedBucket::getConstEnum(const String& key) {
    if (!isWholeBucket(key)) {
        IArray* elements = find(key);
        if (!elements)
            return make<CEmptyEnum>();
        return elements->getConstEnum();
    }
    P<CConstMultiEnum> all = make<CConstMultiEnum>();
    for (const P<IArray>& partition : partitions())
        all->add(partition->getConstEnum().get());
    return all;
}

bool CPartitionedBucket::isEmpty(const String& key) {
    if (!isWholeBucket(key)) {
        IArray* elements = find(key);
        return !elements || elements->isEmpty();
    }
    for (const P<IArray>& partition : partitions()) {
        if (!partition->isEmpty())
            return false;
    }
    return true;
}

void CPartitionedBucket::removePartition(const String& key) {
    clear(key);
}

void CPartitionedBucket::compact(const String& key) {
    if (!isWholeBucket(key)) {
        if (IArray* elements = find(key))
            elements->trimToSize();
        return;
    }
    for (const P<IArray>& partition : partitions())
        partition->trimToSize();
}

} // namespace tessel

#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace tessel {

// How a key type is hashed and compared. Strings hash over their characters, so equal
// texts in different encodings find the same entry; integers, enumerations and
// pointers hash their value. Other key types specialise this template.
template <class K, class = void> struct THashTableKeyTraits;

template <> struct THashTableKeyTraits<String> {
    static uint32_t hash(const String& key) { return key.hashCode(); }
    static bool equals(const String& a, const String& b) { return a == b; }
};

template <class K>
struct THashTableKeyTraits<K, std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>>> {
    static uint32_t hash(const K& key) {
        uint64_t value;
        if constexpr (std::is_pointer_v<K>)
            value = reinterpret_cast<uintptr_t>(key);
        else
            value = static_cast<uint64_t>(key);
        return uint32_t(value ^ (value >> 32));
    }
    static bool equals(const K& a, const K& b) { return a == b; }
};

class CSimpleHashTableTemplateBase : public CObject {};

// Chained hash table; a member of its owner rather than a shared object, and unlocked.
// It grows by the growth factor once an insertion would bring the entry count to the
// load factor times the bucket count, and never shrinks until `clear`.
template <class K, class V, class Traits = THashTableKeyTraits<K>>
class TSimpleHashTable : public CSimpleHashTableTemplateBase {
public:
    struct Entry {
        uint32_t hash;
        K key;
        V value;
        Entry* next;
    };

    explicit TSimpleHashTable(int32_t initialBuckets = 0, double loadFactor = 0.8, double growthFactor = 2.0)
        : m_loadFactor(loadFactor), m_growthFactor(growthFactor) {
        if (initialBuckets > 0) {
            m_buckets = new Entry*[initialBuckets]();
            m_bucketCount = initialBuckets;
        }
    }
    TSimpleHashTable(const TSimpleHashTable&) = delete;
    TSimpleHashTable& operator=(const TSimpleHashTable&) = delete;
    ~TSimpleHashTable() override { clear(); }

    // The key's entry or none; `hashOut`, when given, receives the key's hash.
    Entry* find(const K& key, uint32_t* hashOut = nullptr) const {
        uint32_t hash = Traits::hash(key);
        if (hashOut)
            *hashOut = hash;
        if (m_bucketCount == 0)
            return nullptr;
        for (Entry* entry = m_buckets[hash % uint32_t(m_bucketCount)]; entry; entry = entry->next) {
            if (entry->hash == hash && Traits::equals(entry->key, key))
                return entry;
        }
        return nullptr;
    }

    // Stores the value under the key, replacing the value of an existing entry, and
    // returns the stored value. The new value is taken before the old one is let go,
    // so putting the same counted value again keeps it alive.
    V& put(const K& key, const V& value) {
        uint32_t hash;
        Entry* entry = find(key, &hash);
        if (!entry) {
            if (m_bucketCount == 0 || double(m_entryCount) + 1 >= m_loadFactor * m_bucketCount)
                grow();
            entry = new Entry{hash, key, V(), nullptr};
            Entry*& bucket = m_buckets[hash % uint32_t(m_bucketCount)];
            entry->next = bucket;
            bucket = entry;
            ++m_entryCount;
        }
        entry->value = value;
        return entry->value;
    }

    // True when the key was present; its value and key are released.
    bool remove(const K& key) {
        if (m_bucketCount == 0)
            return false;
        uint32_t hash = Traits::hash(key);
        Entry** link = &m_buckets[hash % uint32_t(m_bucketCount)];
        for (Entry* entry = *link; entry; link = &entry->next, entry = entry->next) {
            if (entry->hash == hash && Traits::equals(entry->key, key)) {
                *link = entry->next;
                --m_entryCount;
                delete entry;
                return true;
            }
        }
        return false;
    }

    // Removes every entry and gives the bucket array back.
    void clear() {
        Entry** buckets = m_buckets;
        int32_t count = m_bucketCount;
        m_buckets = nullptr;
        m_bucketCount = 0;
        m_entryCount = 0;
        // The table is already empty while values are released, in case one of them
        // looks at it from its destructor.
        for (int32_t i = 0; i < count; ++i) {
            for (Entry* entry = buckets[i]; entry;) {
                Entry* next = entry->next;
                delete entry;
                entry = next;
            }
        }
        delete[] buckets;
    }

    int32_t getEntryCount() const { return m_entryCount; }
    int32_t getBucketCount() const { return m_bucketCount; }
    // The first entry of a bucket's chain, for owners that walk the whole table.
    Entry* getBucket(int32_t index) const { return m_buckets[index]; }
    double getLoadFactor() const { return m_loadFactor; }
    double getGrowthFactor() const { return m_growthFactor; }

private:
    void grow() {
        int32_t oldCount = m_bucketCount;
        int64_t newCount = 10;
        if (oldCount > 0) {
            constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
            if (oldCount == kMax)
                return; // no room left to grow: the chains just get longer
            double wanted = m_growthFactor * oldCount;
            if (wanted >= double(kMax))
                newCount = kMax;
            else if (wanted >= double(oldCount) + 1)
                newCount = int64_t(wanted);
            else
                newCount = int64_t(oldCount) + 1;
        }
        // The new array is complete before the old one goes, so a failed allocation
        // changes nothing.
        Entry** buckets = new Entry*[newCount]();
        for (int32_t i = 0; i < oldCount; ++i) {
            for (Entry* entry = m_buckets[i]; entry;) {
                Entry* next = entry->next;
                Entry*& bucket = buckets[entry->hash % uint32_t(newCount)];
                entry->next = bucket;
                bucket = entry;
                entry = next;
            }
        }
        delete[] m_buckets;
        m_buckets = buckets;
        m_bucketCount = int32_t(newCount);
    }

    double m_loadFactor;
    double m_growthFactor;
    Entry** m_buckets = nullptr;
    int32_t m_bucketCount = 0;
    int32_t m_entryCount = 0;
};

} // namespace tessel

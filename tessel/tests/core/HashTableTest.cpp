#include "tessel/CObject.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/TSimpleHashTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>

using namespace tessel;

namespace {

// Counts its destructions in a caller's counter.
class Counted : public CObject {
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

using ObjectTable = TSimpleHashTable<String, P<Counted>>;

String key(int i) {
    std::string digits = "key" + std::to_string(i);
    std::u16string text(digits.begin(), digits.end());
    return String(text.c_str());
}

TEST(HashTableTest, GrowsFromTenBucketsWhenTheEighthEntryArrives) {
    TSimpleHashTable<String, int> table;
    EXPECT_EQ(table.getBucketCount(), 0);
    table.put(key(0), 0);
    EXPECT_EQ(table.getBucketCount(), 10);
    for (int i = 1; i < 7; ++i)
        table.put(key(i), i);
    EXPECT_EQ(table.getBucketCount(), 10);
    table.put(key(7), 7);
    EXPECT_EQ(table.getBucketCount(), 20);
    EXPECT_EQ(table.getEntryCount(), 8);
    // 16 entries reach 0.8 x 20: 40 buckets.
    for (int i = 8; i < 16; ++i)
        table.put(key(i), i);
    EXPECT_EQ(table.getBucketCount(), 40);
    for (int i = 0; i < 16; ++i) {
        auto* entry = table.find(key(i));
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->value, i);
    }
}

TEST(HashTableTest, InitialBucketsAndGrowthFactorBelowOneStillGrow) {
    TSimpleHashTable<int, int> table(3, 0.8, 1.0);
    EXPECT_EQ(table.getBucketCount(), 3);
    table.put(1, 1);
    table.put(2, 2); // 2 >= 2.4 is false
    EXPECT_EQ(table.getBucketCount(), 3);
    table.put(3, 3); // 3 >= 2.4: one more bucket, since 1.0 x 3 is no growth
    EXPECT_EQ(table.getBucketCount(), 4);
}

TEST(HashTableTest, PutOnAnExistingKeyReplacesOnlyTheValue) {
    int destroyed = 0;
    ObjectTable table;
    P<Counted> first = make<Counted>(&destroyed);
    P<Counted> second = make<Counted>(&destroyed);
    String stored(u"name");
    table.put(stored, first);
    P<Counted>& result = table.put(String("name"), second);
    EXPECT_EQ(result.get(), second.get());
    EXPECT_EQ(table.getEntryCount(), 1);
    // The entry keeps the key object it was made with.
    EXPECT_EQ(table.find(String(u"name"))->key.get(), stored.get());
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 2);
    first = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(HashTableTest, PuttingTheStoredValueAgainKeepsItAlive) {
    int destroyed = 0;
    ObjectTable table;
    Counted* object = new Counted(&destroyed);
    table.put(String(u"k"), adopt(object));
    ASSERT_EQ(object->getReferenceCount(), 1);
    // The argument is the entry's own value, the only reference.
    table.put(String(u"k"), table.find(String(u"k"))->value);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_EQ(table.find(String(u"k"))->value.get(), object);
}

TEST(HashTableTest, RemoveReportsWhetherTheKeyWasThere) {
    int destroyed = 0;
    ObjectTable never;
    EXPECT_FALSE(never.remove(String(u"x")));
    EXPECT_EQ(never.getBucketCount(), 0);

    ObjectTable table;
    table.put(String(u"a"), make<Counted>(&destroyed));
    table.put(String(u"b"), make<Counted>(&destroyed));
    EXPECT_FALSE(table.remove(String(u"c")));
    EXPECT_TRUE(table.remove(String(u"a")));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(table.remove(String(u"a")));
    EXPECT_EQ(table.find(String(u"a")), nullptr);
    EXPECT_NE(table.find(String(u"b")), nullptr);
    EXPECT_EQ(table.getEntryCount(), 1);
    EXPECT_EQ(table.getBucketCount(), 10); // removing never shrinks
}

TEST(HashTableTest, RemoveUnlinksFromTheMiddleOfAChain) {
    TSimpleHashTable<int, int> table;
    // Equal modulo 10: one chain, newest first.
    for (int k : {1, 11, 21, 31})
        table.put(k, k * 2);
    ASSERT_EQ(table.getBucketCount(), 10);
    EXPECT_TRUE(table.remove(21));
    EXPECT_TRUE(table.remove(1));
    EXPECT_EQ(table.find(21), nullptr);
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_EQ(table.find(11)->value, 22);
    EXPECT_EQ(table.find(31)->value, 62);
    int chained = 0;
    for (auto* e = table.getBucket(1); e; e = e->next)
        ++chained;
    EXPECT_EQ(chained, 2);
}

TEST(HashTableTest, ClearReleasesEverythingAndStartsAgainWithTenBuckets) {
    int destroyed = 0;
    {
        ObjectTable table;
        for (int i = 0; i < 12; ++i)
            table.put(key(i), make<Counted>(&destroyed));
        table.clear();
        EXPECT_EQ(destroyed, 12);
        EXPECT_EQ(table.getBucketCount(), 0);
        EXPECT_EQ(table.getEntryCount(), 0);
        EXPECT_EQ(table.find(key(3)), nullptr);
        table.put(key(3), make<Counted>(&destroyed));
        EXPECT_EQ(table.getBucketCount(), 10);
    }
    EXPECT_EQ(destroyed, 13); // the destructor clears too
}

TEST(HashTableTest, StringKeysMatchByTextWhateverTheEncoding) {
    TSimpleHashTable<String, int> table;
    table.put(String("caf\xE9"), 1); // code page
    uint32_t hash = 0;
    auto* entry = table.find(String(u"caf\u00E9"), &hash);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, 1);
    EXPECT_EQ(hash, String(u"caf\u00E9").hashCode());
    EXPECT_EQ(table.find(String(u"cafe")), nullptr);
    EXPECT_EQ(table.find(String(u"caf")), nullptr); // a prefix is not the key
}

TEST(HashTableTest, KeepsTheStringKeyAlive) {
    TSimpleHashTable<String, int> table;
    {
        std::u16string text = u"temporary";
        table.put(String(text.c_str()), 5);
    }
    EXPECT_EQ(table.find(String(u"temporary"))->value, 5);
}

enum class Scheme { http, ftp, file };

TEST(HashTableTest, EnumerationAndPointerKeys) {
    TSimpleHashTable<Scheme, String> schemes;
    schemes.put(Scheme::ftp, String(u"ftp"));
    schemes.put(Scheme::file, String(u"file"));
    EXPECT_TRUE(schemes.find(Scheme::ftp)->value == String(u"ftp"));
    EXPECT_EQ(schemes.find(Scheme::http), nullptr);

    int a = 0, b = 0;
    TSimpleHashTable<int*, int> pointers;
    pointers.put(&a, 1);
    pointers.put(&b, 2);
    EXPECT_EQ(pointers.find(&b)->value, 2);
}

// Random puts, replacements and removals against the standard library's map.
TEST(HashTableTest, AgreesWithUnorderedMapOverRandomOperations) {
    std::mt19937 random(1234);
    TSimpleHashTable<int64_t, int> table;
    TSimpleHashTable<String, int> named;
    std::unordered_map<int64_t, int> oracle;
    for (int step = 0; step < 20000; ++step) {
        int64_t k = int64_t(random() % 600) - 300;
        if (random() % 3 == 0)
            k <<= 33; // keys that differ only in their high half
        if (random() % 4 == 0) {
            bool expected = oracle.erase(k) > 0;
            ASSERT_EQ(table.remove(k), expected);
            bool present = named.find(key(int(k % 1000))) != nullptr;
            ASSERT_EQ(named.remove(key(int(k % 1000))), present);
        } else {
            int v = int(random());
            oracle[k] = v;
            table.put(k, v);
            named.put(key(int(k % 1000)), v);
        }
        ASSERT_EQ(table.getEntryCount(), int32_t(oracle.size()));
    }
    for (int64_t k = -300; k < 300; ++k) {
        for (int64_t candidate : {k, k << 33}) {
            auto it = oracle.find(candidate);
            auto* entry = table.find(candidate);
            ASSERT_EQ(entry != nullptr, it != oracle.end()) << candidate;
            if (entry) {
                EXPECT_EQ(entry->value, it->second);
            }
        }
    }
    int walked = 0;
    for (int32_t i = 0; i < table.getBucketCount(); ++i) {
        for (auto* e = table.getBucket(i); e; e = e->next)
            ++walked;
    }
    EXPECT_EQ(walked, table.getEntryCount());
}

} // namespace

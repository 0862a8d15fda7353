#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CPartitionedBucket.h"
#include "tessel/IString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace tessel;

namespace {

class Named : public CObject {
public:
    Named(char name, int* destroyed = nullptr) : m_name(name), m_destroyed(destroyed) {}
    ~Named() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    char name() const { return m_name; }

private:
    char m_name;
    int* m_destroyed;
};

class PartitionedBucketTest : public ::testing::Test {
protected:
    IBase* el(char name) {
        P<Named>& slot = m_elements[name];
        if (!slot)
            slot = make<Named>(name);
        return slot.get();
    }

    static std::string names(IConstEnum* items) {
        std::string out;
        while (items->hasMoreElements()) {
            P<IBase> item = items->next();
            out += item ? dynamic_cast<Named*>(item.get())->name() : '-';
        }
        return out;
    }

    // The whole bucket visits its partitions in the order of the value list's names.
    static std::string sortedNames(IConstEnum* items) {
        std::string out = names(items);
        std::sort(out.begin(), out.end());
        return out;
    }

    P<IEnum> enumOf(const std::string& letters) {
        P<CArray> array = make<CArray>(10);
        for (char c : letters)
            array->add(el(c));
        return array->getEnum();
    }

    const String all; // the null key
    P<CPartitionedBucket> bucket = make<CPartitionedBucket>();

private:
    std::map<char, P<Named>> m_elements;
};

TEST_F(PartitionedBucketTest, AskingNeverMakesAPartition) {
    ASSERT_TRUE(all->isNull());
    EXPECT_EQ(bucket->getCount(u"a"), 0);
    EXPECT_TRUE(bucket->isEmpty(u"a"));
    EXPECT_FALSE(bucket->contains(u"a", el('x')));
    EXPECT_FALSE(bucket->remove(u"a", el('x')));
    bucket->removeAll(u"a", enumOf("x").get());
    bucket->compact(u"a");
    bucket->clear(u"a");
    EXPECT_EQ(names(bucket->getEnum(u"zzz").get()), "");
    EXPECT_EQ(bucket->getConstEnum(u"zzz")->getCount(), 0);
    EXPECT_EQ(bucket->getEnum(all)->getCount(), 0);
    EXPECT_FALSE(bucket->getConstEnum(all)->hasMoreElements());
    EXPECT_TRUE(bucket->isEmpty(all));
}

TEST_F(PartitionedBucketTest, PartitionNamesIgnoreCase) {
    bucket->add(u"Tools", el('x'));
    bucket->add(u"TOOLS", el('y'));
    bucket->add(String("tools"), el('z')); // narrow text too
    EXPECT_EQ(bucket->getCount(u"tools"), 3);
    EXPECT_EQ(names(bucket->getConstEnum(u"tOoLs").get()), "xyz");
    EXPECT_EQ(bucket->getEnum(all)->getCount(), 3); // one partition only
    // The empty name is an ordinary partition.
    bucket->add(u"", el('e'));
    EXPECT_EQ(bucket->getCount(u""), 1);
    EXPECT_EQ(bucket->getCount(u"tools"), 3);
}

TEST_F(PartitionedBucketTest, TheNullKeyStandsForTheWholeBucket) {
    bucket->add(u"a", el('x'));
    bucket->add(u"b", el('y'));
    bucket->add(u"b", el('x'));
    EXPECT_EQ(bucket->getCount(all), 3);
    EXPECT_TRUE(bucket->contains(all, el('y')));
    EXPECT_FALSE(bucket->contains(all, el('q')));
    EXPECT_FALSE(bucket->isEmpty(all));
    EXPECT_EQ(sortedNames(bucket->getEnum(all).get()), "xxy");

    EXPECT_TRUE(bucket->remove(all, el('x'))); // from both partitions
    EXPECT_EQ(bucket->getCount(all), 1);
    EXPECT_EQ(bucket->getCount(u"a"), 0);
    EXPECT_FALSE(bucket->remove(all, el('x')));

    EXPECT_TRUE(bucket->remove(u"b", el('y')));
    EXPECT_TRUE(bucket->isEmpty(all)); // the partitions stay, empty
    bucket->add(u"a", el('z'));
    EXPECT_EQ(bucket->getCount(all), 1);
}

TEST_F(PartitionedBucketTest, RemoveAllWithTheNullKeyReachesEveryPartition) {
    bucket->add(u"a", el('x'));
    bucket->add(u"a", el('x'));
    bucket->add(u"b", el('x'));
    bucket->add(u"b", el('y'));
    bucket->removeAll(all, enumOf("x").get());
    EXPECT_EQ(names(bucket->getConstEnum(u"a").get()), "x"); // one occurrence per partition
    EXPECT_EQ(names(bucket->getConstEnum(u"b").get()), "y");
    bucket->removeAll(u"a", enumOf("xy").get());
    EXPECT_EQ(bucket->getCount(all), 1);
}

TEST_F(PartitionedBucketTest, WholeBucketEnumerationsConcatenatePartitions) {
    bucket->addAll(u"two", enumOf("ab").get());
    bucket->addAll(u"three", enumOf("cde").get());
    P<IEnum> every = bucket->getEnum(all);
    EXPECT_EQ(every->getCount(), 5);
    std::string seen;
    while (every->hasMoreElements())
        seen += dynamic_cast<Named*>(every->nextMutable().get())->name();
    // Each partition in its own order, one after the other.
    EXPECT_TRUE(seen == "abcde" || seen == "cdeab") << seen;
    EXPECT_EQ(names(bucket->getConstEnum(all).get()), seen);

    // A partition's enumeration is a live view.
    P<IConstEnum> two = bucket->getConstEnum(u"two");
    bucket->add(u"two", el('f'));
    EXPECT_EQ(names(two.get()), "abf");
}

TEST_F(PartitionedBucketTest, NullKeyElementsLandInTheEmptyName) {
    bucket->add(all, el('n'));
    bucket->add(u"a", el('a'));
    EXPECT_EQ(bucket->getCount(u""), 1);
    EXPECT_EQ(bucket->getCount(all), 2);
    EXPECT_TRUE(bucket->contains(all, el('n')));
    EXPECT_EQ(sortedNames(bucket->getConstEnum(all).get()), "an");
    EXPECT_TRUE(bucket->remove(all, el('n')));
    EXPECT_EQ(bucket->getCount(all), 1);
}

TEST_F(PartitionedBucketTest, ClearingDropsAndReleasesPartitions) {
    int destroyed = 0;
    bucket->add(u"a", make<Named>('1', &destroyed).get());
    bucket->add(u"b", make<Named>('2', &destroyed).get());
    bucket->add(u"b", make<Named>('3', &destroyed).get());
    bucket->compact(all);
    bucket->removePartition(u"B");
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(bucket->getCount(all), 1);
    bucket->clear(all);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(bucket->getCount(all), 0);
    EXPECT_EQ(bucket->getEnum(all)->getCount(), 0);

    bucket->add(u"c", make<Named>('4', &destroyed).get());
    bucket = nullptr;
    EXPECT_EQ(destroyed, 4);
}

TEST_F(PartitionedBucketTest, MissingEnumerationsAreRefused) {
    EXPECT_THROW(bucket->addAll(u"a", nullptr), CInvalidArgError);
    EXPECT_THROW(bucket->removeAll(all, nullptr), CInvalidArgError);
}

} // namespace

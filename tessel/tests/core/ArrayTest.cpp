#include "tessel/CArray.h"
#include "tessel/CConstArray.h"
#include "tessel/CException.h"
#include "tessel/IComparable.h"
#include "tessel/TCleaningSimpleArray.h"
#include "tessel/TFrailArray.h"
#include "tessel/WArray.h"
#include "tessel/WConstArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tessel;

namespace {

struct INamed : virtual IBase {
    virtual std::string name() = 0;
};

// A named, comparable item that counts its destructions.
class Item : public CObject, public virtual INamed, public virtual IComparable {
public:
    Item(std::string name, int* destroyed = nullptr) : m_name(std::move(name)), m_destroyed(destroyed) {}
    ~Item() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    std::string name() override { return m_name; }
    int compareTo(IComparable* other) override {
        std::string theirs = dynamic_cast<Item*>(other)->m_name;
        return m_name < theirs ? -1000 : (m_name == theirs ? 0 : 1000);
    }

private:
    std::string m_name;
    int* m_destroyed;
};

class NotComparable : public CObject {};

// Items a to z by letter, kept alive for the whole test.
class ArrayTest : public ::testing::Test {
protected:
    Item* item(char letter) {
        P<Item>& slot = m_items[letter];
        if (!slot)
            slot = make<Item>(std::string(1, letter));
        return slot.get();
    }

    // "a,b,-" for a, b and a null item.
    static std::string names(IArray* array) {
        std::string out;
        for (int32_t i = 0; i < array->getSize(); ++i) {
            if (i)
                out += ",";
            IBase* entry = array->get(i);
            out += entry ? dynamic_cast<Item*>(entry)->name() : "-";
        }
        return out;
    }

    static std::string names(IConstEnum* items) {
        std::string out;
        while (items->hasMoreElements()) {
            P<IBase> entry = items->next();
            if (!out.empty())
                out += ",";
            out += entry ? dynamic_cast<Item*>(entry.get())->name() : "-";
        }
        return out;
    }

    // An array of the letters of the text; '-' stands for a null item.
    P<IArray> arrayOf(const std::string& letters) {
        P<IArray> array = newArray();
        for (char c : letters)
            array->add(c == '-' ? nullptr : item(c));
        return array;
    }

private:
    std::map<char, P<Item>> m_items;
};

// An enumeration over a fixed list that can tell its count or not.
class ListEnum : public CObject, public virtual IConstEnum {
public:
    ListEnum(std::vector<P<IBase>> items, bool tellsCount) : m_items(std::move(items)), m_tellsCount(tellsCount) {}
    bool hasMoreElements() override { return m_position < m_items.size(); }
    int32_t getCount() override { return m_tellsCount ? int32_t(m_items.size()) : -1; }
    P<IBase> next() override {
        if (!hasMoreElements())
            throw CEndOfEnumError(this);
        return m_items[m_position++];
    }
    void reset() override { m_position = 0; }

private:
    std::vector<P<IBase>> m_items;
    bool m_tellsCount;
    size_t m_position = 0;
};

TEST_F(ArrayTest, CapacityGrowsByTheFixedStep) {
    struct Case {
        int32_t step;
        std::vector<int32_t> capacities; // after each add
    };
    const Case cases[] = {
        {0, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 30}},
        {-5, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20}},
        {1, {1, 2, 3, 4, 5, 6}},
        {4, {4, 4, 4, 4, 8, 8, 8, 8, 12}},
    };
    for (const Case& c : cases) {
        CArray array(c.step);
        EXPECT_EQ(array.getCapacity(), 0);
        for (size_t i = 0; i < c.capacities.size(); ++i) {
            array.add(item('a'));
            EXPECT_EQ(array.getCapacity(), c.capacities[i]) << "step " << c.step << ", item " << i;
        }
    }
    // setSize grows by the step too, or straight to the size when that is further.
    CArray array(10);
    array.setSize(3);
    EXPECT_EQ(array.getCapacity(), 10);
    array.setSize(11);
    EXPECT_EQ(array.getCapacity(), 20);
    array.setSize(45);
    EXPECT_EQ(array.getCapacity(), 45);
    array.setSize(2);
    EXPECT_EQ(array.getCapacity(), 45);
    array.trimToSize();
    EXPECT_EQ(array.getCapacity(), 2);
    array.clear();
    EXPECT_EQ(array.getCapacity(), 2);
    EXPECT_TRUE(array.isEmpty());
    array.trimToSize();
    EXPECT_EQ(array.getCapacity(), 0);
}

TEST_F(ArrayTest, InsertAllFromEverySourceKind) {
    struct Case {
        const char* start;
        int32_t index;
        const char* inserted;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", 1, "xy", "a,x,y,b,c"}, {"abc", -1, "xy", "a,b,c,x,y"}, {"abc", 0, "xy", "x,y,a,b,c"},
        {"abc", 3, "xy", "a,b,c,x,y"}, {"abc", 1, "", "a,b,c"},        {"", 0, "x-", "x,-"},
    };
    for (const Case& c : cases) {
        for (int source = 0; source < 3; ++source) {
            P<IArray> array = arrayOf(c.start);
            P<IArray> other = arrayOf(c.inserted);
            std::vector<P<IBase>> list;
            for (int32_t i = 0; i < other->getSize(); ++i)
                list.emplace_back(other->get(i));
            if (source == 0)
                array->insertAll(c.index, other.get());
            else
                array->insertAll(c.index, make<ListEnum>(list, source == 1).get());
            EXPECT_EQ(names(array), c.expected) << c.start << " at " << c.index << " source " << source;
        }
    }
}

TEST_F(ArrayTest, AddAllAndInsertAllBefore) {
    P<IArray> array = arrayOf("ab");
    array->addAll(make<ListEnum>(std::vector<P<IBase>>{item('x'), item('y'), item('z')}, false).get());
    EXPECT_EQ(names(array), "a,b,x,y,z");
    array->addAll(arrayOf("c").get());
    EXPECT_EQ(names(array), "a,b,x,y,z,c");

    array = arrayOf("abc");
    array->insertAllBefore(item('b'), arrayOf("xy").get());
    EXPECT_EQ(names(array), "a,x,y,b,c");
    array->insertAllBefore(item('q'), make<ListEnum>(std::vector<P<IBase>>{item('z')}, true).get());
    EXPECT_EQ(names(array), "a,x,y,b,c,z");
}

TEST_F(ArrayTest, AnArrayCanBeInsertedIntoItself) {
    P<IArray> array = arrayOf("abc");
    array->insertAll(1, array.get());
    EXPECT_EQ(names(array), "a,a,b,c,b,c");

    array = arrayOf("ab");
    array->addAll(array->getConstEnum().get()); // the enumeration reads live, but stops at its count
    EXPECT_EQ(names(array), "a,b,a,b");

    array->removeAll(array.get());
    EXPECT_EQ(names(array), "");
}

TEST_F(ArrayTest, InsertBeforeAndInsertOrMove) {
    struct Case {
        const char* start;
        char reference;
        int32_t index;
        char inserted;
        const char* expected;
    };
    // insertBefore: reference; insertOrMove: index (reference 0).
    const Case cases[] = {
        {"abc", 'b', 0, 'x', "a,x,b,c"}, {"abc", 'q', 0, 'x', "a,b,c,x"}, {"abc", 'a', 0, 'x', "x,a,b,c"},
        {"abc", 0, 0, 'c', "c,a,b"},     {"abc", 0, -1, 'a', "b,c,a"},    {"abc", 0, 1, 'x', "a,x,b,c"},
        {"abc", 0, -1, 'x', "a,b,c,x"},  {"abca", 0, 2, 'a', "b,a,c,a"},  {"abc", 0, 3, 'b', "a,c,b"},
    };
    for (const Case& c : cases) {
        P<IArray> array = arrayOf(c.start);
        if (c.reference)
            array->insertBefore(item(c.reference), item(c.inserted));
        else
            array->insertOrMove(c.index, item(c.inserted));
        EXPECT_EQ(names(array), c.expected) << c.start << " " << c.reference << c.index << c.inserted;
    }
}

TEST_F(ArrayTest, MovePutsTheItemBeforeTheOneThatStoodAtTheTarget) {
    struct Case {
        int32_t to, from;
        const char* expected;
    };
    const Case cases[] = {{0, 2, "c,a,b"}, {3, 0, "b,c,a"}, {2, 0, "b,a,c"}, {1, 1, "a,b,c"},
                          {0, 0, "a,b,c"}, {1, 2, "a,c,b"}, {3, 2, "a,b,c"}};
    for (const Case& c : cases) {
        int destroyed = 0;
        P<IArray> array = newArray();
        for (char letter : std::string("abc"))
            array->add(make<Item>(std::string(1, letter), &destroyed));
        array->move(c.to, c.from);
        EXPECT_EQ(names(array), c.expected) << c.to << " <- " << c.from;
        // No slot behind the last item keeps a reference.
        array->setSize(4);
        EXPECT_EQ(array->get(3), nullptr);
        array = nullptr;
        EXPECT_EQ(destroyed, 3);
    }
}

TEST_F(ArrayTest, RemoveTakesTheFirstOccurrenceAndRemoveAllEvery) {
    P<IArray> array = arrayOf("abac");
    EXPECT_TRUE(array->remove(item('a')));
    EXPECT_EQ(names(array), "b,a,c");
    EXPECT_FALSE(array->remove(item('z')));

    array = arrayOf("abac");
    array->removeAll(arrayOf("aa").get());
    EXPECT_EQ(names(array), "b,c");

    array = arrayOf("abac");
    array->removeAll(arrayOf("az")->getConstEnum().get());
    EXPECT_EQ(names(array), "b,a,c");

    array = arrayOf("a-b");
    EXPECT_TRUE(array->remove(nullptr));
    EXPECT_EQ(names(array), "a,b");
    array->removeAt(0);
    EXPECT_EQ(names(array), "b");
}

TEST_F(ArrayTest, StoredItemsAreCountedAndReleasedAtOnce) {
    int destroyed = 0;
    P<IArray> array = newArray();
    Item* x = new Item("x", &destroyed);
    array->add(adopt(x).get()); // the array holds the only reference
    EXPECT_EQ(x->getReferenceCount(), 1);
    array->add(x);
    array->insert(0, x);
    EXPECT_EQ(x->getReferenceCount(), 3);
    array->set(1, item('a'));
    EXPECT_EQ(x->getReferenceCount(), 2);
    EXPECT_EQ(names(array), "x,a,x");

    array->setSize(5);
    EXPECT_EQ(names(array), "x,a,x,-,-");
    array->setSize(1);
    EXPECT_EQ(x->getReferenceCount(), 1);
    array->removeAt(0);
    EXPECT_EQ(destroyed, 1);

    Item* y = new Item("y", &destroyed);
    array->add(adopt(y).get());
    EXPECT_TRUE(array->remove(y));
    EXPECT_EQ(destroyed, 2);

    for (int i = 0; i < 3; ++i)
        array->add(make<Item>("z", &destroyed).get());
    array->clear();
    EXPECT_EQ(destroyed, 5);

    array->add(make<Item>("w", &destroyed).get());
    array = nullptr;
    EXPECT_EQ(destroyed, 6);
}

TEST_F(ArrayTest, IndexOfAndContains) {
    P<IArray> array = arrayOf("abab");
    EXPECT_EQ(array->indexOf(item('b')), 1);
    EXPECT_EQ(array->indexOf(item('b'), 2), 3);
    EXPECT_EQ(array->indexOf(item('a'), 3), -1);
    EXPECT_EQ(array->indexOf(item('a'), 4), -1);
    EXPECT_EQ(array->indexOf(item('a'), 100), -1);
    EXPECT_EQ(array->indexOf(item('z')), -1);
    EXPECT_TRUE(array->contains(item('a')));
    EXPECT_FALSE(array->contains(item('z')));
    EXPECT_FALSE(array->contains(nullptr));
    // Identity, not equal value.
    P<Item> twin = make<Item>("a");
    EXPECT_FALSE(array->contains(twin.get()));
}

TEST_F(ArrayTest, BadIndexesRaiseInvalidArgErrors) {
    struct Case {
        const char* what;
        void (*call)(IArray*, IBase*);
        const char* message; // the method and the quoted index
    };
    const Case cases[] = {
        {"get -1", [](IArray* a, IBase*) { a->get(-1); },
         "'CArray::get' of 'object: class tessel::CArray object': "
         "index out of range '-1'"},
        {"get count", [](IArray* a, IBase*) { a->get(3); }, "index out of range '3'"},
        {"set count", [](IArray* a, IBase* x) { a->set(3, x); }, "'CArray::set'"},
        {"removeAt count", [](IArray* a, IBase*) { a->removeAt(3); }, "'CArray::removeAt'"},
        {"removeAt -1", [](IArray* a, IBase*) { a->removeAt(-1); }, "'-1'"},
        {"move from count", [](IArray* a, IBase*) { a->move(0, 3); }, "'CArray::move'"},
        {"move to past end", [](IArray* a, IBase*) { a->move(4, 0); }, "'4'"},
        {"move to -1", [](IArray* a, IBase*) { a->move(-1, 0); }, "'-1'"},
        {"insert past end", [](IArray* a, IBase* x) { a->insert(4, x); }, "'CArray::insert'"},
        {"insert -2", [](IArray* a, IBase* x) { a->insert(-2, x); }, "'-2'"},
        {"insertOrMove past end", [](IArray* a, IBase*) { a->insertOrMove(7, a->get(0)); }, "'7'"},
        {"insertAll past end", [](IArray* a, IBase*) { a->insertAll(5, a); }, "'CArray::insertAll'"},
        {"indexOf negative start", [](IArray* a, IBase* x) { a->indexOf(x, -1); }, "'CArray::indexOf'"},
        {"setSize negative", [](IArray* a, IBase*) { a->setSize(-1); }, "invalid count '-1'"},
        {"addAll of none", [](IArray* a, IBase*) { a->addAll(static_cast<IArray*>(nullptr)); }, "no items given"},
        {"sort without function", [](IArray* a, IBase*) { a->sort(nullptr, nullptr); }, "no compare function"},
    };
    for (const Case& c : cases) {
        P<IArray> array = arrayOf("abc");
        try {
            c.call(array.get(), item('x'));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const CInvalidArgError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
        EXPECT_EQ(names(array), "a,b,c") << c.what;
    }
}

// Sorts by name, reversed when the user data says so.
int byName(IBase* const* a, IBase* const* b, void* reversed) {
    int order = dynamic_cast<Item*>(*a)->name().compare(dynamic_cast<Item*>(*b)->name());
    return *static_cast<bool*>(reversed) ? -order : order;
}

TEST_F(ArrayTest, SortOrdersNullsFirstAscendingAndLastDescending) {
    P<IArray> array = arrayOf("-ca-b");
    array->sort(true);
    EXPECT_EQ(names(array), "-,-,a,b,c");
    array = arrayOf("-ca-b");
    array->sort(false);
    EXPECT_EQ(names(array), "c,b,a,-,-");

    array = arrayOf("dbca");
    bool reversed = true;
    array->sort(byName, &reversed);
    EXPECT_EQ(names(array), "d,c,b,a");

    for (const char* small : {"", "a", "ba", "aa"}) {
        array = arrayOf(small);
        array->sort(true);
        std::string sorted(small);
        std::sort(sorted.begin(), sorted.end());
        std::string expected;
        for (char ch : sorted)
            expected += expected.empty() ? std::string(1, ch) : std::string(",") + ch;
        EXPECT_EQ(names(array), expected);
    }
}

TEST_F(ArrayTest, SortAgreesWithStdSortOnRandomArrays) {
    std::mt19937 random(99);
    for (int round = 0; round < 200; ++round) {
        std::string letters;
        int n = int(random() % 40);
        for (int i = 0; i < n; ++i)
            letters += char(random() % 5 == 0 ? '-' : 'a' + random() % 26);
        P<IArray> array = arrayOf(letters);
        bool ascending = round % 2 == 0;
        array->sort(ascending);
        std::string expected = letters;
        std::sort(expected.begin(), expected.end(), [ascending](char a, char b) {
            if (a == '-' || b == '-')
                return ascending ? (a == '-' && b != '-') : (b == '-' && a != '-');
            return ascending ? a < b : a > b;
        });
        std::string got;
        for (int32_t i = 0; i < array->getSize(); ++i)
            got += array->get(i) ? dynamic_cast<Item*>(array->get(i))->name()[0] : '-';
        ASSERT_EQ(got, expected) << letters;
    }
}

TEST_F(ArrayTest, SortingANonComparableItemRaisesACastError) {
    P<IArray> array = arrayOf("cba");
    P<NotComparable> stranger = make<NotComparable>();
    array->insert(1, stranger.get());
    try {
        array->sort(true);
        FAIL() << "no error";
    } catch (const CCastError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("NotComparable"), std::string::npos) << message;
        EXPECT_NE(message.find("IComparable"), std::string::npos) << message;
    }
    // Partly sorted, but the same items.
    EXPECT_EQ(array->getSize(), 4);
    EXPECT_TRUE(array->contains(stranger.get()));
    for (char c : std::string("abc"))
        EXPECT_TRUE(array->contains(item(c)));
}

TEST_F(ArrayTest, EnumerationsReadLiveAndOutliveTheArray) {
    P<IArray> array = arrayOf("ab");
    P<IEnum> forward = array->getEnum();
    P<IConstEnum> constant = array->getConstEnum();
    array->add(item('c'));
    EXPECT_EQ(forward->getCount(), 3);
    EXPECT_EQ(names(forward.get()), "a,b,c");

    P<IConstEnum> reverse = array->getReverseConstEnum();
    P<IEnum> reverseMutable = array->getReverseEnum();
    array = nullptr; // the enumerations keep the items
    EXPECT_EQ(names(constant.get()), "a,b,c");
    EXPECT_EQ(names(reverse.get()), "c,b,a");
    EXPECT_EQ(dynamic_cast<Item*>(reverseMutable->nextMutable().get())->name(), "c");

    for (IConstEnum* used : {static_cast<IConstEnum*>(forward.get()), reverse.get()}) {
        EXPECT_FALSE(used->hasMoreElements());
        try {
            used->next();
            ADD_FAILURE() << "no end of enumeration";
        } catch (const CEndOfEnumError& error) {
            EXPECT_NE(std::string(error.what()).find("CArray::C"), std::string::npos) << error.what();
        }
        used->reset();
        EXPECT_TRUE(used->hasMoreElements());
    }
    EXPECT_EQ(names(reverse.get()), "c,b,a");
    EXPECT_EQ(names(forward.get()), "a,b,c");
}

TEST_F(ArrayTest, EnumerationsOfAnEmptyArray) {
    P<IArray> array = newArray();
    for (P<IConstEnum> e : {P<IConstEnum>(array->getEnum()), array->getConstEnum(),
                            P<IConstEnum>(array->getReverseEnum()), array->getReverseConstEnum()}) {
        EXPECT_FALSE(e->hasMoreElements());
        EXPECT_EQ(e->getCount(), 0);
        EXPECT_THROW(e->next(), CEndOfEnumError);
    }
    // A reverse enumeration starts at the last item there was when it was made.
    array = arrayOf("abc");
    P<IConstEnum> reverse = array->getReverseConstEnum();
    array->removeAt(2);
    EXPECT_FALSE(reverse->hasMoreElements());
    reverse->reset();
    EXPECT_EQ(names(reverse.get()), "b,a");
}

TEST_F(ArrayTest, TypedArrayWrapper) {
    WArray<INamed> named;
    named.add(item('b'));
    named.add(item('a'));
    named.sort();
    EXPECT_EQ(named.getSize(), 2);
    EXPECT_EQ(named.get(0)->name(), "a");
    EXPECT_EQ(named.indexOf(item('b')), 1);

    WArray<INamed> sharing(named.getArray());
    sharing.removeAt(0);
    EXPECT_EQ(named.getSize(), 1);

    named.getArray()->add(make<NotComparable>().get());
    EXPECT_THROW(named.get(1), CCastError);
    named.set(1, nullptr);
    EXPECT_EQ(named.get(1), nullptr);
}

TEST_F(ArrayTest, ConstArrayCollectsEnumerations) {
    P<CConstArray> empty = newConstArray();
    EXPECT_FALSE(empty->getEnum()->hasMoreElements());
    EXPECT_EQ(empty->getEnum()->getCount(), 0);

    WConstArray<INamed> array;
    array.add(item('a'));
    array.addAll(arrayOf("bc")->getConstEnum().get());
    array.addAll(make<ListEnum>(std::vector<P<IBase>>{item('d'), nullptr}, false).get());
    P<IConstEnum> e = array.getEnum();
    EXPECT_EQ(e->getCount(), 5);
    array = WConstArray<INamed>(); // the enumeration keeps the old array's items
    EXPECT_EQ(names(e.get()), "a,b,c,d,-");
    EXPECT_THROW(e->next(), CEndOfEnumError);
    e->reset();
    EXPECT_EQ(dynamic_cast<Item*>(e->next().get())->name(), "a");

    // Live: an enumeration made before an add sees it.
    P<IConstEnum> early = array.getEnum();
    array.add(item('z'));
    EXPECT_EQ(names(early.get()), "z");
    EXPECT_THROW(array.addAll(nullptr), CInvalidArgError);
}

// A listener that records the order of notifications.
struct IListener : virtual IBase {
    virtual void changed(std::string& log) = 0;
};

class Listener : public CObject, public virtual IListener {
public:
    Listener(char name, int* destroyed = nullptr) : m_name(name), m_destroyed(destroyed) {}
    ~Listener() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    void changed(std::string& log) override {
        log += m_name;
        if (removeFrom)
            removeFrom->remove(this);
    }
    TFrailArray<IListener>* removeFrom = nullptr;

private:
    char m_name;
    int* m_destroyed;
};

TEST(FrailArrayTest, OwningAndWeakEntries) {
    int destroyed = 0;
    P<Listener> weak = make<Listener>('w', &destroyed);
    {
        P<TFrailArray<IListener>> listeners = make<TFrailArray<IListener>>();
        listeners->add(make<Listener>('o', &destroyed).get(), true);
        listeners->add(weak.get(), false);
        EXPECT_EQ(weak->getReferenceCount(), 1);
        EXPECT_EQ(listeners->getCount(), 2);
        EXPECT_EQ(destroyed, 0); // the owning entry keeps its listener
        EXPECT_EQ(listeners->getStorage()->getCapacity(), 10);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(weak->getReferenceCount(), 1);
}

TEST(FrailArrayTest, NotifiesLastAddedFirstAndToleratesRemovalMeanwhile) {
    TFrailArray<IListener> listeners;
    P<Listener> a = make<Listener>('a'), b = make<Listener>('b'), c = make<Listener>('c');
    listeners.add(a.get(), false);
    listeners.add(b.get(), true);
    listeners.add(c.get(), false);
    listeners.add(b.get(), false);
    std::string log;
    listeners.notifyAll([&log](IListener* l) { l->changed(log); });
    EXPECT_EQ(log, "bcba");

    // b removes its first entry each time it is called: its second turn is skipped only
    // once both of its entries are gone.
    b->removeFrom = &listeners;
    log.clear();
    listeners.notifyAll([&log](IListener* l) { l->changed(log); });
    EXPECT_EQ(log, "bcba");
    EXPECT_EQ(listeners.getCount(), 2);
    EXPECT_FALSE(listeners.contains(b.get()));

    c->removeFrom = &listeners;
    a->removeFrom = &listeners;
    listeners.add(b.get(), false);
    b->removeFrom = nullptr;
    log.clear();
    listeners.notifyAll([&](IListener* l) {
        l->changed(log);
        if (l == c.get())
            listeners.remove(a.get()); // a loses its turn
    });
    EXPECT_EQ(log, "bc");
    EXPECT_FALSE(listeners.remove(a.get()));
}

TEST(FrailArrayTest, RemovingAnOwningEntryReleasesTheListener) {
    int destroyed = 0;
    TFrailArray<IListener> listeners;
    Listener* owned = new Listener('o', &destroyed);
    listeners.add(adopt(owned).get(), true);
    EXPECT_EQ(listeners.get(0), owned);
    EXPECT_TRUE(listeners.remove(owned));
    EXPECT_EQ(destroyed, 1);
    EXPECT_THROW(listeners.get(0), CInvalidArgError);
}

TEST(SimpleArrayTest, OnlyTheCleaningArrayEmptiesTheSlotsItLeaves) {
    int destroyed = 0;
    P<TSimpleArray<P<Item>>> plain = make<TSimpleArray<P<Item>>>(4);
    P<TCleaningSimpleArray<P<Item>>> cleaning = make<TCleaningSimpleArray<P<Item>>>(4);
    for (int i = 0; i < 3; ++i) {
        plain->add(make<Item>("p", &destroyed));
        cleaning->add(make<Item>("c", &destroyed));
    }
    cleaning->setCount(1);
    EXPECT_EQ(destroyed, 2);
    plain->setCount(1);
    EXPECT_EQ(destroyed, 2); // kept until the slots are reused or the array goes
    plain->setCount(3);
    EXPECT_EQ((*plain)[2]->name(), "p");
    cleaning->setCount(3);
    EXPECT_EQ((*cleaning)[2].get(), nullptr);
    plain = nullptr;
    cleaning = nullptr;
    EXPECT_EQ(destroyed, 6);
}

TEST(SimpleArrayTest, MoveRangeHandlesOverlapBothWays) {
    P<TSimpleArray<int>> values = make<TSimpleArray<int>>(3);
    for (int i = 0; i < 6; ++i)
        values->add(i);
    values->moveRange(2, 0, 4); // backwards copy
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back((*values)[i]);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 0, 1, 2, 3}));
    values->moveRange(0, 2, 4); // forwards copy
    got.clear();
    for (int i = 0; i < 6; ++i)
        got.push_back((*values)[i]);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 2, 3}));
    values->moveRange(5, 0, 3); // beyond the capacity: grows first
    EXPECT_GE(values->getCapacity(), 8);
    EXPECT_EQ((*values)[7], 2);
    EXPECT_EQ(values->getCount(), 6);
    EXPECT_THROW(values->moveRange(0, 7, 5), CInvalidArgError);
}

} // namespace

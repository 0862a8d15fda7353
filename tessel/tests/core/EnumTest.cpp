#include "CoreTestText.h"
#include "tessel/CArray.h"
#include "tessel/CConstArray.h"
#include "tessel/CEmptyEnum.h"
#include "tessel/CException.h"
#include "tessel/CFrailEnum.h"
#include "tessel/CMultiEnum.h"
#include "tessel/IComparable.h"
#include "tessel/TFrailArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace tessel;

namespace {

// A named, comparable element that counts its destructions.
class Element : public CObject, public virtual IComparable {
public:
    Element(std::string name, int* destroyed = nullptr) : m_name(std::move(name)), m_destroyed(destroyed) {}
    ~Element() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    const std::string& name() const { return m_name; }
    int compareTo(IComparable* other) override {
        const std::string& theirs = dynamic_cast<Element*>(other)->m_name;
        return m_name < theirs ? -7 : (m_name == theirs ? 0 : 7);
    }

private:
    std::string m_name;
    int* m_destroyed;
};

class NotComparable : public CObject {};

std::string nameOf(IBase* entry) {
    return entry ? dynamic_cast<Element*>(entry)->name() : "-";
}

// An enumeration over a fixed list that tells its count or answers -1.
class ListEnum : public CObject, public virtual IEnum {
public:
    ListEnum(std::vector<P<IBase>> items, bool tellsCount) : m_items(std::move(items)), m_tellsCount(tellsCount) {}
    bool hasMoreElements() override { return m_position < m_items.size(); }
    int32_t getCount() override { return m_tellsCount ? int32_t(m_items.size()) : -1; }
    P<IBase> next() override { return nextMutable(); }
    P<IBase> nextMutable() override {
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

class EnumTest : public ::testing::Test {
protected:
    IBase* el(char letter) {
        P<Element>& slot = m_elements[letter];
        if (!slot)
            slot = make<Element>(std::string(1, letter));
        return slot.get();
    }

    // The array of the letters; '-' is a null element.
    P<CConstArray> constArrayOf(const std::string& letters) {
        P<CConstArray> array = newConstArray();
        for (char c : letters)
            array->add(c == '-' ? nullptr : el(c));
        return array;
    }

    P<ListEnum> enumOf(const std::string& letters, bool tellsCount = true) {
        std::vector<P<IBase>> items;
        for (char c : letters)
            items.emplace_back(c == '-' ? nullptr : el(c));
        return make<ListEnum>(std::move(items), tellsCount);
    }

    static std::string names(IConstArray* array) {
        std::string out;
        for (int32_t i = 0; i < array->getCount(); ++i)
            out += nameOf(array->get(i));
        return out;
    }

    static std::string names(IConstEnum* items) {
        std::string out;
        while (items->hasMoreElements())
            out += nameOf(items->next());
        return out;
    }

private:
    std::map<char, P<Element>> m_elements;
};

TEST_F(EnumTest, ConstArrayGrowsByTenAndInsertsAtBothEnds) {
    P<CConstArray> array = newConstArray();
    EXPECT_EQ(array->getCount(), 0);
    EXPECT_TRUE(array->isEmpty());
    EXPECT_FALSE(array->getEnum()->hasMoreElements());
    array->compact();
    EXPECT_EQ(array->getCapacity(), 0);

    std::vector<int32_t> capacities;
    for (int i = 0; i < 11; ++i) {
        array->add(el('a'));
        capacities.push_back(array->getCapacity());
    }
    EXPECT_EQ(capacities.front(), 10);
    EXPECT_EQ(capacities[9], 10);
    EXPECT_EQ(capacities.back(), 20);
    EXPECT_EQ(array->size(), 11);
    array->compact();
    EXPECT_EQ(array->getCapacity(), 11);
    array->clear();
    EXPECT_EQ(array->getCapacity(), 11); // clear keeps the slots
    array->compact();
    EXPECT_EQ(array->getCapacity(), 0);

    P<CConstArray> ab = constArrayOf("ab");
    ab->insert(-1, el('e'));
    ab->insert(0, el('f'));
    ab->insert(2, nullptr);
    EXPECT_EQ(names(ab.get()), "fa-be");
}

TEST_F(EnumTest, ConstArrayInsertAllFromEverySource) {
    struct Case {
        const char* what;
        std::function<void(CConstArray*)> insert;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"counted enumeration", [&](CConstArray* a) { a->insertAll(1, enumOf("xy", true).get()); }, "axybc"},
        {"uncounted enumeration", [&](CConstArray* a) { a->insertAll(1, enumOf("xy", false).get()); }, "axybc"},
        {"const array", [&](CConstArray* a) { a->insertAll(1, static_cast<IConstArray*>(constArrayOf("xy").get())); },
         "axybc"},
        {"array",
         [&](CConstArray* a) {
             P<CArray> source = make<CArray>(10);
             source->add(el('x'));
             source->add(el('y'));
             a->insertAll(1, static_cast<IArray*>(source.get()));
         },
         "axybc"},
        {"at the end", [&](CConstArray* a) { a->insertAll(-1, enumOf("xy", false).get()); }, "abcxy"},
        {"addAll", [&](CConstArray* a) { a->addAll(enumOf("x-", true).get()); }, "abcx-"},
        {"itself", [&](CConstArray* a) { a->insertAll(1, a->getEnum().get()); }, "aabcbc"},
        {"itself as array", [&](CConstArray* a) { a->insertAll(3, static_cast<IConstArray*>(a)); }, "abcabc"},
        {"before present", [&](CConstArray* a) { a->insertAllBefore(el('c'), enumOf("xy", false).get()); }, "abxyc"},
        {"before absent", [&](CConstArray* a) { a->insertAllBefore(el('z'), enumOf("xy", true).get()); }, "abcxy"},
        {"one before absent", [&](CConstArray* a) { a->insertBefore(el('z'), el('e')); }, "abce"},
        {"one before present", [&](CConstArray* a) { a->insertBefore(el('b'), el('e')); }, "aebc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P<CConstArray> array = constArrayOf("abc");
        c.insert(array.get());
        EXPECT_EQ(names(array.get()), c.expected);
    }
}

TEST_F(EnumTest, ConstArrayPutMoveAndSetCount) {
    struct Case {
        const char* what;
        std::function<void(CConstArray*)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"put (0, C)", [&](CConstArray* a) { a->put(0, el('c')); }, "cab"},
        {"put (-1, A)", [&](CConstArray* a) { a->put(-1, el('a')); }, "bca"},
        {"put (1, X)", [&](CConstArray* a) { a->put(1, el('x')); }, "axbc"},
        {"put (-1, X)", [&](CConstArray* a) { a->put(-1, el('x')); }, "abcx"},
        {"move (2, 0)", [&](CConstArray* a) { a->move(2, 0); }, "bac"},
        {"move (0, 2)", [&](CConstArray* a) { a->move(0, 2); }, "cab"},
        {"move (3, 0)", [&](CConstArray* a) { a->move(3, 0); }, "bca"},
        {"move (1, 1)", [&](CConstArray* a) { a->move(1, 1); }, "abc"},
        {"setCount (5)", [&](CConstArray* a) { a->setCount(5); }, "abc--"},
        {"setCount (1)", [&](CConstArray* a) { a->setCount(1); }, "a"},
        {"set (1, X)", [&](CConstArray* a) { a->set(1, el('x')); }, "axc"},
        {"removeAt (0)", [&](CConstArray* a) { a->removeAt(0); }, "bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P<CConstArray> array = constArrayOf("abc");
        c.change(array.get());
        EXPECT_EQ(names(array.get()), c.expected);
    }
}

// Whatever leaves the used range is released at once, so growing the count again shows
// empty slots, not the old elements.
TEST_F(EnumTest, ConstArrayVacatedSlotsHoldNoReference) {
    int destroyed = 0;
    P<CConstArray> array = newConstArray();
    for (const char* name : {"a", "b", "c"})
        array->add(make<Element>(name, &destroyed).get());
    array->move(0, 2);
    EXPECT_EQ(destroyed, 0);
    array->setCount(4);
    EXPECT_EQ(array->get(3), nullptr);
    array->setCount(3);

    array->removeAt(0); // c
    EXPECT_EQ(destroyed, 1);
    array->setCount(3);
    EXPECT_EQ(array->get(2), nullptr);

    EXPECT_TRUE(array->remove(array->get(0))); // a
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(array->getCount(), 2);
    EXPECT_EQ(nameOf(array->get(0)), "b");
    EXPECT_EQ(array->get(1), nullptr);
    array->setCount(1);
    array->setCount(4);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(array->get(i), nullptr);

    array->set(0, nullptr); // b
    EXPECT_EQ(destroyed, 3);
}

TEST_F(EnumTest, ConstArraySearchAndRemoval) {
    P<CConstArray> array = constArrayOf("abab-c");
    EXPECT_EQ(array->indexOf(el('b')), 1);
    EXPECT_EQ(array->indexOf(2, el('b')), 3);
    EXPECT_EQ(array->indexOf(4, el('b')), -1);
    EXPECT_EQ(array->indexOf(6, el('a')), -1);
    EXPECT_EQ(array->indexOf(nullptr), 4);
    EXPECT_TRUE(array->contains(el('c')));
    EXPECT_FALSE(array->contains(el('z')));
    EXPECT_EQ(array->elementAt(5), el('c'));

    EXPECT_TRUE(array->remove(el('b')));
    EXPECT_EQ(names(array.get()), "aab-c");
    EXPECT_FALSE(array->remove(el('z')));
    array->removeAll(enumOf("ac-", false).get());
    EXPECT_EQ(names(array.get()), "ab");
    array->removeAll();
    EXPECT_TRUE(array->isEmpty());
}

TEST_F(EnumTest, ConstArrayRefusesIndexesOutside) {
    P<CConstArray> array = constArrayOf("ab");
    EXPECT_THROW(array->get(2), CInvalidArgError);
    EXPECT_THROW(array->get(-1), CInvalidArgError);
    EXPECT_THROW(array->elementAt(2), CInvalidArgError);
    EXPECT_THROW(array->set(2, el('x')), CInvalidArgError);
    EXPECT_THROW(array->removeAt(2), CInvalidArgError);
    EXPECT_THROW(array->insert(3, el('x')), CInvalidArgError);
    EXPECT_THROW(array->insert(-2, el('x')), CInvalidArgError);
    EXPECT_THROW(array->insertAll(3, enumOf("x").get()), CInvalidArgError);
    EXPECT_THROW(array->put(5, el('a')), CInvalidArgError);
    EXPECT_THROW(array->put(5, el('x')), CInvalidArgError);
    EXPECT_THROW(array->move(3, 0), CInvalidArgError);
    EXPECT_THROW(array->move(0, 2), CInvalidArgError);
    EXPECT_THROW(array->indexOf(-1, el('a')), CInvalidArgError);
    EXPECT_THROW(array->setCount(-1), CInvalidArgError);
    EXPECT_THROW(array->addAll(nullptr), CInvalidArgError);
    EXPECT_THROW(array->insertAll(0, static_cast<IArray*>(nullptr)), CInvalidArgError);
    EXPECT_EQ(names(array.get()), "ab");
}

TEST_F(EnumTest, ConstArraySortsByComparisonOrFunction) {
    P<CConstArray> array = constArrayOf("-ca-b");
    array->sort(true);
    EXPECT_EQ(names(array.get()), "--abc");
    array = constArrayOf("-ca-b");
    array->sort(false);
    EXPECT_EQ(names(array.get()), "cba--");

    array = constArrayOf("dbeac");
    int calls = 0;
    array->sort(
        [](IBase* const* a, IBase* const* b, void* userData) {
            ++*static_cast<int*>(userData);
            // Reverse order.
            return nameOf(*b).compare(nameOf(*a));
        },
        &calls);
    EXPECT_EQ(names(array.get()), "edcba");
    EXPECT_GT(calls, 0);

    P<NotComparable> odd = make<NotComparable>();
    array = constArrayOf("ab");
    array->add(odd.get());
    EXPECT_THROW(array->sort(true), CCastError);
    EXPECT_EQ(array->getCount(), 3);
}

TEST_F(EnumTest, ConstArrayEnumerationIsLiveAndOutlivesTheArray) {
    P<CConstArray> array = constArrayOf("ab");
    P<IConstEnum> items = array->getEnum();
    array->add(el('c'));
    EXPECT_EQ(items->getCount(), 3);
    array = nullptr;
    EXPECT_EQ(names(items.get()), "abc");
    EXPECT_THROW(items->next(), CEndOfEnumError);
    items->reset();
    EXPECT_EQ(nameOf(items->next()), "a");
}

TEST_F(EnumTest, MultiEnumConcatenatesAndCounts) {
    P<CMultiEnum> multi = make<CMultiEnum>();
    multi->add(enumOf("ab").get());
    multi->add(enumOf("").get());
    multi->add(enumOf("cde").get());
    EXPECT_EQ(multi->getCount(), 5);
    std::string seen;
    while (multi->hasMoreElements())
        seen += nameOf(multi->nextMutable());
    EXPECT_EQ(seen, "abcde");
    EXPECT_THROW(multi->nextMutable(), CEndOfEnumError);
    EXPECT_THROW(multi->next(), CEndOfEnumError);
    multi->reset();
    EXPECT_EQ(names(multi.get()), "abcde");

    P<CConstMultiEnum> constMulti = make<CConstMultiEnum>();
    constMulti->add(enumOf("ab").get());
    constMulti->add(enumOf("c", false).get());
    constMulti->add(enumOf("d").get());
    EXPECT_EQ(constMulti->getCount(), -1);
    EXPECT_EQ(names(constMulti.get()), "abcd");

    // next without hasMoreElements skips empty subs as well.
    P<CConstMultiEnum> gaps = make<CConstMultiEnum>();
    gaps->add(enumOf("").get());
    gaps->add(enumOf("x").get());
    gaps->add(enumOf("").get());
    EXPECT_EQ(nameOf(gaps->next()), "x");
    try {
        gaps->next();
        FAIL() << "no end of enumeration";
    } catch (const CEndOfEnumError& e) {
        EXPECT_NE(std::string(e.what()).find("CConstMultiEnum"), std::string::npos);
    }

    P<CConstMultiEnum> none = make<CConstMultiEnum>();
    EXPECT_EQ(none->getCount(), 0);
    EXPECT_FALSE(none->hasMoreElements());
}

TEST_F(EnumTest, MultiEnumRefusesSubsOnceUsed) {
    struct Case {
        const char* what;
        std::function<void(IEnum*)> use;
    };
    const std::vector<Case> uses = {
        {"hasMoreElements", [](IEnum* e) { e->hasMoreElements(); }},
        {"getCount", [](IEnum* e) { e->getCount(); }},
        {"next", [](IEnum* e) { e->next(); }},
        {"nextMutable", [](IEnum* e) { e->nextMutable(); }},
        {"reset", [](IEnum* e) { e->reset(); }},
    };
    for (const Case& use : uses) {
        SCOPED_TRACE(use.what);
        P<CMultiEnum> multi = make<CMultiEnum>();
        multi->add(enumOf("a").get());
        use.use(multi.get());
        try {
            multi->add(enumOf("b").get());
            FAIL() << "sub added after use";
        } catch (const CInvalidObjectStateError& e) {
            EXPECT_EQ(textOf(e.getReason()),
                      "No more sub enums can be added to a multi enum after one of its IEnum methods has been "
                      "called.");
        }
    }
    P<CConstMultiEnum> constMulti = make<CConstMultiEnum>();
    constMulti->hasMoreElements();
    try {
        constMulti->add(enumOf("b").get());
        FAIL() << "sub added after use";
    } catch (const CInvalidObjectStateError& e) {
        EXPECT_EQ(textOf(e.getReason()),
                  "No more sub enums can be added to a multi enum after one of its IConstEnum methods has been "
                  "called.");
    }
    EXPECT_EQ(constMulti->getCount(), 0);
}

TEST_F(EnumTest, EmptyEnumYieldsNothing) {
    P<CEmptyEnum> empty = make<CEmptyEnum>();
    EXPECT_FALSE(empty->hasMoreElements());
    EXPECT_EQ(empty->getCount(), 0);
    empty->reset();
    EXPECT_THROW(empty->next(), CEndOfEnumError);
    EXPECT_THROW(empty->nextMutable(), CEndOfEnumError);
}

TEST_F(EnumTest, FrailEnumGivesEntriesWithTheirOwningFlag) {
    TFrailArray<IBase> list;
    list.add(el('a'), true);
    list.add(el('b'), false);
    P<IFrailEnum> entries = newFrailEnum(list.getStorage());
    EXPECT_EQ(entries->getCount(), 2);
    const int32_t countOfA = dynamic_cast<Element*>(el('a'))->getReferenceCount();
    {
        PFrail<IBase> first = entries->next();
        EXPECT_EQ(first.get(), el('a'));
        EXPECT_TRUE(first.isOwning());
        EXPECT_EQ(dynamic_cast<Element*>(el('a'))->getReferenceCount(), countOfA + 1);
    }
    EXPECT_EQ(dynamic_cast<Element*>(el('a'))->getReferenceCount(), countOfA);
    const int32_t countOfB = dynamic_cast<Element*>(el('b'))->getReferenceCount();
    PFrail<IBase> second = entries->next();
    EXPECT_FALSE(second.isOwning());
    EXPECT_EQ(dynamic_cast<Element*>(el('b'))->getReferenceCount(), countOfB);
    list.add(el('c'), false); // read live
    EXPECT_TRUE(entries->hasMoreElements());
    EXPECT_EQ(entries->next().get(), el('c'));
    EXPECT_THROW(entries->next(), CEndOfEnumError);
    entries->reset();
    EXPECT_EQ(entries->next().get(), el('a'));
}

} // namespace

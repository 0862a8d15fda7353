#include "CoreTestText.h"

#include "tessel/CVectorList.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace tessel;

namespace {

// A distinct object per call, even for equal texts.
P<IString> text(const char16_t* value) {
    String copy = fromWChar(value);
    return P<IString>(copy.get());
}

std::vector<std::string> textsOf(IList<IString>& list) {
    std::vector<std::string> out;
    for (P<IString> entry : list)
        out.push_back(entry ? textOf(String(entry)) : std::string("(null)"));
    return out;
}

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

using Texts = std::vector<std::string>;

TEST(VectorListTest, IdentityNotContent) {
    P<CVectorList<IString>> list = make<CVectorList<IString>>();
    P<IString> a = text(u"same");
    P<IString> b = text(u"same");
    ASSERT_NE(a.get(), b.get());
    list->add(a);
    list->add(b);
    list->add(a);
    list->add(nullptr);
    EXPECT_EQ(list->size(), 4);
    EXPECT_EQ(list->indexOf(a), 0);
    EXPECT_EQ(list->indexOf(b), 1);
    EXPECT_EQ(list->indexOf(nullptr), 3);
    EXPECT_FALSE(list->contains(text(u"same")));

    // A duplicate goes once per remove, first occurrence first.
    EXPECT_TRUE(list->remove(a));
    EXPECT_EQ(list->indexOf(a), 1);
    EXPECT_EQ(list->get(0).get(), b.get());
    EXPECT_TRUE(list->remove(a));
    EXPECT_FALSE(list->remove(a));
    EXPECT_FALSE(list->contains(a));
    EXPECT_EQ(list->size(), 2);
}

TEST(VectorListTest, ReferencesFollowTheEntries) {
    P<IString> a = text(u"a");
    P<IString> b = text(u"b");
    const int32_t alone = count(a);
    {
        P<CVectorList<IString>> list = make<CVectorList<IString>>();
        list->add(a);
        list->add(a);
        EXPECT_EQ(count(a), alone + 2);
        list->set(1, b);
        EXPECT_EQ(count(a), alone + 1);
        EXPECT_EQ(count(b), alone + 1);
        list->removeAt(0);
        EXPECT_EQ(count(a), alone);
        EXPECT_EQ(list->get(0).get(), b.get());
        list->add(a);
        list->clear();
        EXPECT_TRUE(list->isEmpty());
        EXPECT_EQ(count(a), alone);
        EXPECT_EQ(count(b), alone);
        list->add(a);
    }
    // Dropping the list releases what it still held.
    EXPECT_EQ(count(a), alone);
}

TEST(VectorListTest, IndicesOutsideTheList) {
    P<CVectorList<IString>> list = make<CVectorList<IString>>();
    list->add(text(u"only"));
    for (int32_t index : {1, -1, 100}) {
        try {
            list->get(index);
            ADD_FAILURE() << "get(" << index << ") did not throw";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "invalid vector subscript");
        }
        EXPECT_THROW(list->set(index, nullptr), std::out_of_range);
        EXPECT_THROW(list->removeAt(index), std::out_of_range);
    }
    EXPECT_EQ(list->size(), 1);
}

TEST(VectorListTest, IteratorsWalkInOrder) {
    P<CVectorList<IString>> list = make<CVectorList<IString>>();
    EXPECT_FALSE(list->begin() != list->end());
    EXPECT_FALSE(list->cbegin() != list->cend());
    EXPECT_TRUE(textsOf(*list).empty());

    list->add(text(u"one"));
    list->add(nullptr);
    list->add(text(u"three"));
    EXPECT_EQ(textsOf(*list), (Texts{"one", "(null)", "three"}));

    const IList<IString>& readOnly = *list;
    Texts seen;
    for (auto it = readOnly.begin(); it != readOnly.end(); ++it) {
        P<IString> entry = *it;
        seen.push_back(entry ? textOf(String(entry)) : "(null)");
    }
    EXPECT_EQ(seen, (Texts{"one", "(null)", "three"}));

    // Iterators of different kinds or of another list never compare equal.
    P<CVectorList<IString>> other = make<CVectorList<IString>>();
    EXPECT_TRUE(list->begin() != other->begin());
    EXPECT_FALSE(list->begin() != list->begin());
    EXPECT_FALSE(other->begin() != other->end());
    EXPECT_TRUE(list->cbegin() != list->cend());

    // Reading past the end is refused rather than read out of the storage.
    auto end = list->end();
    EXPECT_THROW(*end, std::out_of_range);
}

TEST(VectorListTest, SortWithACallable) {
    P<CVectorList<IString>> list = make<CVectorList<IString>>();
    for (const char16_t* value : {u"pear", u"apple", u"fig", u"banana", u"cherry"})
        list->add(text(value));
    list->sort([](const P<IString>& a, const P<IString>& b) { return a->compare(String(b.get())) < 0; });
    EXPECT_EQ(textsOf(*list), (Texts{"apple", "banana", "cherry", "fig", "pear"}));
    list->sort([](const P<IString>& a, const P<IString>& b) { return a->getLength() > b->getLength(); });
    EXPECT_EQ(textOf(String(list->get(0))), "banana");
    EXPECT_EQ(textOf(String(list->get(4))), "fig");
}

} // namespace

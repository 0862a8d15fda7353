#include "CoreTestText.h"
#include "tessel/CArray.h"
#include "tessel/CBool.h"
#include "tessel/CException.h"
#include "tessel/CInt.h"
#include "tessel/CURI.h"
#include "tessel/CValueList.h"
#include "tessel/cast.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace tessel;

namespace {

std::vector<std::string> namesOf(const IValueList& list) {
    std::vector<std::string> names;
    P<IConstEnum> e = list.getNameEnum();
    while (e->hasMoreElements())
        names.push_back(textOf(String(queryCast<IString>(e->next().get()))));
    return names;
}

TEST(ValueList, CaseInsensitiveNamesShareOneEntry) {
    P<CValueList> list = make<CValueList>(false);
    EXPECT_FALSE(list->isCaseSensitive());
    EXPECT_TRUE(list->setInt(String(u"Width"), 1));
    EXPECT_FALSE(list->setInt(String(u"WIDTH"), 2));
    EXPECT_TRUE(list->contains(String(u"width")));
    EXPECT_EQ(list->getInt(String(u"wIdTh"), 0), 2);
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"Width"}));
    EXPECT_TRUE(list->remove(String(u"WIDTH")));
    EXPECT_FALSE(list->contains(String(u"Width")));
    EXPECT_FALSE(list->remove(String(u"Width")));
}

TEST(ValueList, CaseSensitiveNamesAreDistinct) {
    P<CValueList> list = make<CValueList>(true);
    EXPECT_TRUE(list->setInt(String(u"Width"), 1));
    EXPECT_TRUE(list->setInt(String(u"WIDTH"), 2));
    EXPECT_FALSE(list->contains(String(u"width")));
    EXPECT_EQ(list->getInt(String(u"Width"), 0), 1);
    const std::vector<std::string> names = namesOf(*list);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"Width", "WIDTH"}));
}

TEST(ValueList, TypedGettersConvertNumbersOnly) {
    P<CValueList> list = make<CValueList>(true);
    list->setDouble(String(u"d"), 2.9);
    list->setDouble(String(u"n"), -2.9);
    list->setInt(String(u"i"), 3);
    list->setString(String(u"s"), String(u"12"));
    list->setInt(String(u"one"), 1);
    list->setInt64(String(u"big"), 4294967297);
    list->setFloat(String(u"f"), 1.5f);
    list->setBool(String(u"b"), true);
    list->setDouble(String(u"huge"), 1e300);

    EXPECT_EQ(list->getInt(String(u"d"), 0), 2);
    EXPECT_EQ(list->getInt(String(u"n"), 0), -2);
    EXPECT_EQ(list->getDouble(String(u"i"), 0), 3.0);
    EXPECT_EQ(list->getInt(String(u"s"), -1), -1);
    EXPECT_EQ(list->getDouble(String(u"s"), -1), -1);
    EXPECT_FALSE(list->getBool(String(u"one"), false));
    EXPECT_EQ(list->getInt(String(u"big"), 0), 1);
    EXPECT_EQ(list->getInt64(String(u"big"), 0), 4294967297);
    EXPECT_EQ(list->getFloat(String(u"big"), 0), 4294967296.0f);
    EXPECT_EQ(list->getInt64(String(u"f"), 0), 1);
    EXPECT_EQ(list->getFloat(String(u"d"), 0), 2.9f);
    EXPECT_TRUE(list->getBool(String(u"b"), false));
    EXPECT_EQ(list->getInt(String(u"b"), 7), 7);
    EXPECT_EQ(list->getInt(String(u"huge"), 0), 2147483647);
    EXPECT_EQ(list->getInt64(String(u"missing"), -9), -9);
    EXPECT_EQ(textOf(list->getString(String(u"s"), String(u"d"))), "12");
    EXPECT_EQ(textOf(list->getString(String(u"i"), String(u"d"))), "d");
    EXPECT_EQ(textOf(list->getString(String(u"s"))), "12");
    EXPECT_TRUE(list->getString(String(u"i"))->isNull());
}

TEST(ValueList, StringsAndObjectsAreStoredThemselves) {
    P<CValueList> list = make<CValueList>(true);
    String text(u"shared");
    list->setString(String(u"t"), text);
    EXPECT_EQ(list->getValue(String(u"t")).get(), static_cast<IBase*>(text.get()));
    // A stored null string reads as absent.
    list->setString(String(u"null"), String());
    EXPECT_TRUE(list->contains(String(u"null")));
    EXPECT_EQ(textOf(list->getString(String(u"null"), String(u"d"))), "d");

    P<IURI> uri = make<CURI>(String(u"file:///home/a.txt"));
    list->setObject(String(u"uri"), uri);
    EXPECT_EQ(list->getURI(String(u"uri"), nullptr), uri);
    EXPECT_EQ(list->getURI(String(u"t"), nullptr), nullptr);

    P<IValueList> inner = make<CValueList>(false);
    list->setObject(String(u"inner"), inner);
    EXPECT_EQ(list->getValueList(String(u"inner"), nullptr), inner);
    EXPECT_EQ(list->getValueList(String(u"uri"), inner), inner);
}

TEST(ValueList, NameWithoutValue) {
    P<CValueList> list = make<CValueList>(true);
    EXPECT_TRUE(list->setValue(String(u"empty"), nullptr));
    EXPECT_TRUE(list->contains(String(u"empty")));
    EXPECT_EQ(list->getValue(String(u"empty")), nullptr);
    EXPECT_EQ(textOf(list->getString(String(u"empty"), String(u"d"))), "d");
    EXPECT_FALSE(list->setInt(String(u"empty"), 5));
    EXPECT_EQ(list->getInt(String(u"empty"), 0), 5);
}

TEST(ValueList, ReplacingReleasesTheFormerValue) {
    P<CValueList> list = make<CValueList>(true);
    P<CInt> first = make<CInt>(1);
    list->setValue(String(u"k"), first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    list->setInt(String(u"k"), 2);
    EXPECT_EQ(first->getReferenceCount(), 1);
    list->setValue(String(u"k"), first);
    list->setValue(String(u"k"), list->getValue(String(u"k")));
    EXPECT_EQ(first->getReferenceCount(), 2);
    list->clear();
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_FALSE(list->contains(String(u"k")));
}

TEST(ValueList, CloneSharesValuesAndLaterSetsStayApart) {
    P<CValueList> list = make<CValueList>(false);
    P<CInt> value = make<CInt>(4);
    list->setValue(String(u"Shared"), value);
    list->setInt(String(u"other"), 1);
    P<IValueList> copy = list->clone();
    EXPECT_FALSE(copy->isCaseSensitive());
    EXPECT_EQ(copy->getValue(String(u"SHARED")).get(), static_cast<IBase*>(value.get()));
    EXPECT_EQ(namesOf(*copy).size(), 2u);
    copy->setInt(String(u"other"), 2);
    copy->setInt(String(u"new"), 3);
    EXPECT_EQ(list->getInt(String(u"other"), 0), 1);
    EXPECT_FALSE(list->contains(String(u"new")));

    P<CValueList> sensitive = make<CValueList>(true);
    sensitive->setInt(String(u"x"), 9);
    list->assign(*sensitive);
    EXPECT_TRUE(list->isCaseSensitive());
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"x"}));
    // Assigning a list to itself keeps it.
    list->assign(*list);
    EXPECT_EQ(list->getInt(String(u"x"), 0), 9);
}

TEST(ValueList, NameEnumeration) {
    P<CValueList> list = make<CValueList>(true);
    P<IConstEnum> names = list->getNameEnum();
    EXPECT_FALSE(names->hasMoreElements());
    EXPECT_EQ(names->getCount(), -1);
    EXPECT_THROW(names->next(), CEndOfEnumError);

    std::set<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "n" + std::to_string(i);
        expected.insert(name);
        list->setInt(String(name.c_str()), i);
    }
    names->reset();
    std::set<std::string> seen;
    while (names->hasMoreElements())
        seen.insert(textOf(String(queryCast<IString>(names->next().get()))));
    EXPECT_EQ(seen, expected);
    EXPECT_THROW(names->next(), CEndOfEnumError);

    // The enumeration keeps what it read alive when the list changes or goes.
    names->reset();
    list->clear();
    list.reset();
    int count = 0;
    while (names->hasMoreElements()) {
        names->next();
        ++count;
    }
    EXPECT_EQ(count, 40);
}

TEST(ValueList, ValueListArrays) {
    P<CValueList> list = make<CValueList>(true);
    P<IValueList> a = make<CValueList>(true);
    P<IValueList> b = make<CValueList>(false);
    P<IArray> given = newArray(10);
    given->add(a);
    given->add(make<CInt>(1));
    given->add(nullptr);
    given->add(b);
    EXPECT_TRUE(list->setValueListArray(String(u"lists"), given));
    EXPECT_NE(list->getValue(String(u"lists")).get(), static_cast<IBase*>(given.get()));
    P<IArray> read = list->getValueListArray(String(u"lists"));
    ASSERT_EQ(read->getSize(), 4);
    EXPECT_EQ(read->get(0), static_cast<IBase*>(a.get()));
    EXPECT_EQ(read->get(1), nullptr);
    EXPECT_EQ(read->get(2), nullptr);
    EXPECT_EQ(read->get(3), static_cast<IBase*>(b.get()));

    EXPECT_EQ(list->getValueListArray(String(u"missing"))->getSize(), 0);
    list->setInt(String(u"number"), 1);
    EXPECT_EQ(list->getValueListArray(String(u"number"))->getSize(), 0);

    P<IArray> mixed = newArray(10);
    mixed->add(a);
    mixed->add(make<CBool>(true));
    list->setValue(String(u"mixed"), mixed);
    EXPECT_THROW(list->getValueListArray(String(u"mixed")), CCastError);
}

} // namespace

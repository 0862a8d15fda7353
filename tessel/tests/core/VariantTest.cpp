#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CVariant.h"
#include "tessel/CVariantArray.h"
#include "tessel/CVariantMap.h"
#include "tessel/cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

namespace {

P<CVariantArray> arrayOf(std::initializer_list<P<IVariant>> items) {
    P<CVariantArray> array = make<CVariantArray>();
    for (const P<IVariant>& item : items)
        array->add(item);
    return array;
}

std::vector<std::string> keysOf(CVariantMap* map) {
    std::vector<std::string> keys;
    P<IArray> array = map->getKeys();
    for (int32_t i = 0; i < array->getSize(); ++i)
        keys.push_back(textOf(String(queryCast<IString>(array->get(i)))));
    return keys;
}

TEST(Variant, TextForms) {
    const struct {
        P<IVariant> value;
        const char* text;
    } cases[] = {
        {make<CVariantNull>(), "null"},
        {make<CVariantBoolean>(true), "true"},
        {make<CVariantBoolean>(false), "false"},
        {make<CVariantInt32>(-2147483647 - 1), "-2147483648"},
        {make<CVariantInt64>(9007199254740993), "9007199254740993"},
        {make<CVariantDouble>(0.1), "0.1"},
        {make<CVariantDouble>(3.0), "3"},
        {make<CVariantDouble>(1e20), "1e+20"},
        {make<CVariantString>(String(u"a \"b\"\n")), "a \"b\"\n"},
        {arrayOf({make<CVariantInt32>(1), make<CVariantString>(String(u"a")), make<CVariantBoolean>(true)}),
         "1, a, true"},
        {arrayOf({arrayOf({make<CVariantInt32>(1), make<CVariantInt32>(2)}), make<CVariantNull>()}), "1, 2, null"},
        {make<CVariantArray>(), ""},
        {make<CVariantMap>(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.value->asString()), c.text) << c.text;
}

TEST(Variant, ScalarsCloneToEqualValuesOfTheSameClass) {
    P<IVariant> copy = P<IVariant>(make<CVariantInt64>(-5))->clone();
    ASSERT_NE(queryCast<CVariantInt64>(copy.get()), nullptr);
    EXPECT_EQ(queryCast<CVariantInt64>(copy.get())->getValue(), -5);
    EXPECT_NE(queryCast<CVariantNull>(P<IVariant>(make<CVariantNull>())->clone().get()), nullptr);
    EXPECT_EQ(queryCast<CVariantDouble>(P<IVariant>(make<CVariantDouble>(2.5))->clone().get())->getValue(), 2.5);
    EXPECT_TRUE(queryCast<CVariantBoolean>(P<IVariant>(make<CVariantBoolean>(true))->clone().get())->getValue());
    P<CVariantString> text = make<CVariantString>(String(u"shared"));
    P<IVariant> textCopy = text->clone();
    EXPECT_EQ(queryCast<CVariantString>(textCopy.get())->getValue().get(), text->getValue().get());
}

TEST(Variant, MapKeysInOrderAndItsText) {
    P<CVariantMap> map = make<CVariantMap>();
    map->setInt64(String(u"b"), 2);
    map->setInt64(String(u"a"), 1);
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(textOf(map->asString()), "Key: a\nValue: 1\nKey: b\nValue: 2\n");

    // Exact order of the characters: upper case before lower case, then beyond ASCII.
    map->setBool(String(u"\u00e9"), true);
    map->setBool(String(u"Z"), true);
    map->setBool(String(u"A"), true);
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"A", "Z", "a", "b", "\xC3\xA9"}));
}

TEST(Variant, CaseDistinguishesKeys) {
    P<CVariantMap> map = make<CVariantMap>();
    map->setInt64(String(u"A"), 1);
    map->setInt64(String(u"a"), 2);
    EXPECT_EQ(map->getInt64(String(u"A"), 0), 1);
    EXPECT_EQ(map->getInt64(String(u"a"), 0), 2);
    EXPECT_EQ(keysOf(map).size(), 2u);
}

TEST(Variant, SettingAKeyAgainReleasesTheFormerValue) {
    P<CVariantMap> map = make<CVariantMap>();
    P<CVariantInt64> first = make<CVariantInt64>(1);
    map->set(String(u"k"), first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    map->setInt64(String(u"k"), 2);
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(map->getInt64(String(u"k"), 0), 2);
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"k"}));

    // Setting the value a key already holds keeps it.
    P<IVariant> same = map->get(String(u"k"));
    same.reset();
    map->set(String(u"k"), map->get(String(u"k")));
    EXPECT_EQ(map->getInt64(String(u"k"), 0), 2);
}

TEST(Variant, OneValueUnderTwoKeysSurvivesRemovingOne) {
    P<CVariantMap> map = make<CVariantMap>();
    P<CVariantString> value = make<CVariantString>(String(u"v"));
    map->set(String(u"x"), value);
    map->set(String(u"y"), value);
    EXPECT_EQ(map->remove(String(u"x")), 1);
    EXPECT_EQ(value->getReferenceCount(), 2);
    EXPECT_EQ(textOf(map->getString(String(u"y"), String(u"none"))), "v");
}

TEST(Variant, GettersNeverConvert) {
    P<CVariantMap> map = make<CVariantMap>();
    map->set(String(u"int32"), make<CVariantInt32>(5));
    map->setInt64(String(u"int64"), 6);
    map->setDouble(String(u"double"), 7.5);
    map->setString(String(u"text"), String(u"12"));
    map->setBool(String(u"bool"), true);
    map->set(String(u"null"), nullptr);

    EXPECT_EQ(map->getInt64(String(u"int32"), -1), -1);
    EXPECT_EQ(map->getInt64(String(u"double"), -1), -1);
    EXPECT_EQ(map->getInt64(String(u"text"), -1), -1);
    EXPECT_EQ(map->getInt64(String(u"int64"), -1), 6);
    EXPECT_EQ(map->getDouble(String(u"int64"), -1), -1);
    EXPECT_EQ(map->getDouble(String(u"text"), -1), -1);
    EXPECT_EQ(map->getDouble(String(u"double"), -1), 7.5);
    EXPECT_EQ(textOf(map->getString(String(u"bool"), String(u"d"))), "d");
    EXPECT_EQ(textOf(map->getString(String(u"text"), String(u"d"))), "12");
    EXPECT_FALSE(map->getBool(String(u"int64"), false));
    EXPECT_TRUE(map->getBool(String(u"bool"), false));
    EXPECT_EQ(map->getInt64(String(u"missing"), -1), -1);
    EXPECT_EQ(map->getInt64(String(u"null"), -1), -1);

    P<CVariantMap> fallback = make<CVariantMap>();
    EXPECT_EQ(map->getMap(String(u"missing"), nullptr), nullptr);
    EXPECT_EQ(map->getMap(String(u"int64"), fallback), fallback);
    EXPECT_EQ(map->getArray(String(u"missing"), nullptr), nullptr);
    P<CVariantArray> list = make<CVariantArray>();
    map->set(String(u"list"), list);
    EXPECT_EQ(map->getArray(String(u"list"), nullptr), list);
    EXPECT_EQ(map->getMap(String(u"list"), nullptr), nullptr);

    P<CVariantArray> array = arrayOf({make<CVariantInt32>(1), make<CVariantInt64>(2), make<CVariantString>(String(u"3")),
                                      fallback, nullptr});
    EXPECT_EQ(array->getInt64(0, -1), -1);
    EXPECT_EQ(array->getInt64(1, -1), 2);
    EXPECT_EQ(array->getInt64(2, -1), -1);
    EXPECT_EQ(textOf(array->getString(2, String(u"d"))), "3");
    EXPECT_EQ(textOf(array->getString(1, String(u"d"))), "d");
    EXPECT_EQ(array->getMap(3, nullptr), fallback);
    EXPECT_EQ(array->getMap(0, nullptr), nullptr);
    EXPECT_EQ(array->get(4), nullptr);
    EXPECT_EQ(array->getInt64(4, -1), -1);
}

TEST(Variant, NullValuesAreKept) {
    P<CVariantMap> map = make<CVariantMap>();
    map->set(String(u"n"), nullptr);
    EXPECT_TRUE(map->contains(String(u"n")));
    EXPECT_EQ(map->get(String(u"n")), nullptr);
    EXPECT_EQ(textOf(map->asString()), "Key: n\nValue: null\n");
    P<IVariant> copy = map->clone();
    EXPECT_TRUE(queryCast<CVariantMap>(copy.get())->contains(String(u"n")));
    P<CVariantArray> array = arrayOf({nullptr});
    P<IVariant> arrayCopy = array->clone();
    EXPECT_EQ(queryCast<CVariantArray>(arrayCopy.get())->getCount(), 1);
    EXPECT_EQ(textOf(array->asString()), "null");
}

TEST(Variant, RemoveAndContains) {
    P<CVariantMap> map = make<CVariantMap>();
    P<CVariantInt64> value = make<CVariantInt64>(1);
    map->set(String(u"a"), value);
    EXPECT_EQ(map->remove(String(u"b")), 0);
    EXPECT_TRUE(map->contains(String(u"a")));
    EXPECT_EQ(map->remove(String(u"a")), 1);
    EXPECT_FALSE(map->contains(String(u"a")));
    EXPECT_EQ(value->getReferenceCount(), 1);
    EXPECT_EQ(textOf(map->asString()), "");
}

TEST(Variant, DeepCopySharesNoContainerButSharesStrings) {
    P<CVariantMap> inner = make<CVariantMap>();
    inner->setString(String(u"s"), String(u"text"));
    P<CVariantMap> source = make<CVariantMap>();
    source->set(String(u"list"), arrayOf({inner}));

    const P<IVariant> cloned = source->clone();
    const P<CVariantMap> copies[] = {adopt(new CVariantMap(*source)), P<CVariantMap>(queryCast<CVariantMap>(cloned.get()))};
    for (const P<CVariantMap>& copy : copies) {
        P<CVariantArray> copiedList = copy->getArray(String(u"list"), nullptr);
        ASSERT_NE(copiedList, nullptr);
        EXPECT_NE(copiedList, source->getArray(String(u"list"), nullptr));
        P<CVariantMap> copiedInner = copiedList->getMap(0, nullptr);
        ASSERT_NE(copiedInner, nullptr);
        EXPECT_NE(copiedInner, inner);
        EXPECT_EQ(copiedInner->getString(String(u"s"), String()).get(), inner->getString(String(u"s"), String()).get());

        copiedInner->setInt64(String(u"added"), 1);
        copiedList->add(make<CVariantNull>());
        EXPECT_FALSE(inner->contains(String(u"added")));
        EXPECT_EQ(source->getArray(String(u"list"), nullptr)->getCount(), 1);
        EXPECT_EQ(textOf(copy->asString()), "Key: list\nValue: Key: added\nValue: 1\nKey: s\nValue: text\n, null\n");
    }
}

TEST(Variant, ArrayIndexOutOfRangeRaises) {
    P<CVariantArray> array = arrayOf({make<CVariantInt64>(1)});
    EXPECT_EQ(array->getCount(), 1);
    EXPECT_NE(array->get(0), nullptr);
    EXPECT_THROW(array->get(1), CInvalidArgError);
    EXPECT_THROW(array->get(-1), CInvalidArgError);
    EXPECT_THROW(array->getInt64(1, 0), CInvalidArgError);
    EXPECT_THROW(array->getMap(7, nullptr), CInvalidArgError);
    EXPECT_THROW(array->getString(-2, String()), CInvalidArgError);
    try {
        make<CVariantArray>()->get(0);
        FAIL() << "no exception";
    } catch (const CInvalidArgError& e) {
        EXPECT_EQ(textOf(e.getMethodName()), "CVariantArray::get");
    }
}

} // namespace

#include "EngineObjectsTestSupport.h"

#include "engineobjects/CProperties_Impl.h"
#include "engineobjects/CString_Impl.h"
#include "engineobjects/CStringToInterfaceMap_Impl.h"

using namespace eo_test;

namespace {

// An object that counts its destruction and answers only 0 and 10.
int g_destroyed = 0;
class CCounted final : public ursa::CInterface_Impl<ursa::IString, 10> {
public:
    ~CCounted() override { ++g_destroyed; }
    uint32_t GetLength() override { return 0; }
    const char* GetText() override { return ""; }
    const char16_t* GetWideText() override { return u""; }
};

// The count an object has now.
uint32_t countOf(ursa::IInterface* object) {
    object->AddRef();
    return object->Release();
}

TEST(CString_Impl, KeepsTheTextAndItsUtf16Form) {
    struct Case {
        const char* text;
        uint32_t codePage;
        int32_t length;
        std::string narrow;
        std::u16string wide;
    };
    const Case cases[] = {
        {"", eCodePageAnsi, -1, "", u""},
        {"abc", eCodePageUtf8, 2, "ab", u"ab"},
        {"\xc3\xa4\xe2\x82\xac", eCodePageUtf8, -1, "\xc3\xa4\xe2\x82\xac", u"\u00e4\u20ac"},
        {"\xe4\x80", eCodePageAnsi, -1, "\xe4\x80", u"\u00e4\u20ac"},
        // Not UTF-8: read in the ANSI code page.
        {"\xe4x", eCodePageUtf8, -1, "\xe4x", u"\u00e4x"},
        {nullptr, eCodePageUtf8, -1, "", u""},
    };
    for (const Case& c : cases) {
        CPtr<CString_Impl> string(new CString_Impl(c.text, c.codePage, c.length));
        EXPECT_EQ(string->GetText(), c.narrow);
        EXPECT_EQ(std::u16string(string->GetWideText()), c.wide);
        EXPECT_EQ(string->GetLength(), c.wide.size());
    }
}

TEST(CStringToInterfaceMap_Impl, KeepsTheFirstKeyAndSwapsValues) {
    g_destroyed = 0;
    CPtr<CStringToInterfaceMap_Impl> map(new CStringToInterfaceMap_Impl());
    CPtr<CString_Impl> key(new CString_Impl("Name", eCodePageAnsi, -1));
    CPtr<CString_Impl> sameText(new CString_Impl("Name", eCodePageAnsi, -1));
    CPtr<CString_Impl> otherCase(new CString_Impl("name", eCodePageAnsi, -1));
    CPtr<CCounted> first(new CCounted());
    CPtr<CCounted> second(new CCounted());

    map->Set(key.get(), first.get());
    EXPECT_EQ(countOf(key.get()), 2u);
    EXPECT_EQ(countOf(first.get()), 2u);
    map->Set(sameText.get(), second.get());
    // The first key object stays, the second was never taken; the old value is released.
    EXPECT_EQ(countOf(key.get()), 2u);
    EXPECT_EQ(countOf(sameText.get()), 1u);
    EXPECT_EQ(countOf(first.get()), 1u);
    CPtr<ursa::IInterface> got(map->Get(key.get(), 10));
    EXPECT_EQ(got.get(), static_cast<ursa::IInterface*>(second.get()));
    EXPECT_FALSE(map->Get(key.get(), 16));
    EXPECT_FALSE(map->Get(otherCase.get(), 10));
    EXPECT_FALSE(map->Get(nullptr, 10));

    map->Set(key.get(), nullptr);
    EXPECT_FALSE(map->Get(sameText.get(), 0));
    map->Set(otherCase.get(), second.get());
    map.reset();
    EXPECT_EQ(countOf(key.get()), 1u);
    EXPECT_EQ(countOf(otherCase.get()), 1u);
    EXPECT_EQ(countOf(second.get()), 2u);
    got.reset();
    EXPECT_EQ(countOf(second.get()), 1u);
    EXPECT_EQ(g_destroyed, 0);
}

TEST(CProperties_Impl, KeepsNamedValuesOfEachKind) {
    bindRealEngine();
    g_destroyed = 0;
    CPtr<CProperties_Impl> bag(new CProperties_Impl());
    auto* object = new CCounted();
    bag->Set("LASTERROR", -5, 1);
    bag->Set("Object", reinterpret_cast<intptr_t>(object), 4);
    object->Release();
    bag->SetKind3Value("Count", 7);
    EXPECT_EQ(bag->GetCount(), 3u);

    int32_t value = 0;
    EXPECT_TRUE(bag->GetKind1Value("lasterror", &value));
    EXPECT_EQ(value, -5);
    EXPECT_FALSE(bag->GetKind2Value("LASTERROR", &value));
    EXPECT_TRUE(bag->GetKind3Value(str("COUNT").get(), &value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(bag->Has("object"));
    EXPECT_FALSE(bag->Has("missing"));
    EXPECT_EQ(bag->Find("count"), 2);
    EXPECT_EQ(bag->Find("missing"), -1);
    ursa::IInterface* got = nullptr;
    ASSERT_TRUE(bag->GetKind4Value("OBJECT", &got));
    EXPECT_EQ(got, static_cast<ursa::IInterface*>(object));
    EXPECT_EQ(got->Release(), 1u);

    for (int32_t index : {-1, 3}) {
        EXPECT_EQ(bag->GetKindAt(index), 0);
        EXPECT_EQ(bag->GetValueAt(index), 0);
        EXPECT_EQ(bag->GetNameAt(index), nullptr);
    }
    CPtr<ursa::IString> name(bag->GetNameAt(2));
    EXPECT_EQ(text(name.get()), "Count");
    EXPECT_EQ(bag->GetKindAt(0), 1);
    EXPECT_EQ(bag->GetValueAt(2), 7);

    // A kind-4 value overwritten by a number is released; the entry keeps its place.
    EXPECT_EQ(g_destroyed, 0);
    bag->Set("object", 12, 2);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(bag->GetCount(), 3u);
    EXPECT_TRUE(bag->GetKind2Value("Object", &value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(bag->GetKind4Value("Object", &got));

    // The bag releases its objects when it goes.
    bag->Set("Second", reinterpret_cast<intptr_t>(new CCounted()), 4);
    const_cast<ursa::IInterface*>(reinterpret_cast<ursa::IInterface*>(bag->GetValueAt(3)))->Release();
    bag.reset();
    EXPECT_EQ(g_destroyed, 2);
}

} // namespace

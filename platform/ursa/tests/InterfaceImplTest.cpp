#include "ursa/CInterface_Impl.h"
#include "ursa/INode.h"
#include "ursa/IString.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

int g_destroyed = 0;

class CTestString final : public ursa::CInterface_Impl<ursa::IString, 10> {
public:
    ~CTestString() override { ++g_destroyed; }
    uint32_t GetLength() override { return 0; }
    const char* GetText() override { return ""; }
    const char16_t* GetWideText() override { return u""; }
};

class CSafeString final : public ursa::CThreadSafeInterface_Impl<ursa::IString, 10> {
public:
    ~CSafeString() override { ++g_destroyed; }
    uint32_t GetLength() override { return 0; }
    const char* GetText() override { return ""; }
    const char16_t* GetWideText() override { return u""; }
};

template <class T>
void checkContract() {
    g_destroyed = 0;
    auto* object = new T();
    void* out = reinterpret_cast<void*>(1);
    ASSERT_TRUE(object->QueryInterface(0, &out));
    EXPECT_EQ(out, static_cast<ursa::IString*>(object));
    ASSERT_TRUE(object->QueryInterface(10, &out));
    EXPECT_EQ(out, static_cast<ursa::IString*>(object));
    EXPECT_FALSE(object->QueryInterface(11, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(object->QueryInterface(-1, &out));
    EXPECT_FALSE(object->QueryInterface(0, nullptr));
    // The creator's reference and the two the queries added.
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->AddRef(), 3u);
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(InterfaceImpl, CountsQueriesAndDestroysOnce) {
    checkContract<CTestString>();
    checkContract<CSafeString>();
}

TEST(InterfaceImpl, ThreadSafeCountSurvivesConcurrentUse) {
    g_destroyed = 0;
    auto* object = new CSafeString();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([object] {
            for (int i = 0; i < 20000; ++i) {
                object->AddRef();
                object->Release();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(InterfaceImpl, PointerHoldsAndHandsOverReferences) {
    g_destroyed = 0;
    {
        ursa::CPtr<ursa::IString> held(new CTestString());
        ursa::CPtr<ursa::IString> copy = held;
        EXPECT_EQ(held->AddRef(), 3u);
        held->Release();
        ursa::CPtr<ursa::IString> asString = held.query<ursa::IString>(10);
        EXPECT_TRUE(asString);
        EXPECT_FALSE(held.query<ursa::INode>(16));
        ursa::IString* raw = copy.detach();
        EXPECT_FALSE(copy);
        EXPECT_EQ(raw->Release(), 2u);
    }
    EXPECT_EQ(g_destroyed, 1);
}

} // namespace

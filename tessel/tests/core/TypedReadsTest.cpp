#include "tessel/CBool.h"
#include "tessel/CDouble.h"
#include "tessel/CFloat.h"
#include "tessel/CInt.h"
#include "tessel/CInt64.h"
#include "tessel/IString.h"
#include "tessel/typedReads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessel;

namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// Offers every numeric interface with distinct values, to show which one a read asks first.
struct SIntPart : public virtual IInt {
    void setValue(int32_t) override {}
    int32_t getValue() override { return 1; }
};
struct SInt64Part : public virtual IInt64 {
    void setValue(int64_t) override {}
    int64_t getValue() override { return 2; }
};
struct SFloatPart : public virtual IFloat {
    void setValue(float) override {}
    float getValue() override { return 3.5f; }
};
struct SDoublePart : public virtual IDouble {
    void setValue(double) override {}
    double getValue() override { return 4.5; }
};
class CAllKinds : public CObject, public SIntPart, public SInt64Part, public SFloatPart, public SDoublePart {};

TEST(TypedReads, ConvertBetweenNumericKinds) {
    EXPECT_EQ(readDouble(make<CInt>(-3), 1.5), -3.0);
    EXPECT_EQ(readDouble(make<CInt64>(9007199254740993), 0), 9007199254740992.0);
    EXPECT_EQ(readDouble(make<CFloat>(0.1f), 0), double(0.1f));
    EXPECT_EQ(readInt(make<CDouble>(-2.9), 0), -2);
    EXPECT_EQ(readInt(make<CDouble>(2.9), 0), 2);
    EXPECT_EQ(readInt(make<CInt64>((int64_t(1) << 32) + 5), 0), 5);
    EXPECT_EQ(readInt(make<CInt64>(-1), 0), -1);
    EXPECT_EQ(readInt(make<CInt64>(int64_t(3) << 31), 0), kInt32Min);
    EXPECT_EQ(readInt(make<CFloat>(-7.75f), 0), -7);
    EXPECT_EQ(readInt64(make<CFloat>(7.75f), 0), 7);
    EXPECT_EQ(readInt64(make<CInt>(-5), 0), -5);
    EXPECT_EQ(readInt64(make<CDouble>(-1e15 - 0.5), 0), -1000000000000000);
    EXPECT_EQ(readFloat(make<CDouble>(0.1), 0), 0.1f);
    EXPECT_EQ(readFloat(make<CInt64>(16777217), 0), 16777216.0f);
    EXPECT_EQ(readFloat(make<CInt>(-2), 0), -2.0f);
}

TEST(TypedReads, OutOfRangeSaturates) {
    EXPECT_EQ(readInt64(make<CDouble>(1e300), 0), kInt64Max);
    EXPECT_EQ(readInt64(make<CDouble>(-1e300), 0), kInt64Min);
    EXPECT_EQ(readInt64(make<CDouble>(9223372036854775808.0), 0), kInt64Max);
    EXPECT_EQ(readInt64(make<CDouble>(-9223372036854775808.0), 0), kInt64Min);
    EXPECT_EQ(readInt64(make<CFloat>(std::numeric_limits<float>::infinity()), 0), kInt64Max);
    EXPECT_EQ(readInt64(make<CDouble>(std::nan("")), 7), 0);
    EXPECT_EQ(readInt(make<CDouble>(3e9), 0), kInt32Max);
    EXPECT_EQ(readInt(make<CDouble>(-3e9), 0), kInt32Min);
    EXPECT_EQ(readInt(make<CDouble>(2147483647.9), 0), kInt32Max);
    EXPECT_EQ(readInt(make<CDouble>(-2147483648.9), 0), kInt32Min);
    EXPECT_EQ(readInt(make<CFloat>(-1e20f), 0), kInt32Min);
    EXPECT_EQ(readFloat(make<CDouble>(1e300), 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(readFloat(make<CDouble>(-1e300), 0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(readFloat(make<CDouble>(double(std::numeric_limits<float>::max())), 0),
              std::numeric_limits<float>::max());
}

TEST(TypedReads, BoolAndNumbersStayApart) {
    bool found = true;
    EXPECT_TRUE(readBool(nullptr, true, &found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(readBool(make<CInt>(1), false, &found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(readBool(make<CBool>(false), true, &found));
    EXPECT_TRUE(found);
    EXPECT_TRUE(readBool(make<CBool>(true), false));
    EXPECT_EQ(readDouble(make<CBool>(true), 1.5), 1.5);
    EXPECT_EQ(readInt(make<CBool>(true), 9), 9);
    EXPECT_EQ(readInt64(make<CBool>(true), 9), 9);
    EXPECT_EQ(readFloat(make<CBool>(true), 9.5f), 9.5f);
    // A string is never parsed.
    EXPECT_EQ(readInt(String(u"12").get(), -1), -1);
    EXPECT_EQ(readDouble(nullptr, 2.5), 2.5);
}

TEST(TypedReads, FirstOfferedInterfaceDecides) {
    P<CAllKinds> all = make<CAllKinds>();
    EXPECT_EQ(readInt(static_cast<IInt*>(all.get()), 0), 1);
    EXPECT_EQ(readInt64(static_cast<IInt*>(all.get()), 0), 2);
    EXPECT_EQ(readFloat(static_cast<IInt*>(all.get()), 0), 3.5f);
    EXPECT_EQ(readDouble(static_cast<IInt*>(all.get()), 0), 4.5);
}

TEST(TypedReads, ValueObjectsHoldAndChangeTheirValue) {
    P<CInt64> value = make<CInt64>(5);
    value->setValue(-6);
    EXPECT_EQ(value->getValue(), -6);
    EXPECT_EQ(readInt64(value, 0), -6);
}

} // namespace

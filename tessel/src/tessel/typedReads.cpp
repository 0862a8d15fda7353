#include "tessel/typedReads.h"

#include "tessel/IBool.h"
#include "tessel/IDouble.h"
#include "tessel/IFloat.h"
#include "tessel/IInt.h"
#include "tessel/IInt64.h"
#include "tessel/P.h"
#include "tessel/cast.h"

#include <cmath>
#include <limits>

namespace tessel {

namespace {

// A plain cast of a double outside the target's range is undefined; saturate instead.
template <class I> I truncateTo(double value) {
    if (std::isnan(value))
        return 0;
    // The limits as doubles: -2^(n-1) exactly, and 2^(n-1), the first value above the range.
    constexpr double lowest = double(std::numeric_limits<I>::min());
    constexpr double aboveMax = -lowest;
    if (value <= lowest)
        return std::numeric_limits<I>::min();
    if (value >= aboveMax)
        return std::numeric_limits<I>::max();
    return I(value);
}

float narrowToFloat(double value) {
    // Beyond the largest float plus half a unit in its last place, rounding gives infinity.
    constexpr double limit = double(std::numeric_limits<float>::max()) + 0x1p103;
    if (value >= limit)
        return std::numeric_limits<float>::infinity();
    if (value <= -limit)
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

// The interface of the object with a reference held while its value is read.
template <class T> P<T> find(IBase* value) {
    return P<T>(queryCast<T>(value));
}

} // namespace

bool readBool(IBase* value, bool defaultValue, bool* found) {
    if (P<IBool> b = find<IBool>(value)) {
        if (found)
            *found = true;
        return b->getValue();
    }
    if (found)
        *found = false;
    return defaultValue;
}

double readDouble(IBase* value, double defaultValue) {
    if (P<IDouble> d = find<IDouble>(value))
        return d->getValue();
    if (P<IFloat> f = find<IFloat>(value))
        return f->getValue();
    if (P<IInt64> l = find<IInt64>(value))
        return double(l->getValue());
    if (P<IInt> i = find<IInt>(value))
        return i->getValue();
    return defaultValue;
}

float readFloat(IBase* value, float defaultValue) {
    if (P<IFloat> f = find<IFloat>(value))
        return f->getValue();
    if (P<IDouble> d = find<IDouble>(value))
        return narrowToFloat(d->getValue());
    if (P<IInt64> l = find<IInt64>(value))
        return float(double(l->getValue()));
    if (P<IInt> i = find<IInt>(value))
        return float(i->getValue());
    return defaultValue;
}

int64_t readInt64(IBase* value, int64_t defaultValue) {
    if (P<IInt64> l = find<IInt64>(value))
        return l->getValue();
    if (P<IDouble> d = find<IDouble>(value))
        return truncateTo<int64_t>(d->getValue());
    if (P<IInt> i = find<IInt>(value))
        return i->getValue();
    if (P<IFloat> f = find<IFloat>(value))
        return truncateTo<int64_t>(f->getValue());
    return defaultValue;
}

int32_t readInt(IBase* value, int32_t defaultValue) {
    if (P<IInt> i = find<IInt>(value))
        return i->getValue();
    if (P<IInt64> l = find<IInt64>(value))
        return int32_t(uint32_t(uint64_t(l->getValue())));
    if (P<IDouble> d = find<IDouble>(value))
        return truncateTo<int32_t>(d->getValue());
    if (P<IFloat> f = find<IFloat>(value))
        return truncateTo<int32_t>(f->getValue());
    return defaultValue;
}

} // namespace tessel

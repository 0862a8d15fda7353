#include "tessel/utilities.h"

#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/stringConv.h"

#include <cmath>
#include <limits>

namespace tessel {

String formatDataSize(int64_t size, int32_t unit, int32_t precision) {
    double value = double(size);
    int32_t finalUnit = 0;
    if (unit == -1) {
        while (value >= 950.0 && finalUnit < 4) {
            value /= 1024.0;
            ++finalUnit;
        }
    } else {
        // Past some 110 steps every double is 0; more steps would only waste time.
        for (int32_t i = 0; i < unit && i < 200; ++i)
            value /= 1024.0;
        finalUnit = unit;
    }
    char buffer[50];
    formatStringC(buffer, sizeof buffer, "%.*f ", precision, value);
    String text = fromCodePage(buffer);
    return text.append(getDataSizeUnitText(finalUnit > 4 ? 4 : finalUnit));
}

String getDataSizeUnitText(int32_t unit) {
    switch (unit) {
    case 0:
        return localize(u"tessel.dataSize.Bytes", u"Bytes");
    case 1:
        return localize(u"tessel.dataSize.KB", u"KB");
    case 2:
        return localize(u"tessel.dataSize.MB", u"MB");
    case 3:
        return localize(u"tessel.dataSize.GB", u"GB");
    case 4:
        return localize(u"tessel.dataSize.TB", u"TB");
    default:
        return String();
    }
}

int32_t gcd(int32_t a, int32_t b) {
    if (a == 0 || b == 0)
        return 1;
    // 64 bits, so INT32_MIN % -1 cannot trap.
    int64_t x = a;
    int64_t y = b;
    while (y != 0) {
        const int64_t r = x % y;
        x = y;
        y = r;
    }
    return int32_t(x);
}

int32_t roundToInt(double x) {
    const double rounded = std::floor(x + 0.5);
    if (std::isnan(rounded))
        return 0;
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(rounded);
}

} // namespace tessel

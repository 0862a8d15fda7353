#pragma once

#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A data size as text: the number with `precision` decimals (point, never comma), one blank
// and the unit text. Unit -1 picks the unit: the value moves to the next unit (1024 times
// larger) while it is 950 or more, up to TB, so 1023 bytes read "1.0 KB". A given unit n
// divides n times by 1024; units above 4 use the TB text.
String formatDataSize(int64_t size, int32_t unit = -1, int32_t precision = 1);
// The localised text of unit 0 (Bytes) to 4 (TB); the null String for any other unit.
String getDataSizeUnitText(int32_t unit);

// Euclid's algorithm on signed remainders, so the sign follows the last divisor; 1 when
// either number is 0.
int32_t gcd(int32_t a, int32_t b);
// floor(x + 0.5): halves go up, so 2.5 gives 3 and -2.5 gives -2. Values beyond the 32-bit
// range give its nearest end; NaN gives 0.
int32_t roundToInt(double x);

} // namespace tessel

#pragma once

#include "tessel/String.h"

namespace tessel {

// A double as wide text in the "%g" layout, whatever the locale: the shortest digits
// that read back as the same value, plain for decimal exponents -4 to 15 and in exponent
// form ("1e+20", "1.5e-05") beyond; "nan", "inf" and "-inf" for the special values.
// Never fails.
String doubleToString(double value);

} // namespace tessel

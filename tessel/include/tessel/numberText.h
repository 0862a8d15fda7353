#pragma once

#include "tessel/String.h"

namespace tessel {

// A double as wide text in the "%g" layout, whatever the locale: the shortest digits
// that read back as the same value, plain for decimal exponents -4 to 15 and in exponent
// form ("1e+20", "1.5e-05") beyond; "nan", "inf" and "-inf" for the special values.
// Never fails.
String doubleToString(double value);

// The double written in the whole text, whatever the locale: an optional sign, digits with
// an optional "." (at least one digit on either side), then optionally an exponent letter
// (e, E, d or D), an optional sign and digits; the value is read up to a valid exponent.
// Blanks and any other character raise CParseError "Error parsing floating point value.".
// Values beyond the double range give an infinity or zero.
double parseDouble(const String& text);
// As parseDouble, giving the default for any failure.
double parseDoubleOr(const String& text, double defaultValue);

} // namespace tessel

#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// Values of counted value objects (IBool, IInt, IInt64, IFloat, IDouble) read as one
// kind, converting between the numeric kinds. The first interface the object offers,
// in the order each read names, decides; an object that offers none of them, or none,
// gives the default. A bool is never read as a number nor a number as a bool.
//
// Reads into integers truncate toward zero and saturate at the type's limits; NaN reads
// as 0. A 64-bit integer read as 32 bits keeps its low 32 bits.

// IBool. `found`, when given, tells whether the object offered it.
bool readBool(IBase* value, bool defaultValue, bool* found = nullptr);
// IDouble, IFloat, IInt64, IInt.
double readDouble(IBase* value, double defaultValue);
// IFloat, IDouble, IInt64, IInt; rounded to the nearest float.
float readFloat(IBase* value, float defaultValue);
// IInt64, IDouble, IInt, IFloat.
int64_t readInt64(IBase* value, int64_t defaultValue);
// IInt, IInt64, IDouble, IFloat.
int32_t readInt(IBase* value, int32_t defaultValue);

} // namespace tessel

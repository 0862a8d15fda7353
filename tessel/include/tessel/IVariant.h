#pragma once

#include "tessel/IBase.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {

// One loosely typed value: nothing, a boolean, an integer, a double, a string, a list
// or a map. The kind is the concrete class, tested with queryCast.
class IVariant : public virtual IBase {
public:
    // The value's text form.
    virtual String asString() = 0;
    // A new, independent variant of the same class with an equal value; containers are
    // copied deeply, strings shared.
    virtual P<IVariant> clone() = 0;
};

} // namespace tessel

#pragma once

#include "tessel/CURIError.h"

namespace tessel {

// A URI whose text does not have the form its scheme requires.
// "The URI ('<uri>') has an invalid format.", or "The URI has an invalid format." without one.
class CURIFormatError : public CURIError {
public:
    explicit CURIFormatError(const IURI* uri = nullptr);
};

} // namespace tessel

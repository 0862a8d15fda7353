#pragma once

#include "tessel/CException.h"

namespace subtitle {

// A subtitle file that cannot be parsed; the message names the line.
class CSubtitleException : public tessel::CError {
public:
    // An empty message becomes "Unspecified error".
    explicit CSubtitleException(const tessel::String& message = tessel::String());

    tessel::P<tessel::CException> clone() const override;
};

} // namespace subtitle

#pragma once

#include "tessel/CException.h"

namespace tessel::media {

// Base of every failure of the audio layer; its name is empty.
class CMediaException : public CException {
public:
    explicit CMediaException(const String& message = String());
};

} // namespace tessel::media

#pragma once

#include "tessel/media/CMediaException.h"

#include <cstdint>

namespace tessel::media::win32 {

// A failed PortAudio call: PortAudio's text and the code, "Invalid device (-9996)"; an
// unanticipated host error adds the host API's error.
class CPortaudioException : public CMediaException {
public:
    explicit CPortaudioException(int32_t code);

    int32_t getCode() const { return m_code; }

private:
    int32_t m_code;
};

// Raises CPortaudioException for a non-zero code.
void checkPaError(int32_t code);

} // namespace tessel::media::win32

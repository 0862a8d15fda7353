#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CBase64InStream.h"
#include "tessel/CException.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/byteText.h"

using namespace tessel;

// Decodes the text at once and as a stream, in odd-sized pieces.
TAVISTREL_FUZZ_TARGET(base64) {
    try {
        decodeBase64(reinterpret_cast<const char*>(data), int32_t(size));
    } catch (const CException&) {
    }
    try {
        P<CBase64InStream> in = make<CBase64InStream>(fuzz::streamOf(data, size).get());
        uint8_t buffer[777];
        while (in->read(buffer, int32_t(sizeof buffer)) > 0) {
        }
    } catch (const CException&) {
    }
}

#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CBitWriter.h"
#include "tessel/CException.h"
#include "tessel/CLZWDecoder.h"

using namespace tessel;

// The first two bytes choose the code sizes as a GIF's header would; the rest is code data.
TAVISTREL_FUZZ_TARGET(lzw) {
    if (size < 2)
        return;
    const int minimumCodeSize = 1 + data[0] % 11;
    const int outputBits = 1 + data[1] % 8;
    try {
        P<CBitWriter> output = make<CBitWriter>(CBitReader::kMostSignificantFirst, 1 << 16);
        CLZWDecoder decoder(12, (1 << minimumCodeSize) - 1, minimumCodeSize + 1, outputBits);
        decoder.setOutput(output.get());
        decoder.getReader().reset(data + 2, int32_t(size - 2), CBitReader::kLeastSignificantFirst);
        decoder.decode(int32_t(size - 2));
    } catch (const CException&) {
    }
}

#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/CMultipartInStream.h"

using namespace tessel;

// The first byte cuts the input into parts; the bytes after it steer reads, skips and
// seeks over the joined stream, as the disc-image readers move through split files.
TAVISTREL_FUZZ_TARGET(multipart) {
    if (size < 2)
        return;
    const size_t parts = 1 + data[0] % 4;
    try {
        P<CMultipartInStream> stream = make<CMultipartInStream>();
        const size_t piece = (size - 1) / parts;
        for (size_t i = 0; i < parts; ++i) {
            const size_t start = 1 + i * piece;
            const size_t length = i + 1 == parts ? size - start : piece;
            stream->addPart(fuzz::streamOf(data + start, length).get());
        }
        uint8_t buffer[64];
        for (size_t i = 1; i < size && i < 64; ++i) {
            const int32_t count = data[i] % 64;
            try {
                switch (data[i] >> 6) {
                case 0: stream->read(buffer, count); break;
                case 1: stream->skip(count); break;
                case 2: stream->seek(int64_t(data[i] & 63) * 3); break;
                default: stream->readExactly(buffer, count); break;
                }
            } catch (const CException&) {
            }
        }
    } catch (const CException&) {
    }
}

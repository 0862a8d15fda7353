#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CDataInStream.h"
#include "tessel/CException.h"
#include "tessel/IURI.h"

using namespace tessel;

// Serialised values as projects and swap files hold them: each byte picks the next read.
TAVISTREL_FUZZ_TARGET(datastream) {
    if (size < 1)
        return;
    try {
        P<CDataInStream> in = make<CDataInStream>(fuzz::streamOf(data + 1, size - 1).get());
        for (size_t i = 0; i < 16; ++i) {
            switch ((data[0] >> (i % 4 * 2)) & 3) {
            case 0: in->readString(); break;
            case 1: in->readURI(); break;
            case 2: in->readStringOrEmpty(); break;
            default: in->readInt64(); break;
            }
        }
    } catch (const CException&) {
    }
}

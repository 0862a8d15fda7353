#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "kmx2/audio/CAudioChunk.h"
#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/common/CPluginExtensions.h"

#include "tessel/CDataInStream.h"
#include "tessel/CException.h"

using namespace tessel;

// The media framework's serialised forms, as a slave process or a file delivers them:
// the first byte picks the object, the rest is its form.
TAVISTREL_FUZZ_TARGET(kmx2_serialised) {
    if (size < 1)
        return;
    try {
        P<ISerializable> object;
        switch (data[0] % 3) {
        case 0: object = kmx2::audio::CKMXContextAudio::create(); break;
        case 1: object = make<kmx2::common::CPluginExtensions>(); break;
        default: object = make<kmx2::audio::CAudioChunk>(0.0, make<CMemoryBlock>().get()); break;
        }
        P<CDataInStream> in = make<CDataInStream>(fuzz::streamOf(data + 1, size - 1).get());
        object->readFrom(in);
    } catch (const CException&) {
    }
}

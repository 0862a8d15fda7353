#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/IInStream.h"
#include "tessel/archive/IArchiveInStream.h"
#include "tessel/archive/zip/CZipFileObject.h"
#include "tessel/archive/zip/CZipReader.h"

using namespace tessel;
using namespace tessel::archive::zip;

// Opens an archive, lists it and reads every entry to its end.
TAVISTREL_FUZZ_TARGET(zip) {
    try {
        P<CZipReader> reader = make<CZipReader>();
        reader->load(fuzz::streamOf(data, size, "file:///fuzz/input.zip").get());
        const int32_t count = reader->getEntryCount();
        for (int32_t i = 0; i < count && i < 64; ++i) {
            try {
                P<CZipFileObject> entry = reader->getEntry(i);
                P<IInStream> in = reader->createEntryStream(*entry->getURI());
                uint8_t buffer[4096];
                while (in && in->read(buffer, int32_t(sizeof buffer)) > 0) {
                }
            } catch (const CException&) {
            }
        }
    } catch (const CException&) {
    }
}

#include "../FuzzSupport.h"
#include "../FuzzTarget.h"
#include "StoreHarnessSupport.h"

#include "tessel/CJsonValueStore.h"

using namespace tessel;

// A settings file in JSON, read as the program reads its settings.
TAVISTREL_FUZZ_TARGET(jsonstore) {
    try {
        const std::string path = fuzz::writeScratchFile("settings.json", data, size);
        P<CJsonValueStore> store = make<CJsonValueStore>(*fuzz::fileURI(path), int32_t(eValueStoreRead));
        fuzz::readStore(*store);
    } catch (const CException&) {
    }
}

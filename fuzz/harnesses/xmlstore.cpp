#include "../FuzzSupport.h"
#include "../FuzzTarget.h"
#include "StoreHarnessSupport.h"

#include "tessel/CXmlValueStore.h"

using namespace tessel;

// A settings file in XML, read as the program reads its settings.
TAVISTREL_FUZZ_TARGET(xmlstore) {
    try {
        const std::string path = fuzz::writeScratchFile("settings.xml", data, size);
        P<CXmlValueStore> store = make<CXmlValueStore>(*fuzz::fileURI(path), int32_t(eValueStoreRead));
        fuzz::readStore(*store);
    } catch (const CException&) {
    }
}
